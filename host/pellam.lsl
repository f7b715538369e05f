; The host method library PELLAM: the tk methods through which host programs use the dialogs and
; utilities of the shared library, opened by forms as ":pellam:pellam.ldl".
; Every method block opens with its description, one or more lines "; TEXT" before the method
; (host/LIBRARY.md; the build reads them into the method table). Helper procs stand in blocks of
; their own after the methods of their group.
;|BeginMethod|#Library|Type|
Type
  tkArrayString = Array[] String
  tkArrayLongint = Array[] Longint
  tkDynArrayString = DynArray[] String
  tkDynArrayLogical = DynArray[] Logical
endType
;|EndMethod|#Library|Type|
;|BeginMethod|#Library|Uses|
Uses PELLAM
  SHOWMSGINFO(parent CHANDLE, caption CPTR, message CPTR, templateName CPTR) CWORD
  PLSETSTRINGVAR(name CPTR, value CPTR)
  PLGETSTRINGVAR(name CPTR) CPTR
  PLSETLONGVAR(name CPTR, value CLONG)
  PLGETLONGVAR(name CPTR) CLONG
  PLGETINTVAR(name CPTR) CWORD
  PLSETTABLELOOKUPFONT(faceName CPTR, pointSize CWORD, bold CWORD)
  PLTABLELOOKUP(hostWindow CHANDLE, title CPTR, initialPage CPTR, fieldSpec CPTR, sortField CPTR) CWORD
  PLLOGIN(parent CHANDLE, caption CPTR, acceptedPairs CPTR) CPTR
  PLSEARCHFOR(parent CHANDLE, fieldList CPTR, options CPTR, initialValue CPTR, preselectField CPTR) CPTR
  GETINT(parent CHANDLE, caption CPTR, var value CLONG, minimum CLONG, maximum CLONG, useInitial CWORD) CWORD
  GETNUMBER(parent CHANDLE, caption CPTR, initial CDOUBLE, minimum CDOUBLE, maximum CDOUBLE, useInitial CWORD) CPTR
  GETSTRING(parent CHANDLE, caption CPTR, initial CPTR, var cancelled CWORD) CPTR
  GETLINES(parent CHANDLE, caption CPTR, initial CPTR, wrap CWORD, var cancelled CWORD) CPTR
  GETPASSWORD(parent CHANDLE, caption CPTR, initial CPTR, var cancelled CWORD) CPTR
  GETSTRINGFROMLIST(parent CHANDLE, caption CPTR, items CPTR, selection CPTR) CPTR
  GETMULTSELECTIONLIST(parent CHANDLE, title CPTR, available CPTR, chosen CPTR, var cancelled CWORD) CPTR
  GETTWOCOLUMNLIST(parent CHANDLE, title CPTR, items CPTR, selection CPTR, headings CPTR) CPTR
  PLGETCHECKBOXES(parent CHANDLE, title CPTR, items CPTR) CPTR
  GETCOMMUNICATIONINFO(parent CHANDLE, caption CPTR, var baudRate CWORD, var dataBits CWORD, var stopBits CWORD,
                       var parity CWORD, port CPTR) CPTR
  PLCOMOPEN(device CPTR, baudRate CWORD, dataBits CWORD, stopBits CWORD, parity CWORD, receiveSize CWORD,
            transmitSize CWORD) CWORD
  PLCOMREAD() CPTR
  PLCOMWRITE(text CPTR)
  PLCOMCLOSE() CWORD
  COMMDLG_CHOOSEFONT(owner CHANDLE, unused CPTR, faceName CPTR, var bold CWORD, var italic CWORD,
                     var underline CWORD, var strikeOut CWORD, var pointSize CWORD, var colour CLONG) CPTR
  COMMDLG_CHOOSECOLOR(owner CHANDLE, unused CPTR, var colour CLONG, customColours CPTR) CPTR
  COMMDLG_GETOPENFILENAME(owner CHANDLE, title CPTR, filter CPTR, initialPath CPTR) CPTR
  PLGETOPENFILENAME(parent CHANDLE, initialPath CPTR, preselection CPTR, filterList CPTR) CPTR
  PLGETOPENFILENAMES(parent CHANDLE, initialPath CPTR, preselection CPTR, filterList CPTR) CPTR
  PLGETOPENFILENAMEW(parent CHANDLE, initialPath CPTR, preselection CPTR, filterList CPTR) CPTR
  PLGETOPENFILENAMESW(parent CHANDLE, initialPath CPTR, preselection CPTR, filterList CPTR) CPTR
  PLGETOPENFILENAME_SETTITLE(title CPTR)
  PLGETOPENFILENAME_SETFILTER(filterIndex CWORD) CWORD
  PLSTRINGSEARCH(text CPTR, search CPTR, var position CWORD) CPTR
  PLSTRINGSEARCHR(text CPTR, search CPTR, var position CWORD) CPTR
  PLSTRINGCOUNT(text CPTR, search CPTR) CWORD
  PLSTRINGGETCOUNT() CWORD
  PLSTRINGREPLACE(text CPTR, search CPTR, position CWORD, replacement CPTR) CPTR
  PLSTRINGREPLACEALL(text CPTR, search CPTR, replacement CPTR) CPTR
  PLSTRINGINSERT(text CPTR, insertion CPTR, position CWORD) CPTR
  PLSTRINGREMOVE(text CPTR, position CWORD, count CWORD) CPTR
  PLSTRINGSTRIP(text CPTR, set CPTR, mode CWORD) CPTR
  PLSTRINGSETREGX()
  PLSTRINGSETCASESENSITIVE(flag CWORD)
  PLCOPYTOCLIPBOARD(owner CHANDLE, text CPTR) CWORD
  PLSETLISTSORTTYPE(sortType CWORD) CWORD
  PLUSEWIDELIST()
  SETDIALOGPOS(x CWORD, y CWORD) CWORD
  PLSET3D()
  PLSETDIRECTORIES(privateDir CPTR, workingDir CPTR, third CPTR, fourth CPTR, configFile CPTR)
  PLLOADLIBRARY(fileName CPTR, var module CWORD) CWORD
  PLFREELIBRARY(module CWORD)
endUses
;|EndMethod|#Library|Uses|
;|BeginMethod|#Library|Const|
Const
  ; The parent window of the dialogs: the desktop, until forms have windows of their own.
  DialogParent = 0
  ; The longest text the string methods hand to the shared library, whose strings hold at most
  ; 32767 characters.
  LongestText = 32767
endConst
;|EndMethod|#Library|Const|
;|BeginMethod|#Library|Var|
Var
  bwccModule SmallInt
  ; The table lookup that runs (one at a time): its fields in the caller's order, one cursor per
  ; index, the current sort field and its cursor, the page shown, the calling form and dialog.
  lkRunning, lkExactMatch Logical
  lkNames, lkWidths, lkIndexes, lkTitles, lkFormats tkArrayString
  lkIgnoreCase, lkNumeric Array[] Logical
  lkCursors DynArray[] TCursor
  lkFilter tkDynArrayString
  lkTC TCursor
  lkForm Form
  lkSort SmallInt
  lkTop, lkShown, lkFirstTop, lkDialog LongInt
  lkValue String
  ; The locate settings of tkLocate_Init and the last locate, which tkLocate_Next and _Prior repeat.
  locFields tkArrayString
  locInitialised, locCaseSensitive, locPattern, locSearched Logical
  locDefaultValue, locDefaultField, locField, locValue String
endVar
;|EndMethod|#Library|Var|
;|BeginMethod|#Library|open|
method open(var eventInfo Event)
  ; The button and shade controls that the dialog templates name, the directories the file
  ; browser reads its aliases with, and case-sensitive string searches for this session.
  bwccModule = 0
  PLLOADLIBRARY("BWCC.DLL", bwccModule)
  PLSETDIRECTORIES(privDir(), workingDir(), "", "", "")
  PLSTRINGSETCASESENSITIVE(1)
  lkRunning = False
  lkExactMatch = False
  locInitialised = False
  locSearched = False
endMethod
;|EndMethod|#Library|open|
;|BeginMethod|#Library|close|
method close(var eventInfo Event)
  PLFREELIBRARY(bwccModule)
  bwccModule = 0
endMethod
;|EndMethod|#Library|close|
;
; ---------------------------------------------------------------------------------------------
; Dialogs: lists, input, messages, login, line settings, files, colours and fonts.
; ---------------------------------------------------------------------------------------------
;
;|BeginMethod|#Library|tkDlg_List|
; Shows the items of myList in a one-column list with curSel selected; true and the chosen item in
; curSel after OK, false after Cancel.
method tkDlg_List(myTitle String, var myList tkArrayString, var curSel String) Logical
  var chosen String endVar
  chosen = GETTWOCOLUMNLIST(DialogParent, myTitle, listText(myList), curSel, "")
  if chosen = "" then return False endIf
  curSel = chosen
  return True
endMethod
;|EndMethod|#Library|tkDlg_List|
;|BeginMethod|#Library|tkDlg_TwoColumnList|
; Shows items of two columns (first column, tab, second column) under the two headings separated
; by a tab; true and the whole chosen item in curSel after OK, false after Cancel.
method tkDlg_TwoColumnList(myTitle String, var myList tkArrayString, headings String, var curSel String) Logical
  var chosen String endVar
  chosen = GETTWOCOLUMNLIST(DialogParent, myTitle, listText(myList), curSel, headings)
  if chosen = "" then return False endIf
  curSel = chosen
  return True
endMethod
;|EndMethod|#Library|tkDlg_TwoColumnList|
;|BeginMethod|#Library|tkDlg_DropDownList|
; Shows the items of myList in a drop-down list with mySelection selected; true and the chosen item
; in mySelection after OK, false after Cancel or when nothing was chosen.
method tkDlg_DropDownList(myTitle String, var myList tkArrayString, var mySelection String) Logical
  var chosen String endVar
  chosen = GETSTRINGFROMLIST(DialogParent, myTitle, listText(myList), mySelection)
  if chosen = "" then return False endIf
  mySelection = chosen
  return True
endMethod
;|EndMethod|#Library|tkDlg_DropDownList|
;|BeginMethod|#Library|tkDlg_ListToList|
; Lets the user move items between the available items of fromList and the chosen items of toList;
; true and the chosen items in toList after OK, false and toList unchanged after Cancel.
method tkDlg_ListToList(myTitle String, var fromList tkArrayString, var toList tkArrayString) Logical
  var chosen String cancelled SmallInt endVar
  cancelled = 0
  chosen = GETMULTSELECTIONLIST(DialogParent, myTitle, listText(fromList), listText(toList), cancelled)
  if cancelled <> 0 then return False endIf
  splitLines(chosen, toList)
  return True
endMethod
;|EndMethod|#Library|tkDlg_ListToList|
;|BeginMethod|#Library|tkDlg_CheckBoxList|
; Shows one check box per key of CheckBoxArray, checked where its value is true; true and the final
; states in CheckBoxArray after OK, false and the states unchanged after Cancel.
method tkDlg_CheckBoxList(title String, var CheckBoxArray tkDynArrayLogical) Logical
  var items, states, line String lines tkArrayString i, comma LongInt k AnyType endVar
  items = ""
  forEach k in CheckBoxArray
    if items <> "" then items = items + "\n" endIf
    items = items + k + "," + iif(CheckBoxArray[k], "1", "0")
  endForEach
  states = PLGETCHECKBOXES(DialogParent, title, items)
  if states = "*" then return False endIf
  if CheckBoxArray.size() = 0 then return True endIf
  splitLines(states, lines)
  for i from 1 to lines.size()
    line = lines[i]
    comma = lastPosition(line, ",")
    if comma > 0 then
      CheckBoxArray[line.subStr(1, comma - 1)] = line.subStr(line.size()) = "1"
    endIf
  endFor
  return True
endMethod
;|EndMethod|#Library|tkDlg_CheckBoxList|
;|BeginMethod|#Library|tkDlg_ReadLine|
; Asks for a line of text, starting from selection; true and the text in selection after OK, false
; after Cancel.
method tkDlg_ReadLine(myTitle String, var selection String) Logical
  var typed String cancelled SmallInt endVar
  cancelled = 0
  typed = GETSTRING(DialogParent, myTitle, textOf(selection), cancelled)
  if cancelled <> 0 then return False endIf
  selection = typed
  return True
endMethod
;|EndMethod|#Library|tkDlg_ReadLine|
;|BeginMethod|#Library|tkDlg_ReadLines|
; Asks for several lines of text (wrapped when wrap is true; Ctrl+Enter is OK, Tab a tab), starting
; from selection; true and the text in selection after OK, false after Cancel.
method tkDlg_ReadLines(myTitle String, var selection String, wrap Logical) Logical
  var typed String cancelled SmallInt endVar
  cancelled = 0
  typed = GETLINES(DialogParent, myTitle, textOf(selection), wrap, cancelled)
  if cancelled <> 0 then return False endIf
  selection = typed
  return True
endMethod
;|EndMethod|#Library|tkDlg_ReadLines|
;|BeginMethod|#Library|tkDlg_ReadPassword|
; Asks for a password (the characters masked), starting from selection; true and the text in
; selection after OK, false after Cancel.
method tkDlg_ReadPassword(myTitle String, var selection String) Logical
  var typed String cancelled SmallInt endVar
  cancelled = 0
  typed = GETPASSWORD(DialogParent, myTitle, textOf(selection), cancelled)
  if cancelled <> 0 then return False endIf
  selection = typed
  return True
endMethod
;|EndMethod|#Library|tkDlg_ReadPassword|
;|BeginMethod|#Library|tkDlg_ReadInt|
; Asks for a whole number from minValue to maxValue, showing selection unless it is blank; true and
; the number in selection after OK, false and selection unchanged after Cancel.
method tkDlg_ReadInt(myTitle String, var selection SmallInt, minValue SmallInt, maxValue SmallInt) Logical
  var value LongInt endVar
  if not readInteger(myTitle, selection, minValue, maxValue, value) then return False endIf
  selection = value
  return True
endMethod
;|EndMethod|#Library|tkDlg_ReadInt|
;|BeginMethod|#Library|tkDlg_ReadLongInt|
; Asks for a whole number from minValue to maxValue (32-bit), showing selection unless it is blank;
; true and the number in selection after OK, false and selection unchanged after Cancel.
method tkDlg_ReadLongInt(myTitle String, var selection LongInt, minValue LongInt, maxValue LongInt) Logical
  var value LongInt endVar
  if not readInteger(myTitle, selection, minValue, maxValue, value) then return False endIf
  selection = value
  return True
endMethod
;|EndMethod|#Library|tkDlg_ReadLongInt|
;|BeginMethod|#Library|tkDlg_ReadNumber|
; Asks for a number from minValue to maxValue, showing selection unless it is blank; true and the
; number in selection after OK, false and selection unchanged after Cancel.
method tkDlg_ReadNumber(myTitle String, var selection Number, minValue Number, maxValue Number) Logical
  var typed String initial Number endVar
  initial = iif(isBlank(selection), 0, selection)
  typed = GETNUMBER(DialogParent, myTitle, initial, minValue, maxValue, not isBlank(selection))
  if typed = "" then return False endIf
  selection = leadingNumber(typed)
  return True
endMethod
;|EndMethod|#Library|tkDlg_ReadNumber|
;|BeginMethod|#Library|tkDlg_MsgInfo|
; Shows an information message with an OK button.
method tkDlg_MsgInfo(Title String, Msg String)
  SHOWMSGINFO(DialogParent, Title, Msg, "MSGINFO")
endMethod
;|EndMethod|#Library|tkDlg_MsgInfo|
;|BeginMethod|#Library|tkDlg_MsgInfoCenter|
; Shows an information message, its text centred, with an OK button.
method tkDlg_MsgInfoCenter(Title String, Msg String)
  SHOWMSGINFO(DialogParent, Title, Msg, "MSGINFO_CENTER")
endMethod
;|EndMethod|#Library|tkDlg_MsgInfoCenter|
;|BeginMethod|#Library|tkDlg_MsgAttention|
; Shows an attention message with an OK button.
method tkDlg_MsgAttention(Title String, AttentionMessage String)
  SHOWMSGINFO(DialogParent, Title, AttentionMessage, "MSGATTENTION")
endMethod
;|EndMethod|#Library|tkDlg_MsgAttention|
;|BeginMethod|#Library|tkDlg_MsgAttentionCenter|
; Shows an attention message, its text centred, with an OK button.
method tkDlg_MsgAttentionCenter(Title String, AttentionMessage String)
  SHOWMSGINFO(DialogParent, Title, AttentionMessage, "MSGATTENTION_CENTER")
endMethod
;|EndMethod|#Library|tkDlg_MsgAttentionCenter|
;|BeginMethod|#Library|tkDlg_MsgOKCancel|
; Shows a message with OK and Cancel buttons; true after OK, false after Cancel.
method tkDlg_MsgOKCancel(Title String, Msg String) Logical
  return SHOWMSGINFO(DialogParent, Title, Msg, "MSGOKCancel") = 1
endMethod
;|EndMethod|#Library|tkDlg_MsgOKCancel|
;|BeginMethod|#Library|tkDlg_MsgStop|
; Shows a stop message, for an error the user must take note of, with an OK button.
method tkDlg_MsgStop(Title String, StopMessage String)
  SHOWMSGINFO(DialogParent, Title, StopMessage, "MSGSTOP")
endMethod
;|EndMethod|#Library|tkDlg_MsgStop|
;|BeginMethod|#Library|tkDlg_ViewLines|
; Shows a text of several lines, read-only, its lines wrapped when wrap is true.
method tkDlg_ViewLines(myTitle String, data String, wrap Logical)
  SHOWMSGINFO(DialogParent, myTitle, data, iif(wrap, "VIEWLINESWRAP", "VIEWLINES"))
endMethod
;|EndMethod|#Library|tkDlg_ViewLines|
;|BeginMethod|#Library|tkDlg_Login|
; Asks for a user name and password, checked against UserPasswords (items: user, tab, password;
; three tries); true and the user in userName after a valid login, false otherwise.
method tkDlg_Login(myTitle String, var UserPasswords tkArrayString, var userName String) Logical
  var user String endVar
  user = PLLOGIN(DialogParent, myTitle, listText(UserPasswords))
  if user = "" then return False endIf
  userName = user
  return True
endMethod
;|EndMethod|#Library|tkDlg_Login|
;|BeginMethod|#Library|tkDlg_ComInfo|
; Asks for a serial port and its line settings, starting from the values passed; true and the
; choices in the variables after OK, false and the variables unchanged after Cancel.
method tkDlg_ComInfo(title String, var baudrate SmallInt, var databits SmallInt, var stopbits SmallInt,
                     var parity SmallInt, var comPort String) Logical
  var baud, data, stop, par SmallInt port String endVar
  baud = iif(isBlank(baudrate), 0, baudrate)
  data = iif(isBlank(databits), 0, databits)
  stop = iif(isBlank(stopbits), 0, stopbits)
  par = iif(isBlank(parity), 0, parity)
  port = GETCOMMUNICATIONINFO(DialogParent, title, baud, data, stop, par, textOf(comPort))
  if port = "" then return False endIf
  baudrate = baud
  databits = data
  stopbits = stop
  parity = par
  comPort = port
  return True
endMethod
;|EndMethod|#Library|tkDlg_ComInfo|
;|BeginMethod|#Library|tkDlg_SelectFile|
; The library's file browser, with aliases, for one file: filtersArray holds the file types
; (description, line feed, patterns separated by commas), selectedFile the file to start from;
; true and the chosen path (lower case) in selectedFile after OK, false after Cancel.
method tkDlg_SelectFile(myTitle String, var filtersArray tkArrayString, var selectedFile String) Logical
  return browseOne(myTitle, filtersArray, selectedFile, True)
endMethod
;|EndMethod|#Library|tkDlg_SelectFile|
;|BeginMethod|#Library|tkDlg_SelectFiles|
; The library's file browser, with aliases, for several files: filtersArray as for tkDlg_SelectFile,
; selectedFiles the files to select at the start; true and the chosen paths in selectedFiles after
; OK, false after Cancel.
method tkDlg_SelectFiles(mytitle String, var FiltersArray tkArrayString, var selectedFiles tkArrayString) Logical
  return browseSeveral(mytitle, FiltersArray, selectedFiles, True)
endMethod
;|EndMethod|#Library|tkDlg_SelectFiles|
;|BeginMethod|#Library|tkDlg_SelectFileW|
; As tkDlg_SelectFile, without the aliases box.
method tkDlg_SelectFileW(myTitle String, var filtersArray tkArrayString, var selectedFile String) Logical
  return browseOne(myTitle, filtersArray, selectedFile, False)
endMethod
;|EndMethod|#Library|tkDlg_SelectFileW|
;|BeginMethod|#Library|tkDlg_SelectFilesW|
; As tkDlg_SelectFiles, without the aliases box.
method tkDlg_SelectFilesW(mytitle String, var FiltersArray tkArrayString, var selectedFiles tkArrayString) Logical
  return browseSeveral(mytitle, FiltersArray, selectedFiles, False)
endMethod
;|EndMethod|#Library|tkDlg_SelectFilesW|
;|BeginMethod|#Library|tkDlg_ChooseFileName|
; The system's file-open dialog: filters as for tkDlg_SelectFile, defaultFile the path to start
; from; true and the chosen path in defaultFile after OK, false after Cancel.
method tkDlg_ChooseFileName(title String, var filters tkArrayString, var defaultFile String) Logical
  var chosen, filterText String i LongInt endVar
  filterText = ""
  for i from 1 to filters.size()
    if i > 1 then filterText = filterText + "\n" endIf
    filterText = filterText + replaced(filters[i], ",", ";")
  endFor
  chosen = COMMDLG_GETOPENFILENAME(DialogParent, title, filterText, textOf(defaultFile))
  if chosen = "" then return False endIf
  defaultFile = chosen
  return True
endMethod
;|EndMethod|#Library|tkDlg_ChooseFileName|
;|BeginMethod|#Library|tkDlg_ChooseColor|
; The system's colour dialog, captioned title, starting from rgbcolor; true and the chosen colour (RGB) in rgbcolor
; after OK, false after Cancel.
method tkDlg_ChooseColor(title String, var rgbcolor LongInt) Logical
  var colour LongInt ok Logical endVar
  colour = iif(isBlank(rgbcolor), 0, rgbcolor)
  ; the system's dialog has a fixed caption: the title is given to it as it opens
  captionNextDialog(textOf(title))
  ok = COMMDLG_CHOOSECOLOR(DialogParent, title, colour, "") <> ""
  captionNextDialog("")
  if not ok then return False endIf
  rgbcolor = colour
  return True
endMethod
;|EndMethod|#Library|tkDlg_ChooseColor|
;|BeginMethod|#Library|tkDlg_ChooseCustomColor|
; The system's colour dialog, captioned title, with its 16 custom colours from rgbCustomColors (white where it holds
; none); true, the chosen colour in rgbcolor and the 16 custom colours in rgbCustomColors after OK,
; false after Cancel.
method tkDlg_ChooseCustomColor(title String, var rgbcolor LongInt, var rgbCustomColors tkArrayLongint) Logical
  var colour LongInt custom, result String lines tkArrayString i LongInt endVar
  colour = iif(isBlank(rgbcolor), 0, rgbcolor)
  custom = ""
  for i from 1 to 16
    if i > 1 then custom = custom + "\n" endIf
    if i <= rgbCustomColors.size() then
      custom = custom + string(iif(isBlank(rgbCustomColors[i]), 16777215, rgbCustomColors[i]))
    else
      custom = custom + "16777215"
    endIf
  endFor
  captionNextDialog(textOf(title))
  result = COMMDLG_CHOOSECOLOR(DialogParent, title, colour, custom)
  captionNextDialog("")
  if result = "" then return False endIf
  rgbcolor = colour
  splitLines(result, lines)
  rgbCustomColors.setSize(0)
  for i from 1 to lines.size()
    rgbCustomColors.addLast(longInt(lines[i]))
  endFor
  return True
endMethod
;|EndMethod|#Library|tkDlg_ChooseCustomColor|
;|BeginMethod|#Library|tkDlg_ChooseFont|
; The system's font dialog, captioned title, starting from the variables: fontStyle adds 1 for bold, 2 italic,
; 4 underline, 8 strike-out; fontSize in points, fontColor RGB; true and the choices in the
; variables after OK, false after Cancel.
method tkDlg_ChooseFont(title String, var fontTypeface String, var fontStyle SmallInt, var fontSize SmallInt,
                        var fontColor LongInt) Logical
  var face String style, bold, italic, underline, strikeOut, points SmallInt colour LongInt endVar
  style = iif(isBlank(fontStyle), 0, fontStyle)
  bold = styleBit(style, 1)
  italic = styleBit(style, 2)
  underline = styleBit(style, 4)
  strikeOut = styleBit(style, 8)
  points = iif(isBlank(fontSize), 10, fontSize)
  colour = iif(isBlank(fontColor), 0, fontColor)
  captionNextDialog(textOf(title))
  face = COMMDLG_CHOOSEFONT(DialogParent, title, textOf(fontTypeface), bold, italic, underline, strikeOut,
                            points, colour)
  captionNextDialog("")
  if face = "" then return False endIf
  fontTypeface = face
  fontStyle = iif(bold <> 0, 1, 0) + iif(italic <> 0, 2, 0) + iif(underline <> 0, 4, 0) + iif(strikeOut <> 0, 8, 0)
  fontSize = points
  fontColor = colour
  return True
endMethod
;|EndMethod|#Library|tkDlg_ChooseFont|
;|BeginMethod|#Library|listText|
; The items of an array as one list text: items separated by line feeds.
proc listText(var items tkArrayString) String
  var text String i LongInt endVar
  text = ""
  for i from 1 to items.size()
    if i > 1 then text = text + "\n" endIf
    text = text + textOf(items[i])
  endFor
  return text
endProc
;|EndMethod|#Library|listText|
;|BeginMethod|#Library|splitLines|
; The lines of a text separated by line feeds into items (none for the empty text).
proc splitLines(text String, var items tkArrayString)
  items.setSize(0)
  text.breakApart(items, "\n")
endProc
;|EndMethod|#Library|splitLines|
;|BeginMethod|#Library|textOf|
; A String variable's text, "" when it is blank.
proc textOf(s String) String
  if isBlank(s) then return "" endIf
  return s
endProc
;|EndMethod|#Library|textOf|
;|BeginMethod|#Library|lastPosition|
; The 1-based position of the last occurrence of a character in a text, 0 when there is none.
proc lastPosition(text String, c String) LongInt
  var i LongInt endVar
  for i from text.size() to 1 step -1
    if text.subStr(i, 1) = c then return i endIf
  endFor
  return 0
endProc
;|EndMethod|#Library|lastPosition|
;|BeginMethod|#Library|replaced|
; The text with every occurrence of one character replaced by another text.
proc replaced(text String, c String, by String) String
  var result String i LongInt endVar
  if search(text, c) = 0 then return text endIf
  result = ""
  for i from 1 to text.size()
    if text.subStr(i, 1) = c then
      result = result + by
    else
      result = result + text.subStr(i, 1)
    endIf
  endFor
  return result
endProc
;|EndMethod|#Library|replaced|
;|BeginMethod|#Library|readInteger|
; The integer dialog: true and the accepted number in value after OK.
proc readInteger(title String, initial AnyType, minValue LongInt, maxValue LongInt, var value LongInt) Logical
  value = iif(isBlank(initial), 0, initial)
  return GETINT(DialogParent, title, value, minValue, maxValue, not isBlank(initial)) = 1
endProc
;|EndMethod|#Library|readInteger|
;|BeginMethod|#Library|leadingNumber|
; The number at the start of a typed text, as the C library's atof reads it: thousands separators
; (",") are left out, "." is the decimal point.
proc leadingNumber(typed String) Number
  var text, c String i LongInt digits, point, exponent Logical endVar
  text = ""
  digits = False
  point = False
  exponent = False
  for i from 1 to typed.size()
    c = typed.subStr(i, 1)
    switch
      case c = ",":
        loop
      case search("0123456789", c) > 0:
        text = text + c
        digits = True
      case c = "-" and text = "":
        text = c
      case c = "." and not point and not exponent:
        text = text + c
        point = True
      case (c = "e" or c = "E") and digits and not exponent and i < typed.size():
        if search("0123456789+-", typed.subStr(i + 1, 1)) = 0 then quitLoop endIf
        text = text + c
        exponent = True
        if search("+-", typed.subStr(i + 1, 1)) > 0 then
          text = text + typed.subStr(i + 1, 1)
          i = i + 1
        endIf
      otherwise:
        quitLoop
    endSwitch
  endFor
  if not digits then return 0 endIf
  if text.subStr(text.size()) = "e" or text.subStr(text.size()) = "E" then text = text.subStr(1, text.size() - 1) endIf
  return numVal(text)
endProc
;|EndMethod|#Library|leadingNumber|
;|BeginMethod|#Library|styleBit|
; 1 when the font style holds the bit (1, 2, 4 or 8), else 0.
proc styleBit(style SmallInt, bit SmallInt) SmallInt
  var above, below LongInt endVar
  above = style / (bit * 2)
  below = style / bit
  return below - above * 2
endProc
;|EndMethod|#Library|styleBit|
;|BeginMethod|#Library|browseOne|
; The file browser for one file (with or without aliases).
proc browseOne(title String, var filters tkArrayString, var selectedFile String, aliases Logical) Logical
  var start, chosen, filterText String endVar
  start = textOf(selectedFile)
  filterText = listText(filters)
  PLGETOPENFILENAME_SETTITLE(title)
  if aliases then
    chosen = PLGETOPENFILENAME(DialogParent, directoryOf(start), start, filterText)
  else
    chosen = PLGETOPENFILENAMEW(DialogParent, directoryOf(start), start, filterText)
  endIf
  if chosen = "" then return False endIf
  selectedFile = chosen
  return True
endProc
;|EndMethod|#Library|browseOne|
;|BeginMethod|#Library|browseSeveral|
; The file browser for several files (with or without aliases).
proc browseSeveral(title String, var filters tkArrayString, var selectedFiles tkArrayString, aliases Logical) Logical
  var start, chosen, filterText String endVar
  start = ""
  if selectedFiles.size() > 0 then start = directoryOf(textOf(selectedFiles[1])) endIf
  filterText = listText(filters)
  PLGETOPENFILENAME_SETTITLE(title)
  if aliases then
    chosen = PLGETOPENFILENAMES(DialogParent, start, listText(selectedFiles), filterText)
  else
    chosen = PLGETOPENFILENAMESW(DialogParent, start, listText(selectedFiles), filterText)
  endIf
  if chosen = "" then return False endIf
  splitLines(chosen, selectedFiles)
  return True
endProc
;|EndMethod|#Library|browseSeveral|
;|BeginMethod|#Library|directoryOf|
; The directory part of a path (up to its last backslash), "" when it has none.
proc directoryOf(path String) String
  var slash LongInt endVar
  slash = lastPosition(path, "\\")
  if slash = 0 then return "" endIf
  return path.subStr(1, slash)
endProc
;|EndMethod|#Library|directoryOf|
;
; ---------------------------------------------------------------------------------------------
; Options: one-shot settings that the next dialog consumes.
; ---------------------------------------------------------------------------------------------
;
;|BeginMethod|#Library|tkSet3D|
; Gives the following dialogs the system's 3D look.
method tkSet3D()
  PLSET3D()
endMethod
;|EndMethod|#Library|tkSet3D|
;|BeginMethod|#Library|tkSetProp_IntList|
; The next list shows its items in numeric order.
method tkSetProp_IntList()
  PLSETLISTSORTTYPE(2)
endMethod
;|EndMethod|#Library|tkSetProp_IntList|
;|BeginMethod|#Library|tkSetProp_UnsortedList|
; The next list shows its items in the order given.
method tkSetProp_UnsortedList()
  PLSETLISTSORTTYPE(0)
endMethod
;|EndMethod|#Library|tkSetProp_UnsortedList|
;|BeginMethod|#Library|tkSetProp_WideList|
; The next list dialog is the wide one.
method tkSetProp_WideList()
  PLUSEWIDELIST()
endMethod
;|EndMethod|#Library|tkSetProp_WideList|
;|BeginMethod|#Library|tkSetProp_DlgPosition|
; Places the next dialog xPos, yPos pixels from its parent's top-left corner.
method tkSetProp_DlgPosition(xPos SmallInt, yPos SmallInt)
  SETDIALOGPOS(xPos, yPos)
endMethod
;|EndMethod|#Library|tkSetProp_DlgPosition|
;|BeginMethod|#Library|tkSetProp_FileFilter|
; The next file browser starts with the file type of that number in its filter array (1 the first).
method tkSetProp_FileFilter(filterNumber SmallInt)
  PLGETOPENFILENAME_SETFILTER(filterNumber - 1)
endMethod
;|EndMethod|#Library|tkSetProp_FileFilter|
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
  if not lkForm.attach() then
    lkFinish()
    fail("tkDlg_TableLookup needs the form that shows the lookup: call it from one of the form's event methods")
  endIf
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
; The next table lookup shows only the records whose fields match filter (keyed by field name):
; a value with ".." or "@" is a pattern of the host, any other must equal the field (letters in
; either case).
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
  locPattern = answer.subStr(2, 1) <> "Y"
  answer = answer.subStr(5)
  locField = answer.subStr(1, search(answer, "\n") - 1)
  locValue = answer.subStr(search(answer, "\n") + 1)
  locSearched = True
  return locSearch(tc, ui, 0)
endMethod
;|EndMethod|#Library|tkDlg_LocateFieldValue|
;|BeginMethod|#Library|tkLocate_Next|
; Repeats the last locate forward from the active field's record (before any locate: the default
; value and field of tkLocate_Init; without a default value the dialog asks); false when no record
; after it holds the value.
method tkLocate_Next() Logical
  var tc TCursor ui UIObject endVar
  if not locSearched then
    if not locRepeatsDefault() then return tkDlg_LocateFieldValue() endIf
  endIf
  if not locAttach(tc, ui) then return False endIf
  return locSearch(tc, ui, 1)
endMethod
;|EndMethod|#Library|tkLocate_Next|
;|BeginMethod|#Library|tkLocate_Prior|
; Repeats the last locate backward from the active field's record (before any locate: the default
; value and field of tkLocate_Init; without a default value the dialog asks); false when no record
; before it holds the value.
method tkLocate_Prior() Logical
  var tc TCursor ui UIObject endVar
  if not locSearched then
    if not locRepeatsDefault() then return tkDlg_LocateFieldValue() endIf
  endIf
  if not locAttach(tc, ui) then return False endIf
  return locSearch(tc, ui, -1)
endMethod
;|EndMethod|#Library|tkLocate_Prior|
;|BeginMethod|#Library|locRepeatsDefault|
; Before any locate: the default value and field of tkLocate_Init become the search to repeat;
; false when there is none to search for.
proc locRepeatsDefault() Logical
  if not locInitialised then return False endIf
  if textOf(locDefaultValue) = "" or textOf(locDefaultField) = "" then return False endIf
  locField = locDefaultField
  locValue = locDefaultValue
  locSearched = True
  return True
endProc
;|EndMethod|#Library|locRepeatsDefault|
;|BeginMethod|#Library|locAttach|
; A cursor on the table of the form's active field (or table frame), on its current record; false,
; with the failure shown, when the active object is bound to no table.
proc locAttach(var tc TCursor, var ui UIObject) Logical
  var f Form bound Logical endVar
  bound = f.attach()
  if bound then
    ui = f.active
    bound = not isBlank(ui.tableName)
    if bound then bound = tc.attach(ui) endIf
  endIf
  if not bound then
    failure("Invalid UIObject name", "Please verify code references an existing UIObject bound to a field")
  endIf
  return bound
endProc
;|EndMethod|#Library|locAttach|
;|BeginMethod|#Library|locSearch|
; The last locate from the first record (direction 0), forward (1) or backward (-1): the form's
; record moves to the record found; false, with the search described, when there is none.
proc locSearch(var tc TCursor, var ui UIObject, direction SmallInt) Logical
  var pattern String found Logical endVar
  ignoreCaseInLocate(not locCaseSensitive)
  if locPattern then
    ; the host's pattern for a value's start, without the user typing the trailing ".."
    pattern = locValue
    if pattern.size() < 2 then
      pattern = pattern + ".."
    else
      if pattern.subStr(pattern.size() - 1) <> ".." then pattern = pattern + ".." endIf
    endIf
    switch
      case direction = 0: found = tc.locatePattern(locField, pattern)
      case direction > 0: found = tc.locateNextPattern(locField, pattern)
      otherwise: found = tc.locatePriorPattern(locField, pattern)
    endSwitch
  else
    switch
      case direction = 0: found = tc.locate(locField, locValue)
      case direction > 0: found = tc.locateNext(locField, locValue)
      otherwise: found = tc.locatePrior(locField, locValue)
    endSwitch
  endIf
  ignoreCaseInLocate(No)
  if found then
    ui.resync(tc)
    return True
  endIf
  failure(iif(direction = 0, "No matches found", "No more matches found"),
          iif(locPattern, "Pattern: ", "Value: ") + locValue +
          iif(direction < 0, "\nSearch Direction: Reverse", "\nSearch Direction: Forward") + "\nField: " + locField +
          "\n" + iif(locCaseSensitive, "Case Sensitive Search", "Case Insensitive Search"))
  return False
endProc
;|EndMethod|#Library|locSearch|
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
  ; (and and or evaluate both sides: each loop tests its bound before it reads a character)
  while first <= last
    if s.subStr(first, 1) <> " " and s.subStr(first, 1) <> "\t" then quitLoop endIf
    first = first + 1
  endWhile
  while last >= first
    if s.subStr(last, 1) <> " " and s.subStr(last, 1) <> "\t" then quitLoop endIf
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
  var found Logical endVar
  if lkNumeric[lkSort] then
    if not lkTC.qLocate(value) then return False endIf
    return lkMatches(value, lkExactMatch)
  endIf
  ignoreCaseInLocate(lkIgnoreCase[lkSort])
  found = lkTC.locatePattern(lkNames[lkSort], value + "..")
  while found and lkExactMatch and not lkMatches(value, True)
    found = lkTC.locateNextPattern(lkNames[lkSort], value + "..")
  endWhile
  ignoreCaseInLocate(No)
  return found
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
    ignoreCaseInLocate(No)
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
  lkFilter = blank()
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
  if ok and lkFilter.size() > 0 then
    try
      ignoreCaseInLocate(Yes)
      tc.setGenFilter(lkFilter)
      ignoreCaseInLocate(No)
    onFail
      ignoreCaseInLocate(No)
      ok = False
      failure("Table Lookup", errorMessage())
    endTry
  endIf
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
;
; ---------------------------------------------------------------------------------------------
; Strings: positions are 1-based; the X methods take host wildcard patterns.
; ---------------------------------------------------------------------------------------------
;
;|BeginMethod|#Library|tkString_Search|
; Looks for searchStr in s from position start on; true and its position in start when found.
method tkString_Search(s String, searchStr String, var start SmallInt) Logical
  var position SmallInt endVar
  checkLength(s)
  if searchStr = "" then return False endIf
  position = iif(isBlank(start), 1, start)
  if PLSTRINGSEARCH(s, searchStr, position) = "" then return False endIf
  start = position
  return True
endMethod
;|EndMethod|#Library|tkString_Search|
;|BeginMethod|#Library|tkString_SearchX|
; Looks for the pattern searchStr in pat from position start on; true, the matched text (or its
; section marked with "&") in matchStr and its position in start when found.
method tkString_SearchX(pat String, searchStr String, var matchStr String, var start SmallInt) Logical
  return searchPattern(pat, searchStr, matchStr, start, False)
endMethod
;|EndMethod|#Library|tkString_SearchX|
;|BeginMethod|#Library|tkString_SearchR|
; Looks backwards for the last searchStr in s that starts at or before position start (0: from the
; end); true and its position in start when found.
method tkString_SearchR(s String, searchStr String, var start SmallInt) Logical
  var position SmallInt endVar
  checkLength(s)
  if searchStr = "" then return False endIf
  position = iif(isBlank(start), 0, start)
  if PLSTRINGSEARCHR(s, searchStr, position) = "" then return False endIf
  start = position
  return True
endMethod
;|EndMethod|#Library|tkString_SearchR|
;|BeginMethod|#Library|tkString_SearchRX|
; Looks backwards for the rightmost match of the pattern searchStr within the first start
; characters of pat (0: all of it); true, the matched text in matchStr and its position in start.
method tkString_SearchRX(pat String, searchStr String, var matchStr String, var start SmallInt) Logical
  return searchPattern(pat, searchStr, matchStr, start, True)
endMethod
;|EndMethod|#Library|tkString_SearchRX|
;|BeginMethod|#Library|tkString_Replace|
; Replaces the first searchStr in s at or after position startpos by replaceStr.
method tkString_Replace(var s String, searchStr String, replaceStr String, startpos SmallInt)
  checkLength(s)
  if searchStr = "" then return endIf
  s = PLSTRINGREPLACE(s, searchStr, startpos, replaceStr)
endMethod
;|EndMethod|#Library|tkString_Replace|
;|BeginMethod|#Library|tkString_ReplaceX|
; Replaces the first match of the pattern searchStr in s at or after position startpos by replaceStr.
method tkString_ReplaceX(var s String, searchStr String, replaceStr String, startpos SmallInt)
  checkLength(s)
  if searchStr = "" then return endIf
  PLSTRINGSETREGX()
  s = PLSTRINGREPLACE(s, searchStr, startpos, replaceStr)
endMethod
;|EndMethod|#Library|tkString_ReplaceX|
;|BeginMethod|#Library|tkString_ReplaceAll|
; Replaces every searchStr in s by replaceStr; the number of replacements.
method tkString_ReplaceAll(var s String, searchStr String, replaceStr String) SmallInt
  checkLength(s)
  if searchStr = "" then return 0 endIf
  s = PLSTRINGREPLACEALL(s, searchStr, replaceStr)
  return PLSTRINGGETCOUNT()
endMethod
;|EndMethod|#Library|tkString_ReplaceAll|
;|BeginMethod|#Library|tkString_ReplaceAllX|
; Replaces every match of the pattern searchStr in s by replaceStr; the number of replacements.
method tkString_ReplaceAllX(var s String, searchStr String, replaceStr String) SmallInt
  checkLength(s)
  if searchStr = "" then return 0 endIf
  PLSTRINGSETREGX()
  s = PLSTRINGREPLACEALL(s, searchStr, replaceStr)
  return PLSTRINGGETCOUNT()
endMethod
;|EndMethod|#Library|tkString_ReplaceAllX|
;|BeginMethod|#Library|tkString_Count|
; The number of occurrences of searchStr in s.
method tkString_Count(s String, searchStr String) SmallInt
  checkLength(s)
  if searchStr = "" then return 0 endIf
  return PLSTRINGCOUNT(s, searchStr)
endMethod
;|EndMethod|#Library|tkString_Count|
;|BeginMethod|#Library|tkString_CountX|
; The number of matches of the pattern searchStr in s.
method tkString_CountX(s String, searchStr String) SmallInt
  checkLength(s)
  if searchStr = "" then return 0 endIf
  PLSTRINGSETREGX()
  return PLSTRINGCOUNT(s, searchStr)
endMethod
;|EndMethod|#Library|tkString_CountX|
;|BeginMethod|#Library|tkString_Insert|
; Inserts insertStr into s before the character at position startpos (the length + 1 appends).
method tkString_Insert(var s String, insertStr String, startpos SmallInt)
  checkLength(s)
  s = PLSTRINGINSERT(s, insertStr, startpos)
endMethod
;|EndMethod|#Library|tkString_Insert|
;|BeginMethod|#Library|tkString_Remove|
; Removes numdel characters from s, starting at position startpos.
method tkString_Remove(var s String, startpos SmallInt, numdel SmallInt)
  checkLength(s)
  s = PLSTRINGREMOVE(s, startpos, numdel)
endMethod
;|EndMethod|#Library|tkString_Remove|
;|BeginMethod|#Library|tkString_Strip|
; Removes the characters of stripChars from the ends of s: mode 0 both ends, 1 the end, 2 the start.
method tkString_Strip(var s String, stripChars String, mode SmallInt)
  checkLength(s)
  s = PLSTRINGSTRIP(s, stripChars, mode)
endMethod
;|EndMethod|#Library|tkString_Strip|
;|BeginMethod|#Library|tkString_Left|
; The first count characters of s (all of s when it is shorter).
method tkString_Left(s String, count SmallInt) String
  if count <= 0 then return "" endIf
  return s.subStr(1, count)
endMethod
;|EndMethod|#Library|tkString_Left|
;|BeginMethod|#Library|tkString_Right|
; The last count characters of s (all of s when it is shorter).
method tkString_Right(s String, count SmallInt) String
  if count <= 0 then return "" endIf
  if count >= s.size() then return s endIf
  return s.subStr(s.size() - count + 1)
endMethod
;|EndMethod|#Library|tkString_Right|
;|BeginMethod|#Library|tkString_CopyToClipboard|
; Puts data on the clipboard as text.
method tkString_CopyToClipboard(data String)
  PLCOPYTOCLIPBOARD(DialogParent, data)
endMethod
;|EndMethod|#Library|tkString_CopyToClipboard|
;|BeginMethod|#Library|checkLength|
; The shared library's strings hold at most 32767 characters: a longer text would come back cut.
proc checkLength(s String)
  if s.size() > LongestText then
    fail("the text has ", s.size(), " characters; the string methods take at most ", LongestText)
  endIf
endProc
;|EndMethod|#Library|checkLength|
;|BeginMethod|#Library|searchPattern|
; A pattern search forwards or backwards; found also when the marked section is empty, which only
; the moved position tells.
proc searchPattern(text String, pattern String, var matchStr String, var start SmallInt, backwards Logical) Logical
  var position, before SmallInt found String endVar
  checkLength(text)
  if pattern = "" then return False endIf
  position = iif(isBlank(start), iif(backwards, 0, 1), start)
  before = position
  PLSTRINGSETREGX()
  if backwards then
    found = PLSTRINGSEARCHR(text, pattern, position)
  else
    found = PLSTRINGSEARCH(text, pattern, position)
  endIf
  if found = "" and position = before then return False endIf
  matchStr = found
  start = position
  return True
endProc
;|EndMethod|#Library|searchPattern|
;
; ---------------------------------------------------------------------------------------------
; Serial port: one port at a time.
; ---------------------------------------------------------------------------------------------
;
;|BeginMethod|#Library|tkCom_Open|
; Opens the serial port (for example "COM2") with its line settings and queue sizes, closing the
; port opened before; true when it is open.
method tkCom_Open(comPort String, baudrate SmallInt, databits SmallInt, stopbits SmallInt, parity SmallInt,
                  isize SmallInt, osize SmallInt) Logical
  return PLCOMOPEN(comPort, baudrate, databits, stopbits, parity, isize, osize) = 1
endMethod
;|EndMethod|#Library|tkCom_Open|
;|BeginMethod|#Library|tkCom_Write|
; Writes msg to the open port as it stands (no line end is added).
method tkCom_Write(msg String)
  PLCOMWRITE(msg)
endMethod
;|EndMethod|#Library|tkCom_Write|
;|BeginMethod|#Library|tkCom_Read|
; What the open port has received since the last read (at most 1024 characters), without waiting.
method tkCom_Read() String
  return PLCOMREAD()
endMethod
;|EndMethod|#Library|tkCom_Read|
;|BeginMethod|#Library|tkCom_Close|
; Closes the open port.
method tkCom_Close()
  PLCOMCLOSE()
endMethod
;|EndMethod|#Library|tkCom_Close|
;
; ---------------------------------------------------------------------------------------------
; Table conversions: fields separated by tabs, each optionally followed by "|" and a display format.
; ---------------------------------------------------------------------------------------------
;
;|BeginMethod|#Library|tkConvert_TableToArray|
; Fills myList with one item per record of the table: the fields' values (in their display formats)
; separated by tabs; true, or false after a message when the table or a field cannot be used.
method tkConvert_TableToArray(tableName String, fieldName String, var myList tkArrayString) Logical
  var tc TCursor numbers tkArrayLongint formats tkArrayString item String i, n, first LongInt endVar
  if not openTable(tc, tableName) then return False endIf
  if not findFields(tc, tableName, fieldName, numbers, formats) then
    tc.close()
    return False
  endIf
  myList.setSize(0)
  n = numbers.size()
  first = numbers[1]
  if n = 1 and formats[1] = "" then
    scan tc:
      myList.addLast(string(tc.fieldValue(first)))
    endScan
  else
    scan tc:
      item = shownValue(tc.fieldValue(first), formats[1])
      for i from 2 to n
        item = item + "\t"
        if formats[i] = "" then
          item = item + string(tc.fieldValue(numbers[i]))
        else
          item = item + shownValue(tc.fieldValue(numbers[i]), formats[i])
        endIf
      endFor
      myList.addLast(item)
    endScan
  endIf
  tc.close()
  return True
endMethod
;|EndMethod|#Library|tkConvert_TableToArray|
;|BeginMethod|#Library|tkConvert_TableToDynArray|
; Fills myDynArray with one entry per record: keyed by the first field's value, holding the second
; field as a logical (false with one field); true, or false after a message.
method tkConvert_TableToDynArray(tablename String, fieldname String, var myDynArray tkDynArrayLogical) Logical
  var tc TCursor numbers tkArrayLongint formats tkArrayString fresh tkDynArrayLogical endVar
  if not openTable(tc, tablename) then return False endIf
  if not findFields(tc, tablename, fieldname, numbers, formats) then
    tc.close()
    return False
  endIf
  myDynArray = fresh
  scan tc:
    if numbers.size() > 1 then
      myDynArray[shownValue(tc.fieldValue(numbers[1]), formats[1])] = logicalOf(tc.fieldValue(numbers[2]))
    else
      myDynArray[shownValue(tc.fieldValue(numbers[1]), formats[1])] = False
    endIf
  endScan
  tc.close()
  return True
endMethod
;|EndMethod|#Library|tkConvert_TableToDynArray|
;|BeginMethod|#Library|tkConvert_DynArrayToTable|
; Writes each value of myDynArray into the second field of the record whose first field holds its
; key; true when every key found its record, false (after writing the others) when one did not, or
; after a message when the table or the fields cannot be used.
method tkConvert_DynArrayToTable(tablename String, fieldname String, var myDynArray tkDynArrayLogical) Logical
  var tc TCursor numbers tkArrayLongint formats tkArrayString k AnyType all Logical endVar
  if not openTable(tc, tablename) then return False endIf
  if not findFields(tc, tablename, fieldname, numbers, formats) then
    tc.close()
    return False
  endIf
  if numbers.size() < 2 then
    tc.close()
    failure("Unable to access table field", "Table: " + tablename + "\nField : " + fieldname + "\t")
    return False
  endIf
  all = True
  forEach k in myDynArray
    if tc.locate(numbers[1], k) then
      tc.edit()
      tc.setFieldValue(numbers[2], storedLogical(tc.fieldValue(numbers[2]), myDynArray[k]))
      tc.endEdit()
    else
      all = False
    endIf
  endForEach
  tc.close()
  return all
endMethod
;|EndMethod|#Library|tkConvert_DynArrayToTable|
;|BeginMethod|#Library|failure|
; Shows one of the library's failure texts in the stop message.
proc failure(title String, text String)
  SHOWMSGINFO(DialogParent, title, text, "MSGSTOP")
endProc
;|EndMethod|#Library|failure|
;|BeginMethod|#Library|openTable|
; Opens the table of a conversion; false after "Unable to open table".
proc openTable(var tc TCursor, tableName String) Logical
  var opened Logical endVar
  try
    opened = tc.open(tableName)
  onFail
    opened = False
  endTry
  if not opened then failure("Unable to open table", "Table: " + tableName) endIf
  return opened
endProc
;|EndMethod|#Library|openTable|
;|BeginMethod|#Library|findFields|
; The numbers and display formats of the fields that a conversion names; false after "Unable to
; access table field" when the table lacks one.
proc findFields(var tc TCursor, tableName String, fieldList String, var numbers tkArrayLongint,
                var formats tkArrayString) Logical
  var parts tkArrayString name, codes String bar, i, j, found LongInt endVar
  splitTabs(fieldList, parts)
  numbers.setSize(0)
  formats.setSize(0)
  if parts.size() = 0 then parts.addLast("") endIf
  for i from 1 to parts.size()
    bar = search(parts[i], "|")
    if bar > 0 then
      name = trimmed(parts[i].subStr(1, bar - 1))
      codes = trimmed(parts[i].subStr(bar + 1))
    else
      name = trimmed(parts[i])
      codes = ""
    endIf
    found = 0
    for j from 1 to tc.nFields()
      if upper(tc.fieldName(j)) = upper(name) then
        found = j
        quitLoop
      endIf
    endFor
    if found = 0 then
      failure("Unable to access table field", "Table: " + tableName + "\nField : " + name)
      return False
    endIf
    numbers.addLast(found)
    formats.addLast(codes)
  endFor
  return True
endProc
;|EndMethod|#Library|findFields|
;|BeginMethod|#Library|splitTabs|
; The pieces of a text between tabs.
proc splitTabs(text String, var parts tkArrayString)
  parts.setSize(0)
  text.breakApart(parts, "\t")
endProc
;|EndMethod|#Library|splitTabs|
;|BeginMethod|#Library|trimmed|
; A text without the blanks at its ends.
proc trimmed(text String) String
  var first, last LongInt endVar
  first = 1
  last = text.size()
  while first <= last
    if text.subStr(first, 1) <> " " then quitLoop endIf
    first = first + 1
  endWhile
  while last >= first
    if text.subStr(last, 1) <> " " then quitLoop endIf
    last = last - 1
  endWhile
  if last < first then return "" endIf
  return text.subStr(first, last - first + 1)
endProc
;|EndMethod|#Library|trimmed|
;|BeginMethod|#Library|shownValue|
; A field's value as a list shows it: in its display format, "" when it is blank.
proc shownValue(value AnyType, codes String) String
  if isBlank(value) then return "" endIf
  if codes = "" then return string(value) endIf
  return format(codes, value)
endProc
;|EndMethod|#Library|shownValue|
;|BeginMethod|#Library|logicalOf|
; A field's value as a logical: a Logical as it is, a number when it is not 0, a text that reads
; True, Yes, Y, On or 1 (in any case); blank is false.
proc logicalOf(value AnyType) Logical
  var kind, text String endVar
  kind = dataType(value)
  switch
    case kind = "Logical": return value
    case kind = "SmallInt" or kind = "LongInt" or kind = "Number": return value <> 0
    case kind = "String":
      text = upper(trimmed(value))
      return text = "TRUE" or text = "YES" or text = "Y" or text = "ON" or text = "1"
  endSwitch
  return False
endProc
;|EndMethod|#Library|logicalOf|
;|BeginMethod|#Library|storedLogical|
; A logical in the form the field holds: a Logical field as it is, a text field as "True" or
; "False", a number field (or an empty one) as 1 or 0.
proc storedLogical(current AnyType, value Logical) AnyType
  var kind String endVar
  kind = dataType(current)
  if kind = "Logical" then return value endIf
  if kind = "String" then return iif(value, "True", "False") endIf
  return iif(value, 1, 0)
endProc
;|EndMethod|#Library|storedLogical|
