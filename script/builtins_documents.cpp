// Built-ins of the Assistant over marker-format documents (forms and libraries on disk):
// writeMethodSource, documentObjectName and updateUsesAndType (method_document.h). A document
// is named by ":alias:rest", a path of the system ("C:\FORMS\A.FSL", through the platform's
// drives) or a host path; a delivered name (".fdl", ".ldl") names its source (".fsl", ".lsl").
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "platform/kernel/path_map.h"
#include "script/ascii_lower.h"
#include "script/builtins.h"
#include "script/library_open.h"
#include "script/method_document.h"
#include "script/script_error.h"
#include "script/source_file.h"

namespace pellam::script {

namespace {

std::string hostPathOf(const std::string& name)
{
    std::string path;
    if (!name.empty() && name[0] == ':') {
        std::string error;
        path = resolveScriptPath(name, "", error);
        if (path.empty()) throw ValueError(error);
    } else if (name.find('\\') != std::string::npos || (name.size() >= 2 && name[1] == ':')) {
        const std::optional<std::string> mapped = platform::mapPath(name);
        if (!mapped) throw ValueError("no drive holds the path " + name);
        path = *mapped;
    } else {
        path = name;
    }
    if (path.size() >= 4 && path[path.size() - 4] == '.') {
        std::string ending = path.substr(path.size() - 3);
        ending = asciiLower(ending);
        const bool upper = path[path.size() - 1] >= 'A' && path[path.size() - 1] <= 'Z';
        if (ending == "fdl" || ending == "ldl") path.replace(path.size() - 2, 2, upper ? "SL" : "sl");
    }
    return path;
}

// The whole text of a document; false when it cannot be read (missing, no regular file, too big).
bool readDocument(const std::string& path, std::string& text)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || static_cast<size_t>(st.st_size) > kMaxSourceBytes)
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return !in.bad();
}

// writeMethodSource(document, sourceFile): the document's methods, in the marker format as the
// document holds them, written to the source file the declaration scanner reads. False when the
// document cannot be read or the source file cannot be written.
Value writeMethodSource(Interpreter&, std::vector<Value>& args)
{
    std::string text;
    if (!readDocument(hostPathOf(toText(args[0])), text)) return Value::logical(false);
    std::ofstream out(hostPathOf(toText(args[1])), std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return Value::logical(static_cast<bool>(out));
}

// documentObjectName(document): the object whose Uses and Type methods the Assistant updates.
Value documentObjectName(Interpreter&, std::vector<Value>& args)
{
    std::string text;
    const std::string path = hostPathOf(toText(args[0]));
    if (!readDocument(path, text)) throw ValueError("cannot read the document " + toText(args[0]));
    return Value::string(documentObject(text));
}

// updateUsesAndType(document, objectName, usesText, typeText): the object's Uses and Type methods
// replaced in place, every other byte of the document kept; an error, and the document as it
// was, when it cannot be read or replaced.
Value updateUsesAndType(Interpreter&, std::vector<Value>& args)
{
    const std::string path = hostPathOf(toText(args[0]));
    std::string text;
    if (!readDocument(path, text)) throw ValueError("cannot read the document " + toText(args[0]));
    std::string error;
    if (!replaceFileText(path, replaceUsesAndType(text, toText(args[1]), toText(args[2]), toText(args[3])), error))
        throw ValueError(error);
    return Value();
}

}  // namespace

const Builtin kDocumentBuiltins[] = {
    {"writeMethodSource", 2, 2, writeMethodSource},
    {"documentObjectName", 1, 1, documentObjectName},
    {"updateUsesAndType", 4, 4, updateUsesAndType},
    {nullptr, 0, 0, nullptr},
};

}  // namespace pellam::script
