// The login dialog: PLLOGIN asks for a user name and a password and checks the pair against the
// caller's accepted user/password pairs (a ListText of "user\tpassword" items), three tries.
//
// The accepted pairs and the typed password are secrets: they never go into a message that
// names them, a trace or a dump (the password edit is ES_PASSWORD, which both mask), and every
// buffer of this file that held them is overwritten with zeros before it is let go. The pairs'
// buffer is kept (emptied and zeroed) between calls, so a later, shorter list reuses it. When
// PLLOGIN returns, no copy of the password or the pairs is left; the user name (the result)
// stays until the next call.
#include <strings.h>

#include <cctype>
#include <cstdint>
#include <cstring>

#include "frame/dialog_services.h"
#include "frame/list_text.h"
#include "frame/message_dialogs.h"
#include "include/pellam.h"
#include "platform/win_messages.h"
#include "platform/win_user.h"
#include "strings/export.h"
#include "strings/str.h"
#include "strings/str_tokenizer.h"

namespace pellam {

// Inspection for tests (not exported): an observer that sees the accepted pairs' storage at
// every OK, and the module state as it stands.
using LoginPairsObserver = void (*)(const char* storage, int bytes);
void setLoginPairsObserver(LoginPairsObserver observer);
const char* loginAcceptedPairs();
int16_t loginFailedTries();

namespace {

constexpr int kUserNameId = 101;
constexpr int kPasswordId = 102;
constexpr int kTries = 3;
constexpr int kPasswordBufferSize = 1024;  // as ReadItemText: at most 1023 characters

struct LoginState {
    Str caption;
    Str acceptedPairs;
    Str userName;  // the result
    int16_t failedTries = 0;
};

LoginState& loginState()
{
    static LoginState state;
    return state;
}

LoginPairsObserver pairsObserver = nullptr;

// Advances `p` past `part` when the text at `p` starts with it, ignoring case.
bool skipIgnoringCase(const char*& p, const char* part)
{
    for (; *part != '\0'; ++part, ++p) {
        if (*p == '\0') return false;
        if (std::tolower(static_cast<unsigned char>(*p)) != std::tolower(static_cast<unsigned char>(*part)))
            return false;
    }
    return true;
}

// Whether the item is user + "\t" + password, whole, ignoring case; no joined copy of the
// password is made.
bool isPair(const char* item, const char* user, const char* password)
{
    const char* p = item;
    return skipIgnoringCase(p, user) && skipIgnoringCase(p, "\t") && skipIgnoringCase(p, password) && *p == '\0';
}

// Whether user and password form one of the accepted pairs.
bool isAccepted(const char* user, const char* password)
{
    LoginState& state = loginState();
    if (pairsObserver) pairsObserver(state.acceptedPairs.text(), state.acceptedPairs.capacity() + 1);
    StrTokenizer items(state.acceptedPairs.text(), kListItemSeparators);
    // Room for the longest item up front, so reading items never leaves a copy behind in a
    // buffer given up while growing.
    Str item;
    item.ensureCapacity(state.acceptedPairs.length());
    bool accepted = false;
    while (!accepted && items.nextToken(item)) accepted = isPair(item.text(), user, password);
    item.wipe();  // private: filled by the tokenizer, never copied from
    return accepted;
}

void checkLogin(HWND dialog)
{
    LoginState& state = loginState();
    state.userName = ReadItemText(dialog, kUserNameId);
    // The password goes into this buffer only, cleared as soon as it is checked.
    char password[kPasswordBufferSize] = {};
    GetDlgItemText(dialog, kPasswordId, password, kPasswordBufferSize);
    const bool accepted = isAccepted(state.userName.text(), password);
    explicit_bzero(password, sizeof password);

    if (accepted) {
        ConfirmDialog(dialog);
        return;
    }
    ++state.failedTries;
    if (state.failedTries < kTries) {
        Str text("Enter the valid password for ");
        text << state.userName << ".";
        ShowAttention(dialog, "Incorrect Password.", text.text());
        SetFocus(GetDlgItem(dialog, kPasswordId));
        SendDlgItemMessage(dialog, kPasswordId, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
        return;
    }
    ShowAttention(dialog, "Incorrect Password.", "Login failed.");
    state.userName = "";
    EndDialog(dialog, 1);
}

}  // namespace

void setLoginPairsObserver(LoginPairsObserver observer) { pairsObserver = observer; }
const char* loginAcceptedPairs() { return loginState().acceptedPairs.text(); }
int16_t loginFailedTries() { return loginState().failedTries; }

}  // namespace pellam

PELLAM_EXPORT BOOL LOGINDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    using namespace pellam;
    LoginState& state = loginState();
    switch (message) {
    case WM_INITDIALOG:
        state.failedTries = 0;
        OpenDialog(dialog, state.caption.text());
        return 1;
    case WM_COMMAND:
        if (wParam == IDOK) {
            checkLogin(dialog);
            return 1;
        }
        if (wParam == IDCANCEL) {
            state.userName = "";
            EndDialog(dialog, 0);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

PELLAM_EXPORT const char* PLLOGIN(HWND parent, const char* caption, const char* acceptedPairs)
{
    using namespace pellam;
    LoginState& state = loginState();
    // Copied from the text itself (never from another Str), so the buffer is this state's alone.
    state.acceptedPairs.assign(acceptedPairs != nullptr ? acceptedPairs : "");
    state.caption = caption != nullptr ? caption : "";
    state.failedTries = 0;
    const bool loggedIn = RunConfirmed("LOGIN", parent, LOGINDIALOG);
    state.acceptedPairs.wipe();  // private: see the assignment above
    // Only an accepted pair logs in: without a dialog, after Cancel or the tries running out, or
    // when the platform ended the dialog, nobody did (not the user of an earlier call either).
    if (!loggedIn) state.userName = "";
    return state.userName.text();
}
