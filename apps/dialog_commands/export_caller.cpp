// Binding an export through the table and the loaded library, and reading results back.
#include "apps/dialog_commands/export_caller.h"

#include <exception>
#include <variant>

#include "apps/export_table.h"

namespace pellam::host {

// Finds a name in the export table, then its address in the loaded library, and invokes it through
// the table entry. A name missing from either, or an invalid_argument from invoke, leaves as
// ExportCallError, the type showDialog catches.
Value ExportCaller::call(const char* name, std::vector<Value>& args) const
{
    const ExportEntry* entry = findExport(name);
    if (entry == nullptr) throw ExportCallError(std::string("no export ") + name + " in the table");
    void* address = library_.symbol(entry->name);
    if (address == nullptr) throw ExportCallError("the library " + library_.path() + " has no export " + name);
    try {
        return entry->invoke(address, args);
    } catch (const std::invalid_argument& e) {
        throw ExportCallError(std::string(name) + ": " + e.what());
    }
}

// A value that is not text reads as empty, which the file and number commands take as Cancel.
std::string textOf(const Value& v)
{
    const auto* text = std::get_if<std::string>(&v);
    return text != nullptr ? *text : std::string();
}

// Other types read as 0. Unsigned values widen unchanged: 65535 does not become -1.
int32_t integerOf(const Value& v)
{
    if (const auto* i = std::get_if<int16_t>(&v)) return *i;
    if (const auto* i = std::get_if<int32_t>(&v)) return *i;
    if (const auto* i = std::get_if<uint16_t>(&v)) return *i;
    return 0;
}

}  // namespace pellam::host
