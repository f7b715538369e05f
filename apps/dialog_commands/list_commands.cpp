// pellam list (GETTWOCOLUMNLIST, one or two columns) and pellam combo (GETSTRINGFROMLIST, the
// drop-down list): one item picked from items given as operands or on standard input.
#include <string>
#include <vector>

#include "apps/dialog_commands/command_families.h"
#include "apps/dialog_commands/input_limits.h"
#include "apps/dialog_commands/item_input.h"
#include "apps/dialog_commands/list_options.h"
#include "platform/win_messages.h"
#include "platform/win_user.h"

namespace pellam::host {

namespace {

using Kind = OptionSpec::Kind;

constexpr int kListBox = 105;  // the list dialogs' list box

const OptionSpec kColumn{"--column", Kind::Repeated, "NAME",
                         "twice: two columns with these headings; each item is a row COLUMN1<tab>COLUMN2"};
const OptionSpec kSelect{"--select", Kind::Value, "TEXT", "selects the first item that begins with TEXT"};

// The row selected in the list box, as the list box holds it (before any cleaning of a number).
std::string selectedRow(HWND dialog)
{
    const LRESULT index = SendDlgItemMessage(dialog, kListBox, LB_GETCURSEL, 0, 0);
    if (index < 0) return {};
    const LRESULT length = SendDlgItemMessage(dialog, kListBox, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    SendDlgItemMessage(dialog, kListBox, LB_GETTEXT, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// The items, the selection and the sort, shared by both commands.
struct PickInput {
    std::vector<std::string> items;
    std::string selection;
    int16_t sortType = kSortAlphabetical;
    bool wide = false;
};

bool readPickInput(const CommandInput& input, PickInput& pick, std::string& error)
{
    if (!readSortType(input.options, true, pick.sortType, error)) return false;
    pick.wide = input.options.has("--wide");
    pick.selection = input.options.value("--select").value_or("");
    if (auto e = checkText("--select", pick.selection, kTextLimit)) return refuse(error, *e);
    pick.items = itemsFromOperandsOrInput(input.options.operands(), input.in);
    if (pick.items.empty()) return refuse(error, "there are no items to choose from");
    if (auto e = checkItems(pick.items, kReadBackLimit)) return refuse(error, *e);
    return true;
}

bool prepareList(const CommandInput& input, DialogCall& call, std::string& error)
{
    const std::vector<std::string> columns = input.options.all("--column");
    if (!columns.empty() && columns.size() != 2) return refuse(error, "give --column twice (two columns) or not at all");
    std::string headings;
    if (!columns.empty()) {
        for (const std::string& c : columns)
            if (c.find_first_of("\t\n") != std::string::npos)
                return refuse(error, "a --column heading cannot hold a tab or a line feed");
        headings = columns[0] + "\t" + columns[1];
        if (auto e = checkText("the --column headings", headings, kTextLimit)) return refuse(error, *e);
    }
    PickInput pick;
    if (!readPickInput(input, pick, error)) return false;
    call = [pick = std::move(pick), headings, title = input.title, printIndex = input.printIndex](DialogRun& run) {
        applyListOptions(run.exports, pick.sortType, pick.wide);
        std::string row;
        run.watch.onClose([&row](HWND dialog) {
            if (GetDlgItem(dialog, kListBox) != 0) row = selectedRow(dialog);
        });
        const std::string chosen = textOf(run.exports.call(
            "GETTWOCOLUMNLIST", {noParent(), title, joinListText(pick.items), pick.selection, headings}));
        // The export gives a numeric single-column item cleaned of its separators; a position is
        // found from the row as it stood in the list.
        DialogAnswer answer;
        answer.confirmed = !chosen.empty();
        if (answer.confirmed) answer.items = printIndex ? textsOrPositions(pick.items, {row}, true)
                                                        : std::vector<std::string>{chosen};
        return answer;
    };
    return true;
}

bool prepareCombo(const CommandInput& input, DialogCall& call, std::string& error)
{
    PickInput pick;
    if (!readPickInput(input, pick, error)) return false;
    std::string listText = joinListText(pick.items);
    if (auto e = checkText("the items together", listText, kTextLimit)) return refuse(error, *e);
    call = [pick = std::move(pick), listText = std::move(listText), title = input.title,
            printIndex = input.printIndex](DialogRun& run) {
        applyListOptions(run.exports, pick.sortType, pick.wide);
        const std::string chosen =
            textOf(run.exports.call("GETSTRINGFROMLIST", {noParent(), title, listText, pick.selection}));
        // OK with no entry chosen reads as the empty text, the same as Cancel.
        DialogAnswer answer;
        answer.confirmed = !chosen.empty();
        if (answer.confirmed) answer.items = textsOrPositions(pick.items, {chosen}, printIndex);
        return answer;
    };
    return true;
}

}  // namespace

const DialogCommand listCommand{
    "list",
    "[ITEM...]",
    "a list to pick one item from (items as operands, else one a line on standard input); prints it",
    "Please Select",
    true,
    {kColumn, kNumericOption, kUnsortedOption, kWideOption, kSelect},
    prepareList,
};

const DialogCommand comboCommand{
    "combo",
    "[ITEM...]",
    "a drop-down list to pick one item from (items as for list); prints it",
    "Please Select",
    true,
    {kNumericOption, kUnsortedOption, kWideOption, kSelect},
    prepareCombo,
};

}  // namespace pellam::host
