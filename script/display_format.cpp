// Display formats: reading the codes and applying them to numbers, logicals and texts.
#include "script/display_format.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace pellam::script {

namespace {

// The widest field a format makes.
constexpr int kMaxWidth = 9999;

// The digits at i as a number, at most kMaxWidth (a larger one is kMaxWidth, not its first digits).
int readInt(const std::string& s, size_t& i)
{
    // A number that is too large stays at 9999 while its remaining digits are still consumed:
    // "12345" goes 1, 12, 123, 1234, 9999. The limit also keeps n * 10 from overflowing, and
    // without any digit the result is 0.
    int n = 0;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i)
        n = std::min(kMaxWidth, n * 10 + (s[i] - '0'));
    return n;
}

char upper(char c)
{
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

std::string groupThousands(const std::string& digits)
{
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        // The comma goes where the number of digits left is a multiple of three: in "1234567"
        // before the 2 (6 left) and the 5 (3 left). The i > 0 test keeps "123" from starting with
        // a comma.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[static_cast<size_t>(i)];
    }
    return out;
}

}  // namespace

std::optional<DisplayFormat> DisplayFormat::read(const std::string& codes, std::string& error)
{
    DisplayFormat f;
    size_t start = 0;
    // The round with start equal to the size lets an empty text or a trailing comma end in an
    // empty part, which is skipped.
    while (start <= codes.size()) {
        size_t end = codes.find(',', start);
        if (end == std::string::npos) end = codes.size();
        const std::string part = codes.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        const char code = upper(part[0]);
        size_t i = 1;
        bool known = true;
        switch (code) {
        case 'W':
            f.width_ = readInt(part, i);
            // "W8.2" gives width 8 and 2 decimals, "W8." gives 0 decimals, and "W8" leaves
            // decimals_ as it was.
            if (i < part.size() && part[i] == '.') {
                ++i;
                f.decimals_ = readInt(part, i);
                if (f.decimals_ > 15) f.decimals_ = 15;
            }
            // Anything left after the digits, as in "W8x", makes the whole part unknown.
            known = i == part.size();
            break;
        case 'E':
            for (; i < part.size() && known; ++i) {
                switch (upper(part[i])) {
                case 'C': f.thousands_ = true; break;
                case 'Z': f.zeros_ = true; break;
                case '$': f.dollar_ = true; break;
                case 'B': f.blankZero_ = true; break;
                case 'N':
                case 'W': break;
                default: known = false;
                }
            }
            break;
        case 'A':
        case 'C':
        case 'L': {
            // These codes are exactly two characters long; any other length gives 0, which none of
            // the tests below accepts.
            const char c = part.size() == 2 ? upper(part[1]) : 0;
            if (code == 'A' && (c == 'L' || c == 'R' || c == 'C')) f.align_ = c;
            else if (code == 'C' && (c == 'U' || c == 'L')) f.textCase_ = c;
            else if (code == 'L' && (c == 'T' || c == 'Y' || c == 'O')) f.logical_ = c;
            else known = false;
            break;
        }
        default: known = false;
        }
        if (!known) {
            error = "unknown display format \"" + part + "\"";
            return std::nullopt;
        }
    }
    return f;
}

std::string DisplayFormat::number(double d) const
{
    if (blankZero_ && d == 0) return padded("", 'R');
    std::string text;
    if (decimals_ >= 0) {
        // The largest double has 309 digits before the point, so with at most 15 decimals the text
        // fits in 400 bytes.
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals_, std::fabs(d));
        text = buffer;
    } else {
        text = numberText(std::fabs(d));
    }
    // The sign is judged on the rounded text, so -0.001 with 2 decimals shows "0.00" and not
    // "-0.00".
    const bool negative = d < 0 && text.find_first_not_of("0.") != std::string::npos;
    // A text with an exponent, such as "1.5E+20", is left ungrouped.
    if (thousands_ && text.find_first_not_of("0123456789.") == std::string::npos) {
        const size_t dot = text.find('.');
        text = groupThousands(text.substr(0, dot)) + (dot == std::string::npos ? "" : text.substr(dot));
    }
    const std::string sign = std::string(negative ? "-" : "") + (dollar_ ? "$" : "");
    // The zeros go between the sign and the digits: -12.5 in width 8 becomes "-00012.5". The text
    // then has the full width, so padded adds nothing.
    if (zeros_ && static_cast<int>(sign.size() + text.size()) < width_)
        text.insert(0, static_cast<size_t>(width_) - sign.size() - text.size(), '0');
    return padded(sign + text, 'R');
}

std::string DisplayFormat::logical(bool b) const
{
    const char* text = logical_ == 'Y'   ? (b ? "Yes" : "No")
                       : logical_ == 'O' ? (b ? "On" : "Off")
                                         : (b ? "True" : "False");
    return padded(text, 'L');
}

std::string DisplayFormat::text(const std::string& value) const
{
    std::string text = value;
    if (textCase_)
        for (char& c : text)
            c = static_cast<char>(textCase_ == 'U' ? std::toupper(static_cast<unsigned char>(c))
                                                   : std::tolower(static_cast<unsigned char>(c)));
    return padded(text, 'L');
}

std::string DisplayFormat::padded(const std::string& text, char defaultAlign) const
{
    if (static_cast<int>(text.size()) >= width_) return text;
    const size_t room = static_cast<size_t>(width_) - text.size();
    const char align = align_ ? align_ : defaultAlign;
    if (align == 'R') return std::string(room, ' ') + text;
    // An odd space goes to the right: "ab" in width 5 gets one space before it and two after.
    if (align == 'C') return std::string(room / 2, ' ') + text + std::string(room - room / 2, ' ');
    return text + std::string(room, ' ');
}

std::string numberText(double d)
{
    if (d == 0) return "0";  // also -0
    char buffer[40];
    // Fifteen digits hide binary rounding, so 0.1 + 0.2 shows as "0.3". From 1E+15 on, the text
    // has an exponent.
    std::snprintf(buffer, sizeof buffer, "%.15G", d);
    return buffer;
}

}  // namespace pellam::script
