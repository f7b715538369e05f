// The pellam command: calls exports of libpellam.so by name from the command line or a JSON batch.
#include <iostream>
#include <string>
#include <vector>

#include "apps/commands.h"
#include "apps/dialog_commands/dialog_command.h"
#include "apps/lookup_command.h"
#include "apps/presenter_choice.h"
#include "apps/run_command.h"
#include "platform/headless/script_api.h"

namespace {

// Turns the command line into one subcommand call and an exit status. main picks the presenter
// first, then run walks the words from left to right with one shared index: leading options, the
// subcommand, and what is left as that subcommand's arguments. For call, exports and batch a
// second pass takes options that follow the subcommand; the other subcommands get their words
// untouched. The status from run passes through exitStatusForScript before the process ends.
const char* const usageText =
    "usage: pellam [--json] call NAME [ARG...]\n"
    "       pellam [--json] exports\n"
    "       pellam batch < LINES\n"
    "       pellam DIALOG [OPTION...] [ARG...]   (a dialog command; pellam DIALOG --help)\n"
    "       pellam lookup DATABASE TABLE --field \"name|width|index|case|title|format\" ...\n"
    "              [--sort FIELD] [--title TEXT] [--no-detail] [--always-search] [--button N=CAPTION]\n"
    "       pellam run FILE [METHOD] [ARG...]\n"
    "       pellam --help\n"
    "\n"
    "call     calls the export NAME of libpellam.so once, in a freshly loaded library. Each ARG is\n"
    "         converted by the export's parameter type: int16, uint16 (window handles, 0 to\n"
    "         65535) and int32 in decimal, double as a number, text as given; a pointer parameter\n"
    "         (int16*, int32*) takes its initial value from its ARG. Prints the result on the\n"
    "         first line (an empty line when the export has none), then the final value of each\n"
    "         pointer parameter on a line of its own.\n"
    "         With --json, prints one object instead: {\"result\": R, \"out\": [V1, ...]}.\n"
    "exports  lists every export with its signature (with --json, one object a line).\n"
    "batch    reads one JSON array a line from standard input, the export's name and then its\n"
    "         arguments (a pointer parameter's initial value in its place; null passes a null\n"
    "         pointer for a text or pointer parameter), calls them in order in one loaded library\n"
    "         and writes one result object a line as --json does. A line that cannot be called\n"
    "         gets {\"error\": \"...\"} and the batch goes on; blank lines are skipped.\n"
    "lookup   the table lookup over TABLE of the SQLite file DATABASE. Each --field names a field\n"
    "         and, separated by \"|\", its width in percent, the index it sorts by (\"PrimaryKey\"\n"
    "         for the primary key), \"No\" to search it without regard to case, its title and a\n"
    "         display format (not supported yet: leave it empty). Without --sort the first field\n"
    "         with an index sorts. --button N=CAPTION (N 1 to 4) adds a user button that prints\n"
    "         \"UserButtonN\" and the current record and redraws the page. Prints the chosen\n"
    "         record as \"name<TAB>value\" lines in field order (\\, tab, line feed and carriage\n"
    "         return in values as \\\\, \\t, \\n, \\r). Exit 0 chosen, 1 Cancel, 2 bad arguments or a\n"
    "         database, table, field or index that does not exist.\n"
    "run      runs the script FILE (.ssl: its method run(var eventInfo Event)), or its METHOD with\n"
    "         the ARGs as its parameters' values; prints the method's result, if any. Exit status:\n"
    "         0 it ended, 1 a run-time error no onFail caught, 2 a syntax or load error (one line\n"
    "         on standard error: file:line:column: message; a run-time error adds its call chain).\n"
    "\n"
    "Texts are bytes. JSON output writes valid UTF-8 as it is, control characters as escapes, and\n"
    "every other byte of 0x80 or above as \\u00XX of the byte value; in JSON input, \\u0000 to\n"
    "\\u00FF stand for the single byte of that value and other \\u escapes become UTF-8.\n"
    "\n"
    "The library is $PELLAM_LIBRARY when set, else PELLAM.DLL, found by the platform's loader as\n"
    "libpellam.so in the folders of $PELLAM_LIBPATH, then beside this program.\n"
    "Exit status: 0 done; 1 the library cannot be loaded or lacks the export; 2 a usage error,\n"
    "an unknown export, a wrong number of arguments or an argument that does not fit its type.\n"
    "With $PELLAM_SCRIPT naming a user script, the dialogs that the calls open are answered by it;\n"
    "a script that fails, or a dialog left waiting for input, makes the exit status 1.\n";

// A request for help goes to standard output and ends with the dialog command list; usageError
// sends just the fixed text to standard error.
void printUsage(std::ostream& out) { out << usageText << "\ndialog commands:\n" << pellam::host::dialogCommandList(); }

// Returns the status as well as printing, so a caller can stop with a single return statement and
// standard output stays free of usage text.
int usageError(const std::string& message) {
    std::cerr << "pellam: " << message << "\n" << usageText;
    return pellam::host::ExitUsage;
}

// The index i is the cursor: it stands on the next word not yet used. With "--json call NAME 5" it
// is 1 after the options and 2 after the subcommand, so runCall gets NAME and 5.
int run(int argc, char** argv) {
    using namespace pellam::host;
    // argv[0] is the program's own name, so words[0] is the first word the user gave.
    std::vector<std::string> words(argv + 1, argv + argc);
    bool json = false;
    size_t i = 0;
    // Options stand before the subcommand, or between "call" and NAME.
    auto takeOptions = [&]() -> int {
        // Stops on the first word without a leading dash and leaves i there. In the pass after
        // "call" that word is NAME, so a negative number or a "--json" behind NAME reaches the
        // export as an argument. A lone "-" counts as an unknown option.
        for (; i < words.size() && words[i].starts_with("-"); ++i) {
            if (words[i] == "--help" || words[i] == "-h") {
                printUsage(std::cout);
                return ExitOk;
            }
            if (words[i] == "--json")
                json = true;
            else if (words[i] == "--") {
                // The break skips the loop's own increment, so i has to step over "--" here;
                // otherwise "--" itself would be taken as the subcommand or as NAME.
                ++i;
                break;
            } else
                return usageError("unknown option '" + words[i] + "'");
        }
        // -1 means carry on. It must stay below every exit status, because callers test for rc >=
        // 0 and have to stop on the 0 of a printed help text too.
        return -1;
    };
    if (int rc = takeOptions(); rc >= 0)
        return rc;
    if (i == words.size())
        return usageError("no subcommand given");
    std::string command = words[i++];
    if (command == "help") {
        printUsage(std::cout);
        return ExitOk;
    }
    if (command == "call") {
        // This second pass can turn json on but not off, so "--json call" and "call --json" have
        // the same effect.
        if (int rc = takeOptions(); rc >= 0)
            return rc;
        // i may equal words.size() here, which gives runCall an empty list; a missing NAME is not
        // checked at this point.
        return runCall(std::vector<std::string>(words.begin() + long(i), words.end()), json, std::cout, std::cerr);
    }
    if (command == "exports") {
        if (int rc = takeOptions(); rc >= 0)
            return rc;
        if (i != words.size())
            return usageError("exports takes no arguments");
        return runExports(json, std::cout);
    }
    if (command == "batch") {
        if (int rc = takeOptions(); rc >= 0)
            return rc;
        if (i != words.size())
            return usageError("batch takes no arguments; it reads its calls from standard input");
        return runBatch(std::cin, std::cout, std::cerr);
    }
    // From here down takeOptions is not called again, so "--help" after a dialog's name belongs to
    // that dialog. The lookup comes before the tests for "lookup" and "run", so a dialog command
    // of either name would win over them.
    if (const DialogCommand* dialog = findDialogCommand(command))
        return runDialogCommand(*dialog, std::vector<std::string>(words.begin() + long(i), words.end()), std::cin,
                                std::cout, std::cerr);
    if (command == "lookup")
        return runLookup(std::vector<std::string>(words.begin() + long(i), words.end()), std::cout, std::cerr);
    if (command == "run")
        return runScriptFile(std::vector<std::string>(words.begin() + long(i), words.end()), std::cout, std::cerr);
    return usageError("unknown subcommand '" + command + "'");
}

}  // namespace

// A user script that failed, or a dialog left waiting for input, turns a success into exit 1.
int main(int argc, char** argv)
{
    // The presenter has to be in place before a call can open a dialog. A status other than 0 is
    // returned at once: no subcommand runs and exitStatusForScript is not asked.
    if (int rc = choosePresenter(std::cerr); rc != 0) return rc;
    return pellam::platform::exitStatusForScript(run(argc, argv));
}
