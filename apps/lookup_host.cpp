// The lookup host: the table lookup's requests answered over a Table. Record numbers are
// positions in the chosen order; rows come in the dialog's display order, the sort field first.
#include "apps/lookup_host.h"

#include <algorithm>
#include <charconv>

#include "platform/win_messages.h"
#include "platform/win_user.h"

namespace pellam::host {

namespace {

// Serves the lookup dialog through a window of its own and a shared variable store. The dialog
// names an operation in the store and sends a command to the window; the window procedure passes
// it to the current host's answer, which reads or moves the page, writes the results to the store
// and usually sends a reply code back. Two members describe the page on display, top_ as the
// position of its first row and shownRows_ as its length, and they must stay in step with what the
// dialog was sent. sortBy has to succeed before rows and searches follow the chosen index.
constexpr WPARAM kLookupRequest = 8888;
constexpr WORD kReplyPage = 991;
constexpr WORD kReplyMessage = 992;
constexpr WORD kReplyPrepend = 993;
constexpr WORD kReplyAppend = 994;
constexpr WORD kReplyPosition = 995;
constexpr const char* kClassName = "PellamLookupHost";

// The host whose window is open (one lookup at a time).
LookupHost*& currentHost()
{
    // The window procedure is a plain function without an object, so it reaches the host through
    // this pointer, which the constructor sets and the destructor clears.
    static LookupHost* host = nullptr;
    return host;
}

LRESULT hostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && wParam == kLookupRequest && currentHost() != nullptr) {
        // The low word of lParam carries the dialog's window handle, to which the replies go.
        currentHost()->answer(static_cast<HWND>(LOWORD(lParam)));
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

void reply(HWND dialog, WORD code)
{
    // SendMessage returns only after the dialog has handled the code, so the store variables a
    // reply relies on must be set before this call.
    SendMessage(dialog, WM_COMMAND, code, 0);
}

}  // namespace

std::string displayText(const std::optional<script::DisplayFormat>& format, tables::FieldType type,
                        const std::string& value)
{
    if (!format) return value;
    if (type == tables::FieldType::Integer || type == tables::FieldType::Real || type == tables::FieldType::Numeric) {
        double number = 0;
        const char* end = value.data() + value.size();
        const auto [stop, problem] = std::from_chars(value.data(), end, number);
        // The number format applies only when the whole value parses: "12.5" is formatted as a
        // number, while "12abc" stops early and goes through the text format.
        if (!value.empty() && problem == std::errc() && stop == end) return format->number(number);
    }
    return format->text(value);
}

std::string rowColumnText(const std::string& value)
{
    std::string text = value;
    // Tabs separate columns and line feeds separate rows in what the dialog receives, so one left
    // inside a value would shift everything after it.
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return text;
}

LookupHost::LookupHost(tables::Table& table, std::vector<LookupField> fields, VarStoreExports store,
                       UserButton userButton)
    : table_(table), fields_(std::move(fields)), store_(store), userButton_(std::move(userButton))
{
    static bool registered = false;
    // A window class is registered once per process; later hosts reuse it.
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = hostWindowProc;
        wc.lpszClassName = kClassName;
        RegisterClass(&wc);
        registered = true;
    }
    currentHost() = this;
    // Without WS_VISIBLE the window stays hidden; it exists only to receive the dialog's requests.
    window_ = CreateWindow(kClassName, "Pellam lookup", WS_POPUP, 0, 0, 640, 480, 0, 0, 0, nullptr);
}

LookupHost::~LookupHost()
{
    // The window goes first, while the host is still whole; clearing the pointer then keeps
    // requests from reaching a destroyed object.
    if (window_ != 0) DestroyWindow(window_);
    currentHost() = nullptr;
}

// One line per field, in the given order and not the display order. The case and format columns
// are left out because the host applies them itself.
std::string LookupHost::fieldLines() const
{
    std::string spec;
    for (size_t i = 0; i < fields_.size(); ++i) {
        const LookupField& f = fields_[i];
        if (i > 0) spec += '\n';
        spec += rowColumnText(f.name) + '\t' + rowColumnText(f.width) + '\t' + rowColumnText(f.index) + '\t' +
                rowColumnText(f.title);
    }
    return spec;
}

tables::Status LookupHost::sortBy(size_t field)
{
    if (field >= fields_.size() || fields_[field].index.empty())
        return tables::Status::failure("Default Index not found for " + (field < fields_.size() ? fields_[field].name : ""));
    // sortField_ changes only after the table has accepted the order, so a failure leaves the
    // earlier sort field in place. The page is not moved; that is up to the caller.
    tables::Status status = table_.setOrder(fields_[field].index);
    if (!status.ok()) {
        const bool primary = fields_[field].index == tables::kPrimaryKeyName;
        return tables::Status::failure(primary ? std::string("Unable to use primary key")
                                               : "Unable to use secondary index " + fields_[field].index);
    }
    sortField_ = field;
    return status;
}

int LookupHost::pageSize() const
{
    // Read from the store on every call, so a changed list size counts from the next request on.
    // The minimum of 1 keeps paging moving when the store holds 0.
    return std::max<int>(1, store_.getInt("SizeListBox"));
}

int64_t LookupHost::lastTop() const
{
    // The top position that leaves the last page full: 95 records and 10 rows give 86. With fewer
    // records than rows it is 1.
    return std::max<int64_t>(1, table_.count() - pageSize() + 1);
}

std::vector<size_t> LookupHost::displayOrder() const
{
    // With three fields and sort field 2 the order is 2, 0, 1.
    std::vector<size_t> order{sortField_};
    for (size_t i = 0; i < fields_.size(); ++i)
        if (i != sortField_) order.push_back(i);
    return order;
}

std::string LookupHost::row(int64_t position)
{
    std::vector<std::string> values;
    const std::optional<tables::RecordId> record = table_.recordAt(position);
    // An unreadable record gives an empty row instead of being skipped, so that row numbers and
    // positions on a page stay aligned.
    if (!record || !table_.read(*record, values).ok()) return "";
    std::string text;
    bool first = true;
    for (size_t f : displayOrder()) {
        // A flag is used instead of testing for empty text, since an empty first column still
        // needs its tab.
        if (!first) text += '\t';
        first = false;
        const int column = table_.fieldIndex(fields_[f].name);
        if (column >= 0)
            text += rowColumnText(displayText(fields_[f].format, table_.fields()[static_cast<size_t>(column)].type,
                                              values[static_cast<size_t>(column)]));
    }
    return text;
}

// A table column's value for View Current: in the format of the first lookup field that shows it.
std::string LookupHost::shownValue(size_t column, const std::vector<std::string>& values) const
{
    const tables::Field& field = table_.fields()[column];
    for (const LookupField& f : fields_)
        if (table_.fieldIndex(f.name) == static_cast<int>(column))
            return displayText(f.format, field.type, values[column]);
    // Columns that no lookup field shows appear as they are stored.
    return values[column];
}

int64_t LookupHost::positionOfRow(int16_t rowIndex) const
{
    // Only rows of the page last sent count. With top_ 86 and ten rows, row 9 is position 95 and
    // row 10 gives 0, which is no record because positions start at 1.
    if (rowIndex < 0 || rowIndex >= shownRows_) return 0;
    return top_ + rowIndex;
}

// Returns the stored values, without display formats, in the order of the lookup fields; the list
// is empty when the record cannot be read.
std::vector<std::pair<std::string, std::string>> LookupHost::recordFields(int64_t position)
{
    std::vector<std::pair<std::string, std::string>> out;
    std::vector<std::string> values;
    const std::optional<tables::RecordId> record = table_.recordAt(position);
    if (!record || !table_.read(*record, values).ok()) return out;
    for (const LookupField& f : fields_) {
        const int column = table_.fieldIndex(f.name);
        out.emplace_back(f.name, column >= 0 ? values[static_cast<size_t>(column)] : "");
    }
    return out;
}

void LookupHost::sendPage(HWND dialog)
{
    const int64_t count = table_.count();
    // The inner max keeps the upper bound at 1 for an empty table, as clamp needs a range that is
    // not reversed.
    top_ = std::clamp<int64_t>(top_, 1, std::max<int64_t>(1, count));
    std::string page;
    shownRows_ = 0;
    // shownRows_ counts as the page is built and is left at its true length: top_ 94 of 95 records
    // gives 2.
    for (int64_t p = top_; p <= count && shownRows_ < pageSize(); ++p, ++shownRows_) {
        if (shownRows_ > 0) page += '\n';
        page += row(p);
    }
    store_.setString("Line", page.c_str());
    store_.setLong("NumRecords", static_cast<int32_t>(count));
    // The first row of a new page becomes the current record; 0 says that there is none.
    store_.setLong("RecordNo", static_cast<int32_t>(count == 0 ? 0 : top_));
    reply(dialog, kReplyPage);
    reply(dialog, kReplyPosition);
}

// Uses the same "Line" variable as the pages but leaves top_ and shownRows_ alone, since the page
// on display does not change.
void LookupHost::sendMessage(HWND dialog, const std::string& title, const std::string& text)
{
    store_.setString("Title", title.c_str());
    store_.setString("Line", text.c_str());
    reply(dialog, kReplyMessage);
}

std::string LookupHost::searchDescription(const char* direction) const
{
    const LookupField& f = fields_[sortField_];
    std::string text = direction;
    text += "\nField: " + f.title + "\nValue: " + searchValue_ + "\n";
    text += f.ignoreCase ? "Case Insensitive Search" : "Case Sensitive Search";
    return text;
}

bool LookupHost::matches(int64_t position, const std::string& value, bool ignoreCase)
{
    std::vector<std::string> values;
    const std::optional<tables::RecordId> record = table_.recordAt(position);
    if (!record || !table_.read(*record, values).ok()) return false;
    const int column = table_.fieldIndex(fields_[sortField_].name);
    if (column < 0) return false;
    const std::string& text = values[static_cast<size_t>(column)];
    // A search longer than the value cannot match, and this test also keeps text[i] in range
    // below. An empty search matches every record that can be read.
    if (value.size() > text.size()) return false;
    for (size_t i = 0; i < value.size(); ++i) {
        char a = text[i];
        char b = value[i];
        if (ignoreCase) {
            // Only the letters A to Z are folded; other bytes must be equal.
            if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
            if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        }
        if (a != b) return false;
    }
    return true;
}

void LookupHost::findFirst(HWND dialog)
{
    // The key is a field's title, not its name. A different sort field has to be set before the
    // seek, so that the position found belongs to the new order.
    const std::string key = store_.getString("LookupKey");
    for (size_t i = 0; i < fields_.size(); ++i)
        if (!fields_[i].index.empty() && fields_[i].title == key && i != sortField_) {
            if (tables::Status s = sortBy(i); !s.ok()) {
                sendMessage(dialog, "Index not found", s.error);
                return;
            }
            break;
        }
    // Kept in the host because findMatch goes on with this value and does not read "LookupVal"
    // again.
    searchValue_ = store_.getString("LookupVal");
    const bool ignoreCase = fields_[sortField_].ignoreCase;
    const std::optional<int64_t> found = table_.seek(searchValue_, tables::SeekMode::BeginsWith, ignoreCase);
    if (!found) {
        // An empty table or an empty search shows the first page instead of a message.
        if (table_.count() == 0 || searchValue_.empty()) {
            top_ = 1;
            sendPage(dialog);
            return;
        }
        sendMessage(dialog, "No matches found", searchDescription("Search Direction: Forward"));
        return;
    }
    // The record found becomes the top row even near the end, where the page is then short, so
    // RecordNo names it and the next search starts from it.
    top_ = *found;
    sendPage(dialog);
}

// The next (or previous) record after the current one whose sort field begins with the search.
void LookupHost::findMatch(HWND dialog, bool forward)
{
    const bool ignoreCase = fields_[sortField_].ignoreCase;
    const int64_t current = store_.getLong("RecordNo");
    const int64_t step = forward ? 1 : -1;
    // Matches follow one another in the order of their own index; the scan stops at the first
    // record past them, and only a search that ignores case on a case-sensitive index goes on.
    const tables::Index* index = table_.findIndex(fields_[sortField_].index);
    // In a byte-ordered index "SMITH", "Sanders" and "smith" stand in that order, so a search for
    // "sm" that ignores case finds matches with other records between them and must scan on.
    const bool scattered = ignoreCase && index != nullptr && !index->ignoresCase();
    for (int64_t p = current + step; p >= 1 && p <= table_.count(); p += step) {
        if (matches(p, searchValue_, ignoreCase)) {
            top_ = p;
            sendPage(dialog);
            return;
        }
        // Compared without case even for a case-sensitive search: looking for "Smith", the scan
        // passes over "SMITH" and stops only at a record that differs in more than case.
        if (!scattered && !matches(p, searchValue_, true)) break;
    }
    sendMessage(dialog, "No more matches found",
                searchDescription(forward ? "Search Direction: Next" : "Search Direction: Prior"));
}

void LookupHost::moveByRecord(HWND dialog, bool forward)
{
    const int64_t count = table_.count();
    if (forward) {
        // The position just below the page: top_ 1 with ten rows gives 11. Only that one row is
        // sent, not a whole page.
        const int64_t after = top_ + shownRows_;
        if (shownRows_ < pageSize() || after > count) return;  // the last record is shown
        ++top_;
        store_.setString("Line", row(after).c_str());
        store_.setLong("RecordNo", static_cast<int32_t>(after));
        reply(dialog, kReplyAppend);
    } else {
        if (top_ <= 1) return;
        // From top_ 94 with 2 rows of 10, the page becomes top_ 93 with 3 rows; a full page keeps
        // its length.
        --top_;
        // On a short page the dialog keeps its last row: the page grows by the new one.
        shownRows_ = std::min<int64_t>(shownRows_ + 1, pageSize());
        store_.setString("Line", row(top_).c_str());
        store_.setLong("RecordNo", static_cast<int32_t>(top_));
        reply(dialog, kReplyPrepend);
    }
    store_.setLong("NumRecords", static_cast<int32_t>(count));
    reply(dialog, kReplyPosition);
}

// Works from the operation's name in the store; a name that matches no branch is ignored without a
// reply.
void LookupHost::answer(HWND dialog)
{
    const std::string operation = store_.getString("Operation");
    if (operation == "FindFirst") {
        findFirst(dialog);
    } else if (operation == "FindNextMatch" || operation == "FindPrevMatch") {
        findMatch(dialog, operation == "FindNextMatch");
    } else if (operation == "NextPage") {
        // Limited so that the last page stays full: from 81 with 95 records and 10 rows, the next
        // top is 86, not 91.
        top_ = std::min(top_ + pageSize(), lastTop());
        sendPage(dialog);
    } else if (operation == "PriorPage") {
        top_ = std::max<int64_t>(1, top_ - pageSize());
        sendPage(dialog);
    } else if (operation == "FirstPage") {
        top_ = 1;
        sendPage(dialog);
    } else if (operation == "LastPage") {
        top_ = lastTop();
        sendPage(dialog);
    } else if (operation == "SetNewTop") {
        top_ = std::clamp<int64_t>(store_.getLong("TopRecord"), 1, lastTop());
        sendPage(dialog);
    } else if (operation == "CurrentPage") {
        sendPage(dialog);
    } else if (operation == "NextRecord" || operation == "PriorRecord") {
        moveByRecord(dialog, operation == "NextRecord");
    } else if (operation == "ViewCurrent") {
        std::string text;
        std::vector<std::string> values;
        const std::optional<tables::RecordId> record = table_.recordAt(store_.getLong("RecordNo"));
        if (record && table_.read(*record, values).ok())
            for (size_t i = 0; i < values.size(); ++i) {
                if (i > 0) text += '\n';
                text += rowColumnText(table_.fields()[i].name) + '\t' + rowColumnText(shownValue(i, values));
            }
        // Holds every column of the table, one line each, and is empty when the record cannot be
        // read. No reply code is sent for this operation.
        store_.setString("CurrentFields", text.c_str());
    } else if (operation.starts_with("UserButton") && operation.size() == 11 && operation[10] >= '1' &&
               operation[10] <= '4') {
        // The name is "UserButton" and one digit, so index 10 holds the button number. Without a
        // callback the redraw flag is cleared.
        const bool redraw = userButton_ && userButton_(operation[10] - '0', store_.getLong("RecordNo"));
        store_.setString("UserRedraw", redraw ? "1" : "");
    }
}

}  // namespace pellam::host
