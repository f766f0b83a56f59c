module example.com/langserver

go 1.21
