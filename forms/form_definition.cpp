// Loading a form file into its objects and its module.
#include "forms/form_definition.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "script/ascii_lower.h"
#include "script/module.h"
#include "script/parser.h"
#include "script/source_file.h"
#include "script/types.h"

namespace pellam::forms {

using script::asciiLower;
using script::LoadError;

// Reads a form file, parses its objects and then its methods, and loads the methods as one module.
// loadFormDefinition reads the text and loadFormText does the rest: it checks the event methods
// and rewrites method keys so that equal names on different objects stay apart. The rewriting has
// to finish before loadUnit takes the unit over. Here, key must already be in lower case.
bool isEventName(const std::string& key)
{
    static const char* const events[] = {"open",     "close",      "pushbutton", "mouserightdown",
                                         "keychar",  "changevalue", "action",    "menuaction"};
    for (const char* e : events)
        if (key == e) return true;
    return false;
}

// The object Ok, or #Ok, with the event pushbutton gives ok:pushbutton.
std::string eventMethodKey(const std::string& objectName, const std::string& event)
{
    std::string key = objectKey(objectName) + ":" + event;
    key = asciiLower(key);
    return key;
}

namespace {

std::string directoryOf(const std::string& path)
{
    // A bare file name gives the current directory. For a file in the root the slash itself is
    // kept, since cutting it would leave an empty path.
    auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

std::string readWhole(const std::string& path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) throw LoadError({path, 0, 0}, "cannot read the file");
    // Checked before opening, so an oversized file is refused without being read into memory.
    if (static_cast<std::size_t>(st.st_size) > script::kMaxSourceBytes)
        throw LoadError({path, 0, 0}, "the file is larger than 16 MB");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LoadError({path, 0, 0}, "cannot read the file");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

FormDefinition loadFormText(script::Interpreter& interp, const std::string& path, const std::string& text)
{
    FormDefinition def;
    def.file = parseFormFile(path, text);
    const FormFile& f = def.file;
    script::SourceFile source = script::splitSource(path, f.methodText);
    for (const auto& block : source.blocks) {
        if (!source.markerFormat) break;
        if (f.find(block.object) < 0)
            throw LoadError({path, block.firstLine - 1, 1}, "the form has no object " + block.object);
    }
    script::Unit unit = script::parseSource(source);
    unit.objectMethods = true;
    const std::string formKey = f.form().key;
    for (auto& m : unit.methods) {
        if (isEventName(m.key)) {
            bool fits = m.params.size() == 1 && m.params[0].byRef && !m.result;
            if (fits) {
                script::TypeRef t = script::baseTypeNamed(m.params[0].type.name);
                fits = t && t->base == script::BaseType::Event;
            }
            if (!fits) throw LoadError(m.pos, "expected method " + m.name + "(var eventInfo Event)");
        }
        // A method that names no object belongs to the form. Its event methods get a key with the
        // form's name, while its ordinary methods keep their plain key.
        const std::string& owner = m.object.empty() ? f.form().name : m.object;
        if (isEventName(m.key)) m.key = eventMethodKey(owner, m.key);
        else if (objectKey(owner) != formKey) m.key = script::objectMethodKey(owner, m.key);
    }
    def.module = interp.loadUnit(std::move(unit), directoryOf(path));
    return def;
}

FormDefinition loadFormDefinition(script::Interpreter& interp, const std::string& path)
{
    return loadFormText(interp, path, readWhole(path));
}

}  // namespace pellam::forms
