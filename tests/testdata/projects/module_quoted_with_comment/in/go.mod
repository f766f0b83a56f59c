// module example.com/not-this-one
go 1.22

module "example.com/quoted.path/v3" // the module

module example.com/second
