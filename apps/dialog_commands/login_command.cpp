// pellam login (PLLOGIN): a user name and password checked against the pairs of an accounts
// file; prints the accepted user. Passwords come only from the file named by --accounts, never
// from the command line (which other users can read), and never appear in output or messages.
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "apps/dialog_commands/command_families.h"
#include "apps/dialog_commands/input_limits.h"
#include "apps/dialog_commands/item_input.h"

namespace pellam::host {

namespace {

const OptionSpec kAccounts{"--accounts", OptionSpec::Kind::Value, "FILE",
                           "the accepted pairs, USER:PASSWORD one a line (required; blank lines skipped)"};

// Overwrites a text that held passwords before its memory is given back.
void wipe(std::string& text)
{
    volatile char* p = text.data();
    for (std::size_t i = 0; i < text.size(); ++i) p[i] = '\0';
    text.clear();
}

// The library's accepted pairs, USER<tab>PASSWORD a line, from the file's USER:PASSWORD lines
// (the first ":" separates; a password may hold more). Messages name lines, never their text.
bool acceptedPairs(const std::string& path, std::string& fileText, std::string& pairs, std::string& error)
{
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < fileText.size()) {
        std::size_t end = fileText.find('\n', start);
        if (end == std::string::npos) end = fileText.size();
        ++lineNumber;
        const std::string_view line(fileText.data() + start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        const std::string where = "line " + std::to_string(lineNumber) + " of " + path;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0)
            return refuse(error, where + " is not USER:PASSWORD");
        if (line.find_first_of("\t\r") != std::string_view::npos)
            return refuse(error, where + " holds a tab or a carriage return");
        if (!pairs.empty()) pairs += '\n';
        pairs.append(line.substr(0, colon));
        pairs += '\t';
        pairs.append(line.substr(colon + 1));
    }
    return true;
}

bool prepareLogin(const CommandInput& input, DialogCall& call, std::string& error)
{
    if (!input.options.operands().empty()) return refuse(error, "takes no operands; the pairs come from --accounts FILE");
    const auto path = input.options.value("--accounts");
    if (!path) return refuse(error, "needs --accounts FILE");
    if (*path == "-") return refuse(error, "--accounts names a file, not standard input");
    auto fileText = readBoundedFile(*path, input.in, kTextLimit, error);
    if (!fileText) return false;
    std::string pairs;
    const bool ok = acceptedPairs(*path, *fileText, pairs, error);
    wipe(*fileText);
    if (!ok) {
        wipe(pairs);
        return false;
    }
    // The pairs are no longer than the file, which is within the library's text limit.
    auto shared = std::make_shared<std::string>(std::move(pairs));
    call = [shared, title = input.title](DialogRun& run) {
        std::vector<Value> args{noParent(), title, *shared};
        wipe(*shared);
        const std::string user = textOf(run.exports.call("PLLOGIN", args));
        wipe(std::get<std::string>(args[2]));
        // Cancel and three refused tries both give no user.
        DialogAnswer answer;
        answer.confirmed = !user.empty();
        if (answer.confirmed) answer.items = {user};
        return answer;
    };
    return true;
}

}  // namespace

const DialogCommand loginCommand{
    "login", "", "a user name and password checked against the pairs of --accounts FILE; prints the user",
    "Login", false, {kAccounts}, prepareLogin,
};

}  // namespace pellam::host
