// Test helper: the bytes of a database engine configuration file that lists aliases, in the layout
// the alias reader scans (the README's "Database aliases" section describes it).
#pragma once

#include <string>
#include <vector>

struct ConfiguredAlias {
    std::string name;
    std::string type = "STANDARD";
    std::string path;  // written only for a standard alias
};

// Some leading bytes of other settings, then the key "DATABASES" between two zero bytes, then per
// alias: its name, the key "TYPE" and the type; for a standard alias the key "PATH" and the path;
// for any other kind the key "SQLQRYMODE" with an empty value. Names, keys and values are
// zero-terminated and each entry is preceded by binary bytes, as a settings file of the engine has.
inline std::string aliasConfiguration(const std::vector<ConfiguredAlias>& aliases)
{
    using namespace std::string_literals;
    std::string bytes = "\x02\x00\x91\xC4"s + "DRIVERS"s + '\0' + "\x05\x00"s + "PARADOX"s + '\0' + '\0';
    bytes += "\x01\x00"s + "DATABASES"s + '\0';
    for (const ConfiguredAlias& alias : aliases) {
        bytes += "\x02"s + alias.name + '\0';
        bytes += "\x03\x00"s + "TYPE"s + '\0' + alias.type + '\0';
        if (alias.type == "STANDARD" || alias.type == "standard")
            bytes += "\x03\x00"s + "PATH"s + '\0' + alias.path + '\0';
        else
            bytes += "\x03\x00"s + "SQLQRYMODE"s + '\0' + '\0';
    }
    bytes += "\x00\x00\x00"s;
    return bytes;
}
