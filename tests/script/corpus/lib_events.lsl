; A library with open and close event methods.
Var
  state String
endVar
method open(var eventInfo Event)
  state = "ready"
  message("library open")
endMethod
method close(var eventInfo Event)
  message("library close, state ", state)
endMethod
method status() String
  return state
endMethod
