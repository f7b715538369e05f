; A library whose Const block opens itself again: the nesting stops at the limit.
Var
  me Library
endVar
Const
  opened = me.open("lib_self_opening.lsl")
endConst
