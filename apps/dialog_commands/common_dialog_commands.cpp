// pellam color and font (COMMDLG_CHOOSECOLOR, COMMDLG_CHOOSEFONT): the system's colour and font
// dialogs; print the chosen colour as #rrggbb, or the chosen face, size and styles.
#include <cstdio>
#include <string>
#include <vector>

#include "apps/dialog_commands/command_families.h"
#include "apps/dialog_commands/input_limits.h"

namespace pellam::host {

namespace {

using Kind = OptionSpec::Kind;

const OptionSpec kColour{"--value", Kind::Value, "#RRGGBB", "the colour the dialog starts with (default black)"};
const OptionSpec kFace{"--face", Kind::Value, "NAME", "the face the dialog starts with (default System)"};
const OptionSpec kSize{"--size", Kind::Value, "POINTS", "the size the dialog starts with, 1 to 999 (default 10)"};
const OptionSpec kBold{"--bold", Kind::Flag, nullptr, "starts bold"};
const OptionSpec kItalic{"--italic", Kind::Flag, nullptr, "starts italic"};
const OptionSpec kUnderline{"--underline", Kind::Flag, nullptr, "starts underlined"};
const OptionSpec kStrikeOut{"--strikeout", Kind::Flag, nullptr, "starts struck out"};

bool noOperands(const CommandInput& input, std::string& error)
{
    if (input.options.operands().empty()) return true;
    return refuse(error, "takes no operands, not '" + input.options.operands().front() + "'");
}

// "#RRGGBB" or "RRGGBB" as the system's colour value, red in the low byte.
bool readColour(const std::string& text, int32_t& colour, std::string& error)
{
    const std::string digits = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    unsigned red = 0, green = 0, blue = 0;
    char rest = 0;
    if (digits.size() != 6 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos ||
        std::sscanf(digits.c_str(), "%2x%2x%2x%c", &red, &green, &blue, &rest) != 3)
        return refuse(error, "--value takes a colour as #RRGGBB, not '" + text + "'");
    colour = static_cast<int32_t>(red | green << 8 | blue << 16);
    return true;
}

std::string colourText(int32_t colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return text;
}

bool prepareColour(const CommandInput& input, DialogCall& call, std::string& error)
{
    if (!noOperands(input, error)) return false;
    int32_t colour = 0;
    if (auto text = input.options.value("--value"); text && !readColour(*text, colour, error)) return false;
    call = [colour](DialogRun& run) {
        std::vector<Value> args{noParent(), std::string(), Value(colour), std::string()};
        // The custom colours after OK (a blank without any); the empty text after Cancel.
        const bool ok = !textOf(run.exports.call("COMMDLG_CHOOSECOLOR", args)).empty();
        DialogAnswer answer;
        answer.confirmed = ok;
        if (ok) answer.items = {colourText(integerOf(args[2]))};
        return answer;
    };
    return true;
}

bool prepareFont(const CommandInput& input, DialogCall& call, std::string& error)
{
    if (!noOperands(input, error)) return false;
    const std::string face = input.options.value("--face").value_or("System");
    if (auto e = checkText("--face", face, 31)) return refuse(error, *e);
    int points = 10;
    if (auto text = input.options.value("--size")) {
        char* end = nullptr;
        const long v = std::strtol(text->c_str(), &end, 10);
        if (text->empty() || *end != '\0' || v < 1 || v > 999)
            return refuse(error, "--size takes a whole number of points from 1 to 999, not '" + *text + "'");
        points = static_cast<int>(v);
    }
    const auto flag = [&](const char* name) { return Value(int16_t{input.options.has(name) ? int16_t{1} : int16_t{0}}); };
    std::vector<Value> start{noParent(), std::string(), face, flag("--bold"), flag("--italic"), flag("--underline"),
                             flag("--strikeout"), Value(static_cast<int16_t>(points)), Value(int32_t{0})};
    call = [start](DialogRun& run) {
        std::vector<Value> args = start;
        const std::string chosen = textOf(run.exports.call("COMMDLG_CHOOSEFONT", args));
        DialogAnswer answer;
        answer.confirmed = !chosen.empty();
        if (!answer.confirmed) return answer;
        answer.items = {chosen, std::to_string(integerOf(args[7]))};
        const char* styles[] = {"bold", "italic", "underline", "strikeout"};
        for (int i = 0; i < 4; ++i)
            if (integerOf(args[3 + i]) != 0) answer.items.push_back(styles[i]);
        return answer;
    };
    return true;
}

}  // namespace

const DialogCommand colorCommand{
    "color", "", "the system's colour dialog; prints the chosen colour as #rrggbb", nullptr, false, {kColour},
    prepareColour,
};

const DialogCommand fontCommand{
    "font", "",
    "the system's font dialog; prints the chosen face, its size in points, then each style that is on",
    nullptr, false, {kFace, kSize, kBold, kItalic, kUnderline, kStrikeOut}, prepareFont,
};

}  // namespace pellam::host
