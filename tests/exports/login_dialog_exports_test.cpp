// The login dialog: PLLOGIN on a freshly loaded libpellam.so, answered by user scripts
// in-process; its tries, messages and the match, what a trace and a dump show of the secrets,
// and the layout of the "LOGIN" template.
#include <cstdint>
#include <string>

#include "fresh_library.h"
#include "platform/kernel/resource_registry.h"
#include "platform/headless/script_api.h"
#include "platform/user/trace.h"
#include "platform/win_messages.h"
#include "platform/win_styles.h"
#include "platform/win_user.h"
#include "tests/support/template_geometry.h"

namespace {

using pellam::platform::DialogItemTemplate;
using pellam::platform::DialogTemplate;
using pellam::platform::ScriptResult;

// Each test plays a user at the login dialog through a script put together from firstTry, nextTry,
// refused and kFailed, which must be joined in the order the dialog asks for them. The login()
// helper runs such a script around one PLLOGIN call and returns the user name, empty when the
// login was cancelled or failed.
class LoginDialogExportsTest : public FreshLibraryTest {
protected:
    void bindExports() override
    {
        bind(plLogin, "PLLOGIN");
        bind(loginDialog, "LOGINDIALOG");
    }

    // Logs in while `script` answers; the run must succeed.
    std::string login(const std::string& script, const char* pairs, const char* caption = "Sign in",
                      ScriptResult* result = nullptr)
    {
        const char* user = nullptr;
        // The pointer is read only after the script run has ended, so the returned text has to
        // outlive the dialog. ResultStaysUntilTheNextLoginAndCancelEmptiesIt checks that on its
        // own.
        ScriptResult run = pellam::platform::runScript(script, [&] { user = plLogin(0, caption, pairs); });
        EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
        if (result) *result = run;
        EXPECT_NE(user, nullptr);
        // A null result has already been reported by the line above; the replacement text is
        // needed because building a std::string from a null pointer is undefined.
        return user ? user : "(null)";
    }

    decltype(&::PLLOGIN) plLogin = nullptr;
    decltype(&::LOGINDIALOG) loginDialog = nullptr;
};

// Script lines: the first try with user and password typed in the empty boxes.
std::string firstTry(const std::string& user, const std::string& password)
{
    // Relies on the user name box having the focus when the dialog opens, and on Tab leading from
    // there to the password box. Button 1 is OK.
    return "type \"" + user + "\"\nkey Tab\ntype \"" + password + "\"\nclick 1\n";
}

// A later try: the password box has the focus with its text selected, so typing replaces it.
std::string nextTry(const std::string& password) { return "type \"" + password + "\"\nclick 1\n"; }

// The message after a wrong try, answered.
std::string refused(const std::string& user)
{
    // The message names the user as typed, so an empty name gives "for ." with nothing between.
    // Enter closes the message and brings the script back to the login dialog, ready for nextTry
    // or a click on Cancel.
    return "expect template \"MSGATTENTION\"\nexpect dialog \"Incorrect Password.\"\n"
           "expect text 101 \"Enter the valid password for " +
           user + ".\"\nkey Enter\n";
}

// The third wrong try shows the same template and caption as the earlier ones and differs only in
// its text. The login is over once it is answered, so no step for the login dialog may follow.
const char* const kFailed =
    "expect template \"MSGATTENTION\"\nexpect dialog \"Incorrect Password.\"\nexpect text 101 \"Login failed.\"\n"
    "key Enter\n";

TEST_F(LoginDialogExportsTest, TriesMatchAndOutcome)
{
    struct Case {
        const char* name;
        // One user per line, with a tab between name and password.
        const char* pairs;
        // A std::string, unlike the other fields, because most scripts are joined from the helpers
        // above.
        std::string script;
        const char* result;
    };
    // Two wrong tries are answered with a new prompt and the third ends the login, so "three
    // wrong" uses refused twice and then kFailed. A match ignores case but the result keeps what
    // was typed: ADA against a listed ada returns "ADA". The entry "bob" without a tab does not
    // let bob in with an empty password.
    const Case cases[] = {
        {"right at once", "ada\tsecret", firstTry("ada", "secret"), "ada"},
        {"Enter for OK", "ada\tsecret", "type \"ada\"\nkey Tab\ntype \"secret\"\nkey Enter\n", "ada"},
        {"the second of several pairs", "bob\thunter2\nada\tsecret\ncyd\tswordfish", firstTry("ada", "secret"),
         "ada"},
        {"case of user and password; the name as typed", "ada\tsecret", firstTry("ADA", "SeCrEt"), "ADA"},
        {"listed in capitals", "Ada\tSECRET", firstTry("ada", "secret"), "ada"},
        {"two wrong then right", "ada\tsecret",
         firstTry("ada", "wrong") + refused("ada") + nextTry("worse") + refused("ada") + nextTry("secret"), "ada"},
        {"three wrong", "ada\tsecret",
         firstTry("ada", "a") + refused("ada") + nextTry("b") + refused("ada") + nextTry("c") + kFailed, ""},
        {"another user's password", "ada\tsecret\nbob\thunter2", firstTry("ada", "hunter2") + refused("ada") + "click 2\n",
         ""},
        {"Cancel", "ada\tsecret", "type \"ada\"\nkey Tab\ntype \"secret\"\nclick 2\n", ""},
        {"Escape", "ada\tsecret", "type \"ada\"\nkey Escape\n", ""},
        {"Cancel after a wrong try", "ada\tsecret", firstTry("ada", "x") + refused("ada") + "click 2\n", ""},
        {"an empty list refuses", "", firstTry("ada", "secret") + refused("ada") + "click 2\n", ""},
        {"empty lines in the list", "\n\nbob\thunter2\n\n\nada\tsecret\n\n", firstTry("ada", "secret"), "ada"},
        {"empty lines, the last pair", "\n\nbob\thunter2\n\n\nada\tsecret\n\n", firstTry("bob", "hunter2"), "bob"},
        // The whole item must match: no prefix, no extension, no single column.
        {"password too short", "ada\tsecret", firstTry("ada", "secre") + refused("ada") + "click 2\n", ""},
        {"password too long", "ada\tsecret", firstTry("ada", "secrets") + refused("ada") + "click 2\n", ""},
        {"user name too short", "ada\tsecret", firstTry("ad", "secret") + refused("ad") + "click 2\n", ""},
        {"user name alone", "ada\tsecret\nbob", firstTry("bob", "") + refused("bob") + "click 2\n", ""},
        {"user and password swapped", "ada\tsecret", firstTry("secret", "ada") + refused("secret") + "click 2\n", ""},
        {"empty boxes against a list", "ada\tsecret", "click 1\n" + refused("") + "click 2\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The template check is put in front of each script, so it runs before the first key is
        // typed.
        EXPECT_EQ(login("expect template \"LOGIN\"\n" + c.script, c.pairs), c.result);
    }
}

TEST_F(LoginDialogExportsTest, CaptionAndBoxesAfterAWrongTry)
{
    // The caption replaces "Login"; after a wrong try the user name stays and the password is
    // selected, so typing replaces it.
    const std::string script = "expect dialog \"Members only\"\nexpect text 101 \"\"\nexpect text 102 \"\"\n" +
                               firstTry("ada", "wrong") + refused("ada") +
                               "expect text 101 \"ada\"\nexpect text 102 \"wrong\"\ntype \"secret\"\n"
                               "expect text 102 \"secret\"\nexpect text 101 \"ada\"\nclick 1\n";
    // The script finds "secret" in the box and not "wrongsecret", which shows that the old
    // password was selected. The accepted login shows that the user name did not have to be typed
    // again.
    EXPECT_EQ(login(script, "ada\tsecret", "Members only"), "ada");
}

TEST_F(LoginDialogExportsTest, EachCallStartsWithThreeTries)
{
    // Two wrong tries, then Cancel; the next call again allows two wrong tries before a right one.
    EXPECT_EQ(login(firstTry("ada", "a") + refused("ada") + nextTry("b") + refused("ada") + "click 2\n",
                    "ada\tsecret"),
              "");
    // If the count carried over from the cancelled call, the first wrong try here would be the
    // third and bring the "Login failed." message, and the script would stop matching.
    EXPECT_EQ(login(firstTry("ada", "a") + refused("ada") + nextTry("b") + refused("ada") + nextTry("secret"),
                    "ada\tsecret"),
              "ada");
}

TEST_F(LoginDialogExportsTest, ResultStaysUntilTheNextLoginAndCancelEmptiesIt)
{
    const char* first = nullptr;
    // Calls the export directly instead of through login(), which would return a copy and hide
    // whether the library's own text is still there after the dialog has closed.
    ScriptResult run =
        pellam::platform::runScript(firstTry("ada", "secret"), [&] { first = plLogin(0, "Sign in", "ada\tsecret"); });
    EXPECT_FALSE(run.failed);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first, "ada");
    // The next login's Cancel empties it; a later success and a later failure set it again.
    EXPECT_EQ(login("key Escape\n", "ada\tsecret"), "");
    EXPECT_EQ(login(firstTry("bob", "pw"), "bob\tpw"), "bob");
    // Three wrong tries against a list without bob must replace the "bob" left by the successful
    // login before it with an empty text.
    EXPECT_EQ(login(firstTry("bob", "pw") + refused("bob") + nextTry("x") + refused("bob") + nextTry("y") + kFailed,
                    "ada\tsecret"),
              "");
}

TEST_F(LoginDialogExportsTest, SecretsStayOutOfTracesAndDumps)
{
    pellam::platform::setTraceEnabled(true);
    // Capturing starts before the script runs and has to be ended by the matching
    // GetCapturedStderr call, which also returns the text.
    testing::internal::CaptureStderr();
    ScriptResult run;
    // The first dump is taken with empty boxes, the second after the refused try, while the
    // password box still holds "Wrongpass".
    const std::string script = "dump\n" + firstTry("ada", "Wrongpass") + refused("ada") + "dump\n" +
                               nextTry("Topsecret");
    const char* user = nullptr;
    // "Hunterpw" is never typed; it belongs to another user and checks that the list passed in
    // does not show up either.
    run = pellam::platform::runScript(script, [&] { user = plLogin(0, "Sign in", "bob\tHunterpw\nada\tTopsecret"); });
    const std::string err = testing::internal::GetCapturedStderr();
    // Tracing is switched off ahead of the first ASSERT, since a failing ASSERT leaves the test at
    // once and would keep it on for the tests that follow.
    pellam::platform::setTraceEnabled(false);
    EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
    ASSERT_NE(user, nullptr);
    EXPECT_STREQ(user, "ada");
    // Without this the search for secrets would also succeed on an empty capture.
    EXPECT_NE(err.find("trace:"), std::string::npos);  // the trace did run
    // An ASSERT, because a dump is indexed further down.
    ASSERT_EQ(run.dumps.size(), 2u);
    std::string seen = err;
    for (const std::string& dump : run.dumps) seen += dump;
    // The shortened forms catch a secret whose first letter was cut off or printed apart from the
    // rest, for example "opsecret" for "Topsecret".
    for (const char* secret : {"Wrongpass", "Topsecret", "Hunterpw", "opsecret", "unterpw", "rongpass"}) {
        SCOPED_TRACE(secret);
        EXPECT_EQ(seen.find(secret), std::string::npos);
    }
    // Shows that the dump really described the password box, so the missing secrets are not due to
    // a missing control.
    EXPECT_NE(run.dumps[0].find("ES_PASSWORD"), std::string::npos) << run.dumps[0];
}

TEST_F(LoginDialogExportsTest, DialogProcedureIgnoresOtherMessages)
{
    // The procedure gets a real window here, but one without the dialog's edit boxes, so a message
    // it ought to ignore finds no controls to work on.
    const HWND window = CreateWindow("STATIC", "x", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    ASSERT_NE(window, 0);
    EXPECT_EQ(loginDialog(window, WM_COMMAND, 101, 0), 0);  // a change in the user name box
    EXPECT_EQ(loginDialog(window, WM_COMMAND, 102, 0), 0);
    EXPECT_EQ(loginDialog(window, WM_SETTEXT, 0, 0), 0);
    DestroyWindow(window);
}

// The template, as the library registers it.

const DialogItemTemplate* firstItem(const DialogTemplate& t, int id)
{
    for (int i = 0; i < t.itemCount; ++i)
        if (t.items[i].id == id) return &t.items[i];
    return nullptr;
}

// The static label whose text is `label`.
const DialogItemTemplate* labelItem(const DialogTemplate& t, const char* label)
{
    // Labels are found by their text and not by an id. The std::string conversions make == compare
    // characters; on the bare pointers it would compare addresses.
    for (int i = 0; i < t.itemCount; ++i)
        if (std::string(t.items[i].className) == "STATIC" && std::string(t.items[i].text) == label) return &t.items[i];
    return nullptr;
}

TEST_F(LoginDialogExportsTest, TemplateHasItsControls)
{
    const DialogTemplate* t = pellam::platform::findDialogTemplate(0, "LOGIN");
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->caption, "Login");
    EXPECT_TRUE(t->style & WS_CAPTION);

    struct Case {
        int id;
        const char* label;
        bool password;
    };
    // The two boxes differ in one style only: ES_PASSWORD must be set on 102 and must be absent
    // from 101.
    const Case edits[] = {{101, "Username:", false}, {102, "Password:", true}};
    for (const Case& c : edits) {
        SCOPED_TRACE(c.id);
        const DialogItemTemplate* edit = firstItem(*t, c.id);
        ASSERT_NE(edit, nullptr);
        EXPECT_STREQ(edit->className, "EDIT");
        EXPECT_TRUE(edit->style & ES_AUTOHSCROLL);
        EXPECT_TRUE(edit->style & WS_TABSTOP);
        EXPECT_EQ((edit->style & ES_PASSWORD) != 0, c.password);
        const DialogItemTemplate* label = labelItem(*t, c.label);
        // Stops the test before the label's position is read through a null pointer.
        ASSERT_NE(label, nullptr);
        // The label at the left of its box, on the same row.
        EXPECT_LE(label->x + label->cx, edit->x);
        EXPECT_EQ(label->y, edit->y);
    }
    EXPECT_LT(firstItem(*t, 101)->y, firstItem(*t, 102)->y);

    const DialogItemTemplate* ok = firstItem(*t, IDOK);
    const DialogItemTemplate* cancel = firstItem(*t, IDCANCEL);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_STREQ(ok->className, "BorBtn");
    EXPECT_STREQ(cancel->className, "BorBtn");
    EXPECT_STREQ(ok->text, "OK");
    EXPECT_STREQ(cancel->text, "Cancel");
    EXPECT_EQ(ok->style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    // BS_PUSHBUTTON is zero, so no single bit marks it; only the masked comparison can tell a
    // plain push button from the other kinds.
    EXPECT_EQ(cancel->style & BS_TYPEMASK, BS_PUSHBUTTON);
    // Below the boxes, OK before Cancel.
    EXPECT_GE(ok->y, firstItem(*t, 102)->y + firstItem(*t, 102)->cy);
    EXPECT_EQ(ok->y, cancel->y);
    EXPECT_LT(ok->x, cancel->x);
}

TEST_F(LoginDialogExportsTest, TemplateLayoutDoesNotOverlap)
{
    const DialogTemplate* t = pellam::platform::findDialogTemplate(0, "LOGIN");
    ASSERT_NE(t, nullptr);
    for (int i = 0; i < t->itemCount; ++i) {
        const DialogItemTemplate& a = t->items[i];
        SCOPED_TRACE("item " + std::to_string(i) + " id " + std::to_string(a.id));
        expectInsideOnCells(*t, a);
        // Room for the label's text.
        if (std::string(a.className) == "STATIC") {
            // Four horizontal dialog units make one average character, so "Username:" with its
            // nine characters needs a width of at least 36.
            EXPECT_GE(a.cx, 4 * static_cast<int>(std::string(a.text).size()));
        }
        // Starting at i + 1 visits each pair once and never compares an item with itself. No pair
        // is exempt, as there are no group frames here.
        for (int j = i + 1; j < t->itemCount; ++j) {
            SCOPED_TRACE("with item " + std::to_string(j));
            EXPECT_FALSE(overlaps(a, t->items[j]));
        }
    }
}

}  // namespace
