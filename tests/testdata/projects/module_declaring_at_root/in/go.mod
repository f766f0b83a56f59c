module lspserver
