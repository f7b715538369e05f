// LookupHost: the host side of the table lookup over a Table. Its window answers the dialog's
// WM_COMMAND 8888 requests from the VarStore — finding, paging, one-row scrolling, View Current,
// user buttons — and replies with WM_COMMAND 991 to 995 sent to the dialog.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "include/pellam.h"
#include "platform/win_user_types.h"
#include "script/display_format.h"
#include "tables/table.h"

namespace pellam::host {

// One field of the lookup, as a --field item or a host method's field list gives it.
struct LookupField {
    std::string name;   // the table's field
    std::string width;  // percent of the list; empty: an equal share
    std::string index;  // the index this field sorts and searches by; empty: none
    bool ignoreCase = false;
    std::string title;  // column title and the chooser's text
    std::optional<script::DisplayFormat> format;  // none: the table's own text
};

// The variable store, through the library's exports.
struct VarStoreExports {
    decltype(&::PLSETSTRINGVAR) setString = nullptr;
    decltype(&::PLGETSTRINGVAR) getString = nullptr;
    decltype(&::PLSETLONGVAR) setLong = nullptr;
    decltype(&::PLGETLONGVAR) getLong = nullptr;
    decltype(&::PLGETINTVAR) getInt = nullptr;
};

// A field's value as its display format shows it in rows and View Current: the value of a
// numeric field that reads as a number as a number, any other value as text; without a format
// the table's own text.
std::string displayText(const std::optional<script::DisplayFormat>& format, tables::FieldType type,
                        const std::string& value);

// A text made safe for one column of a row: tabs, line feeds and carriage returns become spaces.
std::string rowColumnText(const std::string& value);

class LookupHost {
public:
    // Called for user button 1 to 4 with the position of the current record; true asks the
    // dialog to reload its page.
    using UserButton = std::function<bool(int button, int64_t position)>;

    LookupHost(tables::Table& table, std::vector<LookupField> fields, VarStoreExports store, UserButton userButton);
    ~LookupHost();
    LookupHost(const LookupHost&) = delete;
    LookupHost& operator=(const LookupHost&) = delete;

    // The host window, parent of the lookup dialog.
    HWND window() const { return window_; }

    // The field lines for PLTABLELOOKUP: name, width, index and title, a line each.
    std::string fieldLines() const;

    // Orders the table by that field's index (the field must name one).
    tables::Status sortBy(size_t field);

    // The position of the record on the given row of the page shown; 0 when there is none.
    int64_t positionOfRow(int16_t row) const;

    // The fields of the record at a position, as name and value pairs in the lookup's order.
    std::vector<std::pair<std::string, std::string>> recordFields(int64_t position);

    // Answers one request (the window procedure's work).
    void answer(HWND dialog);

private:
    int pageSize() const;
    int64_t lastTop() const;
    std::vector<size_t> displayOrder() const;
    std::string row(int64_t position);
    std::string shownValue(size_t column, const std::vector<std::string>& values) const;
    void sendPage(HWND dialog);
    void sendMessage(HWND dialog, const std::string& title, const std::string& text);
    void findFirst(HWND dialog);
    void findMatch(HWND dialog, bool forward);
    void moveByRecord(HWND dialog, bool forward);
    bool matches(int64_t position, const std::string& value, bool ignoreCase);
    std::string searchDescription(const char* direction) const;

    tables::Table& table_;
    std::vector<LookupField> fields_;
    VarStoreExports store_;
    UserButton userButton_;
    HWND window_ = 0;
    size_t sortField_ = 0;
    int64_t top_ = 1;        // the position of the page's first row
    int64_t shownRows_ = 0;  // rows of the page shown
    std::string searchValue_;
};

}  // namespace pellam::host
