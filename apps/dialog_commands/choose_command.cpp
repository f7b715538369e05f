// pellam choose (GETMULTSELECTIONLIST): the list-to-list dialog; prints the chosen list.
#include <string>
#include <vector>

#include "apps/dialog_commands/command_families.h"
#include "apps/dialog_commands/input_limits.h"
#include "apps/dialog_commands/item_input.h"
#include "apps/dialog_commands/list_options.h"

namespace pellam::host {

namespace {

const OptionSpec kChosen{"--chosen", OptionSpec::Kind::Repeated, "ITEM",
                         "an item that starts in the chosen list (one of the items)"};

bool prepareChoose(const CommandInput& input, DialogCall& call, std::string& error)
{
    int16_t sortType = kSortAlphabetical;
    if (!readSortType(input.options, false, sortType, error)) return false;
    const bool wide = input.options.has("--wide");
    std::vector<std::string> items = itemsFromOperandsOrInput(input.options.operands(), input.in);
    if (auto e = checkItems(items, kMeasuredItemLimit)) return refuse(error, *e);
    const std::vector<std::string> chosen = input.options.all("--chosen");
    if (!requireAmongItems(chosen, items, "--chosen", error)) return false;
    std::string available = joinListText(items);
    std::string chosenText = joinListText(chosen);
    if (auto e = checkText("the items together", available, kTextLimit)) return refuse(error, *e);
    if (auto e = checkText("the --chosen items together", chosenText, kTextLimit)) return refuse(error, *e);
    call = [items = std::move(items), available = std::move(available), chosenText = std::move(chosenText),
            sortType, wide, title = input.title, printIndex = input.printIndex](DialogRun& run) {
        applyListOptions(run.exports, sortType, wide);
        std::vector<Value> args{noParent(), title, available, chosenText, Value(int16_t{1})};
        const std::string result = textOf(run.exports.call("GETMULTSELECTIONLIST", args));
        DialogAnswer answer;
        answer.confirmed = integerOf(args[4]) == 0;
        if (answer.confirmed) answer.items = textsOrPositions(items, splitLines(result), printIndex);
        return answer;
    };
    return true;
}

}  // namespace

const DialogCommand chooseCommand{
    "choose",
    "[ITEM...]",
    "moves items between an available and a chosen list; prints the chosen list, one item a line",
    "Make Selection",
    true,
    {kChosen, kUnsortedOption, kWideOption},
    prepareChoose,
};

}  // namespace pellam::host
