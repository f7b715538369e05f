// The EDIT control: its text and selection model, and the messages, keys, clicks and
// notifications of single-line, password, read-only and multi-line edits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control_test_parent.h"
#include "platform/user/controls/control_internals.h"
#include "platform/user/controls/edit_buffer.h"
#include "platform/user/presenter.h"

namespace {

using pellam::platform::EditBuffer;
using pellam::platform::EditViewState;
using pellam::platform::EMX_GETDISPLAYTEXT;
using pellam::platform::EMX_GETVIEWSTATE;
using pellam::platform::testing::click;
using pellam::platform::testing::ControlTestParent;
using pellam::platform::testing::setKeyHeld;
using pellam::platform::testing::textOf;

using Codes = std::vector<WORD>;
// The lists are compared whole, so the order counts as well: an edit that changed reports
// EN_UPDATE first and EN_CHANGE second.
const Codes kChanged{EN_UPDATE, EN_CHANGE};
const Codes kNone{};

// ---------------------------------------------------------------------------------------------
// The text and selection model.

TEST(EditBufferTest, ReplaceSelectionKeepsWithinLimit)
{
    // The limit is 100 in the rows where it should play no part; the others set it close to the
    // text's own length.
    struct Case {
        const char* what;
        const char* text;
        int32_t anchor, caret;
        const char* insert;
        int32_t limit;
        const char* expected;
        int32_t caretAfter;
        bool changed, truncated;
    };
    // With room for two characters, "c\r\nd" would be cut between the carriage return and the line
    // feed, so just "c" goes in and the caret ends at 3. In "full: selection survives", taking out
    // two of five characters would still leave three, over the limit of 2, so nothing fits and the
    // selected text is not deleted either. In "replacing makes room", the same removal under a
    // limit of 5 leaves room for two, and "xyz" goes in as "xy".
    const Case cases[] = {
        {"insert at caret", "abc", 1, 1, "XY", 100, "aXYbc", 3, true, false},
        {"replace selection", "abcdef", 1, 4, "Z", 100, "aZef", 2, true, false},
        {"reversed selection", "abcdef", 4, 1, "Z", 100, "aZef", 2, true, false},
        {"delete selection", "abcdef", 0, 6, "", 100, "", 0, true, false},
        {"nothing to do", "abc", 2, 2, "", 100, "abc", 2, false, false},
        {"cut to the limit", "abc", 3, 3, "defgh", 5, "abcde", 5, true, true},
        {"full: nothing changes", "abcde", 5, 5, "x", 5, "abcde", 5, false, true},
        {"full: selection survives", "abcde", 0, 2, "xyz", 2, "abcde", 2, false, true},
        {"replacing makes room", "abcde", 0, 2, "xyz", 5, "xycde", 2, true, true},
        {"a line break is never halved", "ab", 2, 2, "c\r\nd", 4, "abc", 3, true, true},
        {"over the limit already", "abcdefgh", 8, 8, "x", 5, "abcdefgh", 8, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditBuffer buffer;
        // The text goes in while the default limit still holds and the limit is lowered
        // afterwards; that is how a row can start with a text already longer than its limit.
        buffer.setText(c.text);
        buffer.setLimit(c.limit);
        buffer.select(c.anchor, c.caret);
        const auto change = buffer.replaceSelection(c.insert);
        EXPECT_EQ(buffer.text(), c.expected);
        EXPECT_EQ(buffer.caret(), c.caretAfter);
        EXPECT_EQ(change.changed, c.changed);
        EXPECT_EQ(change.truncated, c.truncated);
        // A row that changed nothing may rightly keep its selection, as "full: selection survives"
        // does, so the collapse to a bare caret is checked for the changed rows alone.
        if (c.changed) {
            EXPECT_FALSE(buffer.hasSelection());
        }
    }
}

TEST(EditBufferTest, LimitDefaultsAndZeroMeansLargest)
{
    EditBuffer buffer;
    // A new buffer starts from 30000 without any call to setLimit.
    EXPECT_EQ(buffer.limit(), 30000);
    buffer.setLimit(0);
    EXPECT_EQ(buffer.limit(), EditBuffer::kLargestLimit);
    buffer.setLimit(12);
    EXPECT_EQ(buffer.limit(), 12);
}

TEST(EditBufferTest, LinesEndAtCarriageReturnLineFeed)
{
    EditBuffer buffer;
    // The characters sit at a0 b1 \r2 \n3 c4 d5 e6 \r7 \n8. The closing line break opens a third,
    // empty line at index 9, which is also the length of the text.
    buffer.setText("ab\r\ncde\r\n");
    EXPECT_EQ(buffer.lineCount(), 3);
    struct Line {
        int32_t line, index, length;
    };
    for (const Line& l : {Line{0, 0, 2}, Line{1, 4, 3}, Line{2, 9, 0}}) {
        SCOPED_TRACE(l.line);
        EXPECT_EQ(buffer.lineIndex(l.line), l.index);
        EXPECT_EQ(buffer.lineLength(l.line), l.length);
    }
    // A line number outside 0 to 2 has no index and gives -1, a value no real line can have.
    EXPECT_EQ(buffer.lineIndex(3), -1);
    EXPECT_EQ(buffer.lineIndex(-2), -1);
    struct Position {
        int32_t position, line;
    };
    // Positions 2 and 3 are the line break itself and belong to the line it ends; the next line
    // begins at 4. Position 99 lies past the text and counts as the last line.
    for (const Position& p : {Position{0, 0}, Position{2, 0}, Position{3, 0}, Position{4, 1},
                              Position{7, 1}, Position{9, 2}, Position{99, 2}}) {
        SCOPED_TRACE(p.position);
        EXPECT_EQ(buffer.lineFromChar(p.position), p.line);
    }
    EditBuffer empty;
    EXPECT_EQ(empty.lineCount(), 1);
    EXPECT_EQ(empty.lineLength(0), 0);
}

TEST(EditBufferTest, CaretStepsOverALineBreakAsOne)
{
    EditBuffer buffer;
    buffer.setText("ab\r\ncd");
    // The \r\n pair takes up positions 2 and 3, so a step right from 2 lands on 4, and a step left
    // from 4 lands on 2. At either end of the text, 0 and 6, the step stays where it is.
    EXPECT_EQ(buffer.nextPosition(2), 4);
    EXPECT_EQ(buffer.previousPosition(4), 2);
    EXPECT_EQ(buffer.previousPosition(0), 0);
    EXPECT_EQ(buffer.nextPosition(6), 6);
    buffer.moveCaret(4, false);
    // The delete goes from 4 back to 2 and takes \r and \n together; removing the \n alone would
    // leave a stray carriage return in the text.
    EXPECT_TRUE(buffer.deleteBackward());
    EXPECT_EQ(buffer.text(), "abcd");
    // The first delete has joined the lines, so the text is set again to try the same break from
    // its other side.
    buffer.setText("ab\r\ncd");
    buffer.moveCaret(2, false);
    EXPECT_TRUE(buffer.deleteForward());
    EXPECT_EQ(buffer.text(), "abcd");
    buffer.moveCaret(4, false);
    // The caret stands at the end of "abcd" with nothing behind it to take, and the false result
    // tells the caller that the text is unchanged.
    EXPECT_FALSE(buffer.deleteForward());
}

TEST(EditBufferTest, WordsForCtrlArrowsAndDoubleClicks)
{
    EditBuffer buffer;
    // The words start at 0, 4 and 9, and the text ends at 14. From 4 the next start is 9, past
    // both spaces; from 9 there is no further word, so the end of the text is returned.
    buffer.setText("one two  three");
    EXPECT_EQ(buffer.nextWordStart(0), 4);
    EXPECT_EQ(buffer.nextWordStart(4), 9);
    EXPECT_EQ(buffer.nextWordStart(9), 14);
    EXPECT_EQ(buffer.previousWordStart(14), 9);
    EXPECT_EQ(buffer.previousWordStart(9), 4);
    // Position 5 is inside "two". The pair is start and end, the end being one past the last
    // letter, so the spaces that follow are left out.
    EXPECT_EQ(buffer.wordAt(5), (std::pair<int32_t, int32_t>{4, 7}));
}

// ---------------------------------------------------------------------------------------------
// Edit windows.

struct Selection {
    // Both ends are 16 bits wide because EM_GETSEL packs them into one result. They come in
    // ascending order whatever the direction of the selection; tests that care which end is the
    // caret ask viewOf instead.
    WORD start, end;
    // EXPECT_EQ needs this to compare two selections.
    bool operator==(const Selection&) const = default;
};

// The low word of the result is the start and the high word the end; equal values mean a caret
// with nothing selected.
Selection selectionOf(HWND edit)
{
    const auto packed = SendMessage(edit, EM_GETSEL, 0, 0);
    return {LOWORD(packed), HIWORD(packed)};
}

// The view is zeroed first, so if the edit refuses the message the test reports that failure and
// goes on with zeros, not with stray memory.
EditViewState viewOf(HWND edit)
{
    EditViewState view{};
    EXPECT_EQ(SendMessage(edit, EMX_GETVIEWSTATE, 0, reinterpret_cast<LPARAM>(&view)), TRUE);
    return view;
}

// This asks for the text as it is painted, which for a password is its mask, while textOf gives
// the real content.
std::string displayOf(HWND edit)
{
    char buffer[512] = {};
    SendMessage(edit, EMX_GETDISPLAYTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

// One message to the edit, and the text, selection and notifications that must follow.
struct Step {
    // Shown by SCOPED_TRACE when a check fails, since the rows of a table share the same source
    // lines.
    const char* what;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    const char* argument;  // when set, lParam points to this text
    const char* text;
    Selection selection;
    // The notifications this one message caused, in order; those of earlier steps have been taken
    // away by then.
    Codes codes;
};

// EM_SETSEL gets its two ends as the low and high word of lParam. The cast turns -1 into 0xFFFF,
// so selection(0, -1) has a low word of 0 and a high word of 0xFFFF.
LPARAM selection(int start, int end) { return MAKELPARAM(static_cast<WORD>(start), static_cast<WORD>(end)); }

class EditControlTest : public ::testing::Test {
protected:
    // The default size of 160 by 24 pixels holds 20 characters of the 8-pixel system font. Each
    // edit gets the same id, 100, so tests with two edits tell them apart by window handle.
    HWND makeEdit(DWORD style, const char* text = "", int width = 160, int height = 24)
    {
        HWND edit = parent.create("EDIT", text, style, 100, width, height);
        EXPECT_NE(edit, 0);
        // Whatever was reported up to now is dropped, so that a test's first takeCodes sees just
        // what the test itself caused.
        parent.takeCodes();
        return edit;
    }

    // The steps build on one another: each starts from the text, selection and modes the previous
    // one left. Adding, removing or moving a row therefore changes what the rows after it must
    // expect.
    void run(HWND edit, const std::vector<Step>& steps)
    {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            // The text argument wins over the row's lParam; WM_SETTEXT and EM_REPLACESEL need a
            // pointer, and their rows leave lParam at 0.
            const LPARAM lParam = step.argument != nullptr ? reinterpret_cast<LPARAM>(step.argument) : step.lParam;
            SendMessage(edit, step.message, step.wParam, lParam);
            EXPECT_EQ(textOf(edit), step.text);
            EXPECT_EQ(selectionOf(edit), step.selection);
            // Taking the codes also empties the list, which keeps one step's notifications out of
            // the next step's comparison.
            EXPECT_EQ(parent.takeCodes(), step.codes);
        }
    }

    // Each character goes straight to the edit as WM_CHAR, so no focus and no message loop are
    // needed. The cast keeps characters above 127 from turning into large values by sign
    // extension. A '\r' in the text acts as the Enter key.
    void type(HWND edit, const char* text)
    {
        for (const char* c = text; *c != 0; ++c) SendMessage(edit, WM_CHAR, static_cast<unsigned char>(*c), 1);
    }

    // A new fixture object is built for each test, and so is this parent.
    ControlTestParent parent;
};

TEST_F(EditControlTest, CreationTextIsTakenWithoutNotifications)
{
    // The edit is created directly because makeEdit throws away the notifications of creation, the
    // very thing this test looks at.
    HWND edit = parent.create("EDIT", "start", ES_AUTOHSCROLL, 100);
    EXPECT_EQ(textOf(edit), "start");
    EXPECT_EQ(SendMessage(edit, WM_GETTEXTLENGTH, 0, 0), 5);
    EXPECT_EQ(selectionOf(edit), (Selection{0, 0}));
    EXPECT_EQ(SendMessage(edit, EM_GETMODIFY, 0, 0), FALSE);
    EXPECT_EQ(parent.takeCodes(), kNone);
    char buffer[16];
    // The count returned leaves out the terminating zero: 5 for "start", though six bytes are
    // written.
    EXPECT_EQ(GetWindowText(edit, buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "start");
}

TEST_F(EditControlTest, SingleLineTypingSelectionAndReplacement)
{
    HWND edit = makeEdit(ES_AUTOHSCROLL, "hello");
    // Some rows go in pairs. selection(4, 1) puts the caret at 1, and the start of -1 that follows
    // drops the selection and leaves {1, 1}. After selection(2, 5), Left goes to 2, the near end
    // of the selection, and not to 4, one before the caret. Rows that leave the text as it was,
    // such as Backspace at the start, must send no notification at all.
    run(edit, {
        {"WM_SETTEXT notifies a single-line edit", WM_SETTEXT, 0, 0, "abc", "abc", {0, 0}, kChanged},
        {"(0, -1) selects all", EM_SETSEL, 0, selection(0, -1), nullptr, "abc", {0, 3}, kNone},
        {"typing replaces the selection", WM_CHAR, 'x', 1, nullptr, "x", {1, 1}, kChanged},
        {"Backspace is character 8", WM_CHAR, VK_BACK, 1, nullptr, "", {0, 0}, kChanged},
        {"Backspace at the start changes nothing", WM_CHAR, VK_BACK, 1, nullptr, "", {0, 0}, kNone},
        {"EM_REPLACESEL inserts at the caret", EM_REPLACESEL, 0, 0, "hello world", "hello world", {11, 11}, kChanged},
        {"both ends clamp to the length", EM_SETSEL, 0, selection(6, 200), nullptr, "hello world", {6, 11}, kNone},
        {"Delete removes the selection", WM_KEYDOWN, VK_DELETE, 1, nullptr, "hello ", {6, 6}, kChanged},
        {"Home", WM_KEYDOWN, VK_HOME, 1, nullptr, "hello ", {0, 0}, kNone},
        {"Delete removes the next character", WM_KEYDOWN, VK_DELETE, 1, nullptr, "ello ", {0, 0}, kChanged},
        {"End", WM_KEYDOWN, VK_END, 1, nullptr, "ello ", {5, 5}, kNone},
        {"Delete at the end changes nothing", WM_KEYDOWN, VK_DELETE, 1, nullptr, "ello ", {5, 5}, kNone},
        {"WM_KEYDOWN of Backspace is not the deleting path", WM_KEYDOWN, VK_BACK, 1, nullptr, "ello ", {5, 5}, kNone},
        {"Left", WM_KEYDOWN, VK_LEFT, 1, nullptr, "ello ", {4, 4}, kNone},
        {"typing inserts at the caret", WM_CHAR, 'w', 1, nullptr, "ellow ", {5, 5}, kChanged},
        {"Right", WM_KEYDOWN, VK_RIGHT, 1, nullptr, "ellow ", {6, 6}, kNone},
        {"Right at the end stays", WM_KEYDOWN, VK_RIGHT, 1, nullptr, "ellow ", {6, 6}, kNone},
        {"Up acts as Left in a single line", WM_KEYDOWN, VK_UP, 1, nullptr, "ellow ", {5, 5}, kNone},
        {"Down acts as Right in a single line", WM_KEYDOWN, VK_DOWN, 1, nullptr, "ellow ", {6, 6}, kNone},
        {"a reversed selection", EM_SETSEL, 0, selection(4, 1), nullptr, "ellow ", {1, 4}, kNone},
        {"start -1 removes the selection", EM_SETSEL, 0, selection(-1, 0), nullptr, "ellow ", {1, 1}, kNone},
        {"Left without Shift collapses a selection to its start", EM_SETSEL, 0, selection(2, 5), nullptr, "ellow ", {2, 5}, kNone},
        {"(collapse)", WM_KEYDOWN, VK_LEFT, 1, nullptr, "ellow ", {2, 2}, kNone},
        {"Enter is not text in a single line", WM_CHAR, VK_RETURN, 1, nullptr, "ellow ", {2, 2}, kNone},
        {"Tab is left to the dialog", WM_CHAR, VK_TAB, 1, nullptr, "ellow ", {2, 2}, kNone},
        {"Escape is not text", WM_CHAR, VK_ESCAPE, 1, nullptr, "ellow ", {2, 2}, kNone},
        {"Ctrl+Enter's line feed is not text", WM_CHAR, '\n', 1, nullptr, "ellow ", {2, 2}, kNone},
        {"EM_REPLACESEL of nothing changes nothing", EM_REPLACESEL, 0, 0, "", "ellow ", {2, 2}, kNone},
        {"WM_SETTEXT of nothing", WM_SETTEXT, 0, 0, "", "", {0, 0}, kChanged},
    });
}

TEST_F(EditControlTest, CaretIsTheEndGivenLast)
{
    HWND edit = makeEdit(ES_AUTOHSCROLL, "abcdef");
    SendMessage(edit, EM_SETSEL, 0, selection(5, 2));
    // EM_GETSEL would report 2 and 5 in ascending order and hide the direction, so the view is
    // asked: the first value given is the anchor, the second the caret.
    EXPECT_EQ(viewOf(edit).caret, 2);
    EXPECT_EQ(viewOf(edit).anchor, 5);
    SendMessage(edit, EM_SETSEL, 0, selection(0, -1));
    // An end of -1 means the end of the text, so the caret goes to 6 and the anchor to 0.
    EXPECT_EQ(viewOf(edit).caret, 6);
}

TEST_F(EditControlTest, SetTextLeavesSelectionAtStartAndClearsModify)
{
    HWND edit = makeEdit(ES_AUTOHSCROLL, "abc");
    SendMessage(edit, EM_SETSEL, 0, selection(1, 3));
    // The typed z replaces "bc" and leaves "az"; typing is one of the ways the modify flag gets
    // set.
    SendMessage(edit, WM_CHAR, 'z', 1);
    EXPECT_EQ(SendMessage(edit, EM_GETMODIFY, 0, 0), TRUE);
    SendMessage(edit, EM_SETMODIFY, FALSE, 0);
    EXPECT_EQ(SendMessage(edit, EM_GETMODIFY, 0, 0), FALSE);
    // Text inserted by the program through EM_REPLACESEL counts as a modification too, unlike text
    // set as a whole below.
    SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("q"));
    EXPECT_EQ(SendMessage(edit, EM_GETMODIFY, 0, 0), TRUE);
    // Setting the whole text starts afresh: the selection returns to 0 and the modify flag is
    // cleared, though it was set a moment before.
    SetWindowText(edit, "fresh text");
    EXPECT_EQ(textOf(edit), "fresh text");
    EXPECT_EQ(selectionOf(edit), (Selection{0, 0}));
    EXPECT_EQ(SendMessage(edit, EM_GETMODIFY, 0, 0), FALSE);
    // The flag can be raised without any change to the text.
    SendMessage(edit, EM_SETMODIFY, TRUE, 0);
    EXPECT_EQ(SendMessage(edit, EM_GETMODIFY, 0, 0), TRUE);
}

TEST_F(EditControlTest, LimitBoundsTypingAndReplaceSelButNotSetText)
{
    HWND edit = makeEdit(ES_AUTOHSCROLL);
    EXPECT_EQ(viewOf(edit).limit, 30000);
    SendMessage(edit, EM_LIMITTEXT, 5, 0);
    // The text starts at eight characters under a limit of 5. Backspace works although seven are
    // still too many. After "x" replaces the lot there is room for four, so "123456" goes in as
    // "1234", with EN_MAXTEXT ahead of the two change notifications. Where nothing fits,
    // EN_MAXTEXT comes alone.
    run(edit, {
        {"WM_SETTEXT ignores the limit", WM_SETTEXT, 0, 0, "abcdefgh", "abcdefgh", {0, 0}, kChanged},
        {"(to the end)", WM_KEYDOWN, VK_END, 1, nullptr, "abcdefgh", {8, 8}, kNone},
        {"typing past the limit is refused", WM_CHAR, 'x', 1, nullptr, "abcdefgh", {8, 8}, {EN_MAXTEXT}},
        {"deleting is allowed", WM_CHAR, VK_BACK, 1, nullptr, "abcdefg", {7, 7}, kChanged},
        {"select all", EM_SETSEL, 0, selection(0, -1), nullptr, "abcdefg", {0, 7}, kNone},
        {"typing over the selection fits", WM_CHAR, 'x', 1, nullptr, "x", {1, 1}, kChanged},
        {"EM_REPLACESEL is cut at the limit", EM_REPLACESEL, 0, 0, "123456", "x1234", {5, 5}, {EN_MAXTEXT, EN_UPDATE, EN_CHANGE}},
        {"EM_REPLACESEL that does not fit at all", EM_REPLACESEL, 0, 0, "z", "x1234", {5, 5}, {EN_MAXTEXT}},
        {"EM_LIMITTEXT 0 is the largest size", EM_LIMITTEXT, 0, 0, nullptr, "x1234", {5, 5}, kNone},
        {"typing fits again", WM_CHAR, '5', 1, nullptr, "x12345", {6, 6}, kChanged},
    });
    EXPECT_EQ(viewOf(edit).limit, EditBuffer::kLargestLimit);
}

TEST_F(EditControlTest, WithoutAutoHScrollTypingStopsAtTheWidth)
{
    // 80 pixels of the 8-pixel system font: ten characters.
    HWND narrow = makeEdit(0, "", 80, 24);
    type(narrow, "abcdefghijkl");
    EXPECT_EQ(textOf(narrow), "abcdefghij");
    const Codes codes = parent.takeCodes();
    // Ten accepted characters send two codes each and the two refused ones send one each: 10 * 2 +
    // 2 = 22. The size is asserted because the next lines index into the list.
    ASSERT_EQ(codes.size(), 22u);
    EXPECT_EQ(codes[20], EN_MAXTEXT);
    EXPECT_EQ(codes[21], EN_MAXTEXT);
    // Without ES_AUTOHSCROLL the view stays at its first column.
    EXPECT_EQ(viewOf(narrow).scrollColumn, 0);
    // WM_SETTEXT is not bound by the width.
    SetWindowText(narrow, "a text longer than the box");
    EXPECT_EQ(textOf(narrow), "a text longer than the box");

    HWND scrolling = makeEdit(ES_AUTOHSCROLL, "", 80, 24);
    type(scrolling, "abcdefghijkl");
    EXPECT_EQ(textOf(scrolling), "abcdefghijkl");
    // The caret is at 12 and ten columns fit, so the first visible column is 12 - 10 = 2.
    EXPECT_EQ(viewOf(scrolling).scrollColumn, 2);
    SendMessage(scrolling, WM_KEYDOWN, VK_HOME, 1);
    EXPECT_EQ(viewOf(scrolling).scrollColumn, 0);
    SendMessage(scrolling, WM_KEYDOWN, VK_END, 1);
    EXPECT_EQ(viewOf(scrolling).scrollColumn, 2);
}

TEST_F(EditControlTest, PasswordTextIsKeptButOnlyItsMaskIsShown)
{
    HWND edit = makeEdit(ES_PASSWORD | ES_AUTOHSCROLL, "secret");
    EXPECT_EQ(textOf(edit), "secret");
    EXPECT_EQ(displayOf(edit), "******");
    // Creation leaves the caret at 0, so the digits go in front of the text and not behind it.
    type(edit, "42");
    EXPECT_EQ(textOf(edit), "42secret");
    EXPECT_EQ(displayOf(edit), "********");
    EXPECT_TRUE(viewOf(edit).password);
    EXPECT_EQ(viewOf(edit).passwordChar, '*');
    char buffer[32];
    EXPECT_EQ(GetWindowText(edit, buffer, sizeof buffer), 8);
    EXPECT_STREQ(buffer, "42secret");
    // The window system's own copy of the text never holds a password.
    EXPECT_EQ(DefWindowProc(edit, WM_GETTEXTLENGTH, 0, 0), 0);

    // A multi-line edit has no password form.
    HWND multi = makeEdit(ES_PASSWORD | ES_MULTILINE, "plain");
    EXPECT_EQ(displayOf(multi), "plain");
    EXPECT_FALSE(viewOf(multi).password);
    HWND normal = makeEdit(ES_AUTOHSCROLL, "shown");
    EXPECT_EQ(displayOf(normal), "shown");
}

TEST_F(EditControlTest, MultiLineWithWantReturn)
{
    HWND edit = makeEdit(ES_MULTILINE | ES_WANTRETURN | ES_AUTOHSCROLL, "", 160, 64);
    // In "ab\r\nc" the second line starts at 4. Up from 5, which is column 1, goes to 1, and Down
    // goes back to 4 + 1 = 5. Enter adds two characters but sends one pair of notifications, and
    // Left, Right and Backspace treat those two as one. WM_SETTEXT sends nothing here, in contrast
    // to a single-line edit.
    run(edit, {
        {"WM_SETTEXT notifies nothing in a multi-line edit", WM_SETTEXT, 0, 0, "ab", "ab", {0, 0}, kNone},
        {"End", WM_KEYDOWN, VK_END, 1, nullptr, "ab", {2, 2}, kNone},
        {"Enter inserts a line break", WM_CHAR, VK_RETURN, 1, nullptr, "ab\r\n", {4, 4}, kChanged},
        {"typing on the new line", WM_CHAR, 'c', 1, nullptr, "ab\r\nc", {5, 5}, kChanged},
        {"Up keeps the column", WM_KEYDOWN, VK_UP, 1, nullptr, "ab\r\nc", {1, 1}, kNone},
        {"Down keeps the column", WM_KEYDOWN, VK_DOWN, 1, nullptr, "ab\r\nc", {5, 5}, kNone},
        {"Home goes to the line's start", WM_KEYDOWN, VK_HOME, 1, nullptr, "ab\r\nc", {4, 4}, kNone},
        {"Left steps over the line break", WM_KEYDOWN, VK_LEFT, 1, nullptr, "ab\r\nc", {2, 2}, kNone},
        {"End of the first line", WM_KEYDOWN, VK_END, 1, nullptr, "ab\r\nc", {2, 2}, kNone},
        {"Right steps over the line break", WM_KEYDOWN, VK_RIGHT, 1, nullptr, "ab\r\nc", {4, 4}, kNone},
        {"Backspace joins the lines", WM_CHAR, VK_BACK, 1, nullptr, "abc", {2, 2}, kChanged},
        {"Tab is left to the dialog", WM_CHAR, VK_TAB, 1, nullptr, "abc", {2, 2}, kNone},
        {"Ctrl+Enter's line feed is left to the dialog", WM_CHAR, '\n', 1, nullptr, "abc", {2, 2}, kNone},
    });
}

TEST_F(EditControlTest, MultiLineLineQueries)
{
    // "first" fills 0 to 4 and its break 5 and 6; "second line" starts at 7 and ends before 18;
    // the empty line is at 20 and "last" at 22.
    HWND edit = makeEdit(ES_MULTILINE, "first\r\nsecond line\r\n\r\nlast", 200, 64);
    EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 4);
    struct Line {
        int line, index, length;
        const char* text;
    };
    for (const Line& l : {Line{0, 0, 5, "first"}, Line{1, 7, 11, "second line"}, Line{2, 20, 0, ""},
                          Line{3, 22, 4, "last"}}) {
        SCOPED_TRACE(l.line);
        EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, l.line, 0), l.index);
        // EM_LINELENGTH takes a character index, not a line number, so the line's first index is
        // passed.
        EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, l.index, 0), l.length);
        char buffer[64] = {};
        *reinterpret_cast<WORD*>(buffer) = sizeof buffer - 1;
        EXPECT_EQ(SendMessage(edit, EM_GETLINE, l.line, reinterpret_cast<LPARAM>(buffer)), l.length);
        // The text is built from the known length because EM_GETLINE does not end it with a zero.
        EXPECT_EQ(std::string(buffer, l.length), l.text);
    }
    EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 4, 0), -1);
    // EM_GETLINE copies no more than the size in its first word, and no terminating zero.
    char small[8] = {};
    *reinterpret_cast<WORD*>(small) = 3;
    EXPECT_EQ(SendMessage(edit, EM_GETLINE, 1, reinterpret_cast<LPARAM>(small)), 3);
    // The size word at the front is overwritten by the text. The fourth byte still has the zero it
    // was initialised with, so no more than three characters were copied.
    EXPECT_EQ(std::string(small, 4), std::string("sec\0", 4));
    EXPECT_EQ(SendMessage(edit, EM_GETLINE, 9, reinterpret_cast<LPARAM>(small)), 0);
    // -1: the caret's line; the unselected characters of the selection's lines.
    SendMessage(edit, EM_SETSEL, 0, selection(9, 9));
    // The caret at 9 is in the second line, which starts at 7.
    EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, static_cast<WPARAM>(-1), 0), 7);
    SendMessage(edit, EM_SETSEL, 0, selection(2, 10));
    // The selection from 2 to 10 touches two lines: "fi" remains in front of it, and from 10 to
    // the line's end at 18 there are eight more characters.
    EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, static_cast<WPARAM>(-1), 0), 2 + 8);

    // Only 0xFFFF means the selection: an index of 32768 or more is a character index.
    const std::string longText = std::string(40000, 'x') + "\r\nab";
    HWND large = makeEdit(ES_MULTILINE, longText.c_str(), 200, 64);
    for (const WPARAM index : {WPARAM{40002}, WPARAM{40003}, WPARAM{0xFFFE}}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(SendMessage(large, EM_LINELENGTH, index, 0), 2);
    }
    // 32768 would be negative as a signed 16-bit number; read as an index it falls in the long
    // first line.
    EXPECT_EQ(SendMessage(large, EM_LINELENGTH, 32768, 0), 40000);
    SendMessage(large, EM_SETSEL, 0, selection(40003, 40003));
    // With a bare caret nothing is selected, so the whole length of the caret's line counts.
    EXPECT_EQ(SendMessage(large, EM_LINELENGTH, 0xFFFF, 0), 2);

    HWND single = makeEdit(ES_AUTOHSCROLL, "one line");
    EXPECT_EQ(SendMessage(single, EM_GETLINECOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessage(single, EM_LINEINDEX, 0, 0), 0);
    EXPECT_EQ(SendMessage(single, EM_LINELENGTH, 3, 0), 8);
}

TEST_F(EditControlTest, MultiLineScrollsToKeepTheCaretLineVisible)
{
    // 32 pixels of the 16-pixel system font: two lines.
    HWND edit = makeEdit(ES_MULTILINE | ES_WANTRETURN, "", 160, 32);
    type(edit, "1\r2\r3\r4");
    EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 4);
    EXPECT_EQ(viewOf(edit).firstVisibleLine, 2);
    SendMessage(edit, WM_KEYDOWN, VK_PRIOR, 1);  // two lines up, same column
    EXPECT_EQ(selectionOf(edit), (Selection{4, 4}));
    // The view scrolls up just far enough to show the caret's line, so it starts at 1.
    EXPECT_EQ(viewOf(edit).firstVisibleLine, 1);
}

TEST_F(EditControlTest, DialogCodes)
{
    const LRESULT base = DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS;
    struct Case {
        const char* what;
        DWORD style;
        bool withMessage;
        UINT message;
        WPARAM key;
        LRESULT expected;
    };
    // Asked without a message, a multi-line edit claims all keys. Asked about a particular
    // message, it gives up Tab, Escape and, without ES_WANTRETURN, Enter, both as a key and as a
    // character, so that the dialog can act on them.
    const Case cases[] = {
        {"single line", ES_AUTOHSCROLL, false, 0, 0, base},
        {"single line, Enter", ES_AUTOHSCROLL, true, WM_KEYDOWN, VK_RETURN, base},
        {"multi-line without a message", ES_MULTILINE, false, 0, 0, base | DLGC_WANTALLKEYS},
        {"multi-line, Enter without want-return", ES_MULTILINE, true, WM_KEYDOWN, VK_RETURN, base},
        {"multi-line, Enter's character without want-return", ES_MULTILINE, true, WM_CHAR, VK_RETURN, base},
        {"multi-line, Enter with want-return", ES_MULTILINE | ES_WANTRETURN, true, WM_KEYDOWN, VK_RETURN, base | DLGC_WANTALLKEYS},
        {"multi-line, Tab", ES_MULTILINE | ES_WANTRETURN, true, WM_KEYDOWN, VK_TAB, base},
        {"multi-line, Escape", ES_MULTILINE | ES_WANTRETURN, true, WM_KEYDOWN, VK_ESCAPE, base},
        {"multi-line, a letter", ES_MULTILINE, true, WM_CHAR, 'a', base | DLGC_WANTALLKEYS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND edit = makeEdit(c.style);
        MSG msg{edit, c.message, c.key, 1, 0, {0, 0}};
        // An lParam of 0 is the general question; otherwise it points to the message the dialog is
        // about to handle.
        const LPARAM lParam = c.withMessage ? reinterpret_cast<LPARAM>(&msg) : 0;
        EXPECT_EQ(SendMessage(edit, WM_GETDLGCODE, 0, lParam), c.expected);
        DestroyWindow(edit);
    }
    // Ctrl+Enter goes to the dialog even with want-return.
    HWND edit = makeEdit(ES_MULTILINE | ES_WANTRETURN);
    MSG enter{edit, WM_KEYDOWN, VK_RETURN, 1, 0, {0, 0}};
    // The message does not say whether Ctrl is down, so the edit has to look at the key state,
    // which the test sets by hand.
    setKeyHeld(parent.handle(), VK_CONTROL, true);
    EXPECT_EQ(SendMessage(edit, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&enter)), base);
    setKeyHeld(parent.handle(), VK_CONTROL, false);
    // The same message gets the other answer once Ctrl is up, so the difference comes from the key
    // alone.
    EXPECT_EQ(SendMessage(edit, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&enter)), base | DLGC_WANTALLKEYS);
}

TEST_F(EditControlTest, ReadOnlyRefusesTypingButKeepsSelection)
{
    HWND edit = makeEdit(ES_READONLY | ES_AUTOHSCROLL, "fixed");
    // Read-only stops what the user types, not what the program sends: EM_REPLACESEL still inserts
    // at the caret and notifies. A refused key sends nothing, not even EN_MAXTEXT.
    run(edit, {
        {"typing is ignored", WM_CHAR, 'x', 1, nullptr, "fixed", {0, 0}, kNone},
        {"Backspace is ignored", WM_CHAR, VK_BACK, 1, nullptr, "fixed", {0, 0}, kNone},
        {"Delete is ignored", WM_KEYDOWN, VK_DELETE, 1, nullptr, "fixed", {0, 0}, kNone},
        {"selection still works", EM_SETSEL, 0, selection(1, 3), nullptr, "fixed", {1, 3}, kNone},
        {"caret keys still work", WM_KEYDOWN, VK_END, 1, nullptr, "fixed", {5, 5}, kNone},
        {"the program may still replace", EM_REPLACESEL, 0, 0, "!", "fixed!", {6, 6}, kChanged},
        {"EM_SETREADONLY FALSE", EM_SETREADONLY, FALSE, 0, nullptr, "fixed!", {6, 6}, kNone},
        {"typing works again", WM_CHAR, '?', 1, nullptr, "fixed!?", {7, 7}, kChanged},
        {"EM_SETREADONLY TRUE", EM_SETREADONLY, TRUE, 0, nullptr, "fixed!?", {7, 7}, kNone},
        {"typing is ignored again", WM_CHAR, 'x', 1, nullptr, "fixed!?", {7, 7}, kNone},
    });
    // EM_SETREADONLY was last sent with TRUE, and the window style has to agree with it.
    EXPECT_NE(GetWindowLong(edit, GWL_STYLE) & ES_READONLY, 0);
}

TEST_F(EditControlTest, CaseConversionOfTypedCharacters)
{
    HWND upper = makeEdit(ES_UPPERCASE | ES_AUTOHSCROLL);
    // The digit has no case and comes through unchanged.
    type(upper, "abC1");
    EXPECT_EQ(textOf(upper), "ABC1");
    HWND lower = makeEdit(ES_LOWERCASE | ES_AUTOHSCROLL);
    type(lower, "AbC1");
    EXPECT_EQ(textOf(lower), "abc1");
}

TEST_F(EditControlTest, FocusNotifications)
{
    HWND edit = makeEdit(ES_AUTOHSCROLL, "abc");
    HWND other = makeEdit(ES_AUTOHSCROLL, "xyz");
    SetFocus(edit);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_TRUE(viewOf(edit).focused);
    SetFocus(other);
    EXPECT_FALSE(viewOf(edit).focused);
    // The full log is read here because takeCodes gives codes alone, and both edits have the same
    // id; the control handle tells which one spoke.
    const auto& log = ControlTestParent::log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].code, EN_SETFOCUS);
    EXPECT_EQ(log[0].control, edit);
    // The edit losing the focus is heard before the one gaining it.
    EXPECT_EQ(log[1].code, EN_KILLFOCUS);
    EXPECT_EQ(log[1].control, edit);
    EXPECT_EQ(log[2].code, EN_SETFOCUS);
    EXPECT_EQ(log[2].control, other);
    EXPECT_EQ(log[0].id, 100);
}

TEST_F(EditControlTest, ShiftExtendsTheSelection)
{
    HWND edit = makeEdit(ES_AUTOHSCROLL, "abcdef");
    SendMessage(edit, WM_KEYDOWN, VK_END, 1);
    // Shift is set as key state because WM_KEYDOWN does not carry it.
    setKeyHeld(parent.handle(), VK_SHIFT, true);
    SendMessage(edit, WM_KEYDOWN, VK_LEFT, 1);
    SendMessage(edit, WM_KEYDOWN, VK_LEFT, 1);
    // The anchor stays at 6, where End left it, while the caret moves to 4; Home then takes the
    // caret on to 0.
    EXPECT_EQ(selectionOf(edit), (Selection{4, 6}));
    EXPECT_EQ(viewOf(edit).caret, 4);
    SendMessage(edit, WM_KEYDOWN, VK_HOME, 1);
    EXPECT_EQ(selectionOf(edit), (Selection{0, 6}));
    setKeyHeld(parent.handle(), VK_SHIFT, false);
    // The selection covers the six characters, so the z replaces them all.
    SendMessage(edit, WM_CHAR, 'z', 1);
    EXPECT_EQ(textOf(edit), "z");
}

TEST_F(EditControlTest, CtrlArrowsMoveByWords)
{
    HWND edit = makeEdit(ES_AUTOHSCROLL, "one two three");
    setKeyHeld(parent.handle(), VK_CONTROL, true);
    // The words start at 0, 4 and 8: Right goes to 4, Right again to 8, and Left back to 4.
    SendMessage(edit, WM_KEYDOWN, VK_RIGHT, 1);
    EXPECT_EQ(selectionOf(edit), (Selection{4, 4}));
    SendMessage(edit, WM_KEYDOWN, VK_RIGHT, 1);
    SendMessage(edit, WM_KEYDOWN, VK_LEFT, 1);
    EXPECT_EQ(selectionOf(edit), (Selection{4, 4}));
    setKeyHeld(parent.handle(), VK_CONTROL, false);
}

TEST_F(EditControlTest, MouseSetsTheCaretAndTakesTheFocus)
{
    HWND edit = makeEdit(ES_AUTOHSCROLL, "hello world");
    // x is 26, or 3.25 cells, and goes to position 3; the next click at 30 is 3.75 cells and goes
    // to 4. The caret lands on the nearest boundary between characters.
    click(edit, 8 * 3 + 2, 5);  // in the fourth cell, nearer its left edge
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(selectionOf(edit), (Selection{3, 3}));
    click(edit, 8 * 3 + 6, 5);  // nearer the fifth cell
    EXPECT_EQ(selectionOf(edit), (Selection{4, 4}));
    // A click with Shift keeps the anchor at 4 and moves the caret to 64 / 8 = 8.
    click(edit, 8 * 8, 5, MK_SHIFT);
    EXPECT_EQ(selectionOf(edit), (Selection{4, 8}));
    click(edit, 1000, 5);  // beyond the text: its end
    EXPECT_EQ(selectionOf(edit), (Selection{11, 11}));
    // Dragging selects.
    SendMessage(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 5));
    SendMessage(edit, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(8 * 5, 5));
    SendMessage(edit, WM_LBUTTONUP, 0, MAKELPARAM(8 * 5, 5));
    EXPECT_EQ(selectionOf(edit), (Selection{0, 5}));
    // The button has been released, so this move must leave the selection alone.
    SendMessage(edit, WM_MOUSEMOVE, 0, MAKELPARAM(8 * 9, 5));
    EXPECT_EQ(selectionOf(edit), (Selection{0, 5}));
    // A double click selects the word.
    SendMessage(edit, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(8 * 7, 5));
    SendMessage(edit, WM_LBUTTONUP, 0, MAKELPARAM(8 * 7, 5));
    // 8 * 7 is position 7, inside "world", which runs from 6 to 11.
    EXPECT_EQ(selectionOf(edit), (Selection{6, 11}));
    // The first click brings the focus and its one notification; the later clicks, the drag and
    // the double click send none.
    EXPECT_EQ(parent.takeCodes(), (Codes{EN_SETFOCUS}));
}

TEST_F(EditControlTest, DisabledEditIgnoresTheMouse)
{
    // The click is sent to the edit itself, so the edit has to leave both focus and selection as
    // they were.
    HWND edit = makeEdit(ES_AUTOHSCROLL | WS_DISABLED, "abc");
    click(edit, 8 * 2, 5);
    EXPECT_NE(GetFocus(), edit);
    EXPECT_EQ(selectionOf(edit), (Selection{0, 0}));
}

TEST_F(EditControlTest, PresenterHearsOfEveryVisibleChange)
{
    struct Recorder : pellam::platform::Presenter {
        bool supplyInput(HWND) override { return false; }
        void windowChanged(HWND window) override { changed.push_back(window); }
        std::vector<HWND> changed;
    } recorder;
    HWND edit = makeEdit(ES_AUTOHSCROLL, "abcdef");
    // The result is kept in a named variable declared after recorder, so it is destroyed first,
    // while recorder still exists.
    const auto installed = pellam::platform::installPresenter(recorder);
    struct Case {
        const char* what;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool changes;
    };
    // The rows run on one edit in this order: the second row repeats the first one's selection,
    // and since nothing looks different, the presenter must not be told.
    const Case cases[] = {
        {"selection", EM_SETSEL, 0, selection(1, 3), true},
        {"same selection again", EM_SETSEL, 0, selection(1, 3), false},
        {"caret key", WM_KEYDOWN, VK_END, 1, true},
        {"typing", WM_CHAR, 'x', 1, true},
        {"a query", EM_GETSEL, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.changed.clear();
        SendMessage(edit, c.message, c.wParam, c.lParam);
        // What counts is whether there was a report, not how many; one message may cause several.
        EXPECT_EQ(!recorder.changed.empty(), c.changes);
        for (HWND w : recorder.changed) EXPECT_EQ(w, edit);
    }
}

TEST_F(EditControlTest, MouseInAMultiLineEditPicksTheLine)
{
    HWND edit = makeEdit(ES_MULTILINE, "ab\r\ncdef\r\ng", 160, 64);
    // y is 20, in the second 16-pixel row, whose line "cdef" starts at 4; column 3 makes it 7.
    click(edit, 8 * 3, 16 + 4);
    EXPECT_EQ(selectionOf(edit), (Selection{7, 7}));
    click(edit, 8 * 3, 16 * 3 + 4);  // below the last line: on the last line
    // The text has three lines and the click falls in a fourth row. Column 3 is also past the
    // single "g", so the caret goes to the end of the text, 11.
    EXPECT_EQ(selectionOf(edit), (Selection{11, 11}));
}

TEST_F(EditControlTest, ParentMayDestroyTheEditInANotification)
{
    HWND edit = makeEdit(ES_AUTOHSCROLL, "abc");
    // Being static, the window can be used in the lambda without a capture.
    static HWND victim;
    victim = edit;
    ControlTestParent::onNotification() = [](const pellam::platform::testing::Notification& n) {
        if (n.code == EN_UPDATE) DestroyWindow(victim);
    };
    // The window is destroyed while the edit is still handling this character, so the control must
    // not go on using its state once the notification returns.
    SendMessage(edit, WM_CHAR, 'x', 1);
    EXPECT_FALSE(IsWindow(edit));
    // EN_CHANGE would normally follow, but there is no longer an edit to send it.
    EXPECT_EQ(parent.takeCodes(), (Codes{EN_UPDATE}));
}

TEST_F(EditControlTest, BadArgumentsGetTheErrorValue)
{
    HWND edit = makeEdit(ES_AUTOHSCROLL, "abc");
    EXPECT_EQ(SendMessage(edit, WM_GETTEXT, 10, 0), 0);
    char buffer[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(SendMessage(edit, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 0);
    // A size of 0 leaves no room even for a terminating zero, so the buffer must stay untouched.
    EXPECT_EQ(buffer[0], 'x');
    // A size of 2 includes the terminating zero, so one character of "abc" is copied and counted.
    EXPECT_EQ(SendMessage(edit, WM_GETTEXT, 2, reinterpret_cast<LPARAM>(buffer)), 1);
    EXPECT_STREQ(buffer, "a");
    EXPECT_EQ(SendMessage(edit, EM_GETLINE, 0, 0), 0);
    EXPECT_EQ(SendMessage(edit, EMX_GETVIEWSTATE, 0, 0), FALSE);
    // A null text empties the edit, as an empty string would.
    SendMessage(edit, WM_SETTEXT, 0, 0);
    EXPECT_EQ(textOf(edit), "");
    SendMessage(edit, EM_REPLACESEL, 0, 0);
    EXPECT_EQ(textOf(edit), "");
    // Characters beyond one byte are not text.
    SendMessage(edit, WM_CHAR, 0x1234, 1);
    // The value must be refused as a whole; cut down to its low byte 0x34, it would have typed a
    // "4".
    EXPECT_EQ(textOf(edit), "");
}

}  // namespace

namespace {

using pellam::platform::DialogItemTemplate;
using pellam::platform::DialogTemplate;
using pellam::platform::testing::postKey;
using pellam::platform::testing::runDialog;

// The dialog procedure has no argument for handing a result back to the test, so the text goes
// through this variable.
std::string g_editTextAtEnd;

// Ends the dialog on IDOK and IDCANCEL, keeping the edit's text as it was then.
BOOL keepTextDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    // TRUE leaves it to the dialog to place the first focus, which goes to the edit as the first
    // item with WS_TABSTOP.
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        // The text is read before EndDialog, while the edit can still be asked for it.
        g_editTextAtEnd = textOf(GetDlgItem(dialog, 101));
        EndDialog(dialog, wParam);
        return TRUE;
    }
    return FALSE;
}

TEST(EditInADialogTest, EnterGoesToTheDefaultButtonUnlessTheEditWantsIt)
{
    struct Case {
        const char* what;
        DWORD style;
        int result;
        const char* text;
    };
    // Enter is followed by Escape. In the first two cases Enter presses the default button and the
    // dialog ends with IDOK. In the third the edit takes Enter as text, so the dialog stays open
    // until Escape ends it with IDCANCEL.
    const Case cases[] = {
        {"single line", ES_AUTOHSCROLL, IDOK, "ab"},
        {"multi-line without want-return", ES_MULTILINE, IDOK, "ab"},
        // The focus arrives with the whole text selected, so the line break replaces it.
        {"multi-line with want-return", ES_MULTILINE | ES_WANTRETURN, IDCANCEL, "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DialogItemTemplate items[] = {
            {"ab", 101, "EDIT", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | c.style, 4, 4, 80, 30},
            {"OK", IDOK, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 4, 40, 40, 14},
        };
        const DialogTemplate dialog{"EDITENTER", WS_POPUP | WS_CAPTION, 0, 0, 100, 60, "Enter", "", 0, items, 2, "test", 1};
        // Cleared so that the text kept by one case cannot pass for the result of the next.
        g_editTextAtEnd.clear();
        const int result = runDialog(dialog, keepTextDialog,
                                     {[](HWND d) { postKey(d, VK_RETURN); }, [](HWND d) { postKey(d, VK_ESCAPE); }});
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(g_editTextAtEnd, c.text);
    }
}

}  // namespace
