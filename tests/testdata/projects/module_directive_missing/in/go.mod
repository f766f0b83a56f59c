go 1.21

// module example.com/commented
modulex example.com/x
module ( example.com/block )
module
