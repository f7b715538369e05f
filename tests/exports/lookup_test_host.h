// A fake host window for the table lookup's tests: answers WM_COMMAND 8888 from a list of rows
// held in memory, through the library's variable store exports, and logs every request with what
// the dialog showed when it arrived.
#pragma once

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "include/pellam.h"
#include "platform/win_messages.h"
#include "platform/win_user.h"

// A request arrives at the window as a command carrying the dialog's handle. windowProc passes it
// to answer(), which reads "Operation" from the variable store, logs it, moves top, writes the
// page or row back to the store and tells the dialog with command codes. The fixture must bind the
// export pointers before the first request. One host can be active at a time, since windowProc
// finds it through a single static pointer.
class LookupTestHost {
public:
    // The exports the host answers through, bound by the fixture.
    decltype(&::PLSETSTRINGVAR) setString = nullptr;
    decltype(&::PLGETSTRINGVAR) getString = nullptr;
    decltype(&::PLSETLONGVAR) setLong = nullptr;
    decltype(&::PLGETLONGVAR) getLong = nullptr;
    decltype(&::PLGETINTVAR) getInt = nullptr;

    std::vector<std::string> rows;   // display rows, in the table's order
    std::vector<std::string> log;    // one entry per request: "Operation" and what it carried
    std::string redrawFor;           // a user-button operation that asks for a redraw
    // Called with the dialog at each request, before it is answered.
    std::function<void(HWND dialog, const std::string& operation)> onRequest;
    int top = 0;                     // 0-based first row of the page shown
    HWND window = 0;

    LookupTestHost()
    {
        // A window class name can be registered only once in a process, while each test may create
        // its own host.
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = &LookupTestHost::windowProc;
            wc.lpszClassName = "LookupTestHost";
            RegisterClass(&wc);
            registered = true;
        }
        current() = this;
        window = CreateWindow("LookupTestHost", "Host", WS_POPUP, 0, 0, 640, 480, 0, 0, 0, nullptr);
    }
    ~LookupTestHost()
    {
        DestroyWindow(window);
        current() = nullptr;
    }

private:
    // Returns a reference, so the constructor and destructor can assign to it. As a function
    // static it needs no definition outside the header.
    static LookupTestHost*& current()
    {
        static LookupTestHost* host = nullptr;
        return host;
    }

    static LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_COMMAND && wParam == 8888 && current() != nullptr) {
            // The low word of lParam carries the handle of the dialog that asks; answers are sent
            // back there.
            current()->answer(static_cast<HWND>(LOWORD(lParam)));
            return 0;
        }
        return DefWindowProc(window, message, wParam, lParam);
    }

    // A page holds at least one row, even if the list box size is still 0, so paging always
    // advances.
    int pageSize() const { return std::max<int>(1, getInt("SizeListBox")); }
    int count() const { return static_cast<int>(rows.size()); }
    // The highest top that still fills a page: 12 rows in pages of 5 give 7, and fewer rows than a
    // page give 0.
    int lastTop() const { return std::max(0, count() - pageSize()); }

    // An empty prefix matches any row. The casts are needed because tolower is undefined for
    // negative char values.
    static bool startsWithIgnoringCase(const std::string& text, const std::string& prefix)
    {
        if (prefix.size() > text.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
                return false;
        return true;
    }

    // SendMessage returns only after the dialog has handled the code, so the store may be changed
    // again for the next reply.
    void reply(HWND dialog, WORD code) { SendMessage(dialog, WM_COMMAND, code, 0); }

    void sendPage(HWND dialog)
    {
        std::string page;
        for (int r = top; r < std::min(count(), top + pageSize()); ++r) {
            if (r > top) page += '\n';
            page += rows[r];
        }
        // The values must be in the store before the replies go out. Record numbers count from 1
        // and top from 0, so top 7 is sent as 8; an empty table sends 0.
        setString("Line", page.c_str());
        setLong("NumRecords", count());
        setLong("RecordNo", count() == 0 ? 0 : top + 1);
        reply(dialog, 991);
        reply(dialog, 995);
    }

    void sendMessage(HWND dialog, const char* text)
    {
        setString("Title", "Lookup");
        setString("Line", text);
        reply(dialog, 992);
    }

    void answer(HWND dialog)
    {
        const std::string operation = getString("Operation");
        std::string entry = operation;
        if (operation == "FindFirst") entry += " " + std::string(getString("LookupKey")) + "=" + getString("LookupVal");
        if (operation == "SetNewTop") entry += " " + std::to_string(getLong("TopRecord"));
        if (operation.starts_with("UserButton")) entry += IsWindowEnabled(dialog) ? " enabled" : " disabled";
        log.push_back(entry);
        // Called after logging but before any answer, so the callback sees the dialog as it was
        // when it asked, and changes it makes to rows or top still affect the answer.
        if (onRequest) onRequest(dialog, operation);

        if (operation == "FindFirst") {
            const std::string value = getString("LookupVal");
            // An empty table is answered with an empty page instead of the "No matches found"
            // message.
            if (rows.empty()) {
                sendPage(dialog);
                return;
            }
            for (int r = 0; r < count(); ++r)
                if (startsWithIgnoringCase(rows[r], value)) {
                    // A match near the end is not put at the top: with 12 rows and pages of 5, a
                    // match in row 10 gives top 7 and a full page.
                    top = std::min(r, lastTop());
                    sendPage(dialog);
                    return;
                }
            sendMessage(dialog, "No matches found");
        } else if (operation == "NextPage") {
            top = std::min(top + pageSize(), lastTop());
            sendPage(dialog);
        } else if (operation == "PriorPage") {
            top = std::max(0, top - pageSize());
            sendPage(dialog);
        } else if (operation == "FirstPage") {
            top = 0;
            sendPage(dialog);
        } else if (operation == "LastPage") {
            top = lastTop();
            sendPage(dialog);
        } else if (operation == "SetNewTop") {
            top = std::clamp(static_cast<int>(getLong("TopRecord")) - 1, 0, lastTop());
            sendPage(dialog);
        } else if (operation == "CurrentPage") {
            sendPage(dialog);
        } else if (operation == "NextRecord") {
            // At the end of the table nothing is stored and no reply is sent.
            if (top + pageSize() >= count()) return;
            ++top;
            // top has already moved, so this is the row that comes into view at the bottom: from
            // top 6 with pages of 5 it is row 11, sent as record 12.
            setString("Line", rows[top + pageSize() - 1].c_str());
            setLong("RecordNo", top + pageSize());
            reply(dialog, 994);
            reply(dialog, 995);
        } else if (operation == "PriorRecord") {
            if (top == 0) return;
            --top;
            setString("Line", rows[top].c_str());
            setLong("RecordNo", top + 1);
            reply(dialog, 993);
            reply(dialog, 995);
        } else if (operation == "ViewCurrent") {
            const int record = static_cast<int>(getLong("RecordNo"));
            // A record number outside the table gives an empty field instead of an invalid index.
            const std::string row = record >= 1 && record <= count() ? rows[record - 1] : "";
            // No code is sent back here; the answer is only left in the store, as a field name, a
            // tab and the value.
            setString("CurrentFields", ("Row\t" + row).c_str());
        } else if (operation.starts_with("UserButton")) {
            if (operation == redrawFor) setString("UserRedraw", "1");
        }
    }
};
