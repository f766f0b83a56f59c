// the module
module "example.com/lsp/../x"
