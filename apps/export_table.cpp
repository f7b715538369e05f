// The table of libpellam.so's exports and their signatures.
#include "apps/export_table.h"

#include "include/pellam.h"

namespace pellam::host {

namespace {

// An entry whose name and signature are those of NAME's declaration in include/pellam.h.
#define PELLAM_ENTRY(NAME, ...) entry<decltype(::NAME)>(#NAME, __VA_ARGS__)

const std::vector<ExportEntry>& table() {
    static const std::vector<ExportEntry> entries = {
        // String utilities: all work on the library's work string; positions are 1-based.
        PELLAM_ENTRY(PLSTRINGSETREGX,
                     "the next search, count or replace treats its search text as a wildcard pattern"),
        PELLAM_ENTRY(PLSTRINGSETCASESENSITIVE,
                     "nonzero: string searches are case-sensitive; zero: case-insensitive", "flag"),
        PELLAM_ENTRY(PLSTRINGGETCOUNT, "the count of the last PLSTRINGCOUNT or PLSTRINGREPLACEALL"),
        PELLAM_ENTRY(PLSTRINGCOUNT, "number of occurrences of search in text", "text", "search"),
        PELLAM_ENTRY(PLSTRINGREPLACEALL, "text with every occurrence of search replaced", "text", "search",
                     "replacement"),
        PELLAM_ENTRY(PLSTRINGREPLACE, "text with the first occurrence at or after position replaced", "text",
                     "search", "position", "replacement"),
        PELLAM_ENTRY(PLSTRINGINSERT, "text with insertion placed before the character at position", "text",
                     "insertion", "position"),
        PELLAM_ENTRY(PLSTRINGREMOVE, "text without count characters from position", "text", "position", "count"),
        PELLAM_ENTRY(PLSTRINGSEARCH,
                     "\"Y\" or the matched text when found from position on (updated), else empty", "text",
                     "search", "position"),
        PELLAM_ENTRY(PLSTRINGSEARCHR, "as PLSTRINGSEARCH, backwards; position 0 searches from the end", "text",
                     "search", "position"),
        PELLAM_ENTRY(PLSTRINGSTRIP,
                     "text without characters of set at its ends (mode 0 both, 1 trailing, else leading)", "text",
                     "set", "mode"),

        // Named variable store, shared by the host and the library.
        PELLAM_ENTRY(PLSETSTRINGVAR, "sets the variable to a text", "name", "value"),
        PELLAM_ENTRY(PLSETINTVAR, "sets the variable to a 16-bit integer", "name", "value"),
        PELLAM_ENTRY(PLSETLONGVAR, "sets the variable to a 32-bit integer", "name", "value"),
        PELLAM_ENTRY(PLGETSTRINGVAR, "the variable's text", "name"),
        PELLAM_ENTRY(PLGETINTVAR, "the variable's value as a 16-bit integer", "name"),
        PELLAM_ENTRY(PLGETLONGVAR, "the variable's value as a 32-bit integer", "name"),

        // Text file line reader: ten slots.
        PELLAM_ENTRY(PLTEXTOPEN, "opens a file for reading: slot 0 to 9, or -1 when all are in use", "path"),
        PELLAM_ENTRY(PLTEXTREADLINE, "the next line of the file in the slot", "handle"),
        PELLAM_ENTRY(PLTEXTEOF, "1 at the end of the file in the slot, else 0", "handle"),
        PELLAM_ENTRY(PLTEXTCLOSE, "closes the file in the slot", "handle"),

        // Declaration scanner.
        PELLAM_ENTRY(SCANFORMETHODS, "scans a document's method source; returns its new Uses text", "sourcePath",
                     "methodList", "objectName", "includeAll"),
        PELLAM_ENTRY(GETTYPEMETHOD, "the Type text of the last scan"),

        // Library frame: load and unload entries, one-shot options.
        PELLAM_ENTRY(LIBMAIN, "the load entry: records the instance handle; 1", "instance", "dataSegment",
                     "heapSize", "commandLine"),
        PELLAM_ENTRY(WEP, "the unload entry: ends the 3D look, stores the browser's folder view; 1", "exitCode"),
        PELLAM_ENTRY(PLSET3D, "gives the following dialogs the 3D look (loads CTL3DV2 once)"),
        PELLAM_ENTRY(SETDIALOGPOS, "places the next dialog x, y pixels from its parent's top-left corner; y", "x",
                     "y"),
        PELLAM_ENTRY(PLSETLISTSORTTYPE, "the next list's sort: 0 none, 1 alphabetical, 2 numeric", "sortType"),
        PELLAM_ENTRY(PLUSEWIDELIST, "the next list dialog uses its wide template"),

        // Utilities.
        PELLAM_ENTRY(PLLOADLIBRARY, "loads a library: 1, and its handle in module", "fileName", "module"),
        PELLAM_ENTRY(PLFREELIBRARY, "frees a library that PLLOADLIBRARY loaded", "module"),
        PELLAM_ENTRY(PLDEBUG, "nonzero keeps windows enabled while debugging; the value", "debug"),
        PELLAM_ENTRY(PLDISABLEWINDOW, "disables a window (unless debugging)", "window"),
        PELLAM_ENTRY(PLENABLEWINDOW, "enables a window; nonzero when it was disabled", "window"),
        PELLAM_ENTRY(PLPRIVDIR, "the private directory last set"),
        PELLAM_ENTRY(PLSETDIRECTORIES,
                     "sets the private, working, third and fourth directories and the configuration file",
                     "privateDir", "workingDir", "third", "fourth", "configFile"),
        PELLAM_ENTRY(PLAPPEND, "appends the line and then the source file to the target file; 1 on success",
                     "target", "source", "line"),
        PELLAM_ENTRY(PLCOPYTOCLIPBOARD, "puts the text on the clipboard", "owner", "text"),

        // Message dialogs.
        PELLAM_ENTRY(SHOWMSGINFO, "shows a message dialog from the named template; 1 for OK, 0 for Cancel",
                     "parent", "caption", "message", "templateName"),

        // List dialogs.
        PELLAM_ENTRY(GETTWOCOLUMNLIST, "a list of one or two columns; the picked item, or empty after Cancel",
                     "parent", "title", "items", "selection", "headings"),
        // List-to-list selection.
        PELLAM_ENTRY(GETMULTSELECTIONLIST, "moves items between two lists; the chosen list", "parent", "title",
                     "available", "chosen", "cancelled"),
        // Check-box dialog.
        PELLAM_ENTRY(PLGETCHECKBOXES, "check boxes for the items; the states, or \"*\" after Cancel", "parent",
                     "title", "items"),
        // Input dialogs.
        PELLAM_ENTRY(GETSTRING, "a line of text; the text", "parent", "caption", "initial", "cancelled"),
        PELLAM_ENTRY(GETPASSWORD, "a password; the text", "parent", "caption", "initial", "cancelled"),
        PELLAM_ENTRY(GETLINES, "several lines of text; the text", "parent", "caption", "initial", "wrap",
                     "cancelled"),
        PELLAM_ENTRY(GETINT, "an integer within a range; 1 OK, 0 Cancel", "parent", "caption", "value", "minimum",
                     "maximum", "useInitial"),
        PELLAM_ENTRY(GETNUMBER, "a number within a range; its text", "parent", "caption", "initial", "minimum",
                     "maximum", "useInitial"),
        PELLAM_ENTRY(GETSTRINGFROMLIST, "a drop-down list; the selection", "parent", "caption", "items",
                     "selection"),
        // Login dialog.
        PELLAM_ENTRY(PLLOGIN, "user name and password checked against the accepted pairs; the user, or empty",
                     "parent", "caption", "acceptedPairs"),
        // Search dialog.
        PELLAM_ENTRY(PLSEARCHFOR, "the \"Locate Value\" dialog; the choices as one text", "parent", "fieldList",
                     "options", "initialValue", "preselectField"),
        // Table lookup.
        PELLAM_ENTRY(PLTABLELOOKUP, "browses the host window's table; the chosen row, or -1 after Cancel",
                     "hostWindow", "title", "initialPage", "fieldSpec", "sortField"),
        PELLAM_ENTRY(PLSETTABLELOOKUPFONT, "the list font of the following lookups", "faceName", "pointSize",
                     "bold"),

        // Serial port: one for the whole library.
        PELLAM_ENTRY(PLCOMOPEN, "closes the open port, opens and configures the device; 1, or 0 after a message box",
                     "device", "baudRate", "dataBits", "stopBits", "parity", "receiveSize", "transmitSize"),
        PELLAM_ENTRY(PLCOMWRITE, "writes the text to the open port", "text"),
        PELLAM_ENTRY(PLCOMREAD, "what the open port has received, at most 1024 bytes, without waiting"),
        PELLAM_ENTRY(PLCOMCLOSE, "closes the open port; 1"),
        // Communication settings dialog.
        PELLAM_ENTRY(GETCOMMUNICATIONINFO, "connector and line settings; the port, or empty after Cancel", "parent",
                     "caption", "baudRate", "dataBits", "stopBits", "parity", "port"),

        // Files and aliases.
        PELLAM_ENTRY(PLGETOPENFILENAME, "the file browser: one file, in lower case, or empty", "parent",
                     "initialPath", "preselection", "filterList"),
        PELLAM_ENTRY(PLGETOPENFILENAMES, "the file browser: several files separated by \"\\n\"", "parent",
                     "initialPath", "preselection", "filterList"),
        PELLAM_ENTRY(PLGETOPENFILENAMEW, "the file browser without aliases: one file", "parent", "initialPath",
                     "preselection", "filterList"),
        PELLAM_ENTRY(PLGETOPENFILENAMESW, "the file browser without aliases: several files", "parent",
                     "initialPath", "preselection", "filterList"),
        PELLAM_ENTRY(PLGETOPENFILENAME_SETTITLE, "the browser's caption from now on", "title"),
        PELLAM_ENTRY(PLGETOPENFILENAME_SETFILTER, "the filter the next browser selects; the index", "filterIndex"),
        PELLAM_ENTRY(PLGETOPENFILENAME_GETFILTER, "the filter last chosen; -1 when a typed pattern matched none"),
        PELLAM_ENTRY(PLGETOPENFILENAME_GETFILTERNAME, "the name of that filter"),
        PELLAM_ENTRY(PLGETOPENFILENAME_GETALIAS, "the alias shown when the last browser was confirmed"),
        PELLAM_ENTRY(PLGETOPENFILENAME_GETPATH, "the directory last shown, in lower case"),
        PELLAM_ENTRY(PLSETHELPFILE, "the help file of the browser's help button and F1", "helpFile"),
        PELLAM_ENTRY(COMMDLG_GETOPENFILENAME, "the system's file-open dialog; the chosen path, or empty", "owner",
                     "title", "filter", "initialPath"),
        PELLAM_ENTRY(COMMDLG_CHOOSECOLOR,
                     "the system's colour dialog; the custom colours, \" \" without them, or empty", "owner",
                     "unused", "colour", "customColours"),
        PELLAM_ENTRY(COMMDLG_CHOOSEFONT, "the system's font dialog; the chosen face name, or empty", "owner",
                     "unused", "faceName", "bold", "italic", "underline", "strikeOut", "pointSize", "colour"),
        PELLAM_ENTRY(PLUSEFOLDERS,
                     "shows the browser's \"Project\" box; the first nonzero call gives the stored folder view",
                     "enable"),

        // Dialog procedures, exported as the platform requires; a message to no dialog answers 0.
        PELLAM_ENTRY(SHOWABOUTDIALOG, "dialog procedure of the message dialogs", "dialog", "message", "wParam",
                     "lParam"),
        PELLAM_ENTRY(GETTWOCOLUMNLISTDLG, "dialog procedure of the list dialogs", "dialog", "message", "wParam",
                     "lParam"),
        PELLAM_ENTRY(GETMULTSELLIST, "dialog procedure of the list-to-list dialog", "dialog", "message", "wParam",
                     "lParam"),
        PELLAM_ENTRY(GETPROPDIALOG, "dialog procedure of the check-box dialog", "dialog", "message", "wParam",
                     "lParam"),
        PELLAM_ENTRY(GETSTRINGDIALOG, "dialog procedure of the input dialogs", "dialog", "message", "wParam",
                     "lParam"),
        PELLAM_ENTRY(GETSTRINGFROMLISTDIALOG, "dialog procedure of the drop-down list", "dialog", "message",
                     "wParam", "lParam"),
        PELLAM_ENTRY(LOGINDIALOG, "dialog procedure of the login dialog", "dialog", "message", "wParam", "lParam"),
        PELLAM_ENTRY(GETSEARCHINFO, "dialog procedure of the search dialog", "dialog", "message", "wParam",
                     "lParam"),
        PELLAM_ENTRY(SHOWCOMMUNCATIONINFO, "dialog procedure of the communication settings dialog", "dialog",
                     "message", "wParam", "lParam"),
        PELLAM_ENTRY(TABLELOOKUPLISTDLG, "dialog procedure of the table lookup", "dialog", "message", "wParam",
                     "lParam"),
        PELLAM_ENTRY(GETOPENFILENAMEDLG, "dialog procedure of the file browser", "dialog", "message", "wParam",
                     "lParam"),
    };
    return entries;
}

}  // namespace

std::string ExportEntry::signature() const {
    std::string s = name;
    s += '(';
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (i)
            s += ", ";
        s += typeName(params[i].type);
        s += ' ';
        s += params[i].name;
    }
    s += ") -> ";
    s += typeName(result);
    return s;
}

std::span<const ExportEntry> exportTable() { return table(); }

const ExportEntry* findExport(const std::string& name) {
    for (const ExportEntry& e : table())
        if (name == e.name)
            return &e;
    return nullptr;
}

}  // namespace pellam::host
