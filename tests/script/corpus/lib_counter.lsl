; A library for library.ssl: its Var block lives while it is open.
Var
  count LongInt
endVar
method bump(by LongInt) LongInt
  if isBlank(count) then count = 0 endIf
  count = count + by
  return count
endMethod
method greet(var name String)
  name = "Hello " + name
endMethod
proc hidden()
endProc
