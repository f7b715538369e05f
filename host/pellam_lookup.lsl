;|BeginMethod|#Library|Uses|
Uses PELLAM
  PLSETSTRINGVAR(name CPTR, value CPTR)
  PLGETSTRINGVAR(name CPTR) CPTR
  PLSETLONGVAR(name CPTR, value CLONG)
  PLGETLONGVAR(name CPTR) CLONG
  PLGETINTVAR(name CPTR) CWORD
  PLSETTABLELOOKUPFONT(faceName CPTR, pointSize CWORD, bold CWORD)
  PLTABLELOOKUP(hostWindow CHANDLE, title CPTR, initialPage CPTR, fieldSpec CPTR, sortField CPTR) CWORD
  PLSEARCHFOR(parent CHANDLE, fieldList CPTR, options CPTR, initialValue CPTR, preselectField CPTR) CPTR
endUses
;|EndMethod|#Library|Uses|
;|BeginMethod|#Library|Type|
Type
  tkArrayString = Array[] String
  tkArrayLongint = Array[] Longint
  tkDynArrayString = DynArray[] String
  tkDynArrayLogical = DynArray[] Logical
  tkCursorsByIndex = DynArray[] TCursor
  tkArrayLogical = Array[] Logical
endType
;|EndMethod|#Library|Type|
;|BeginMethod|#Library|Var|
Var
  ; The table lookup that runs (one at a time): its fields in the caller's order, one cursor per
  ; index (each keeps its own order, so a change of sort field reorders nothing), the current
  ; sort field and cursor, and the page shown.
  lkRunning Logical
  lkNames, lkWidths, lkIndexes, lkTitles, lkFormats tkArrayString
  lkIgnoreCase, lkNumeric tkArrayLogical
  lkCursors tkCursorsByIndex
  lkTC TCursor
  lkSort SmallInt
  lkTop, lkShown, lkFirstTop LongInt
  lkValue String
  lkExactMatch Logical
  lkDialog SmallInt
  ; The locate settings of tkLocate_Init and the last search, for tkLocate_Next and _Prior.
  locFields tkArrayString
  locCaseSensitive, locPattern Logical
  locDefaultValue, locDefaultField String
  locField, locValue String
  locExact, locIgnoreCase, locSearched Logical
endVar
;|EndMethod|#Library|Var|
;|BeginMethod|#Library|Proc|
; Replies of the table lookup's protocol (WM_COMMAND to the dialog).
proc lkReply(code SmallInt)
  WinSendMessage(lkDialog, 273, code, 0)
endProc

; A text with blanks and tabs taken off both ends.
proc lkTrim(s String) String
  var first, last SmallInt endVar
  first = 1
  last = s.size()
  while first <= last and (s.subStr(first, 1) = " " or s.subStr(first, 1) = "\t")
    first = first + 1
  endWhile
  while last >= first and (s.subStr(last, 1) = " " or s.subStr(last, 1) = "\t")
    last = last - 1
  endWhile
  if last < first then
    return ""
  endIf
  return s.subStr(first, last - first + 1)
endProc

; A text made safe for one column of a row: tabs, line feeds and carriage returns become spaces.
proc lkColumnText(s String) String
  var i SmallInt c, out String endVar
  if s.search("\t") = 0 and s.search("\n") = 0 and s.search("\r") = 0 then
    return s
  endIf
  out = ""
  for i from 1 to s.size()
    c = s.subStr(i, 1)
    if c = "\t" or c = "\n" or c = "\r" then
      c = " "
    endIf
    out = out + c
  endFor
  return out
endProc

; The 1-based number of a table field (names ignore case); 0 when the table lacks it.
proc lkFieldNumber(var tc TCursor, name String) SmallInt
  var i SmallInt wanted String endVar
  wanted = lower(name)
  for i from 1 to tc.nFields()
    if lower(tc.fieldName(i)) = wanted then
      return i
    endIf
  endFor
  return 0
endProc

; The 1-based number of a lookup field (names ignore case); 0 when there is none.
proc lkLookupField(name String) SmallInt
  var i SmallInt endVar
  for i from 1 to lkNames.size()
    if lower(lkNames[i]) = lower(name) then
      return i
    endIf
  endFor
  return 0
endProc

; A value as the lookup shows it: in the field's display format, or as its text.
proc lkText(value AnyType, fmt String) String
  if isBlank(value) then
    return ""
  endIf
  if fmt = "" then
    return string(value)
  endIf
  return format(fmt, value)
endProc

; The row of the record at a position: the sort field first, then the others in their order.
proc lkRow(position LongInt) String
  var i SmallInt row String endVar
  lkTC.moveToRecord(position)
  row = lkColumnText(lkText(lkTC.fieldValue(lkNames[lkSort]), lkFormats[lkSort]))
  for i from 1 to lkNames.size()
    if i <> lkSort then
      row = row + "\t" + lkColumnText(lkText(lkTC.fieldValue(lkNames[i]), lkFormats[i]))
    endIf
  endFor
  return row
endProc

proc lkPageSize() LongInt
  var n LongInt endVar
  n = PLGETINTVAR("SizeListBox")
  if n < 1 then
    return 1
  endIf
  return n
endProc

; The top of the last full page.
proc lkLastTop() LongInt
  var top LongInt endVar
  top = lkTC.nRecords() - lkPageSize() + 1
  if top < 1 then
    return 1
  endIf
  return top
endProc

; ReplyPage with the page from lkTop, then ReplyPosition naming its first record.
proc lkSendPage()
  var count, p, size LongInt page String endVar
  count = lkTC.nRecords()
  size = lkPageSize()
  if lkTop > count then
    lkTop = count
  endIf
  if lkTop < 1 then
    lkTop = 1
  endIf
  page = ""
  lkShown = 0
  p = lkTop
  while p <= count and lkShown < size
    if lkShown > 0 then
      page = page + "\n"
    endIf
    page = page + lkRow(p)
    lkShown = lkShown + 1
    p = p + 1
  endWhile
  PLSETSTRINGVAR("Line", page)
  PLSETLONGVAR("NumRecords", count)
  PLSETLONGVAR("RecordNo", iif(count = 0, 0, lkTop))
  lkReply(991)
  lkReply(995)
endProc

proc lkSendMessage(title String, text String)
  PLSETSTRINGVAR("Title", title)
  PLSETSTRINGVAR("Line", text)
  lkReply(992)
endProc

proc lkSearchDescription(direction String) String
  return direction + "\nField: " + iif(lkTitles[lkSort] = "", lkNames[lkSort], lkTitles[lkSort]) +
         "\nValue: " + lkValue + "\n" + iif(lkIgnoreCase[lkSort], "Case Insensitive Search", "Case Sensitive Search")
endProc

; Whether the current record's sort field begins with (or, for an exact match, equals) the value.
proc lkMatches(value String, exact Logical) Logical
  var text String endVar
  text = lkText(lkTC.fieldValue(lkNames[lkSort]), "")
  if lkIgnoreCase[lkSort] then
    text = lower(text)
    value = lower(value)
  endIf
  if exact then
    return text = value
  endIf
  return text.subStr(1, value.size()) = value
endProc

; Moves lkTC to the first record the search value finds; False when none does.
proc lkFind(value String) Logical
  if lkNumeric[lkSort] then
    ; numbers stand in numeric order: the first not less than the value, when it begins with it
    if not lkTC.qLocate(value) then
      return False
    endIf
    return lkMatches(value, lkExactMatch)
  endIf
  ignoreCaseInLocate(lkIgnoreCase[lkSort])
  if not lkTC.locatePattern(lkNames[lkSort], value + "..") then
    return False
  endIf
  while lkExactMatch and not lkMatches(value, True)
    if not lkTC.locateNextPattern(lkNames[lkSort], value + "..") then
      return False
    endIf
  endWhile
  return True
endProc

proc lkFindFirst()
  var key, value String i SmallInt endVar
  key = PLGETSTRINGVAR("LookupKey")
  for i from 1 to lkNames.size()
    if lkIndexes[i] <> "" and lkTitles[i] = key and i <> lkSort then
      lkSort = i
      lkTC = lkCursors[lkIndexes[i]]
      quitLoop
    endIf
  endFor
  value = PLGETSTRINGVAR("LookupVal")
  lkValue = value
  if value = "" and lkFirstTop > 0 then
    ; the record curSel named on entry comes first
    lkTop = lkFirstTop
    lkFirstTop = 0
    lkSendPage()
    return
  endIf
  lkFirstTop = 0
  if lkFind(value) then
    lkTop = lkTC.recNo()
    lkSendPage()
    return
  endIf
  if value = "" or lkTC.nRecords() = 0 then
    lkTop = 1
    lkSendPage()
    return
  endIf
  lkSendMessage("No matches found", lkSearchDescription("Search Direction: Forward"))
endProc

; The next (or previous) record after the selected one whose sort field begins with (or, for an
; exact match, equals) the search value.
proc lkFindMatch(forward Logical)
  var found Logical endVar
  found = False
  lkTC.moveToRecord(PLGETLONGVAR("RecordNo"))
  if lkNumeric[lkSort] then
    ; the numbers that begin with the value and follow one another in numeric order
    while iif(forward, lkTC.nextRecord(), lkTC.priorRecord())
      if lkMatches(lkValue, lkExactMatch) then
        found = True
        quitLoop
      endIf
      if not lkMatches(lkValue, False) then
        quitLoop
      endIf
    endWhile
  else
    ignoreCaseInLocate(lkIgnoreCase[lkSort])
    while iif(forward, lkTC.locateNextPattern(lkNames[lkSort], lkValue + ".."),
              lkTC.locatePriorPattern(lkNames[lkSort], lkValue + ".."))
      if not lkExactMatch or lkMatches(lkValue, True) then
        found = True
        quitLoop
      endIf
    endWhile
  endIf
  if found then
    lkTop = lkTC.recNo()
    lkSendPage()
    return
  endIf
  lkSendMessage("No more matches found",
                lkSearchDescription(iif(forward, "Search Direction: Next", "Search Direction: Prior")))
endProc

; One row more at the bottom (ReplyAppend) or the top (ReplyPrepend); nothing at either end.
proc lkMoveByRecord(forward Logical)
  var after LongInt endVar
  if forward then
    after = lkTop + lkShown
    if lkShown < lkPageSize() or after > lkTC.nRecords() then
      return
    endIf
    lkTop = lkTop + 1
    PLSETSTRINGVAR("Line", lkRow(after))
    PLSETLONGVAR("RecordNo", after)
    lkReply(994)
  else
    if lkTop <= 1 then
      return
    endIf
    lkTop = lkTop - 1
    ; on a short page the dialog keeps its last row: the page grows by the new one
    if lkShown < lkPageSize() then
      lkShown = lkShown + 1
    endIf
    PLSETSTRINGVAR("Line", lkRow(lkTop))
    PLSETLONGVAR("RecordNo", lkTop)
    lkReply(993)
  endIf
  PLSETLONGVAR("NumRecords", lkTC.nRecords())
  lkReply(995)
endProc

; A table field's value for View Current: in the format of the first lookup field that shows it.
proc lkCurrentValue(name String) String
  var i SmallInt endVar
  i = lkLookupField(name)
  return lkText(lkTC.fieldValue(name), iif(i = 0, "", lkFormats[iif(i = 0, 1, i)]))
endProc

proc lkViewCurrent()
  var i SmallInt text String endVar
  text = ""
  if lkTC.moveToRecord(PLGETLONGVAR("RecordNo")) then
    for i from 1 to lkTC.nFields()
      if i > 1 then
        text = text + "\n"
      endIf
      text = text + lkColumnText(lkTC.fieldName(i)) + "\t" + lkColumnText(lkCurrentValue(lkTC.fieldName(i)))
    endFor
  endIf
  PLSETSTRINGVAR("CurrentFields", text)
endProc

proc lkUserButton(name String)
  var redraw Logical endVar
  lkTC.moveToRecord(PLGETLONGVAR("RecordNo"))
  redraw = lkRunUserButton(name)
  PLSETSTRINGVAR("UserRedraw", iif(redraw, "1", ""))
endProc

; Whether a table name names a dBASE table (its ending is ".dbf").
proc lkIsDBase(tableName String) Logical
  if tableName.size() < 4 then
    return False
  endIf
  return lower(tableName.subStr(tableName.size() - 3)) = ".dbf"
endProc

; Shows a failure of the library: a stop message with its title.
proc lkFailure(title String, text String)
  msgStop(title, text)
endProc

; Closes the lookup's cursors and forgets its state.
proc lkFinish()
  var key String endVar
  forEach key in lkCursors
    lkCursors[key].close()
  endForEach
  lkCursors = blank()
  lkRunning = False
  lkExactMatch = False
  lkFirstTop = 0
endProc

; Opens one cursor ordered by an index (switched when the index is not the primary key); shows
; the failure and returns False when the index does not exist or cannot be used.
proc lkOpenIndex(tableName String, indexName String) Logical
  var tc TCursor ok Logical endVar
  if not tc.open(tableName) then
    lkFailure("Table Lookup", "Unable to access table " + tableName)
    return False
  endIf
  try
    if lower(indexName) = "primarykey" then
      ok = tc.switchIndex()
      if not ok then
        lkFailure("Index not found", "Unable to use primary key")
      endIf
    else
      ok = tc.switchIndex(indexName)
      if not ok then
        lkFailure("Index not found", "Unable to find index " + indexName + " in table " + tableName)
      endIf
    endIf
  onFail
    ok = False
    lkFailure("Index not found", iif(lower(indexName) = "primarykey", "Unable to use primary key",
                                     "Unable to use secondary index " + indexName))
  endTry
  if not ok then
    tc.close()
    return False
  endIf
  lkCursors[indexName] = tc
  return True
endProc

; Reads the six columns of each fieldNames item into the lookup's arrays; False (with the failure
; shown) when a field is not in the table or a display format cannot be read.
proc lkReadFields(var tc TCursor, var fieldNames tkArrayString) Logical
  var i, k SmallInt columns tkArrayString item, caseText String endVar
  lkNames.setSize(0)
  lkWidths.setSize(0)
  lkNumeric.setSize(0)
  lkTitles.setSize(0)
  lkIndexes.setSize(0)
  lkFormats.setSize(0)
  lkIgnoreCase.setSize(0)
  for i from 1 to fieldNames.size()
    item = fieldNames[i]
    item.breakApart(columns, "|")
    while columns.size() < 6
      columns.addLast("")
    endWhile
    for k from 1 to 6
      columns[k] = lkTrim(columns[k])
    endFor
    if lkFieldNumber(tc, columns[1]) = 0 then
      lkFailure("Table Field not Found", "Field : " + columns[1] + "\n" +
                "Make sure you only specify fields that exist in the table.")
      return False
    endIf
    if columns[6] <> "" then
      try
        format(columns[6], "")
      onFail
        lkFailure("Table Lookup", errorMessage())
        return False
      endTry
    endIf
    lkNames.addLast(columns[1])
    lkWidths.addLast(columns[2])
    lkNumeric.addLast(search("LongInt Number SmallInt", tc.fieldType(columns[1])) > 0)
    lkIndexes.addLast(columns[3])
    caseText = columns[4]
    lkIgnoreCase.addLast(caseText = "No" or caseText = "no")
    lkTitles.addLast(iif(columns[5] = "", columns[1], columns[5]))
    lkFormats.addLast(columns[6])
  endFor
  return True
endProc

; The record that curSel names on entry (by the sort field's value, then the other fields it
; gives), as the first page's top; 0 when it names none.
proc lkEntryRecord(var curSel tkDynArrayString) LongInt
  var i SmallInt all Logical endVar
  if not curSel.contains(lkNames[lkSort]) then
    return 0
  endIf
  if curSel[lkNames[lkSort]] = "" or not lkTC.qLocate(curSel[lkNames[lkSort]]) then
    return 0
  endIf
  while True
    if not lkMatches(curSel[lkNames[lkSort]], True) then
      return 0
    endIf
    all = True
    for i from 1 to lkNames.size()
      if curSel.contains(lkNames[i]) then
        if lkText(lkTC.fieldValue(lkNames[i]), "") <> curSel[lkNames[i]] then
          all = False
        endIf
      endIf
    endFor
    if all then
      return lkTC.recNo()
    endIf
    if not lkTC.nextRecord() then
      return 0
    endIf
  endWhile
  return 0
endProc
;|EndMethod|#Library|Proc|
;|BeginMethod|#Library|tkDlg_TableLookup|
method tkDlg_TableLookup(myTitle String, tableName String, var fieldNames tkArrayString, sortBy String,
                         var curSel tkDynArrayString) Logical
  var tc TCursor i SmallInt spec, indexName String row SmallInt ok Logical endVar
  if lkRunning then
    return False
  endIf
  if lkIsDBase(tableName) then
    lkFailure("dBASE tables not supported", "Vuvirar requires Paradox tables for table lookup support.")
    return False
  endIf
  try
    ok = tc.open(tableName)
  onFail
    ok = False
  endTry
  if not ok then
    lkFailure("Table Lookup", "Unable to access table " + tableName)
    return False
  endIf
  if upper(tc.tableType()) = "DBASE" then
    tc.close()
    lkFailure("dBASE tables not supported", "Vuvirar requires Paradox tables for table lookup support.")
    return False
  endIf
  ok = lkReadFields(tc, fieldNames)
  tc.close()
  if not ok then
    return False
  endIf
  lkSort = lkLookupField(sortBy)
  if lkSort = 0 then
    lkFailure("Table Lookup", "Default Field not found for " + sortBy)
    return False
  endIf
  if lkIndexes[lkSort] = "" then
    lkFailure("Table Lookup", "Default Index not found for " + sortBy)
    return False
  endIf
  lkRunning = True
  for i from 1 to lkNames.size()
    indexName = lkIndexes[i]
    if indexName <> "" and not lkCursors.contains(indexName) then
      if not lkOpenIndex(tableName, indexName) then
        lkFinish()
        return False
      endIf
    endIf
  endFor
  lkTC = lkCursors[lkIndexes[lkSort]]
  lkTop = 1
  lkShown = 0
  lkValue = ""
  lkFirstTop = lkEntryRecord(curSel)
  spec = ""
  for i from 1 to lkNames.size()
    if i > 1 then
      spec = spec + "\n"
    endIf
    spec = spec + lkColumnText(lkNames[i]) + "\t" + lkColumnText(lkWidths[i]) + "\t" + lkColumnText(lkIndexes[i]) + "\t" + lkColumnText(lkTitles[i])
  endFor
  row = PLTABLELOOKUP(lkHostWindow(), myTitle, "", spec, lkNames[lkSort])
  ok = row >= 0
  if ok then
    if lkTC.moveToRecord(PLGETLONGVAR("RecordNo")) then
      for i from 1 to lkTC.nFields()
        curSel[lkTC.fieldName(i)] = lkText(lkTC.fieldValue(i), "")
      endFor
    else
      ok = False
    endIf
  endIf
  lkFinish()
  return ok
endMethod
;|EndMethod|#Library|tkDlg_TableLookup|
;|BeginMethod|#Library|tkMenuAction|
method tkMenuAction(var eventInfo MenuEvent)
  var op String endVar
  if not lkRunning or eventInfo.isPreFilter() or eventInfo.id() <> 8888 then
    return
  endIf
  lkDialog = lkDialogOf(eventInfo)
  op = PLGETSTRINGVAR("Operation")
  switch
    case op = "FindFirst":
      lkFindFirst()
    case op = "FindNextMatch":
      lkFindMatch(True)
    case op = "FindPrevMatch":
      lkFindMatch(False)
    case op = "NextPage":
      lkTop = lkTop + lkPageSize()
      if lkTop > lkLastTop() then
        lkTop = lkLastTop()
      endIf
      lkSendPage()
    case op = "PriorPage":
      lkTop = lkTop - lkPageSize()
      lkSendPage()
    case op = "FirstPage":
      lkTop = 1
      lkSendPage()
    case op = "LastPage":
      lkTop = lkLastTop()
      lkSendPage()
    case op = "SetNewTop":
      lkTop = PLGETLONGVAR("TopRecord")
      if lkTop > lkLastTop() then
        lkTop = lkLastTop()
      endIf
      lkSendPage()
    case op = "CurrentPage":
      lkSendPage()
    case op = "NextRecord":
      lkMoveByRecord(True)
    case op = "PriorRecord":
      lkMoveByRecord(False)
    case op = "ViewCurrent":
      lkViewCurrent()
    case op = "UserButton1" or op = "UserButton2" or op = "UserButton3" or op = "UserButton4":
      lkUserButton(op)
  endSwitch
endMethod
;|EndMethod|#Library|tkMenuAction|
;|BeginMethod|#Library|tkSetProp_TableLookupFont|
method tkSetProp_TableLookupFont(fontName String, fontSize SmallInt, boldFace Logical)
  PLSETTABLELOOKUPFONT(fontName, fontSize, iif(boldFace, 1, 0))
endMethod
;|EndMethod|#Library|tkSetProp_TableLookupFont|
;|BeginMethod|#Library|tkSetProp_TableLookupFlags|
method tkSetProp_TableLookupFlags(var flags tkDynArrayLogical)
  if flags.contains("DetailButton") then
    PLSETSTRINGVAR("TableLookupNoDetail", iif(flags["DetailButton"], "", "1"))
  endIf
  if flags.contains("AlwaysSearch") then
    PLSETSTRINGVAR("AlwaysSearch", iif(flags["AlwaysSearch"], "1", ""))
  endIf
  if flags.contains("ExactMatch") then
    lkExactMatch = flags["ExactMatch"]
  endIf
endMethod
;|EndMethod|#Library|tkSetProp_TableLookupFlags|
;|BeginMethod|#Library|tkSetProp_TableLookupButton|
method tkSetProp_TableLookupButton(buttonName String, buttonTitle String)
  if buttonName.size() <> 11 or lower(buttonName.subStr(1, 10)) <> "userbutton" then
    lkFailure("Unknown button Name", buttonName)
    return
  endIf
  if search("1234", buttonName.subStr(11, 1)) = 0 then
    lkFailure("Unknown button Name", buttonName)
    return
  endIf
  PLSETSTRINGVAR("TableLookupUserButton" + buttonName.subStr(11, 1), buttonTitle)
endMethod
;|EndMethod|#Library|tkSetProp_TableLookupButton|
