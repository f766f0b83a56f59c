module ex"a\".org/x

go 1.22
