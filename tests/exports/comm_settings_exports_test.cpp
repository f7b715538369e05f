// The communication settings dialog on a freshly loaded libpellam.so, answered by user scripts
// in-process: the buttons each value checks, what OK gives back, the connector rules, Cancel, and
// the layout of the "COMMUNICATION" template.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fresh_library.h"
#include "platform/headless/script_api.h"
#include "platform/kernel/resource_registry.h"
#include "platform/win_styles.h"
#include "platform/win_user.h"
#include "tests/support/template_geometry.h"

namespace {

using pellam::platform::DialogItemTemplate;
using pellam::platform::DialogTemplate;

// Holds the four values in the order GETCOMMUNICATIONINFO takes their addresses. The members are
// int16_t so that those addresses can be passed as they are, and the defaulted comparison lets a
// test check all four at once after the call.
struct Settings {
    int16_t baudRate;
    int16_t dataBits;
    int16_t stopBits;
    int16_t parity;
    bool operator==(const Settings&) const = default;
};

// Every dialog test but the null one goes through ask(), which passes the addresses of a Settings,
// so the same object holds the input before the call and the outcome after it.
class CommSettingsExportsTest : public FreshLibraryTest {
protected:
    void bindExports() override
    {
        bind(getCommunicationInfo, "GETCOMMUNICATIONINFO");
        // The string is spelled exactly as the declaration behind the pointer's type below. Any
        // other spelling would look for a different export.
        bind(showCommunicationInfo, "SHOWCOMMUNCATIONINFO");
    }

    // Runs the dialog with the settings (updated) and the port text; the script must succeed.
    std::string ask(const std::string& script, Settings& s, const char* port)
    {
        // This text is no expected result, not even the "" of Cancel, so a callback that never
        // runs cannot pass for an answered dialog.
        std::string result = "(not called)";
        // The export returns once the dialog has ended, so the call has to be made inside the
        // callback, while the script is there to answer it.
        const auto run = pellam::platform::runScript(script, [&] {
            result = getCommunicationInfo(0, "Line settings", &s.baudRate, &s.dataBits, &s.stopBits, &s.parity, port);
        });
        // This is EXPECT and not ASSERT because GoogleTest's fatal checks return without a value,
        // which a function returning std::string does not allow.
        EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
        return result;
    }

    // decltype takes just the signature from the declaration. The address comes from bind(), so
    // the pointer is null until bindExports has run.
    decltype(&::GETCOMMUNICATIONINFO) getCommunicationInfo = nullptr;
    decltype(&::SHOWCOMMUNCATIONINFO) showCommunicationInfo = nullptr;
};

// Each group's one checked button for the values passed in, and what OK without changes gives.
TEST_F(CommSettingsExportsTest, ValuesCheckTheirButtonsAndComeBackAfterOk)
{
    struct Case {
        const char* name;
        Settings in;
        // Each line must end in a line feed, since the test appends "click 1" directly after this
        // text.
        const char* checks;  // expect lines
        Settings out;
    };
    // Parity n checks button 41 + n, and data bits 7 and 8 check 24 and 25, but stop bits 2 check
    // 33, not 32. Each group falls back by itself: 14400 has no button, so 2400 comes back while
    // 8, 1 and 0 stay.
    const Case cases[] = {
        {"2400 8N1", {2400, 8, 1, 0}, "expect checked 15\nexpect checked 25\nexpect checked 31\nexpect checked 41\n",
         {2400, 8, 1, 0}},
        {"14400 shows 2400", {14400, 8, 1, 0}, "expect checked 15\n", {2400, 8, 1, 0}},
        {"110 7O2", {110, 7, 2, 1}, "expect checked 11\nexpect checked 24\nexpect checked 33\nexpect checked 42\n",
         {110, 7, 2, 1}},
        {"19200 even", {19200, 8, 1, 2}, "expect checked 18\nexpect checked 43\nexpect unchecked 41\n", {19200, 8, 1, 2}},
        {"stop bits 2", {9600, 8, 2, 0}, "expect checked 17\nexpect checked 33\nexpect unchecked 31\n", {9600, 8, 2, 0}},
        {"others fall back to the defaults", {0, 9, 0, 5},
         "expect checked 15\nexpect checked 25\nexpect checked 31\nexpect checked 41\n", {2400, 8, 1, 0}},
        {"negatives too", {-1, -7, -2, -1}, "expect checked 15\nexpect checked 25\nexpect checked 31\nexpect checked 41\n",
         {2400, 8, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy is needed because the export writes through the addresses it is given, and the
        // table is const.
        Settings s = c.in;
        EXPECT_EQ(ask(std::string("expect template \"COMMUNICATION\"\nexpect dialog \"Line settings\"\n") + c.checks +
                          "click 1\n",
                      s, "COM1"),
                  "COM1");
        EXPECT_EQ(s, c.out);
    }
}

TEST_F(CommSettingsExportsTest, ChoicesMadeInTheDialog)
{
    Settings s{2400, 8, 1, 0};
    // One choice in each group: 18 is 19200, 24 is 7 data bits, 33 is 2 stop bits and 42 is odd
    // parity. Enter confirms here in place of a click on button 1.
    EXPECT_EQ(ask("click 18\ncheck 24 on\ncheck 33 on\nclick 42\nselect 61 \"COM3\"\nkey Enter\n", s, "COM1"), "COM3");
    EXPECT_EQ(s, (Settings{19200, 7, 2, 1}));
    // The arrow keys move inside the baud-rate group.
    s = {110, 8, 1, 0};
    // The start value 110 checks button 11, and two steps down pass 12 and stop at 13, which is
    // 600.
    EXPECT_EQ(ask("expect checked 11\nkey Down\nkey Down\nexpect checked 13\nclick 1\n", s, "COM2"), "COM2");
    EXPECT_EQ(s.baudRate, 600);
}

TEST_F(CommSettingsExportsTest, ConnectorFollowsThePortText)
{
    struct Case {
        const char* port;
        // It begins with a blank because it is appended to "expect selected 61". An empty text
        // leaves that line without items, which expects no selection.
        const char* selected;  // the expect line's items
        const char* result;
    };
    // A selected item is returned in the list's own spelling, so "com3" gives "COM3". The item
    // must begin with the text and not the other way round, which is why "COM10" does not select
    // "COM1".
    const Case cases[] = {
        {"COM4", " \"COM4\"", "COM4"},
        {"com3", " \"COM3\"", "COM3"},       // ignoring case
        {"", " \"COM2\"", "COM2"},           // every item matches; the search starts at the second
        {"COM", " \"COM2\"", "COM2"},
        {"COM1", " \"COM1\"", "COM1"},       // found last, after wrapping round
        {"COM7", "", "COM7"},                // no selection: the text comes back unchanged
        {"COM10", "", "COM10"},              // no item begins with it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        Settings s{9600, 8, 1, 0};
        // The same four items are expected for each port text, so a name such as "COM7" must not
        // be added to the list.
        EXPECT_EQ(ask(std::string("expect items 61 \"COM1\" \"COM2\" \"COM3\" \"COM4\"\nexpect selected 61") + c.selected +
                          "\nclick 1\n",
                      s, c.port),
                  c.result);
    }
}

TEST_F(CommSettingsExportsTest, CancelGivesEmptyAndKeepsTheValues)
{
    // No group has a button for its value here, so OK would give 2400, 8, 1 and 0. A write on
    // Cancel would therefore show even if no button had been touched.
    Settings s{14400, 9, 0, 7};
    EXPECT_EQ(ask("click 18\ncheck 24 on\nselect 61 \"COM4\"\nclick 2\n", s, "COM1"), "");
    EXPECT_EQ(s, (Settings{14400, 9, 0, 7}));
    EXPECT_EQ(ask("key Escape\n", s, "COM3"), "");
    EXPECT_EQ(s, (Settings{14400, 9, 0, 7}));
}

TEST_F(CommSettingsExportsTest, NullTextsAndPointers)
{
    std::string result;
    // A null port text acts like an empty one and selects COM2. The call is made directly because
    // ask() always passes real addresses.
    const auto run = pellam::platform::runScript("expect dialog \"\"\nexpect selected 61 \"COM2\"\nclick 1\n", [&] {
        result = getCommunicationInfo(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    });
    EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
    EXPECT_EQ(result, "COM2");
}

TEST_F(CommSettingsExportsTest, DialogProcedureIgnoresOtherMessages)
{
    const HWND window = CreateWindow("STATIC", "x", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    ASSERT_NE(window, 0);
    // Control 61 is the connector list, so this WM_COMMAND comes from neither OK nor Cancel. A
    // result of 0 means the message was not handled.
    EXPECT_EQ(showCommunicationInfo(window, WM_COMMAND, 61, 0), 0);
    EXPECT_EQ(showCommunicationInfo(window, WM_SETTEXT, 0, 0), 0);
    DestroyWindow(window);
}

TEST_F(CommSettingsExportsTest, TemplateGroupsAndLayout)
{
    const DialogTemplate* t = pellam::platform::findDialogTemplate(0, "COMMUNICATION");
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->caption, "Communications");
    struct Group {
        const char* frame;
        std::vector<std::pair<int, const char*>> buttons;
    };
    const Group groups[] = {
        {"&Baud Rate",
         {{11, "110"}, {12, "300"}, {13, "600"}, {14, "1200"}, {15, "2400"}, {16, "4800"}, {17, "9600"}, {18, "19200"}}},
        {"&Data Bits", {{24, "7"}, {25, "8"}}},
        {"&Stop Bits", {{31, "1"}, {33, "2"}}},
        {"&Parity", {{41, "None"}, {42, "Odd"}, {43, "Even"}}},
    };
    for (const Group& g : groups) {
        SCOPED_TRACE(g.frame);
        const DialogItemTemplate* frame = nullptr;
        // The frame is looked up by its caption among the group boxes, and the ASSERT below ends
        // the test before a null frame could be dereferenced.
        for (int i = 0; i < t->itemCount; ++i)
            if (isGroupBox(t->items[i]) && std::string(t->items[i].text) == g.frame) frame = &t->items[i];
        ASSERT_NE(frame, nullptr);
        for (size_t b = 0; b < g.buttons.size(); ++b) {
            const DialogItemTemplate* button = findItem(*t, g.buttons[b].first);
            ASSERT_NE(button, nullptr);
            EXPECT_STREQ(button->text, g.buttons[b].second);
            EXPECT_EQ(button->style & BS_TYPEMASK, static_cast<DWORD>(BS_AUTORADIOBUTTON));
            // A radio group runs from one WS_GROUP to the next. Without the flag on the first
            // button the group would join the one before it, and with it on a later button the
            // group would split in two.
            EXPECT_EQ((button->style & WS_GROUP) != 0, b == 0);  // one radio group each
            EXPECT_TRUE(inside(*button, *frame));
        }
    }
    const DialogItemTemplate* list = findItem(*t, 61);
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list->className, "LISTBOX");
    EXPECT_EQ(list->style & (LBS_NOTIFY | LBS_SORT), static_cast<DWORD>(LBS_NOTIFY | LBS_SORT));
    bool labelled = false;
    // y grows downwards, so the label's lower edge has to be at or above the top of the list.
    // Without such a label the flag stays false.
    for (int i = 0; i < t->itemCount; ++i)
        if (std::string(t->items[i].text) == "&Connector") labelled = t->items[i].y + t->items[i].cy <= list->y;
    EXPECT_TRUE(labelled);
    const DialogItemTemplate* ok = findItem(*t, IDOK);
    const DialogItemTemplate* cancel = findItem(*t, IDCANCEL);
    ASSERT_TRUE(ok && cancel);
    EXPECT_STREQ(ok->className, "BorBtn");
    EXPECT_STREQ(cancel->className, "BorBtn");
    EXPECT_STREQ(ok->text, "OK");
    EXPECT_STREQ(cancel->text, "Cancel");
    EXPECT_LT(ok->x, cancel->x);
    for (int i = 0; i < t->itemCount; ++i) {
        const DialogItemTemplate& a = t->items[i];
        SCOPED_TRACE(a.text);
        expectInsideOnCells(*t, a);
        // Starting at i + 1 compares each pair once, with a as the earlier item. The exemption
        // below therefore covers a frame only when it stands before its buttons in the template.
        for (int j = i + 1; j < t->itemCount; ++j) {
            const DialogItemTemplate& b = t->items[j];
            if (isGroupBox(a) && inside(b, a)) continue;  // a frame round its buttons
            EXPECT_FALSE(overlaps(a, b)) << a.text << " and " << b.text;
        }
    }
}

}  // namespace
