;
; ---------------------------------------------------------------------------------------------
; Table lookup and locate: the table side of the lookup dialog, answered in menuAction, and the
; searches of the form's active field.
; ---------------------------------------------------------------------------------------------
;
;|BeginMethod|#Library|tkDlg_TableLookup|
; Lets the user browse, search and choose a record of a table: fieldNames holds one item per field
; ("name|width|index|case|title|format"), sortBy the field the lookup starts sorted by, curSel the
; record to show first (by field name) and, after OK, the chosen record's values; false after
; Cancel. The calling form's menuAction must pass its events to tkMenuAction.
method tkDlg_TableLookup(myTitle String, tableName String, var fieldNames tkArrayString, sortBy String,
                         var curSel tkDynArrayString) Logical
  var tc TCursor i, shown SmallInt spec, indexName String row SmallInt ok Logical endVar
  if lkRunning then return False endIf
  if lkIsDBase(tableName) then
    failure("dBASE tables not supported", "Vuvirar requires Paradox tables for table lookup support.")
    return False
  endIf
  try
    ok = tc.open(tableName)
  onFail
    ok = False
  endTry
  if not ok then
    failure("Table Lookup", "Unable to access table " + tableName)
    return False
  endIf
  if upper(tc.tableType()) = "DBASE" then
    tc.close()
    failure("dBASE tables not supported", "Vuvirar requires Paradox tables for table lookup support.")
    return False
  endIf
  ok = lkReadFields(tc, fieldNames)
  tc.close()
  if not ok then return False endIf
  lkSort = lkLookupField(sortBy)
  if lkSort = 0 then
    failure("Table Lookup", "Default Field not found for " + sortBy)
    return False
  endIf
  if lkIndexes[lkSort] = "" then
    failure("Table Lookup", "Default Index not found for " + sortBy)
    return False
  endIf
  lkRunning = True
  for i from 1 to lkNames.size()
    indexName = lkIndexes[i]
    if indexName <> "" then
      if not lkCursors.contains(indexName) then
        if not lkOpenIndex(tableName, indexName) then
          lkFinish()
          return False
        endIf
      endIf
    endIf
  endFor
  lkForm.attach()
  lkTC = lkCursors[lkIndexes[lkSort]]
  lkTop = 1
  lkShown = 0
  lkValue = ""
  lkFirstTop = lkEntryRecord(curSel)
  spec = ""
  for i from 1 to lkNames.size()
    if i > 1 then spec = spec + "\n" endIf
    spec = spec + lkColumnText(lkNames[i]) + "\t" + lkColumnText(lkWidths[i]) + "\t" +
           lkColumnText(lkIndexes[i]) + "\t" + lkColumnText(lkTitles[i])
  endFor
  row = PLTABLELOOKUP(lkForm.windowHandle(), myTitle, "", spec, lkNames[lkSort])
  ok = row >= 0
  if ok then
    ok = lkTC.moveToRecord(PLGETLONGVAR("RecordNo"))
    if ok then
      for i from 1 to lkTC.nFields()
        ; keyed as the caller names the lookup's fields, the table's other fields as it names them
        shown = lkLookupField(lkTC.fieldName(i))
        curSel[iif(shown = 0, lkTC.fieldName(i), lkNames[iif(shown = 0, 1, shown)])] = lkText(lkTC.fieldValue(i), "")
      endFor
    endIf
  endIf
  lkFinish()
  return ok
endMethod
;|EndMethod|#Library|tkDlg_TableLookup|
;|BeginMethod|#Library|tkMenuAction|
; Answers the table lookup's requests (command 8888 from the lookup dialog): the form's
; menuAction calls it with every event that is not a pre-filter event.
method tkMenuAction(var eventInfo MenuEvent)
  var op String endVar
  if not lkRunning then return endIf
  if eventInfo.isPreFilter() then return endIf
  if eventInfo.id() <> 8888 then return endIf
  lkDialog = eventInfo.lParam()
  op = PLGETSTRINGVAR("Operation")
  switch
    case op = "FindFirst": lkFindFirst()
    case op = "FindNextMatch": lkFindMatch(True)
    case op = "FindPrevMatch": lkFindMatch(False)
    case op = "NextPage":
      lkTop = lkTop + lkPageSize()
      if lkTop > lkLastTop() then lkTop = lkLastTop() endIf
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
      if lkTop > lkLastTop() then lkTop = lkLastTop() endIf
      lkSendPage()
    case op = "CurrentPage": lkSendPage()
    case op = "NextRecord": lkMoveByRecord(True)
    case op = "PriorRecord": lkMoveByRecord(False)
    case op = "ViewCurrent": lkViewCurrent()
    case op = "UserButton1" or op = "UserButton2" or op = "UserButton3" or op = "UserButton4":
      lkUserButton(op)
  endSwitch
endMethod
;|EndMethod|#Library|tkMenuAction|
;|BeginMethod|#Library|tkSetProp_TableLookupFont|
; The font of the next table lookups' rows: face name, size in points, bold or not.
method tkSetProp_TableLookupFont(fontName String, fontSize SmallInt, boldFace Logical)
  PLSETTABLELOOKUPFONT(fontName, fontSize, iif(boldFace, 1, 0))
endMethod
;|EndMethod|#Library|tkSetProp_TableLookupFont|
;|BeginMethod|#Library|tkSetProp_TableLookupFlags|
; Options of the next table lookup: "DetailButton" (false: no View Current button),
; "AlwaysSearch" (true: search also when the search text gets shorter), "ExactMatch" (true: a
; search finds only values equal to the text, not those that begin with it).
method tkSetProp_TableLookupFlags(var flags tkDynArrayLogical)
  if flags.contains("DetailButton") then
    PLSETSTRINGVAR("TableLookupNoDetail", iif(flags["DetailButton"], "", "1"))
  endIf
  if flags.contains("AlwaysSearch") then
    PLSETSTRINGVAR("AlwaysSearch", iif(flags["AlwaysSearch"], "1", ""))
  endIf
  if flags.contains("ExactMatch") then lkExactMatch = flags["ExactMatch"] endIf
endMethod
;|EndMethod|#Library|tkSetProp_TableLookupFlags|
;|BeginMethod|#Library|tkSetProp_TableLookupButton|
; Gives the next table lookup the user button "UserButton1" … "UserButton4" with that caption;
; pressing it runs the form's method of the same name, (var tc TCursor) Logical, on the lookup's
; record (true: the lookup reads its page again).
method tkSetProp_TableLookupButton(buttonName String, buttonTitle String)
  var n String endVar
  n = iif(buttonName.size() = 11, buttonName.subStr(11, 1), "")
  if lower(buttonName.subStr(1, 10)) <> "userbutton" or n = "" or search("1234", n) = 0 then
    failure("Unknown button Name", buttonName)
    return
  endIf
  PLSETSTRINGVAR("TableLookupUserButton" + n, buttonTitle)
endMethod
;|EndMethod|#Library|tkSetProp_TableLookupButton|
;|BeginMethod|#Library|tkSetProp_TableFilter|
; The next table lookup shows only the records whose fields hold the values of filter (keyed by
; field name; values compared as texts, letters in either case).
method tkSetProp_TableFilter(var filter tkDynArrayString)
  lkFilter = filter
endMethod
;|EndMethod|#Library|tkSetProp_TableFilter|
;|BeginMethod|#Library|tkLocate_Init|
; The settings of the locate methods: the fields offered, case-sensitive or not, a pattern search
; (the value begins the field's text) or an exact one, and the value and field the dialog starts
; with.
method tkLocate_Init(var fieldNames tkArrayString, caseSensitive Logical, patternSearch Logical,
                     searchDefaultValue String, searchDefaultField String)
  locFields = fieldNames
  locCaseSensitive = caseSensitive
  locPattern = patternSearch
  locDefaultValue = searchDefaultValue
  locDefaultField = searchDefaultField
  locInitialised = True
endMethod
;|EndMethod|#Library|tkLocate_Init|
;|BeginMethod|#Library|tkDlg_LocateFieldValue|
; Asks for a value and a field (the "Locate Value" dialog) and moves the form's active field's
; table to the first record that holds it; false after Cancel or when no record does.
method tkDlg_LocateFieldValue() Logical
  var answer, options String tc TCursor ui UIObject endVar
  if not locAttach(tc, ui) then return False endIf
  options = iif(locCaseSensitive, "Y", "N") + iif(locPattern, "N", "Y")
  if not locInitialised then options = "" endIf
  answer = PLSEARCHFOR(DialogParent, listText(locFields), options,
                       iif(locSearched, locValue, textOf(locDefaultValue)), iif(locSearched, "", textOf(locDefaultField)))
  if answer = "" then return False endIf
  locCaseSensitive = answer.subStr(1, 1) = "Y"
  locExact = answer.subStr(2, 1) = "Y"
  locPattern = not locExact
  answer = answer.subStr(5)
  locField = answer.subStr(1, search(answer, "\n") - 1)
  locValue = answer.subStr(search(answer, "\n") + 1)
  locSearched = True
  return locSearch(tc, ui, 0)
endMethod
;|EndMethod|#Library|tkDlg_LocateFieldValue|
;|BeginMethod|#Library|tkLocate_Next|
; Repeats the last locate forward from the active field's record; false when no record after it
; holds the value.
method tkLocate_Next() Logical
  var tc TCursor ui UIObject endVar
  if not locSearched then return tkDlg_LocateFieldValue() endIf
  if not locAttach(tc, ui) then return False endIf
  return locSearch(tc, ui, 1)
endMethod
;|EndMethod|#Library|tkLocate_Next|
;|BeginMethod|#Library|tkLocate_Prior|
; Repeats the last locate backward from the active field's record; false when no record before
; it holds the value.
method tkLocate_Prior() Logical
  var tc TCursor ui UIObject endVar
  if not locSearched then return tkDlg_LocateFieldValue() endIf
  if not locAttach(tc, ui) then return False endIf
  return locSearch(tc, ui, -1)
endMethod
;|EndMethod|#Library|tkLocate_Prior|
;|BeginMethod|#Library|lkReply|
; Sends the lookup dialog one of its reply commands (WM_COMMAND with the reply's code).
proc lkReply(code SmallInt)
  WinSendMessage(lkDialog, 273, code, 0)
endProc
;|EndMethod|#Library|lkReply|
;|BeginMethod|#Library|lkTrim|
; A text without the blanks and tabs at its ends.
proc lkTrim(s String) String
  var first, last LongInt endVar
  first = 1
  last = s.size()
  while first <= last and (s.subStr(first, 1) = " " or s.subStr(first, 1) = "\t")
    first = first + 1
  endWhile
  while last >= first and (s.subStr(last, 1) = " " or s.subStr(last, 1) = "\t")
    last = last - 1
  endWhile
  if last < first then return "" endIf
  return s.subStr(first, last - first + 1)
endProc
;|EndMethod|#Library|lkTrim|
;|BeginMethod|#Library|lkColumnText|
; A text made safe for one column of a row: tabs, line feeds and carriage returns become spaces.
proc lkColumnText(s String) String
  var i LongInt c, out String endVar
  if s.search("\t") = 0 and s.search("\n") = 0 and s.search("\r") = 0 then return s endIf
  out = ""
  for i from 1 to s.size()
    c = s.subStr(i, 1)
    if c = "\t" or c = "\n" or c = "\r" then c = " " endIf
    out = out + c
  endFor
  return out
endProc
;|EndMethod|#Library|lkColumnText|
;|BeginMethod|#Library|lkFieldNumber|
; The 1-based number of a table field (names ignore case); 0 when the table lacks it.
proc lkFieldNumber(var tc TCursor, name String) SmallInt
  var i SmallInt endVar
  for i from 1 to tc.nFields()
    if lower(tc.fieldName(i)) = lower(name) then return i endIf
  endFor
  return 0
endProc
;|EndMethod|#Library|lkFieldNumber|
;|BeginMethod|#Library|lkLookupField|
; The 1-based number of a lookup field (names ignore case); 0 when there is none.
proc lkLookupField(name String) SmallInt
  var i SmallInt endVar
  for i from 1 to lkNames.size()
    if lower(lkNames[i]) = lower(name) then return i endIf
  endFor
  return 0
endProc
;|EndMethod|#Library|lkLookupField|
;|BeginMethod|#Library|lkText|
; A value as the lookup shows it: in the field's display format, or as its text ("" when blank).
proc lkText(value AnyType, codes String) String
  if isBlank(value) then return "" endIf
  if codes = "" then return string(value) endIf
  return format(codes, value)
endProc
;|EndMethod|#Library|lkText|
;|BeginMethod|#Library|lkRow|
; The row of the record at a position: the sort field first, then the others in their order.
proc lkRow(position LongInt) String
  var i SmallInt row String endVar
  lkTC.moveToRecord(position)
  row = lkColumnText(lkText(lkTC.fieldValue(lkNames[lkSort]), lkFormats[lkSort]))
  for i from 1 to lkNames.size()
    if i <> lkSort then row = row + "\t" + lkColumnText(lkText(lkTC.fieldValue(lkNames[i]), lkFormats[i])) endIf
  endFor
  return row
endProc
;|EndMethod|#Library|lkRow|
;|BeginMethod|#Library|lkPageSize|
; The rows of the dialog's page ("SizeListBox", at least 1).
proc lkPageSize() LongInt
  var n LongInt endVar
  n = PLGETINTVAR("SizeListBox")
  if n < 1 then return 1 endIf
  return n
endProc
;|EndMethod|#Library|lkPageSize|
;|BeginMethod|#Library|lkLastTop|
; The top of the last full page.
proc lkLastTop() LongInt
  var top LongInt endVar
  top = lkTC.nRecords() - lkPageSize() + 1
  if top < 1 then return 1 endIf
  return top
endProc
;|EndMethod|#Library|lkLastTop|
;|BeginMethod|#Library|lkSendPage|
; ReplyPage with the page from lkTop, then ReplyPosition naming its first record.
proc lkSendPage()
  var count, p, size LongInt page String endVar
  count = lkTC.nRecords()
  size = lkPageSize()
  if lkTop > count then lkTop = count endIf
  if lkTop < 1 then lkTop = 1 endIf
  page = ""
  lkShown = 0
  p = lkTop
  while p <= count and lkShown < size
    if lkShown > 0 then page = page + "\n" endIf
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
;|EndMethod|#Library|lkSendPage|
;|BeginMethod|#Library|lkSendMessage|
; ReplyMessage: the dialog shows the text under the title.
proc lkSendMessage(title String, text String)
  PLSETSTRINGVAR("Title", title)
  PLSETSTRINGVAR("Line", text)
  lkReply(992)
endProc
;|EndMethod|#Library|lkSendMessage|
;|BeginMethod|#Library|lkSearchDescription|
; The search that found nothing: its direction, field, value and case.
proc lkSearchDescription(direction String) String
  return direction + "\nField: " + lkTitles[lkSort] + "\nValue: " + lkValue + "\n" +
         iif(lkIgnoreCase[lkSort], "Case Insensitive Search", "Case Sensitive Search")
endProc
;|EndMethod|#Library|lkSearchDescription|
;|BeginMethod|#Library|lkMatches|
; Whether the current record's sort field begins with (exact: equals) the value, in the field's case.
proc lkMatches(value String, exact Logical) Logical
  var text String endVar
  text = lkText(lkTC.fieldValue(lkNames[lkSort]), "")
  if lkIgnoreCase[lkSort] then
    text = lower(text)
    value = lower(value)
  endIf
  if exact then return text = value endIf
  return text.subStr(1, value.size()) = value
endProc
;|EndMethod|#Library|lkMatches|
;|BeginMethod|#Library|lkFind|
; Moves the cursor to the first record the search value finds in the sort order; false when none
; does. Texts: a pattern search for the value's start, which the cursor answers with a seek.
; Numbers: the first record not less than the value, when its text begins with the value.
proc lkFind(value String) Logical
  if lkNumeric[lkSort] then
    if not lkTC.qLocate(value) then return False endIf
    return lkMatches(value, lkExactMatch)
  endIf
  ignoreCaseInLocate(lkIgnoreCase[lkSort])
  if not lkTC.locatePattern(lkNames[lkSort], value + "..") then return False endIf
  while lkExactMatch and not lkMatches(value, True)
    if not lkTC.locateNextPattern(lkNames[lkSort], value + "..") then return False endIf
  endWhile
  return True
endProc
;|EndMethod|#Library|lkFind|
;|BeginMethod|#Library|lkFindFirst|
; "FindFirst": the sort field that "LookupKey" names, then the page from the first record whose
; sort field begins with "LookupVal" (the record curSel named, at the first request).
proc lkFindFirst()
  var key, value String i SmallInt endVar
  key = PLGETSTRINGVAR("LookupKey")
  for i from 1 to lkNames.size()
    if lkIndexes[i] <> "" and lkTitles[i] = key and i <> lkSort then
      lkSort = i
      lkTC = lkCursors[lkIndexes[i]]
      lkFirstTop = 0
      quitLoop
    endIf
  endFor
  value = PLGETSTRINGVAR("LookupVal")
  lkValue = value
  if value = "" and lkFirstTop > 0 then
    lkTop = lkFirstTop
    lkFirstTop = 0
    lkSendPage()
    return
  endIf
  lkFirstTop = 0
  if lkFind(value) then
    lkTop = lkTC.recNo()
    lkSendPage()
  else
    if value = "" or lkTC.nRecords() = 0 then
      lkTop = 1
      lkSendPage()
    else
      lkSendMessage("No matches found", lkSearchDescription("Search Direction: Forward"))
    endIf
  endIf
endProc
;|EndMethod|#Library|lkFindFirst|
;|BeginMethod|#Library|lkFindMatch|
; "FindNextMatch" / "FindPrevMatch": the page from the next (previous) record after the selected
; one whose sort field begins with (exact: equals) the search value.
proc lkFindMatch(forward Logical)
  var found Logical endVar
  found = False
  lkTC.moveToRecord(PLGETLONGVAR("RecordNo"))
  if lkNumeric[lkSort] then
    ; the numbers that begin with the value and follow one another in the order
    while iif(forward, lkTC.nextRecord(), lkTC.priorRecord())
      if lkMatches(lkValue, lkExactMatch) then
        found = True
        quitLoop
      endIf
      if not lkMatches(lkValue, False) then quitLoop endIf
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
  else
    lkSendMessage("No more matches found",
                  lkSearchDescription(iif(forward, "Search Direction: Next", "Search Direction: Prior")))
  endIf
endProc
;|EndMethod|#Library|lkFindMatch|
;|BeginMethod|#Library|lkMoveByRecord|
; "NextRecord" / "PriorRecord": one row more at the bottom (ReplyAppend) or the top
; (ReplyPrepend), then ReplyPosition; nothing at either end of the table.
proc lkMoveByRecord(forward Logical)
  var after LongInt endVar
  if forward then
    after = lkTop + lkShown
    if lkShown < lkPageSize() or after > lkTC.nRecords() then return endIf
    lkTop = lkTop + 1
    PLSETSTRINGVAR("Line", lkRow(after))
    PLSETLONGVAR("RecordNo", after)
    lkReply(994)
  else
    if lkTop <= 1 then return endIf
    lkTop = lkTop - 1
    ; on a short page the dialog keeps its last row: the page grows by the new one
    if lkShown < lkPageSize() then lkShown = lkShown + 1 endIf
    PLSETSTRINGVAR("Line", lkRow(lkTop))
    PLSETLONGVAR("RecordNo", lkTop)
    lkReply(993)
  endIf
  PLSETLONGVAR("NumRecords", lkTC.nRecords())
  lkReply(995)
endProc
;|EndMethod|#Library|lkMoveByRecord|
;|BeginMethod|#Library|lkViewCurrent|
; "ViewCurrent": "CurrentFields" holds the selected record, a row of field name, tab and value per
; field of the table (in the format of the first lookup field that shows it).
proc lkViewCurrent()
  var i, shown SmallInt text, name String endVar
  text = ""
  if lkTC.moveToRecord(PLGETLONGVAR("RecordNo")) then
    for i from 1 to lkTC.nFields()
      name = lkTC.fieldName(i)
      shown = lkLookupField(name)
      if i > 1 then text = text + "\n" endIf
      text = text + lkColumnText(name) + "\t" +
             lkColumnText(lkText(lkTC.fieldValue(i), iif(shown = 0, "", lkFormats[iif(shown = 0, 1, shown)])))
    endFor
  endIf
  PLSETSTRINGVAR("CurrentFields", text)
endProc
;|EndMethod|#Library|lkViewCurrent|
;|BeginMethod|#Library|lkUserButton|
; "UserButton1" … "UserButton4": the form's method of that name runs on the lookup's cursor, which
; stands on the selected record; "UserRedraw" is non-empty when it returns true.
proc lkUserButton(name String)
  var redraw Logical endVar
  redraw = False
  if not lkForm.methodExists(name) then
    failure("Method not found", "Looking for method \"" + name + "\" in object " + lkForm.name)
  else
    lkTC.moveToRecord(PLGETLONGVAR("RecordNo"))
    switch
      case name = "UserButton1": redraw = lkForm.UserButton1(lkTC)
      case name = "UserButton2": redraw = lkForm.UserButton2(lkTC)
      case name = "UserButton3": redraw = lkForm.UserButton3(lkTC)
      case name = "UserButton4": redraw = lkForm.UserButton4(lkTC)
    endSwitch
  endIf
  PLSETSTRINGVAR("UserRedraw", iif(redraw, "1", ""))
endProc
;|EndMethod|#Library|lkUserButton|
;|BeginMethod|#Library|lkIsDBase|
; Whether a table name names a dBASE table (its ending is ".dbf").
proc lkIsDBase(tableName String) Logical
  if tableName.size() < 4 then return False endIf
  return lower(tableName.subStr(tableName.size() - 3)) = ".dbf"
endProc
;|EndMethod|#Library|lkIsDBase|
;|BeginMethod|#Library|lkFinish|
; Closes the lookup's cursors and forgets the lookup's one-shot settings.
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
;|EndMethod|#Library|lkFinish|
;|BeginMethod|#Library|lkOpenIndex|
; Opens the cursor of one index (each index keeps its own order, so a change of sort field
; reorders nothing); false, with the failure shown, when the index does not exist or cannot be used.
proc lkOpenIndex(tableName String, indexName String) Logical
  var tc TCursor ok, primary Logical endVar
  if not tc.open(tableName) then
    failure("Table Lookup", "Unable to access table " + tableName)
    return False
  endIf
  primary = lower(indexName) = "primarykey"
  try
    ok = iif(primary, tc.switchIndex(), tc.switchIndex(indexName))
    if not ok then
      failure("Index not found", iif(primary, "Unable to use primary key",
                                     "Unable to find index " + indexName + " in table " + tableName))
    endIf
  onFail
    ok = False
    failure("Index not found", iif(primary, "Unable to use primary key", "Unable to use secondary index " + indexName))
  endTry
  if not ok then
    tc.close()
    return False
  endIf
  lkCursors[indexName] = tc
  return True
endProc
;|EndMethod|#Library|lkOpenIndex|
;|BeginMethod|#Library|lkReadFields|
; Reads the six columns of each fieldNames item (name, width, index, case, title, format; blanks
; and tabs around a column do not count) into the lookup's arrays; false, with the failure shown,
; when a field is not in the table or a display format cannot be read.
proc lkReadFields(var tc TCursor, var fieldNames tkArrayString) Logical
  var i, k, number SmallInt columns tkArrayString item String endVar
  lkNames.setSize(0)
  lkWidths.setSize(0)
  lkIndexes.setSize(0)
  lkIgnoreCase.setSize(0)
  lkTitles.setSize(0)
  lkFormats.setSize(0)
  lkNumeric.setSize(0)
  for i from 1 to fieldNames.size()
    item = textOf(fieldNames[i])
    columns.setSize(0)
    item.breakApart(columns, "|")
    while columns.size() < 6
      columns.addLast("")
    endWhile
    for k from 1 to 6
      columns[k] = lkTrim(columns[k])
    endFor
    number = lkFieldNumber(tc, columns[1])
    if number = 0 then
      failure("Table Field not Found",
              "Field : " + columns[1] + "\nMake sure you only specify fields that exist in the table.")
      return False
    endIf
    if columns[6] <> "" then
      try
        format(columns[6], "")
      onFail
        failure("Table Lookup", errorMessage())
        return False
      endTry
    endIf
    lkNames.addLast(columns[1])
    lkWidths.addLast(columns[2])
    lkIndexes.addLast(columns[3])
    lkIgnoreCase.addLast(columns[4] = "No" or columns[4] = "no")
    lkTitles.addLast(iif(columns[5] = "", columns[1], columns[5]))
    lkFormats.addLast(columns[6])
    lkNumeric.addLast(tc.fieldType(number) = "LongInt" or tc.fieldType(number) = "Number")
  endFor
  return True
endProc
;|EndMethod|#Library|lkReadFields|
;|BeginMethod|#Library|lkEntryRecord|
; The record that curSel names on entry (by the sort field's value, then the other lookup fields
; it gives), as the first page's top; 0 when it names none.
proc lkEntryRecord(var curSel tkDynArrayString) LongInt
  var i SmallInt all Logical wanted String endVar
  if not curSel.contains(lkNames[lkSort]) then return 0 endIf
  wanted = textOf(curSel[lkNames[lkSort]])
  if wanted = "" or lkTC.nRecords() = 0 then return 0 endIf
  lkTC.qLocate(wanted)
  while lkMatches(wanted, True)
    all = True
    for i from 1 to lkNames.size()
      if curSel.contains(lkNames[i]) then
        if lkText(lkTC.fieldValue(lkNames[i]), "") <> textOf(curSel[lkNames[i]]) then all = False endIf
      endIf
    endFor
    if all then return lkTC.recNo() endIf
    if not lkTC.nextRecord() then return 0 endIf
  endWhile
  return 0
endProc
;|EndMethod|#Library|lkEntryRecord|
