// The table of libpellam.so's exports and their signatures.
#include "apps/export_table.h"

#include <cstdint>

namespace pellam::host {

namespace {

const std::vector<ExportEntry>& table() {
    static const std::vector<ExportEntry> entries = {
        // String utilities: all work on the library's work string; positions are 1-based.
        entry<void()>("PLSTRINGSETREGX",
                      "the next search, count or replace treats its search text as a wildcard pattern"),
        entry<void(int16_t)>("PLSTRINGSETCASESENSITIVE",
                             "nonzero: string searches are case-sensitive; zero: case-insensitive", "flag"),
        entry<int16_t()>("PLSTRINGGETCOUNT", "the count of the last PLSTRINGCOUNT or PLSTRINGREPLACEALL"),
        entry<int16_t(const char*, const char*)>("PLSTRINGCOUNT", "number of occurrences of search in text",
                                                 "text", "search"),
        entry<const char*(const char*, const char*, const char*)>(
            "PLSTRINGREPLACEALL", "text with every occurrence of search replaced", "text", "search",
            "replacement"),
        entry<const char*(const char*, const char*, int16_t, const char*)>(
            "PLSTRINGREPLACE", "text with the first occurrence at or after position replaced", "text",
            "search", "position", "replacement"),
        entry<const char*(const char*, const char*, int16_t)>(
            "PLSTRINGINSERT", "text with insertion placed before the character at position", "text",
            "insertion", "position"),
        entry<const char*(const char*, int16_t, int16_t)>(
            "PLSTRINGREMOVE", "text without count characters from position", "text", "position", "count"),
        entry<const char*(const char*, const char*, int16_t*)>(
            "PLSTRINGSEARCH", "\"Y\" or the matched text when found from position on (updated), else empty",
            "text", "search", "position"),
        entry<const char*(const char*, const char*, int16_t*)>(
            "PLSTRINGSEARCHR", "as PLSTRINGSEARCH, backwards; position 0 searches from the end", "text",
            "search", "position"),
        entry<const char*(const char*, const char*, int16_t)>(
            "PLSTRINGSTRIP", "text without characters of set at its ends (mode 0 both, 1 trailing, else leading)",
            "text", "set", "mode"),

        // Named variable store, shared by the host and the library.
        entry<void(const char*, const char*)>("PLSETSTRINGVAR", "sets the variable to a text", "name", "value"),
        entry<void(const char*, int16_t)>("PLSETINTVAR", "sets the variable to a 16-bit integer", "name", "value"),
        entry<void(const char*, int32_t)>("PLSETLONGVAR", "sets the variable to a 32-bit integer", "name", "value"),
        entry<const char*(const char*)>("PLGETSTRINGVAR", "the variable's text", "name"),
        entry<int16_t(const char*)>("PLGETINTVAR", "the variable's value as a 16-bit integer", "name"),
        entry<int32_t(const char*)>("PLGETLONGVAR", "the variable's value as a 32-bit integer", "name"),

        // Text file line reader: ten slots.
        entry<int16_t(const char*)>("PLTEXTOPEN", "opens a file for reading: slot 0 to 9, or -1 when all are in use",
                                    "path"),
        entry<const char*(int16_t)>("PLTEXTREADLINE", "the next line of the file in the slot", "handle"),
        entry<int16_t(int16_t)>("PLTEXTEOF", "1 at the end of the file in the slot, else 0", "handle"),
        entry<void(int16_t)>("PLTEXTCLOSE", "closes the file in the slot", "handle"),

        // Declaration scanner.
        entry<const char*(const char*, const char*, const char*, int16_t)>(
            "SCANFORMETHODS", "scans a document's method source; returns its new Uses text", "sourcePath",
            "methodList", "objectName", "includeAll"),
        entry<const char*()>("GETTYPEMETHOD", "the Type text of the last scan"),

        // Library frame: load and unload entries, one-shot options.
        entry<int16_t(uint16_t, uint16_t, uint16_t, const char*)>(
            "LIBMAIN", "the load entry: records the instance handle; 1", "instance", "dataSegment", "heapSize",
            "commandLine"),
        entry<int16_t(int16_t)>("WEP", "the unload entry: ends the 3D look; 1", "exitCode"),
        entry<void()>("PLSET3D", "gives the following dialogs the 3D look (loads CTL3DV2 once)"),
        entry<int16_t(int16_t, int16_t)>("SETDIALOGPOS",
                                         "places the next dialog x, y pixels from its parent's top-left corner; y",
                                         "x", "y"),
        entry<int16_t(int16_t)>("PLSETLISTSORTTYPE", "the next list's sort: 0 none, 1 alphabetical, 2 numeric",
                                "sortType"),
        entry<void()>("PLUSEWIDELIST", "the next list dialog uses its wide template"),

        // Utilities.
        entry<int16_t(const char*, int16_t*)>("PLLOADLIBRARY", "loads a library: 1, and its handle in module",
                                              "fileName", "module"),
        entry<void(int16_t)>("PLFREELIBRARY", "frees a library that PLLOADLIBRARY loaded", "module"),
        entry<int16_t(int16_t)>("PLDEBUG", "nonzero keeps windows enabled while debugging; the value", "debug"),
        entry<void(uint16_t)>("PLDISABLEWINDOW", "disables a window (unless debugging)", "window"),
        entry<int16_t(uint16_t)>("PLENABLEWINDOW", "enables a window; nonzero when it was disabled", "window"),
        entry<const char*()>("PLPRIVDIR", "the private directory last set"),
        entry<void(const char*, const char*, const char*, const char*, const char*)>(
            "PLSETDIRECTORIES", "sets the private, working, third and fourth directories and the configuration file",
            "privateDir", "workingDir", "third", "fourth", "configFile"),
        entry<int16_t(const char*, const char*, const char*)>(
            "PLAPPEND", "appends the line and then the source file to the target file; 1 on success", "target",
            "source", "line"),
        entry<int16_t(uint16_t, const char*)>("PLCOPYTOCLIPBOARD", "puts the text on the clipboard", "owner",
                                              "text"),

        // Message dialogs.
        entry<int16_t(uint16_t, const char*, const char*, const char*)>(
            "SHOWMSGINFO", "shows a message dialog from the named template; 1 for OK, 0 for Cancel", "parent",
            "caption", "message", "templateName"),

        // List dialogs.
        entry<const char*(uint16_t, const char*, const char*, const char*, const char*)>(
            "GETTWOCOLUMNLIST", "a list of one or two columns; the picked item, or empty after Cancel", "parent",
            "title", "items", "selection", "headings"),
        // List-to-list selection.
        entry<const char*(uint16_t, const char*, const char*, const char*, int16_t*)>(
            "GETMULTSELECTIONLIST", "moves items between two lists; the chosen list", "parent", "title",
            "available", "chosen", "cancelled"),
        // Check-box dialog.
        entry<const char*(uint16_t, const char*, const char*)>(
            "PLGETCHECKBOXES", "check boxes for the items; the states, or \"*\" after Cancel", "parent", "title",
            "items"),
        // Input dialogs.
        entry<const char*(uint16_t, const char*, const char*, int16_t*)>(
            "GETSTRING", "a line of text; the text", "parent", "caption", "initial", "cancelled"),
        entry<const char*(uint16_t, const char*, const char*, int16_t*)>(
            "GETPASSWORD", "a password; the text", "parent", "caption", "initial", "cancelled"),
        entry<const char*(uint16_t, const char*, const char*, int16_t, int16_t*)>(
            "GETLINES", "several lines of text; the text", "parent", "caption", "initial", "wrap", "cancelled"),
        entry<int16_t(uint16_t, const char*, int32_t*, int32_t, int32_t, int16_t)>(
            "GETINT", "an integer within a range; 1 OK, 0 Cancel", "parent", "caption", "value", "minimum",
            "maximum", "useInitial"),
        entry<const char*(uint16_t, const char*, double, double, double, int16_t)>(
            "GETNUMBER", "a number within a range; its text", "parent", "caption", "initial", "minimum", "maximum",
            "useInitial"),
        entry<const char*(uint16_t, const char*, const char*, const char*)>(
            "GETSTRINGFROMLIST", "a drop-down list; the selection", "parent", "caption", "items", "selection"),
        // Login dialog.
        entry<const char*(uint16_t, const char*, const char*)>(
            "PLLOGIN", "user name and password checked against the accepted pairs; the user, or empty", "parent",
            "caption", "acceptedPairs"),
        // Search dialog.
        entry<const char*(uint16_t, const char*, const char*, const char*, const char*)>(
            "PLSEARCHFOR", "the \"Locate Value\" dialog; the choices as one text", "parent", "fieldList", "options",
            "initialValue", "preselectField"),

        // Serial port: one for the whole library.
        entry<int16_t(const char*, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t)>(
            "PLCOMOPEN", "closes the open port, opens and configures the device; 1, or 0 after a message box",
            "device", "baudRate", "dataBits", "stopBits", "parity", "receiveSize", "transmitSize"),
        entry<void(const char*)>("PLCOMWRITE", "writes the text to the open port", "text"),
        entry<const char*()>("PLCOMREAD", "what the open port has received, at most 1024 bytes, without waiting"),
        entry<int16_t()>("PLCOMCLOSE", "closes the open port; 1"),
        // Communication settings dialog.
        entry<const char*(uint16_t, const char*, int16_t*, int16_t*, int16_t*, int16_t*, const char*)>(
            "GETCOMMUNICATIONINFO", "connector and line settings; the port, or empty after Cancel", "parent",
            "caption", "baudRate", "dataBits", "stopBits", "parity", "port"),

        // Dialog procedures, exported as the platform requires; a message to no dialog answers 0.
        entry<int16_t(uint16_t, uint16_t, uint16_t, intptr_t)>(
            "SHOWABOUTDIALOG", "dialog procedure of the message dialogs", "dialog", "message", "wParam", "lParam"),
        entry<int16_t(uint16_t, uint16_t, uint16_t, intptr_t)>(
            "GETTWOCOLUMNLISTDLG", "dialog procedure of the list dialogs", "dialog", "message", "wParam", "lParam"),
        entry<int16_t(uint16_t, uint16_t, uint16_t, intptr_t)>(
            "GETMULTSELLIST", "dialog procedure of the list-to-list dialog", "dialog", "message", "wParam", "lParam"),
        entry<int16_t(uint16_t, uint16_t, uint16_t, intptr_t)>(
            "GETPROPDIALOG", "dialog procedure of the check-box dialog", "dialog", "message", "wParam", "lParam"),
        entry<int16_t(uint16_t, uint16_t, uint16_t, intptr_t)>(
            "GETSTRINGDIALOG", "dialog procedure of the input dialogs", "dialog", "message", "wParam", "lParam"),
        entry<int16_t(uint16_t, uint16_t, uint16_t, intptr_t)>(
            "GETSTRINGFROMLISTDIALOG", "dialog procedure of the drop-down list", "dialog", "message", "wParam", "lParam"),
        entry<int16_t(uint16_t, uint16_t, uint16_t, intptr_t)>(
            "LOGINDIALOG", "dialog procedure of the login dialog", "dialog", "message", "wParam", "lParam"),
        entry<int16_t(uint16_t, uint16_t, uint16_t, intptr_t)>(
            "GETSEARCHINFO", "dialog procedure of the search dialog", "dialog", "message", "wParam", "lParam"),
        entry<int16_t(uint16_t, uint16_t, uint16_t, intptr_t)>(
            "SHOWCOMMUNCATIONINFO", "dialog procedure of the communication settings dialog", "dialog", "message",
            "wParam", "lParam"),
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
