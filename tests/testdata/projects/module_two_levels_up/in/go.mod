module example.com/lsp-server/v2

go 1.21

require golang.org/x/tools v0.1.0
