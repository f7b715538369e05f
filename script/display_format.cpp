// Display formats.
#include "script/display_format.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "script/script_error.h"

namespace pellam::script {

namespace {

struct Layout {
    int width = 0;
    int decimals = -1;
    bool thousands = false, zeros = false, dollar = false, blankZero = false;
    char align = 0, textCase = 0, logical = 'T';
};

int readInt(const std::string& s, size_t& i)
{
    int n = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && n < 1000) n = n * 10 + (s[i++] - '0');
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    return n;
}

Layout parse(const std::string& text)
{
    Layout layout;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        std::string part = text.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        char code = static_cast<char>(std::toupper(static_cast<unsigned char>(part[0])));
        size_t i = 1;
        auto bad = [&] { throw ValueError("unknown display format \"" + part + "\""); };
        switch (code) {
        case 'W':
            layout.width = readInt(part, i);
            if (i < part.size() && part[i] == '.') {
                ++i;
                layout.decimals = readInt(part, i);
                if (layout.decimals > 15) layout.decimals = 15;
            }
            if (i != part.size()) bad();
            break;
        case 'E':
            for (; i < part.size(); ++i) {
                switch (std::toupper(static_cast<unsigned char>(part[i]))) {
                case 'C': layout.thousands = true; break;
                case 'Z': layout.zeros = true; break;
                case '$': layout.dollar = true; break;
                case 'B': layout.blankZero = true; break;
                case 'N':
                case 'W': break;
                default: bad();
                }
            }
            break;
        case 'A':
        case 'C':
        case 'L': {
            if (part.size() != 2) bad();
            char c = static_cast<char>(std::toupper(static_cast<unsigned char>(part[1])));
            if (code == 'A' && (c == 'L' || c == 'R' || c == 'C')) layout.align = c;
            else if (code == 'C' && (c == 'U' || c == 'L')) layout.textCase = c;
            else if (code == 'L' && (c == 'T' || c == 'Y' || c == 'O')) layout.logical = c;
            else bad();
            break;
        }
        default: bad();
        }
    }
    return layout;
}

std::string groupThousands(const std::string& digits)
{
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[static_cast<size_t>(i)];
    }
    return out;
}

std::string number(const Layout& layout, double d)
{
    if (layout.blankZero && d == 0) return "";
    std::string text;
    if (layout.decimals >= 0) {
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.*f", layout.decimals, std::fabs(d));
        text = buffer;
    } else {
        text = numberText(std::fabs(d));
    }
    bool negative = d < 0 && text.find_first_not_of("0.") != std::string::npos;
    if (layout.thousands && text.find('E') == std::string::npos) {
        size_t dot = text.find('.');
        text = groupThousands(text.substr(0, dot)) + (dot == std::string::npos ? "" : text.substr(dot));
    }
    std::string sign = std::string(negative ? "-" : "") + (layout.dollar ? "$" : "");
    if (layout.zeros && static_cast<int>(sign.size() + text.size()) < layout.width)
        text.insert(0, static_cast<size_t>(layout.width) - sign.size() - text.size(), '0');
    return sign + text;
}

std::string pad(const std::string& text, int width, char align)
{
    if (static_cast<int>(text.size()) >= width) return text;
    size_t room = static_cast<size_t>(width) - text.size();
    if (align == 'R') return std::string(room, ' ') + text;
    if (align == 'C') return std::string(room / 2, ' ') + text + std::string(room - room / 2, ' ');
    return text + std::string(room, ' ');
}

}  // namespace

std::string formatValue(const std::string& formatText, const Value& value)
{
    Layout layout = parse(formatText);
    std::string text;
    char align = layout.align;
    if (value.isNumeric()) {
        text = number(layout, value.num());
        if (!align) align = 'R';
    } else if (value.kind() == ValueKind::Logical) {
        bool b = value.logical();
        text = layout.logical == 'Y' ? (b ? "Yes" : "No") : layout.logical == 'O' ? (b ? "On" : "Off") : (b ? "True" : "False");
    } else {
        text = toText(value);
        if (layout.textCase)
            for (char& c : text)
                c = static_cast<char>(layout.textCase == 'U' ? std::toupper(static_cast<unsigned char>(c))
                                                           : std::tolower(static_cast<unsigned char>(c)));
    }
    return pad(text, layout.width, align ? align : 'L');
}

}  // namespace pellam::script
