// pellam locate (PLSEARCHFOR): the "Locate Value" dialog, a value to look for and the field to
// look in; prints the search type, the field and the value, a line each.
#include <string>
#include <vector>

#include "apps/dialog_commands/command_families.h"
#include "apps/dialog_commands/input_limits.h"
#include "apps/dialog_commands/item_input.h"
#include "apps/dialog_commands/list_options.h"

namespace pellam::host {

namespace {

using Kind = OptionSpec::Kind;

const OptionSpec kValue{"--value", Kind::Value, "TEXT", "the value the dialog starts with"};
const OptionSpec kField{"--field", Kind::Value, "NAME", "selects the first field that begins with NAME"};
const OptionSpec kCaseSensitive{"--case-sensitive", Kind::Flag, nullptr, "starts with Case-sensitive checked"};
const OptionSpec kExact{"--exact", Kind::Flag, nullptr, "starts with Exact Match (else Pattern Match)"};

// The result's three parts: the search type, "\n", the field, "\n", the value (which may be empty).
std::vector<std::string> choiceLines(const std::string& result)
{
    const std::size_t first = result.find('\n');
    const std::size_t second = first == std::string::npos ? first : result.find('\n', first + 1);
    if (second == std::string::npos) return {result};
    return {result.substr(0, first), result.substr(first + 1, second - first - 1), result.substr(second + 1)};
}

bool prepareLocate(const CommandInput& input, DialogCall& call, std::string& error)
{
    int16_t sortType = kSortAlphabetical;
    if (!readSortType(input.options, false, sortType, error)) return false;
    const std::vector<std::string> fields = itemsFromOperandsOrInput(input.options.operands(), input.in);
    if (auto e = checkItems(fields, kReadBackLimit)) return refuse(error, *e);
    std::string fieldList = joinListText(fields);
    if (auto e = checkText("the fields together", fieldList, kTextLimit)) return refuse(error, *e);
    const std::string value = input.options.value("--value").value_or("");
    if (auto e = checkText("--value", value, kReadBackLimit)) return refuse(error, *e);
    const std::string field = input.options.value("--field").value_or("");
    if (auto e = checkText("--field", field, kTextLimit)) return refuse(error, *e);
    // Both search-type flags are always given, so a run never depends on an earlier one.
    std::string searchType;
    searchType += input.options.has("--case-sensitive") ? 'Y' : 'N';
    searchType += input.options.has("--exact") ? 'Y' : 'N';
    call = [=, fieldList = std::move(fieldList)](DialogRun& run) {
        // The search dialog reads the sort type without putting it back.
        run.exports.call("PLSETLISTSORTTYPE", {Value(sortType)});
        const std::string result =
            textOf(run.exports.call("PLSEARCHFOR", {noParent(), fieldList, searchType, value, field}));
        DialogAnswer answer;
        answer.confirmed = !result.empty();
        if (answer.confirmed) answer.items = choiceLines(result);
        return answer;
    };
    return true;
}

}  // namespace

// Its caption is fixed, so it takes no --title (defaultTitle nullptr).
const DialogCommand locateCommand{
    "locate",
    "[FIELD...]",
    "the \"Locate Value\" dialog over the fields (as operands, else one a line on standard input); prints "
    "the search type (case-sensitive, exact, pattern: Y or N each), the field and the value, a line each",
    nullptr,
    false,
    {kValue, kField, kCaseSensitive, kExact, kUnsortedOption},
    prepareLocate,
};

}  // namespace pellam::host
