// pellam serial-settings (GETCOMMUNICATIONINFO): a serial connector and its line settings;
// prints the connector, then the baud rate, data bits, stop bits and parity (0 none, 1 odd,
// 2 even), one a line.
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/dialog_commands/command_families.h"
#include "apps/dialog_commands/input_limits.h"

namespace pellam::host {

namespace {

using Kind = OptionSpec::Kind;

const OptionSpec kBaud{"--baud", Kind::Value, "N", "110, 300, 600, 1200, 2400 (default), 4800, 9600 or 19200"};
const OptionSpec kDataBits{"--data-bits", Kind::Value, "N", "7 or 8 (default)"};
const OptionSpec kStopBits{"--stop-bits", Kind::Value, "N", "1 (default) or 2"};
const OptionSpec kParity{"--parity", Kind::Value, "N", "0 none (default), 1 odd or 2 even"};

// The option's value when it is one of `allowed`, else the default.
bool readChoice(const CommandInput& input, const char* name, std::vector<int> allowed, int fallback, int& value,
                std::string& error)
{
    value = fallback;
    const auto text = input.options.value(name);
    if (!text) return true;
    char* end = nullptr;
    const long v = std::strtol(text->c_str(), &end, 10);
    for (int a : allowed)
        if (!text->empty() && *end == '\0' && v == a) {
            value = a;
            return true;
        }
    return refuse(error, std::string(name) + " does not take '" + *text + "' (see --help)");
}

bool prepareSerialSettings(const CommandInput& input, DialogCall& call, std::string& error)
{
    const auto& operands = input.options.operands();
    if (operands.size() > 1) return refuse(error, "takes at most one PORT");
    const std::string port = operands.empty() ? std::string() : operands.front();
    if (auto e = checkText("PORT", port, kTextLimit)) return refuse(error, *e);
    int baud = 0, dataBits = 0, stopBits = 0, parity = 0;
    if (!readChoice(input, "--baud", {110, 300, 600, 1200, 2400, 4800, 9600, 19200}, 2400, baud, error) ||
        !readChoice(input, "--data-bits", {7, 8}, 8, dataBits, error) ||
        !readChoice(input, "--stop-bits", {1, 2}, 1, stopBits, error) ||
        !readChoice(input, "--parity", {0, 1, 2}, 0, parity, error))
        return false;
    const auto word = [](int v) { return Value(static_cast<int16_t>(v)); };
    std::vector<Value> start{noParent(), input.title, word(baud), word(dataBits), word(stopBits), word(parity), port};
    call = [start](DialogRun& run) {
        std::vector<Value> args = start;
        const std::string chosen = textOf(run.exports.call("GETCOMMUNICATIONINFO", args));
        DialogAnswer answer;
        answer.confirmed = !chosen.empty();
        if (!answer.confirmed) return answer;
        // The baud rate as the 16-bit value it travels in: 19200 reads back negative.
        answer.items = {chosen, std::to_string(static_cast<uint16_t>(integerOf(args[2]))),
                        std::to_string(integerOf(args[3])), std::to_string(integerOf(args[4])),
                        std::to_string(integerOf(args[5]))};
        return answer;
    };
    return true;
}

}  // namespace

const DialogCommand serialSettingsCommand{
    "serial-settings", "[PORT]",
    "a serial connector (COM1 to COM4) and its line settings; prints the connector and the four settings",
    "Communication Settings", false, {kBaud, kDataBits, kStopBits, kParity}, prepareSerialSettings,
};

}  // namespace pellam::host
