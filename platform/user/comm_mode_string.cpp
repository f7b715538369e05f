// BuildCommDCB: the system's mode string "COMn:baud,parity,data,stop" read into a control block.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/user/comm_ports.h"

namespace pellam::platform::comm {
namespace {

// Even parity, 7 data bits and one stop bit stand when a field is left out or empty. The zero baud
// rate is no default: lineSettings refuses a string without a rate.
struct LineSettings {
    UINT baudRate = 0;
    BYTE parity = EVENPARITY;
    BYTE byteSize = 7;
    BYTE stopBits = ONESTOPBIT;
};

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Splits at each comma and trims every piece. The result has at least one element, even for empty
// text, so lineSettings may read given[0] unchecked. "9600,,8" gives "9600", "" and "8". The
// pieces are views into the caller's text.
std::vector<std::string_view> fields(std::string_view text)
{
    std::vector<std::string_view> out;
    for (;;) {
        const size_t comma = text.find(',');
        out.push_back(trimmed(text.substr(0, comma)));
        if (comma == std::string_view::npos) return out;
        text.remove_prefix(comma + 1);
    }
}

bool allDigits(std::string_view text)
{
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return !text.empty();
}

// Only the first two digits count: "96" and "9600" are both 9600.
std::optional<UINT> baudRate(std::string_view field)
{
    // Every character must be a digit, though only two select the rate: "9x" and "96x" are
    // refused.
    if (field.size() < 2 || !allDigits(field)) return {};
    // "2400" gives 2 * 10 + 4 = 24, so 2400; "38400" gives 38, which has no case and is refused.
    switch ((field[0] - '0') * 10 + (field[1] - '0')) {
    case 11: return 110;
    case 15: return 150;
    case 30: return 300;
    case 60: return 600;
    case 12: return 1200;
    case 24: return 2400;
    case 48: return 4800;
    case 96: return 9600;
    case 19: return 19200;
    default: return {};
    }
}

std::optional<BYTE> parity(std::string_view field)
{
    if (field.size() != 1) return {};
    switch (field[0]) {
    case 'n': case 'N': return NOPARITY;
    case 'o': case 'O': return ODDPARITY;
    case 'e': case 'E': return EVENPARITY;
    case 'm': case 'M': return MARKPARITY;
    case 's': case 'S': return SPACEPARITY;
    default: return {};
    }
}

std::optional<BYTE> byteSize(std::string_view field)
{
    // The length is tested first, so an empty field is never indexed.
    if (field.size() != 1 || field[0] < '5' || field[0] > '8') return {};
    return static_cast<BYTE>(field[0] - '0');
}

std::optional<BYTE> stopBits(std::string_view field)
{
    if (field == "1") return ONESTOPBIT;
    // Accepted here, but SetCommState answers IE_DEFAULT to it.
    if (field == "1.5") return ONE5STOPBITS;
    if (field == "2") return TWOSTOPBITS;
    return {};
}

// The settings after "COMn:"; an empty field takes its default, a fifth field is refused.
std::optional<LineSettings> lineSettings(std::string_view text)
{
    const std::vector<std::string_view> given = fields(text);
    // A trailing comma counts too: "9600,n,8,1," has five fields.
    if (given.size() > 4) return {};
    LineSettings s;
    const std::optional<UINT> baud = baudRate(given[0]);
    if (!baud) return {};
    s.baudRate = *baud;
    // Must come before the stop field is read, so that an explicit value wins: "110" gives two
    // stop bits, "110,e,7,1" gives one.
    if (*baud == 110) s.stopBits = TWOSTOPBITS;
    if (given.size() > 1 && !given[1].empty()) {
        const std::optional<BYTE> p = parity(given[1]);
        if (!p) return {};
        s.parity = *p;
    }
    if (given.size() > 2 && !given[2].empty()) {
        const std::optional<BYTE> size = byteSize(given[2]);
        if (!size) return {};
        s.byteSize = *size;
    }
    if (given.size() > 3 && !given[3].empty()) {
        const std::optional<BYTE> stop = stopBits(given[3]);
        if (!stop) return {};
        s.stopBits = *stop;
    }
    return s;
}

}  // namespace
}  // namespace pellam::platform::comm

using namespace pellam::platform::comm;

PLATFORM_API int BuildCommDCB(LPCSTR definition, DCB* dcb)
{
    if (definition == nullptr || dcb == nullptr) return -1;
    const std::string_view text(definition);
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return -1;
    // The name is not trimmed, so a space before the colon makes it fail.
    const std::optional<int> id = portIdFromName(text.substr(0, colon));
    if (!id) return -1;
    const std::optional<LineSettings> settings = lineSettings(text.substr(colon + 1));
    if (!settings) return -1;
    // The block is written only once the whole string has parsed, so a failure leaves it
    // unchanged. Members not set here, such as flow control, keep the caller's values.
    dcb->Id = static_cast<BYTE>(*id);
    dcb->BaudRate = settings->baudRate;
    dcb->Parity = settings->parity;
    dcb->ByteSize = settings->byteSize;
    dcb->StopBits = settings->stopBits;
    return 0;
}
