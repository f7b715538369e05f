/* pellam.h: the C declaration of every export of libpellam.so, for the library and its hosts. */
#ifndef PELLAM_H
#define PELLAM_H

#include <stdint.h>

/* A window handle: the platform's 16-bit HWND (0 is no window). */
typedef uint16_t PLHWND;

#ifdef __cplusplus
extern "C" {
#endif

/* Texts are zero-terminated; a text result points into a buffer of the library that stays valid
   until the next call that writes the same buffer. */

/* Library frame: load and unload entries, the 3D look, one-shot options for the next dialog. */

/* The load entry: records the instance handle; 1. */
int16_t LIBMAIN(uint16_t instance, uint16_t dataSegment, uint16_t heapSize, const char* commandLine);
/* The unload entry: ends the 3D look, stores the browser's folder view when folders are enabled; 1. */
int16_t WEP(int16_t exitCode);
/* Gives the following dialogs the 3D look (loads CTL3DV2 once). */
void PLSET3D(void);
/* Places the next dialog x, y pixels from its parent's top-left corner; y. */
int16_t SETDIALOGPOS(int16_t x, int16_t y);
/* The next list's sort: 0 none, 1 alphabetical, 2 numeric; the value. */
int16_t PLSETLISTSORTTYPE(int16_t sortType);
/* The next list dialog uses its wide template. */
void PLUSEWIDELIST(void);

/* Named variable store, shared by the host and the library. */

/* Sets the variable to a text. */
void PLSETSTRINGVAR(const char* name, const char* value);
/* Sets the variable to a 16-bit integer. */
void PLSETINTVAR(const char* name, int16_t value);
/* Sets the variable to a 32-bit integer. */
void PLSETLONGVAR(const char* name, int32_t value);
/* The variable's text. */
const char* PLGETSTRINGVAR(const char* name);
/* The variable's value as a 16-bit integer. */
int16_t PLGETINTVAR(const char* name);
/* The variable's value as a 32-bit integer. */
int32_t PLGETLONGVAR(const char* name);

/* Utilities: other libraries, window enabling, directories, appending to a file, the clipboard. */

/* Loads a library: 1, and its handle (or the error code) in *module. */
int16_t PLLOADLIBRARY(const char* fileName, int16_t* module);
/* Frees a library that PLLOADLIBRARY loaded. */
void PLFREELIBRARY(int16_t module);
/* Nonzero keeps windows enabled while debugging; the value. */
int16_t PLDEBUG(int16_t debug);
/* Disables a window (unless debugging). */
void PLDISABLEWINDOW(PLHWND window);
/* Enables a window; nonzero when it was disabled. */
int16_t PLENABLEWINDOW(PLHWND window);
/* The private directory last set. */
const char* PLPRIVDIR(void);
/* Sets the private, working, third and fourth directories and the configuration file. */
void PLSETDIRECTORIES(const char* privateDir, const char* workingDir, const char* third, const char* fourth,
                      const char* configFile);
/* Appends the line and then the source file to the target file; 1 on success. */
int16_t PLAPPEND(const char* target, const char* source, const char* line);
/* Puts the text on the clipboard (CF_TEXT); what CloseClipboard returns, else 0. */
int16_t PLCOPYTOCLIPBOARD(PLHWND owner, const char* text);

/* String utilities on the library's work string; positions are 1-based. */

/* The next search, count or replace treats its search text as a wildcard pattern. */
void PLSTRINGSETREGX(void);
/* Nonzero: string searches are case-sensitive; zero: case-insensitive. */
void PLSTRINGSETCASESENSITIVE(int16_t flag);
/* The count of the last PLSTRINGCOUNT or PLSTRINGREPLACEALL. */
int16_t PLSTRINGGETCOUNT(void);
/* Number of occurrences of search in text. */
int16_t PLSTRINGCOUNT(const char* text, const char* search);
/* Text with every occurrence of search replaced. */
const char* PLSTRINGREPLACEALL(const char* text, const char* search, const char* replacement);
/* Text with the first occurrence at or after position replaced. */
const char* PLSTRINGREPLACE(const char* text, const char* search, int16_t position, const char* replacement);
/* Text with insertion placed before the character at position. */
const char* PLSTRINGINSERT(const char* text, const char* insertion, int16_t position);
/* Text without count characters from position. */
const char* PLSTRINGREMOVE(const char* text, int16_t position, int16_t count);
/* "Y" or the matched text when found from *position on (*position updated), else empty. */
const char* PLSTRINGSEARCH(const char* text, const char* search, int16_t* position);
/* As PLSTRINGSEARCH, backwards; *position 0 searches from the end. */
const char* PLSTRINGSEARCHR(const char* text, const char* search, int16_t* position);
/* Text without characters of set at its ends (mode 0 both, 1 trailing, else leading). */
const char* PLSTRINGSTRIP(const char* text, const char* set, int16_t mode);

/* Text file line reader: ten slots, handles 0 to 9. */

/* Opens a file for reading in the lowest free slot: the slot, or -1 when all ten are in use. */
int16_t PLTEXTOPEN(const char* path);
/* The next line of the file in the slot. */
const char* PLTEXTREADLINE(int16_t handle);
/* 1 at the end of the file in the slot, else 0. */
int16_t PLTEXTEOF(int16_t handle);
/* Closes the file in the slot. */
void PLTEXTCLOSE(int16_t handle);

/* Declaration scanner. */

/* Scans a document's method source; its new Uses text. */
const char* SCANFORMETHODS(const char* sourcePath, const char* methodList, const char* objectName,
                           int16_t includeAll);
/* The Type text of the last scan. */
const char* GETTYPEMETHOD(void);

/* Dialogs: each is modal to parent and returns when it closes. A dialog procedure is exported under
   its dialog's name; a message to no dialog answers 0. */

/* Message dialogs. */

/* Shows a message dialog from the named template; 1 for OK, 0 for Cancel. */
int16_t SHOWMSGINFO(PLHWND parent, const char* caption, const char* message, const char* templateName);
/* Dialog procedure of the message dialogs. */
int16_t SHOWABOUTDIALOG(PLHWND dialog, uint16_t message, uint16_t wParam, intptr_t lParam);

/* List dialogs. */

/* A list of one or two columns; the picked item, or empty after Cancel. */
const char* GETTWOCOLUMNLIST(PLHWND parent, const char* title, const char* items, const char* selection,
                             const char* headings);
/* Dialog procedure of the list dialogs. */
int16_t GETTWOCOLUMNLISTDLG(PLHWND dialog, uint16_t message, uint16_t wParam, intptr_t lParam);

/* List-to-list selection. */

/* Moves items between two lists; the chosen list (*cancelled 1 after Cancel, else 0). */
const char* GETMULTSELECTIONLIST(PLHWND parent, const char* title, const char* available, const char* chosen,
                                 int16_t* cancelled);
/* Dialog procedure of the list-to-list dialog. */
int16_t GETMULTSELLIST(PLHWND dialog, uint16_t message, uint16_t wParam, intptr_t lParam);

/* Check-box dialog. */

/* Check boxes for the items; the states, or "*" after Cancel. */
const char* PLGETCHECKBOXES(PLHWND parent, const char* title, const char* items);
/* Dialog procedure of the check-box dialog. */
int16_t GETPROPDIALOG(PLHWND dialog, uint16_t message, uint16_t wParam, intptr_t lParam);

/* Input dialogs; *cancelled (when not null) receives 1 after Cancel, else 0. */

/* A line of text; the text. */
const char* GETSTRING(PLHWND parent, const char* caption, const char* initial, int16_t* cancelled);
/* A password; the text. */
const char* GETPASSWORD(PLHWND parent, const char* caption, const char* initial, int16_t* cancelled);
/* Several lines of text; the text. */
const char* GETLINES(PLHWND parent, const char* caption, const char* initial, int16_t wrap, int16_t* cancelled);
/* An integer within a range, in *value; 1 OK, 0 Cancel. */
int16_t GETINT(PLHWND parent, const char* caption, int32_t* value, int32_t minimum, int32_t maximum,
               int16_t useInitial);
/* A number within a range; its text. */
const char* GETNUMBER(PLHWND parent, const char* caption, double initial, double minimum, double maximum,
                      int16_t useInitial);
/* A drop-down list; the selection. */
const char* GETSTRINGFROMLIST(PLHWND parent, const char* caption, const char* items, const char* selection);
/* Dialog procedure of the input dialogs. */
int16_t GETSTRINGDIALOG(PLHWND dialog, uint16_t message, uint16_t wParam, intptr_t lParam);
/* Dialog procedure of the drop-down list. */
int16_t GETSTRINGFROMLISTDIALOG(PLHWND dialog, uint16_t message, uint16_t wParam, intptr_t lParam);

/* Login dialog. */

/* User name and password checked against the accepted pairs; the user, or empty. */
const char* PLLOGIN(PLHWND parent, const char* caption, const char* acceptedPairs);
/* Dialog procedure of the login dialog. */
int16_t LOGINDIALOG(PLHWND dialog, uint16_t message, uint16_t wParam, intptr_t lParam);

/* Search dialog. */

/* The "Locate Value" dialog; the choices as one text. */
const char* PLSEARCHFOR(PLHWND parent, const char* fieldList, const char* options, const char* initialValue,
                        const char* preselectField);
/* Dialog procedure of the search dialog. */
int16_t GETSEARCHINFO(PLHWND dialog, uint16_t message, uint16_t wParam, intptr_t lParam);

/* Serial port: one for the whole library. */

/* Closes the open port, then opens and configures the device; 1, or 0 after a message box. */
int16_t PLCOMOPEN(const char* device, int16_t baudRate, int16_t dataBits, int16_t stopBits, int16_t parity,
                  int16_t receiveSize, int16_t transmitSize);
/* Writes the text to the open port in one call, without a terminator. */
void PLCOMWRITE(const char* text);
/* What the open port has received, at most 1024 bytes, without waiting; "" when nothing. */
const char* PLCOMREAD(void);
/* Flushes both queues and closes the open port; always 1. */
int16_t PLCOMCLOSE(void);

/* Communication settings dialog. */

/* Connector and line settings (the four integers in and out); the port, or "" after Cancel. */
const char* GETCOMMUNICATIONINFO(PLHWND parent, const char* caption, int16_t* baudRate, int16_t* dataBits,
                                 int16_t* stopBits, int16_t* parity, const char* port);
/* Dialog procedure of the communication settings dialog. */
int16_t SHOWCOMMUNCATIONINFO(PLHWND dialog, uint16_t message, uint16_t wParam, intptr_t lParam);

/* Table lookup: pages of a table that the host owns, asked for through the variable store. */

/* Browses the host's table a page at a time; the chosen row (0-based), or -1 after Cancel. */
int16_t PLTABLELOOKUP(PLHWND hostWindow, const char* title, const char* initialPage, const char* fieldSpec,
                      const char* sortField);
/* Sets the list font of the following lookups (face, points, nonzero bold). */
void PLSETTABLELOOKUPFONT(const char* faceName, int16_t pointSize, int16_t bold);
/* Dialog procedure of the table lookup. */
int16_t TABLELOOKUPLISTDLG(PLHWND dialog, uint16_t message, uint16_t wParam, intptr_t lParam);

/* Files and aliases: the file browser, project folders, the system's common dialogs. */

/* The file browser: one file from initialPath (a path, pattern, drive or alias reference such as
   ":work:"; empty: where the last one left off), preselected names ("\n"-separated) and the
   filterList (name and patterns lines in pairs); the chosen path in lower case, or empty. */
const char* PLGETOPENFILENAME(PLHWND parent, const char* initialPath, const char* preselection,
                              const char* filterList);
/* As PLGETOPENFILENAME, several files; the paths separated by "\n". */
const char* PLGETOPENFILENAMES(PLHWND parent, const char* initialPath, const char* preselection,
                               const char* filterList);
/* As PLGETOPENFILENAME, without the aliases box. */
const char* PLGETOPENFILENAMEW(PLHWND parent, const char* initialPath, const char* preselection,
                               const char* filterList);
/* As PLGETOPENFILENAMES, without the aliases box. */
const char* PLGETOPENFILENAMESW(PLHWND parent, const char* initialPath, const char* preselection,
                                const char* filterList);
/* The browser's caption from now on. */
void PLGETOPENFILENAME_SETTITLE(const char* title);
/* The filter the next browser selects; the index. */
int16_t PLGETOPENFILENAME_SETFILTER(int16_t filterIndex);
/* The filter last chosen or matched by OK; -1 when a typed pattern matched none. */
int16_t PLGETOPENFILENAME_GETFILTER(void);
/* The name of that filter (the first one for -1). */
const char* PLGETOPENFILENAME_GETFILTERNAME(void);
/* The alias shown when the last browser was confirmed; empty after Cancel. */
const char* PLGETOPENFILENAME_GETALIAS(void);
/* The directory last shown, in lower case, with a trailing backslash. */
const char* PLGETOPENFILENAME_GETPATH(void);
/* The help file of the browser's help button and F1; empty: none. */
void PLSETHELPFILE(const char* helpFile);
/* The system's file-open dialog in initialPath's directory with its file name; filter is lines in
   pairs, a description and its patterns. The chosen full path, or empty. */
const char* COMMDLG_GETOPENFILENAME(PLHWND owner, const char* title, const char* filter, const char* initialPath);
/* The system's colour dialog from *colour (32-bit RGB, written on OK); customColours: up to 16
   decimal lines. The 16 custom colours after OK, " " without custom colours, or empty. */
const char* COMMDLG_CHOOSECOLOR(PLHWND owner, const char* unused, int32_t* colour, const char* customColours);
/* The system's font dialog from the face name and the variables (written on OK; point size in
   whole points, bold 1 only for weight 700). The chosen face name, or empty. */
const char* COMMDLG_CHOOSEFONT(PLHWND owner, const char* unused, const char* faceName, int16_t* bold,
                               int16_t* italic, int16_t* underline, int16_t* strikeOut, int16_t* pointSize,
                               int32_t* colour);
/* Dialog procedure of the file browser. */
int16_t GETOPENFILENAMEDLG(PLHWND dialog, uint16_t message, uint16_t wParam, intptr_t lParam);

/* Shows the browser's "Project" check box when nonzero; the first call since load with a nonzero
   value reads the stored folder view and returns it, every other call returns the value. */
int16_t PLUSEFOLDERS(int16_t enable);

#ifdef __cplusplus
}
#endif

#endif /* PELLAM_H */
