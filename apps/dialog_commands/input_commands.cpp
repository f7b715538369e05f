// pellam entry, password, text, integer and number (GETSTRING, GETPASSWORD, GETLINES, GETINT,
// GETNUMBER): one value typed into a small dialog; prints it.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/dialog_commands/command_families.h"
#include "apps/dialog_commands/input_limits.h"
#include "apps/dialog_commands/item_input.h"

namespace pellam::host {

namespace {

using Kind = OptionSpec::Kind;

// Builds the calls behind five dialogs that each return one value. Each prepare function refuses
// operands, checks the options it has and stores a lambda with copies of the values, which
// showDialog runs later. The outcome is read in three ways: entry, password and text use a
// cancelled flag written back into the arguments, integer a result of 1, and number a non-empty
// text.
const OptionSpec kText{"--text", Kind::Value, "INITIAL", "the text the edit starts with"};
const OptionSpec kWrap{"--wrap", Kind::Flag, nullptr, "wraps long lines"};
const OptionSpec kMin{"--min", Kind::Value, "N", "the smallest value accepted (default -2147483648)"};
const OptionSpec kMax{"--max", Kind::Value, "N", "the largest value accepted (default 2147483647)"};
const OptionSpec kValue{"--value", Kind::Value, "N", "the value the edit starts with (default: empty)"};

// Written as a subtraction because 2147483648 does not fit a 32-bit int, so it cannot be negated
// as one.
constexpr int32_t kDefaultMin = -2147483647 - 1;
constexpr int32_t kDefaultMax = 2147483647;

bool noOperands(const CommandInput& input, std::string& error)
{
    if (input.options.operands().empty()) return true;
    return refuse(error, "takes no operands, not '" + input.options.operands().front() + "'");
}

// The text of a single-line edit's answer, or the Cancel outcome, from the cancelled flag.
DialogAnswer lineAnswer(const std::string& text, const Value& cancelled)
{
    DialogAnswer answer;
    // The flag decides, not the text, because an empty line can be confirmed: it becomes one empty
    // item and prints a line end, while Cancel leaves no items.
    answer.confirmed = integerOf(cancelled) == 0;
    if (answer.confirmed) answer.items = {text};
    return answer;
}

bool prepareEntry(const CommandInput& input, DialogCall& call, std::string& error)
{
    if (!noOperands(input, error)) return false;
    // An omitted --text and an empty one both start the edit empty.
    const std::string initial = input.options.value("--text").value_or("");
    if (auto e = checkText("--text", initial, kReadBackLimit)) return refuse(error, *e);
    call = [initial, title = input.title](DialogRun& run) {
        // A named vector, since the flag's final value comes back in args[3]. It goes in as 1, so
        // a flag the export leaves untouched reads as Cancel.
        std::vector<Value> args{noParent(), title, initial, Value(int16_t{1})};
        const std::string text = textOf(run.exports.call("GETSTRING", args));
        return lineAnswer(text, args[3]);
    };
    return true;
}

bool preparePassword(const CommandInput& input, DialogCall& call, std::string& error)
{
    if (!noOperands(input, error)) return false;
    call = [title = input.title](DialogRun& run) {
        // The third argument is the edit's initial text in entry; here it is fixed as empty, and
        // the command has no --text.
        std::vector<Value> args{noParent(), title, std::string(), Value(int16_t{1})};
        const std::string text = textOf(run.exports.call("GETPASSWORD", args));
        return lineAnswer(text, args[3]);
    };
    return true;
}

bool prepareText(const CommandInput& input, DialogCall& call, std::string& error)
{
    if (!noOperands(input, error)) return false;
    // Converted before the check, so that the limit applies to the text the export receives, with
    // the added \r characters counted.
    const std::string initial = toEditLineEnds(input.options.value("--text").value_or(""));
    if (auto e = checkText("--text (with its line ends as \\r\\n)", initial, kLinesLimit)) return refuse(error, *e);
    const int16_t wrap = input.options.has("--wrap") ? 1 : 0;
    call = [initial, wrap, title = input.title](DialogRun& run) {
        std::vector<Value> args{noParent(), title, initial, Value(wrap), Value(int16_t{1})};
        const std::string text = textOf(run.exports.call("GETLINES", args));
        // The wrap argument moves the cancelled flag to index 4. Line ends are turned back here,
        // so the item does not carry the edit's form of them.
        return lineAnswer(fromEditLineEnds(text), args[4]);
    };
    return true;
}

bool readInteger(const char* option, const std::string& text, int32_t& value, std::string& error)
{
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // long long has at least 64 bits, so 2147483648 is read whole and then fails the range test,
    // while errno catches numbers longer still.
    if (text.empty() || *end != '\0' || errno != 0 || v < kDefaultMin || v > kDefaultMax)
        return refuse(error, std::string(option) + " takes a whole number from -2147483648 to 2147483647, not '" +
                                 text + "'");
    value = static_cast<int32_t>(v);
    return true;
}

bool readNumber(const char* option, const std::string& text, double& value, std::string& error)
{
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // Any finite double passes, with no 32-bit bound here; "nan" fails isfinite and "1e999"
    // overflows.
    if (text.empty() || *end != '\0' || errno != 0 || !std::isfinite(v))
        return refuse(error, std::string(option) + " takes a number, not '" + text + "'");
    value = v;
    return true;
}

// --min, --max and --value of integer and number, read with `read`, checked for their order.
template <typename T, typename Read>
bool readRange(const CommandInput& input, Read read, T& min, T& max, T& value, bool& useInitial, std::string& error)
{
    // The 32-bit bounds serve number too, and a double holds both exactly. The readers assign only
    // on success, so an omitted option keeps its default.
    min = kDefaultMin;
    max = kDefaultMax;
    value = 0;
    if (auto t = input.options.value("--min"); t && !read("--min", *t, min, error)) return false;
    if (auto t = input.options.value("--max"); t && !read("--max", *t, max, error)) return false;
    // Kept beside value because --value 0 and no --value both leave value at 0; only this flag
    // tells a given zero from an empty edit.
    useInitial = input.options.has("--value");
    if (auto t = input.options.value("--value"); t && !read("--value", *t, value, error)) return false;
    // Compared after the defaults are in place: for number, --min 3000000000 alone is refused,
    // being above the default maximum. Equal bounds pass.
    if (min > max) return refuse(error, "--min is greater than --max");
    return true;
}

bool prepareInteger(const CommandInput& input, DialogCall& call, std::string& error)
{
    if (!noOperands(input, error)) return false;
    int32_t min = 0, max = 0, value = 0;
    bool useInitial = false;
    if (!readRange(input, readInteger, min, max, value, useInitial, error)) return false;
    call = [=, title = input.title](DialogRun& run) {
        std::vector<Value> args{noParent(), title, Value(value), Value(min), Value(max),
                                Value(int16_t{useInitial})};
        // Only a result of 1 counts as confirmed; any other, or a value that is not an integer, is
        // a Cancel.
        const bool ok = integerOf(run.exports.call("GETINT", args)) == 1;
        DialogAnswer answer;
        answer.confirmed = ok;
        // args[2] carries the initial value in and the typed one out, so it is read after the
        // call.
        if (ok) answer.items = {std::to_string(integerOf(args[2]))};
        return answer;
    };
    return true;
}

bool prepareNumber(const CommandInput& input, DialogCall& call, std::string& error)
{
    if (!noOperands(input, error)) return false;
    double min = 0, max = 0, value = 0;
    bool useInitial = false;
    if (!readRange(input, readNumber, min, max, value, useInitial, error)) return false;
    call = [=, title = input.title](DialogRun& run) {
        // The answer is the returned text itself, not a double formatted again, so the digits
        // print as the export gives them. Nothing is read back from the arguments, so a temporary
        // list will do.
        const std::string text = textOf(run.exports.call(
            "GETNUMBER", {noParent(), title, Value(value), Value(min), Value(max), Value(int16_t{useInitial})}));
        // OK always leaves a number here; Cancel leaves the empty text.
        DialogAnswer answer;
        answer.confirmed = !text.empty();
        if (answer.confirmed) answer.items = {text};
        return answer;
    };
    return true;
}

}  // namespace

const DialogCommand entryCommand{
    "entry", "", "a line of text; prints it", "Enter String", false, {kText}, prepareEntry,
};

// With no options of its own, the command takes just the shared ones and --title.
const DialogCommand passwordCommand{
    "password", "", "a password, typed masked; prints it", "Enter String", false, {}, preparePassword,
};

const DialogCommand textCommand{
    "text", "", "several lines of text (Enter starts a line, Ctrl+Enter is OK); prints them", "Enter String",
    false, {kText, kWrap}, prepareText,
};

const DialogCommand integerCommand{
    "integer", "", "a whole number within --min and --max; prints it", "Enter String", false,
    {kMin, kMax, kValue}, prepareInteger,
};

// Shares its three option constants with integer, so their help texts must hold for both; the
// defaults they state are those readRange sets.
const DialogCommand numberCommand{
    "number", "", "a number within --min and --max; prints it as typed from its first digit or minus sign",
    "Enter String", false, {kMin, kMax, kValue}, prepareNumber,
};

}  // namespace pellam::host
