// pellam message and pellam view (SHOWMSGINFO): a message with OK (and Cancel for a question),
// and a file's text in the read-only view-lines dialog.
#include <string>

#include "apps/dialog_commands/command_families.h"
#include "apps/dialog_commands/input_limits.h"
#include "apps/dialog_commands/item_input.h"

namespace pellam::host {

namespace {

using Kind = OptionSpec::Kind;

// Both commands end in the same export call and differ in where the text and the template name
// come from. The prepare functions work first: they check the operands, the options and the
// length, and may refuse with an error. No dialog opens until the stored DialogCall is run, and
// that call turns the export's number into a confirmed or unconfirmed answer.
const OptionSpec kKind{"--kind", Kind::Value, "info|attention|question",
                       "the icon and buttons: OK (info, attention) or OK and Cancel (question); default info"};
const OptionSpec kCenter{"--center", Kind::Flag, nullptr, "centres the text"};
const OptionSpec kWrap{"--wrap", Kind::Flag, nullptr, "wraps long lines"};

// SHOWMSGINFO gives 1 for OK and 0 otherwise; a message has nothing to print.
DialogCall showMessage(std::string title, std::string text, std::string templateName)
{
    // Captures copies, because the call runs after the prepare function has returned and its local
    // strings are gone.
    return [=](DialogRun& run) {
        DialogAnswer answer;
        answer.confirmed =
            integerOf(run.exports.call("SHOWMSGINFO", {noParent(), title, text, templateName})) == 1;
        return answer;
    };
}

bool prepareMessage(const CommandInput& input, DialogCall& call, std::string& error)
{
    if (input.options.operands().size() != 1) return refuse(error, "takes one TEXT");
    const std::string& text = input.options.operands().front();
    if (auto e = checkText("the text", text, kTextLimit)) return refuse(error, *e);
    const std::string kind = input.options.value("--kind").value_or("info");
    std::string templateName;
    if (kind == "info") templateName = "MSGINFO";
    else if (kind == "attention") templateName = "MSGATTENTION";
    else if (kind == "question") templateName = "MSGOKCANCEL";
    else return refuse(error, "--kind takes info, attention or question, not '" + kind + "'");
    // The suffix goes onto whichever name was chosen above, so a centred question uses
    // "MSGOKCANCEL_CENTER".
    if (input.options.has("--center")) templateName += "_CENTER";
    call = showMessage(input.title, text, templateName);
    return true;
}

bool prepareView(const CommandInput& input, DialogCall& call, std::string& error)
{
    if (input.options.operands().size() != 1) return refuse(error, "takes one FILE, or - for standard input");
    const std::string& path = input.options.operands().front();
    const auto text = readBoundedFile(path, input.in, kTextLimit, error);
    if (!text) return false;
    const std::string shown = toEditLineEnds(*text);
    // The bound on reading is not enough, since the conversion adds a byte for each bare line
    // feed: a file of 32767 bytes with one such line end passes the read, becomes 32768 and is
    // refused here.
    if (auto e = checkText(path + " (with its line ends as \\r\\n)", shown, kTextLimit)) return refuse(error, *e);
    // The default title depends on the operand, so it is worked out here and not taken from the
    // command's table entry.
    const std::string title =
        input.options.value("--title").value_or(path == "-" ? "Standard Input" : path);
    call = showMessage(title, shown, input.options.has("--wrap") ? "VIEWLINESWRAP" : "VIEWLINES");
    return true;
}

}  // namespace

const DialogCommand messageCommand{
    "message", "TEXT", "a message; exit 0 for OK, 1 for Cancel", "Message", false, {kKind, kCenter},
    prepareMessage,
};

// The default title is empty and not nullptr, which would mean that the command takes no --title;
// prepareView supplies the real default.
const DialogCommand viewCommand{
    "view", "FILE|-", "a text file (- standard input) in a read-only view with OK; the title is its name",
    "", false, {kWrap}, prepareView,
};

}  // namespace pellam::host
