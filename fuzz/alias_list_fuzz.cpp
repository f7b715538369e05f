// Fuzzes the alias reader's scan of configuration bytes, the alias table built from what it
// finds, and the resolution of references made of the input's first line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/alias_list.h"
#include "files/alias_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const pellam::Str pairs = pellam::aliasPairsFrom(bytes);
    pellam::FillAliasTable(pairs);
    std::string reference(bytes.substr(0, bytes.find('\n')).substr(0, 200));
    for (char& c : reference)
        if (c == '\0') c = ':';
    pellam::ResolveAlias(pellam::Str(reference.c_str()));
    return 0;
}
