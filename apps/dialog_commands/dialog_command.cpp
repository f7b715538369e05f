// The runner of the dialog commands: shared options, help, the library and the dialog's outcome.
#include "apps/dialog_commands/dialog_command.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <optional>
#include <ostream>

#include "apps/dialog_commands/input_limits.h"
#include "apps/library_loader.h"
#include "platform/headless/script_api.h"
#include "platform/user/presenter.h"

namespace pellam::host {

namespace {

using Kind = OptionSpec::Kind;

// Takes one command's table entry and its raw words through to an exit code. runDialogCommand
// builds the accepted option list, parses the words, reads the shared options and lets the
// command's prepare function make a DialogCall; a failure in any of these ends with DialogUsage
// before the library is loaded. showDialog then loads the library, puts a DialogWatch over the
// current presenter, runs the call and picks the exit code from the watch, the script state and
// the answer. optionsOf feeds both the parser and the help text, so the two stay in step.
const OptionSpec kHelp{"--help", Kind::Flag, nullptr, "this text"};
const OptionSpec kTitle{"--title", Kind::Value, "TEXT", "the dialog's caption"};
const OptionSpec kX{"--x", Kind::Value, "N", "the dialog's left edge N pixels from the screen's (with --y; default 0)"};
const OptionSpec kY{"--y", Kind::Value, "N", "the dialog's top edge N pixels from the screen's (with --x; default 0)"};
const OptionSpec k3d{"--3d", Kind::Flag, nullptr, "the 3D look"};
const OptionSpec kTimeout{"--timeout", Kind::Value, "SECONDS",
                          "ends the dialog with Cancel after SECONDS (a decimal number; exit 5)"};
const OptionSpec kSeparator{"--separator", Kind::Value, "S",
                            "joins the answer's items with S on one line instead of one a line"};
const OptionSpec kPrintIndex{"--print-index", Kind::Flag, nullptr,
                             "prints each chosen item's 1-based position in the items as given"};

// The longest --timeout: about 68 years, far beyond any dialog, within the clock's range.
constexpr double kMaxTimeoutSeconds = 2147483647.0;

// The result points into command.options and at the constants above, so the command must outlive
// it. Its order is the order of the help text. A default title of "" still brings in --title, as
// for fileCommand; only nullptr leaves it out.
std::vector<const OptionSpec*> optionsOf(const DialogCommand& command)
{
    std::vector<const OptionSpec*> all;
    for (const OptionSpec& o : command.options) all.push_back(&o);
    if (command.defaultTitle != nullptr) all.push_back(&kTitle);
    for (const OptionSpec* o : {&kX, &kY, &k3d, &kTimeout, &kSeparator}) all.push_back(o);
    if (command.listCommand) all.push_back(&kPrintIndex);
    all.push_back(&kHelp);
    return all;
}

// Writes value only on success. Base 10 makes "0x10" stop at the x and be refused.
bool readInt16(const std::string& name, const std::string& text, int16_t& value, std::string& error)
{
    // strtol sets errno on overflow but never clears it, so an older error would refuse a good
    // number.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // Text without digits also parses as 0, so the end pointer tells "abc" from "0"; empty text
    // needs its own test, as end already stands on its terminator. errno catches what long cannot
    // hold, the bounds the rest: 32768 parses but is refused.
    if (text.empty() || *end != '\0' || errno != 0 || v < -32768 || v > 32767) {
        error = name + " takes a whole number from -32768 to 32767, not '" + text + "'";
        return false;
    }
    value = static_cast<int16_t>(v);
    return true;
}

bool readTimeout(const std::string& text, DialogWatch::Clock::duration& timeout, std::string& error)
{
    errno = 0;
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    // strtod also reads "inf" and "nan", which isfinite keeps out. The upper bound keeps the
    // conversion below from overflowing: on a nanosecond clock it is about 2.1e18 ticks, under the
    // 9.2e18 of a signed 64-bit count.
    if (text.empty() || *end != '\0' || errno != 0 || !std::isfinite(seconds) || seconds < 0 ||
        seconds > kMaxTimeoutSeconds) {
        error = "--timeout takes a number of seconds from 0 to 2147483647, not '" + text + "'";
        return false;
    }
    timeout = std::chrono::duration_cast<DialogWatch::Clock::duration>(std::chrono::duration<double>(seconds));
    return true;
}

// The options every command shares, read and checked.
struct SharedSettings {
    // Optional so that an omitted coordinate differs from a given 0: with neither set,
    // SETDIALOGPOS is not called.
    std::optional<int16_t> x, y;
    bool look3d = false;
    // Empty means no deadline; a zero duration is a real one, already reached when a dialog first
    // asks for input.
    std::optional<DialogWatch::Clock::duration> timeout;
    // An empty string still counts as a separator and runs the items together on one line.
    std::optional<std::string> separator;
};

// Stops at the first bad value, when s may be partly filled; the caller uses s only after true.
bool readShared(const ParsedOptions& options, SharedSettings& s, std::string& error)
{
    int16_t v = 0;
    if (auto x = options.value("--x")) {
        if (!readInt16("--x", *x, v, error)) return false;
        s.x = v;
    }
    if (auto y = options.value("--y")) {
        if (!readInt16("--y", *y, v, error)) return false;
        s.y = v;
    }
    s.look3d = options.has("--3d");
    if (auto t = options.value("--timeout")) {
        DialogWatch::Clock::duration d{};
        if (!readTimeout(*t, d, error)) return false;
        s.timeout = d;
    }
    s.separator = options.value("--separator");
    return true;
}

bool scriptIsSet()
{
    const char* script = std::getenv("PELLAM_SCRIPT");
    return script != nullptr && *script != '\0';
}

// Shows the dialog and decides the exit code. The order of the checks is the order of the
// conventions' precedence: a timeout, then nothing to show the dialog, then a failed script.
int showDialog(const DialogCommand& command, const SharedSettings& shared, DialogCall& call, std::ostream& out,
               std::ostream& err)
{
    const std::string prefix = std::string("pellam ") + command.name + ": ";
    std::string error;
    auto library = Library::load(Library::defaultPath(), error);
    if (!library) {
        err << prefix << error << "\n";
        return DialogNotShown;
    }
    const ExportCaller exports(*library);
    // Takes the current presenter before installPresenter puts the watch over it. The deadline
    // starts here, so loading the library does not count against --timeout.
    DialogWatch watch(platform::currentPresenter(), shared.timeout);
    DialogAnswer answer;
    try {
        if (shared.look3d) exports.call("PLSET3D", {});
        // One coordinate alone brings in the other as 0: --x 40 passes 40 and 0.
        if (shared.x || shared.y)
            exports.call("SETDIALOGPOS", {Value(shared.x.value_or(0)), Value(shared.y.value_or(0))});
        // The token ends with the try block, on a throw too, and so before the watch, which is
        // declared outside it.
        const platform::PresenterToken token = platform::installPresenter(watch);
        DialogRun run{exports, watch};
        answer = call(run);
    } catch (const ExportCallError& e) {
        err << prefix << e.what() << "\n";
        return DialogNotShown;
    }
    // Finishes the user script now: steps that never ran fail it too.
    const bool scriptFailed = platform::exitStatusForScript(0) != 0;
    // The watch ends a dialog with an ordinary IDCANCEL, so the answer alone would look like the
    // user's Cancel and give 1 instead of 5.
    if (watch.timedOut()) {
        err << prefix << "no answer within the time of --timeout; the dialog was cancelled\n";
        return DialogTimedOut;
    }
    // Asked only without a script; with one set, the outcome is left to scriptFailed.
    if (!scriptIsSet() && platform::inputExhausted()) {
        err << prefix << "no presenter could show the dialog (PELLAM_SCRIPT names a user script that answers it)\n";
        return DialogNotShown;
    }
    if (scriptFailed) return DialogScriptFailed;  // the platform has written why
    // Without this test, an export that returned with no dialog reported to the watch would be
    // judged by its answer alone, as a Cancel for instance.
    if (watch.dialogsShown() == 0) {
        err << prefix << "the dialog could not be shown\n";
        return DialogNotShown;
    }
    if (!answer.confirmed) return DialogCancelled;
    writeAnswer(out, answer.items, shared.separator ? &*shared.separator : nullptr);
    return DialogOk;
}

}  // namespace

std::string dialogCommandHelp(const DialogCommand& command)
{
    std::string text = std::string("usage: pellam ") + command.name + " [OPTION...]";
    if (*command.operands != '\0') text += std::string(" ") + command.operands;
    text += "\n" + std::string(command.summary) + "\n\noptions:\n";
    for (const OptionSpec* o : optionsOf(command)) {
        std::string left = std::string("  ") + o->name;
        if (o->valueName != nullptr) left += std::string(" ") + o->valueName;
        if (o->kind == Kind::Repeated) left += " (repeatable)";
        // Help texts start after 28 characters. "  --timeout SECONDS" has 19 and gets 9 blanks; "
        // --filter NAME=PATTERNS (repeatable)" has 37, so its help goes on the next line.
        if (left.size() < 28) left.resize(28, ' ');
        else left += "\n" + std::string(28, ' ');
        text += left + o->help + "\n";
    }
    text +=
        "\nexit status: 0 confirmed (the answer on standard output), 1 Cancel or Escape (nothing on\n"
        "standard output), 2 a usage error or an input beyond the library's limits, 3 no presenter\n"
        "could show the dialog, 4 the user script of PELLAM_SCRIPT failed, 5 --timeout ran out.\n"
        "Items and texts are bytes, passed as they are.\n";
    return text;
}

std::string dialogCommandList()
{
    std::string text;
    for (const DialogCommand* c : dialogCommands()) {
        std::string left = std::string("  ") + c->name;
        // resize cuts as well as pads: after the two leading blanks, a name of up to 9 characters
        // keeps a gap before its summary.
        left.resize(12, ' ');
        text += left + c->summary + "\n";
    }
    return text;
}

const DialogCommand* findDialogCommand(const std::string& name)
{
    for (const DialogCommand* c : dialogCommands())
        if (name == c->name) return c;
    return nullptr;
}

int runDialogCommand(const DialogCommand& command, const std::vector<std::string>& words, std::istream& in,
                     std::ostream& out, std::ostream& err)
{
    const std::string prefix = std::string("pellam ") + command.name + ": ";
    const auto usage = [&](const std::string& message) {
        err << prefix << message << " (pellam " << command.name << " --help)\n";
        return DialogUsage;
    };
    const std::vector<const OptionSpec*> options = optionsOf(command);
    ParsedOptions parsed;
    std::string error;
    if (!parseOptions(words, options, parsed, error)) return usage(error);
    // Comes before the shared values are read, so a malformed --timeout beside --help still gives
    // the help; words that parseOptions refuses do not get this far.
    if (parsed.has("--help")) {
        out << dialogCommandHelp(command);
        return DialogOk;
    }
    SharedSettings shared;
    if (!readShared(parsed, shared, error)) return usage(error);
    // Holds references to parsed and in, which live until this function returns.
    CommandInput input{parsed, in, command.defaultTitle != nullptr ? command.defaultTitle : "",
                       parsed.has("--print-index")};
    if (auto title = parsed.value("--title")) input.title = *title;
    // Checks whichever title is in effect, default or given, so the prepare functions pass
    // input.title on without a check of their own.
    if (auto tooLong = checkText("the title", input.title, kTextLimit)) return usage(*tooLong);
    DialogCall call;
    if (!command.prepare(input, call, error)) return usage(error);
    return showDialog(command, shared, call, out, err);
}

}  // namespace pellam::host
