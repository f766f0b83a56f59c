package p
var x = '''
