// ReadAliasList: scans the first bytes of the configuration file for the standard aliases listed
// after its "DATABASES" key.
#include "files/alias_list.h"

#include <memory>
#include <string>

#include "frame/utility_state.h"
#include "platform/kernel/kernel_file.h"
#include "platform/win_types.h"

namespace pellam {

namespace {

// Zero bytes of the file stand as 0x01 here, so keys read as "\x01KEY\x01".
constexpr char kZero = '\x01';

bool isFieldByte(char c)
{
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte <= 0x7F;
}

// Walks the bytes read: plain, case-sensitive searches and fields of bytes 0x20 to 0x7F.
class ConfigurationScan {
public:
    explicit ConfigurationScan(std::string bytes) : bytes_(std::move(bytes)) {}

    // Moves past the next occurrence of text; false (position unchanged) when there is none.
    bool skipPast(std::string_view text)
    {
        const std::size_t found = bytes_.find(text, position_);
        if (found == std::string::npos) return false;
        position_ = found + text.size();
        return true;
    }

    // The next run of field bytes after any others; false at the end.
    bool readField(std::string& field)
    {
        std::size_t start = position_;
        while (start < bytes_.size() && !isFieldByte(bytes_[start])) ++start;
        if (start == bytes_.size()) {
            position_ = start;
            return false;
        }
        std::size_t end = start;
        while (end < bytes_.size() && isFieldByte(bytes_[end])) ++end;
        field.assign(bytes_, start, end - start);
        position_ = end;
        return true;
    }

private:
    std::string bytes_;
    std::size_t position_ = 0;
};

bool isStandardType(const std::string& type)
{
    Str upper(type.c_str());
    upper.toUpper();
    return upper.compare("STANDARD") == 0;
}

std::string keyBetweenZeros(const char* key) { return std::string(1, kZero) + key + kZero; }

std::string readConfigurationStart()
{
    const Str& path = configurationFile();
    const HFILE file = _lopen(path.text(), OF_READ);
    if (file == HFILE_ERROR) return {};
    auto buffer = std::make_unique<char[]>(kConfigurationReadLimit);
    const UINT count = _lread(file, buffer.get(), kConfigurationReadLimit);
    _lclose(file);
    if (count == static_cast<UINT>(HFILE_ERROR)) return {};
    return std::string(buffer.get(), count);
}

}  // namespace

Str aliasPairsFrom(std::string_view configurationBytes)
{
    std::string bytes(configurationBytes.substr(0, kConfigurationReadLimit));
    for (char& c : bytes)
        if (c == '\0') c = kZero;
    ConfigurationScan scan(std::move(bytes));
    Str pairs;
    if (!scan.skipPast(keyBetweenZeros("DATABASES"))) return pairs;
    const std::string typeKey = keyBetweenZeros("TYPE");
    std::string name;
    std::string type;
    std::string path;
    while (scan.readField(name)) {
        if (!scan.skipPast(typeKey)) break;
        if (scan.readField(type) && !isStandardType(type)) {
            // An alias of another database kind: its entries end with the SQLQRYMODE key.
            scan.skipPast("SQLQRYMODE");
            continue;
        }
        if (!scan.skipPast("PATH")) break;
        if (!scan.readField(path)) break;
        pairs << name.c_str() << "\n" << path.c_str() << "\n";
    }
    return pairs;
}

Str ReadAliasList()
{
    Str list;
    list << "PRIV\n" << privateDirectory() << "\n" << "WORK\n" << workingDirectory() << "\n";
    const std::string bytes = readConfigurationStart();
    if (bytes.empty()) return list;
    list << aliasPairsFrom(bytes);
    return list;
}

}  // namespace pellam
