package p
var x = "﻿"
