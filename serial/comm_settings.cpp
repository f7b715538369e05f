// The communication settings dialog: connector and line settings from fixed choices
// (GETCOMMUNICATIONINFO, run by SHOWCOMMUNCATIONINFO on the template "COMMUNICATION").
#include <cstdint>
#include <iterator>
#include <string>

#include "frame/dialog_services.h"
#include "include/pellam.h"
#include "platform/win_messages.h"
#include "platform/win_user.h"
#include "strings/export.h"
#include "strings/str.h"

namespace {

using pellam::Str;

struct RadioChoice {
    int controlId;
    int16_t value;
};

constexpr RadioChoice kBaudRates[] = {{11, 110},  {12, 300},  {13, 600},  {14, 1200},
                                      {15, 2400}, {16, 4800}, {17, 9600}, {18, 19200}};
constexpr int kDefaultBaudControl = 15;  // 2400
constexpr int kSevenBits = 24;
constexpr int kEightBits = 25;
constexpr int kOneStopBit = 31;
constexpr int kTwoStopBits = 33;
constexpr int kNoParity = 41;
constexpr int kOddParity = 42;
constexpr int kEvenParity = 43;
constexpr int kConnectorList = 61;
constexpr const char* kConnectors[] = {"COM1", "COM2", "COM3", "COM4"};
// Every connector begins with the empty text; the search from the second item finds "COM2".
constexpr int16_t kConnectorForEmptyText = 1;

// The dialog's values; the port is also the result text.
struct CommSettings {
    Str caption;
    int16_t baudRate = 0;
    int16_t dataBits = 0;
    int16_t stopBits = 0;
    int16_t parity = 0;
    Str port;
};

CommSettings& settings()
{
    static CommSettings s;
    return s;
}

[[maybe_unused]] const bool kConstructedAtLoad = (settings(), true);

bool checked(HWND dialog, int controlId) { return pellam::GetCheck(dialog, controlId) != 0; }

void showSettings(HWND dialog, const CommSettings& s)
{
    int baudControl = kDefaultBaudControl;
    for (const RadioChoice& choice : kBaudRates)
        if (choice.value == s.baudRate) baudControl = choice.controlId;
    pellam::SetCheck(dialog, baudControl, 1);
    pellam::SetCheck(dialog, s.dataBits == 7 ? kSevenBits : kEightBits, 1);
    pellam::SetCheck(dialog, s.stopBits == 2 ? kTwoStopBits : kOneStopBit, 1);
    pellam::SetCheck(dialog, s.parity == 1 ? kOddParity : s.parity == 2 ? kEvenParity : kNoParity, 1);

    SendDlgItemMessage(dialog, kConnectorList, LB_RESETCONTENT, 0, 0);
    for (const char* connector : kConnectors)
        SendDlgItemMessage(dialog, kConnectorList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(connector));
    // The list's prefix search finds nothing for an empty text, where every item would match.
    if (s.port.isEmpty())
        SendDlgItemMessage(dialog, kConnectorList, LB_SETCURSEL, kConnectorForEmptyText, 0);
    else
        SendDlgItemMessage(dialog, kConnectorList, LB_SELECTSTRING, 0, reinterpret_cast<LPARAM>(s.port.text()));
}

void takeSettings(HWND dialog, CommSettings& s)
{
    for (const RadioChoice& choice : kBaudRates) {
        if (checked(dialog, choice.controlId)) {
            s.baudRate = choice.value;
            break;
        }
    }
    s.dataBits = checked(dialog, kSevenBits) ? 7 : 8;
    s.stopBits = checked(dialog, kOneStopBit) ? 1 : 2;
    s.parity = checked(dialog, kEvenParity) ? 2 : checked(dialog, kOddParity) ? 1 : 0;
    const LRESULT index = SendDlgItemMessage(dialog, kConnectorList, LB_GETCURSEL, 0, 0);
    if (index >= 0 && index < static_cast<LRESULT>(std::size(kConnectors)))
        s.port = ("COM" + std::to_string(index + 1)).c_str();
}

int16_t valueOrZero(const int16_t* value) { return value != nullptr ? *value : 0; }

void writeBack(int16_t* target, int16_t value)
{
    if (target != nullptr) *target = value;
}

}  // namespace

PELLAM_EXPORT BOOL SHOWCOMMUNCATIONINFO(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    CommSettings& s = settings();
    switch (message) {
    case WM_INITDIALOG:
        pellam::OpenDialog(dialog, s.caption.text(), [&] { showSettings(dialog, s); });
        return 1;
    case WM_COMMAND:
        if (wParam == IDOK) {
            takeSettings(dialog, s);
            pellam::ConfirmDialog(dialog);
            return 1;
        }
        if (wParam == IDCANCEL) {
            s.port = "";
            EndDialog(dialog, 0);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

PELLAM_EXPORT const char* GETCOMMUNICATIONINFO(HWND parent, const char* caption, int16_t* baudRate,
                                               int16_t* dataBits, int16_t* stopBits, int16_t* parity,
                                               const char* port)
{
    CommSettings& s = settings();
    s.caption = caption != nullptr ? caption : "";
    s.baudRate = valueOrZero(baudRate);
    s.dataBits = valueOrZero(dataBits);
    s.stopBits = valueOrZero(stopBits);
    s.parity = valueOrZero(parity);
    s.port = port != nullptr ? port : "";
    // Only OK gives a port: Cancel, a dialog that could not be shown and one that the platform
    // ended give the empty text, not the port passed in.
    if (!pellam::RunConfirmed("COMMUNICATION", parent, SHOWCOMMUNCATIONINFO)) s.port = "";
    writeBack(baudRate, s.baudRate);
    writeBack(dataBits, s.dataBits);
    writeBack(stopBits, s.stopBits);
    writeBack(parity, s.parity);
    return s.port.text();
}
