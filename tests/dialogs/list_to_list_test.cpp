// The list-to-list dialog procedure against stand-in templates with the same controls: removal
// by prefix compared with a plain model of LB_FINDSTRING and LB_DELETESTRING, and moves of many
// selected items.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "frame/module_state.h"
#include "platform/kernel/resource_registry.h"
#include "platform/headless/script_api.h"
#include "platform/win_styles.h"
#include "platform/win_user.h"

extern "C" const char* GETMULTSELECTIONLIST(HWND parent, const char* title, const char* available, const char* chosen,
                                            int16_t* cancelled);

namespace {

using pellam::platform::DialogItemTemplate;
using pellam::platform::DialogTemplate;

constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_NOTIFY |
                             LBS_MULTIPLESEL | LBS_EXTENDEDSEL;

const DialogItemTemplate sortedItems[] = {
    {"", 101, "LISTBOX", kListStyle | LBS_SORT, 12, 16, 80, 116},
    {"", 102, "LISTBOX", kListStyle | LBS_SORT, 156, 16, 80, 116},
    {" >>", 105, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 108, 48, 32, 16},
    {" << ", 106, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 108, 72, 32, 16},
    {"OK", IDOK, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 136, 142, 48, 16},
    {"Cancel", IDCANCEL, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 192, 142, 48, 16},
};
const DialogItemTemplate unsortedItems[] = {
    {"", 101, "LISTBOX", kListStyle, 12, 16, 80, 116},
    {"", 102, "LISTBOX", kListStyle, 156, 16, 80, 116},
    {" >>", 105, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 108, 48, 32, 16},
    {" << ", 106, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 108, 72, 32, 16},
    {"OK", IDOK, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 136, 142, 48, 16},
    {"Cancel", IDCANCEL, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 192, 142, 48, 16},
};
const DialogTemplate testDialogs[] = {
    {"GETMULTFROMLIST", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 20, 20, 248, 164, "Make Selection", "", 0,
     sortedItems, 6, "list_to_list_test.cpp", 0},
    {"GETMULTFROMLIST_NOSORT", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 20, 20, 248, 164, "Make Selection", "", 0,
     unsortedItems, 6, "list_to_list_test.cpp", 0},
};
const pellam::platform::ResourceTable testResources = {testDialogs, 2};

class ListToListTest : public ::testing::Test {
protected:
    void SetUp() override { pellam::platform::registerResources("LISTTOLISTTEST", &testResources); }
    void TearDown() override
    {
        pellam::platform::unregisterResources("LISTTOLISTTEST");
        pellam::resetListOptions();
    }
};

// Both lists as a message-filter hook last saw them while the dialog waited.
std::vector<std::string> g_left;
std::vector<std::string> g_right;
HHOOK g_hook = 0;

std::vector<std::string> entriesOf(HWND dialog, int id)
{
    std::vector<std::string> out;
    const LRESULT count = SendDlgItemMessage(dialog, id, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = SendDlgItemMessage(dialog, id, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        std::string text(static_cast<std::size_t>(length < 0 ? 0 : length) + 1, '\0');
        SendDlgItemMessage(dialog, id, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        out.emplace_back(text.c_str());
    }
    return out;
}

LRESULT CALLBACK recordLists(int code, WPARAM wParam, LPARAM lParam)
{
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (msg != nullptr) {
        HWND dialog = msg->hwnd;
        while (dialog != 0 && GetDlgItem(dialog, 101) == 0) dialog = GetParent(dialog);
        if (dialog != 0) {
            g_left = entriesOf(dialog, 101);
            g_right = entriesOf(dialog, 102);
        }
    }
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

// Runs the dialog unsorted with `script`, recording the lists as they were before the last step.
std::string runUnsorted(const std::string& script, const std::string& available, const std::string& chosen)
{
    pellam::moduleState().sortType = 0;
    g_left.clear();
    g_right.clear();
    g_hook = SetWindowsHookEx(WH_MSGFILTER, recordLists, 0, 0);
    std::string result;
    const auto run = pellam::platform::runScript(script, [&] {
        int16_t cancelled = 0;
        result = GETMULTSELECTIONLIST(0, "t", available.c_str(), chosen.c_str(), &cancelled);
    });
    UnhookWindowsHookEx(g_hook);
    g_hook = 0;
    EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
    return result;
}

char fold(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool beginsWith(const std::string& entry, const std::string& prefix)
{
    const auto from = [&](std::size_t at) {
        if (entry.size() < at + prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (fold(entry[at + i]) != fold(prefix[i])) return false;
        return true;
    };
    if (from(0)) return true;
    if (!entry.empty() && entry[0] == '[' && from(1)) return true;
    return entry.size() >= 2 && entry.compare(0, 2, "[-") == 0 && from(2);
}

// One LB_FINDSTRING from the start and one LB_DELETESTRING for each item, in order.
std::vector<std::string> removeOneByOne(std::vector<std::string> entries, const std::vector<std::string>& items)
{
    for (const std::string& item : items) {
        if (item.empty()) continue;
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (beginsWith(entries[i], item)) {
                entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
    }
    return entries;
}

std::string joined(const std::vector<std::string>& items)
{
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "\n" : "") + items[i];
    return out;
}

TEST_F(ListToListTest, RemovalAtTheStartMatchesFindingAndDeletingOneByOne)
{
    struct Case {
        std::vector<std::string> available;
        std::vector<std::string> chosen;
    };
    std::vector<Case> cases = {
        {{"abc", "ab", "x"}, {"ab"}},
        {{"abc", "ab", "x"}, {"ab", "ab"}},
        {{"ab", "abc"}, {"abc", "ab"}},
        {{"Apple", "apple", "APPLE"}, {"aPP", "apple"}},
        {{"[dir]", "dir", "[-a-]", "a"}, {"dir", "a", "dir"}},
        {{"a", "b"}, {"z", "b", ""}},  // a text ending in "\n" ends in an empty item, which matches nothing
    };
    // Many entries sharing prefixes, with more removals than the list box is given one by one.
    std::mt19937 random(7);
    const char* stems[] = {"a", "ab", "abc", "B", "b", "[b", "ba"};
    for (int round = 0; round < 6; ++round) {
        Case c;
        for (int i = 0; i < 120; ++i) c.available.push_back(std::string(stems[random() % 7]) + std::to_string(random() % 5));
        const int chosen = round % 2 == 0 ? 8 : 60;
        for (int i = 0; i < chosen; ++i) {
            const std::string& entry = c.available[random() % c.available.size()];
            c.chosen.push_back(entry.substr(0, 1 + random() % entry.size()));
        }
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.available) + " | " + joined(c.chosen));
        EXPECT_EQ(runUnsorted("click 1\n", joined(c.available), joined(c.chosen)), joined(c.chosen));
        EXPECT_EQ(g_left, removeOneByOne(c.available, c.chosen));
        EXPECT_EQ(g_right, c.chosen);
    }
}

TEST_F(ListToListTest, ButtonMovesManySelectedItemsAndKeepsTheRestInOrder)
{
    struct Case {
        int items;
        int every;  // every n-th entry is selected
    };
    const Case cases[] = {{10, 3}, {200, 2}, {200, 7}, {300, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.items) + " every " + std::to_string(c.every));
        std::vector<std::string> available;
        for (int i = 0; i < c.items; ++i) available.push_back("item " + std::to_string((i * 37) % c.items) + "x");
        std::string script;
        std::vector<std::string> moved;
        std::vector<std::string> kept;
        for (int i = 0; i < c.items; ++i) {
            if (i % c.every == 0) {
                script += "select 101 #" + std::to_string(i) + " ctrl\n";
                moved.push_back(available[i]);
            } else {
                kept.push_back(available[i]);
            }
        }
        script += "click 105\nclick 1\n";
        EXPECT_EQ(runUnsorted(script, joined(available), "first"), "first\n" + joined(moved));
        EXPECT_EQ(g_left, kept);
    }
}

TEST_F(ListToListTest, EntriesThatStayKeepTheirSelectionWhenManyGo)
{
    // On the right "max" comes before "ma", and so on for twenty letters; the short ones are
    // selected and moved, and their removal by prefix takes the long ones, so the short ones
    // stay on the right, still selected.
    std::vector<std::string> chosen;
    std::vector<std::string> shortOnes;
    std::string script;
    std::string expectSelected = "expect selected 102";
    for (int i = 0; i < 20; ++i) {
        const std::string name = std::string("m") + static_cast<char>('a' + i);
        chosen.push_back(name + "x");
        chosen.push_back(name);
        shortOnes.push_back(name);
        script += "select 102 #" + std::to_string(2 * i + 1) + " ctrl\n";
        expectSelected += " \"" + name + "\"";
    }
    script += "click 106\n" + expectSelected + "\nclick 1\n";
    EXPECT_EQ(runUnsorted(script, "", joined(chosen)), joined(shortOnes));
    EXPECT_EQ(g_left, shortOnes);
    EXPECT_EQ(g_right, shortOnes);
}

TEST_F(ListToListTest, LongEntriesThatStayAreKeptWhole)
{
    // Twenty selected entries leave the right list; a long entry between them stays as it was.
    const std::string longEntry = "L" + std::string(1500, 'o') + "ng";
    std::vector<std::string> chosen;
    std::string script;
    for (int i = 0; i < 20; ++i) {
        chosen.push_back(std::string("m") + static_cast<char>('a' + i));
        script += "select 102 #" + std::to_string(i) + " ctrl\n";
    }
    chosen.push_back(longEntry);
    script += "click 106\nclick 1\n";
    const std::string result = runUnsorted(script, "", joined(chosen));
    EXPECT_EQ(g_right, std::vector<std::string>{longEntry});
    // OK reads entries through a 1024-byte buffer.
    EXPECT_EQ(result, longEntry.substr(0, 1023));
}

}  // namespace
