// pellam checklist (PLGETCHECKBOXES): a check box for every item; prints the checked ones.
#include <algorithm>
#include <string>
#include <vector>

#include "apps/dialog_commands/command_families.h"
#include "apps/dialog_commands/input_limits.h"
#include "apps/dialog_commands/item_input.h"
#include "apps/dialog_commands/list_options.h"

namespace pellam::host {

namespace {

const OptionSpec kOn{"--on", OptionSpec::Kind::Repeated, "ITEM", "an item whose box starts checked"};

// The check-box dialog's items: each label, a comma and its state. Only the last comma of an
// item separates the state, so labels may hold commas.
std::string checkBoxItems(const std::vector<std::string>& labels, const std::vector<std::string>& on)
{
    std::vector<std::string> items;
    for (const std::string& label : labels)
        items.push_back(label + (std::find(on.begin(), on.end(), label) != on.end() ? ",1" : ",0"));
    return joinListText(items);
}

// The checked items of the result, one line an item in the items' order, each ending in its state.
std::vector<std::string> checkedItems(const std::vector<std::string>& labels, const std::string& result,
                                      bool printIndex)
{
    const std::vector<std::string> lines = splitLines(result);
    std::vector<std::string> checked;
    for (std::size_t i = 0; i < labels.size() && i < lines.size(); ++i)
        if (lines[i].ends_with("1")) checked.push_back(printIndex ? std::to_string(i + 1) : labels[i]);
    return checked;
}

bool prepareChecklist(const CommandInput& input, DialogCall& call, std::string& error)
{
    const bool wide = input.options.has("--wide");
    std::vector<std::string> labels = itemsFromOperandsOrInput(input.options.operands(), input.in);
    if (auto e = checkItems(labels, kTextLimit)) return refuse(error, *e);
    const std::vector<std::string> on = input.options.all("--on");
    if (!requireAmongItems(on, labels, "--on", error)) return false;
    std::string items = checkBoxItems(labels, on);
    if (auto e = checkText("the items together", items, kTextLimit)) return refuse(error, *e);
    call = [labels = std::move(labels), items = std::move(items), wide, title = input.title,
            printIndex = input.printIndex](DialogRun& run) {
        if (wide) run.exports.call("PLUSEWIDELIST", {});
        const std::string result = textOf(run.exports.call("PLGETCHECKBOXES", {noParent(), title, items}));
        DialogAnswer answer;
        answer.confirmed = result != "*";  // the dialog's Cancel outcome
        if (answer.confirmed) answer.items = checkedItems(labels, result, printIndex);
        return answer;
    };
    return true;
}

}  // namespace

const DialogCommand checklistCommand{
    "checklist",
    "[ITEM...]",
    "a check box for every item; prints the checked items, one a line",
    "Please Select",
    true,
    {kOn, kWideOption},
    prepareChecklist,
};

}  // namespace pellam::host
