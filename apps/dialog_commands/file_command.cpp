// pellam file (PLGETOPENFILENAME and its three siblings): the file browser, with database aliases
// unless --no-aliases; prints the chosen path, or each chosen path with --multiple.
#include <string>
#include <vector>

#include "apps/dialog_commands/command_families.h"
#include "apps/dialog_commands/input_limits.h"

namespace pellam::host {

namespace {

using Kind = OptionSpec::Kind;

// Turns the command's words into one call of an open-file export. prepareFile checks the operand,
// joins the --filter and --select values into line-separated lists and picks the export from two
// flags; the call it stores splits the returned text back into items. Line ends separate entries
// in both directions, so neither option may hold one.
const OptionSpec kMultiple{"--multiple", Kind::Flag, nullptr, "several files may be chosen"};
const OptionSpec kNoAliases{"--no-aliases", Kind::Flag, nullptr, "the browser without its aliases box"};
const OptionSpec kFilter{"--filter", Kind::Repeated, "NAME=PATTERNS",
                         "a file type and its patterns (\"Tables=*.db\", \"Text=*.txt,*.asc\"), repeatable"};
const OptionSpec kSelect{"--select", Kind::Repeated, "NAME", "a file name selected at the start, repeatable"};

// The browser's filter list: each type's name and patterns on lines of their own.
bool filterList(const ParsedOptions& options, std::string& list, std::string& error)
{
    for (const std::string& filter : options.all("--filter")) {
        const size_t equals = filter.find('=');
        // Splits at the first '=', so later ones stay in the patterns. "=*.db" and "Text=" are
        // refused, as both sides must hold something.
        if (equals == std::string::npos || equals == 0 || equals + 1 == filter.size())
            return refuse(error, "--filter takes NAME=PATTERNS, not '" + filter + "'");
        if (filter.find('\n') != std::string::npos) return refuse(error, "--filter holds a line end");
        // "Tables=*.db" adds "Tables", a line end, "*.db" and another line end, so the next filter
        // can simply be appended.
        list += filter.substr(0, equals) + "\n" + filter.substr(equals + 1) + "\n";
    }
    return true;
}

const char* exportName(bool multiple, bool aliases)
{
    if (multiple) return aliases ? "PLGETOPENFILENAMES" : "PLGETOPENFILENAMESW";
    return aliases ? "PLGETOPENFILENAME" : "PLGETOPENFILENAMEW";
}

bool prepareFile(const CommandInput& input, DialogCall& call, std::string& error)
{
    const auto& operands = input.options.operands();
    if (operands.size() > 1) return refuse(error, "takes at most one PATH");
    const std::string start = operands.empty() ? std::string() : operands.front();
    std::string filters;
    if (!filterList(input.options, filters, error)) return false;
    std::string preselection;
    for (const std::string& name : input.options.all("--select")) {
        if (name.find('\n') != std::string::npos) return refuse(error, "--select holds a line end");
        // Here the line end stands only between names, with none after the last, unlike in the
        // filter list.
        preselection += (preselection.empty() ? "" : "\n") + name;
    }
    // The joined lists are checked, separators included, so filters that fit one by one can be
    // refused together.
    for (const auto& [what, text] : {std::pair{"PATH", start}, {"--filter", filters}, {"--select", preselection}})
        if (auto e = checkText(what, text, kTextLimit)) return refuse(error, *e);
    const char* name = exportName(input.options.has("--multiple"), !input.options.has("--no-aliases"));
    // Captures copies because the call runs after prepareFile has returned; name points to a
    // string literal and stays valid.
    call = [=, title = input.title](DialogRun& run) {
        // The default title is empty, so this call is made only when --title gives some text.
        if (!title.empty()) run.exports.call("PLGETOPENFILENAME_SETTITLE", {title});
        const std::string chosen = textOf(run.exports.call(name, {noParent(), start, preselection, filters}));
        DialogAnswer answer;
        answer.confirmed = !chosen.empty();
        // For "a\nb" the first pass takes "a" and moves from to 2; the second finds no line end,
        // clamps end to 3, takes "b" and sets from to 4, which ends the loop. Empty stretches add
        // no item.
        for (size_t from = 0; answer.confirmed && from <= chosen.size();) {
            const size_t end = std::min(chosen.find('\n', from), chosen.size());
            if (end > from) answer.items.push_back(chosen.substr(from, end - from));
            from = end + 1;
        }
        return answer;
    };
    return true;
}

}  // namespace

const DialogCommand fileCommand{
    "file", "[PATH]",
    "the file browser from PATH (a directory, pattern, drive or alias such as :work:); prints the chosen path",
    "", false, {kMultiple, kNoAliases, kFilter, kSelect}, prepareFile,
};

}  // namespace pellam::host
