// List filling: ListText items into list and combo boxes, the numeric order by first column,
// the selection of the caller's entry, and horizontal-extent tracking.
#include "frame/list_filling.h"

#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>
#include <vector>

#include "frame/list_text.h"
#include "frame/message_dialogs.h"
#include "frame/module_state.h"
#include "strings/str_tokenizer.h"

namespace pellam {
namespace {

const char* const kColumnSeparators = "\t";

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Trailing zeros after a ".", then a bare trailing ".".
void shortenNumber(Str& number)
{
    int length = number.length();
    if (number.contains(".")) {
        while (length > 0 && number[static_cast<int16_t>(length - 1)] == '0') --length;
    }
    if (length > 0 && number[static_cast<int16_t>(length - 1)] == '.') --length;
    if (length < number.length()) number.remove(length, number.length() - length);
}

// The key of an item whose first column is cleaned with CleanNumber when `clean` is set, or
// taken as it stands (the caller cleaned the whole text already). Cleaning only once keeps the
// "." that cleaning put in when the thousands separator is itself ".".
Str keyOf(const char* item, bool clean)
{
    if (item == nullptr) item = "";
    const bool hasColumns = std::strchr(item, kListColumnSeparator) != nullptr;
    Str number;
    Str rest;
    if (hasColumns) {
        StrTokenizer columns(item, kColumnSeparators);
        columns.nextToken(number);
        columns.nextToken(rest);
    } else {
        number = item;
    }
    if (clean) number = CleanNumber(number.text());
    shortenNumber(number);
    if (hasColumns) {
        number += '\t';
        number += rest;
    }
    return number;
}

// One record of the numeric sort: the value of the item's first column and its position.
struct SortRecord {
    double value;
    int32_t index;
};

int compareRecords(const void* a, const void* b)
{
    const double x = static_cast<const SortRecord*>(a)->value;
    const double y = static_cast<const SortRecord*>(b)->value;
    return x > y ? 1 : x < y ? -1 : 0;
}

// False when the control is full (LB_ERRSPACE, which CB_ERRSPACE equals): it holds 32767 items.
bool addItem(HWND dialog, int controlId, UINT addMessage, const Str& text)
{
    return SendDlgItemMessage(dialog, controlId, addMessage, 0, reinterpret_cast<LPARAM>(text.text())) !=
           LB_ERRSPACE;
}

// Said once per filling, when the items do not all fit, rather than cutting the list silently.
void reportListFull(HWND dialog)
{
    ShowAttention(dialog, "List Too Long", "The list holds at most 32767 items; the rest are not shown.");
}

void fillNumeric(HWND dialog, const char* items, int controlId, UINT addMessage, Str& selection)
{
    const Str wantedKey = keyOf(selection.text(), false);

    std::size_t lineFeeds = 0;
    for (const char* p = items; *p != '\0'; ++p) lineFeeds += *p == '\n';
    const std::size_t capacity = lineFeeds + 1;  // the tokenizer never yields more items
    std::vector<SortRecord> records(capacity);
    std::vector<Str> texts(capacity);

    ListTextReader reader(items);
    std::size_t count = 0;
    while (count < capacity && reader.next(texts[count])) {
        const Str& item = texts[count];
        Str numberText;
        StrTokenizer columns(item.text(), kColumnSeparators);
        columns.nextToken(numberText);
        records[count].value = NumberValue(CleanNumber(numberText.text()).text());
        records[count].index = static_cast<int32_t>(count);
        if (!wantedKey.isEmpty()) {
            const Str key = keyOf(item.text(), true);
            if (std::strncmp(key.text(), wantedKey.text(), static_cast<std::size_t>(wantedKey.length())) == 0)
                selection = item;
        }
        ++count;
    }

    std::qsort(records.data(), count, sizeof(SortRecord), compareRecords);
    for (std::size_t k = 0; k < count; ++k) {
        if (!addItem(dialog, controlId, addMessage, texts[static_cast<std::size_t>(records[k].index)])) {
            reportListFull(dialog);
            break;
        }
    }
}

// A device context of the list box with the list box's own font selected, so that widths are
// those of the text as the list box shows it.
class ListMeasure {
public:
    explicit ListMeasure(HWND listBox) : listBox_(listBox), dc_(GetDC(listBox))
    {
        const HFONT font = static_cast<HFONT>(SendMessage(listBox_, WM_GETFONT, 0, 0));
        if (dc_ != 0 && font != 0) previousFont_ = SelectObject(dc_, font);
    }
    ~ListMeasure()
    {
        if (dc_ == 0) return;
        if (previousFont_ != 0) SelectObject(dc_, previousFont_);
        ReleaseDC(listBox_, dc_);
    }
    ListMeasure(const ListMeasure&) = delete;
    ListMeasure& operator=(const ListMeasure&) = delete;

    uint16_t width(const char* text) const
    {
        if (dc_ == 0 || text == nullptr) return 0;
        return LOWORD(GetTextExtent(dc_, text, static_cast<int>(std::strlen(text))));
    }

private:
    HWND listBox_;
    HDC dc_;
    HGDIOBJ previousFont_ = 0;
};

void setHorizontalExtent(HWND listBox, uint16_t extent)
{
    const unsigned withMargin = extent + 10u;
    SendMessage(listBox, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(withMargin > 0xFFFFu ? 0xFFFFu : withMargin), 0);
}

}  // namespace

Str CleanNumber(const char* text)
{
    Str number(text != nullptr ? text : "");
    const NumberSeparators& separators = moduleState().separators;
    const char thousands[2] = {separators.thousands[0], '\0'};
    const char decimal[2] = {separators.decimal[0], '\0'};
    if (thousands[0] != '\0') number.replace(thousands, "", 0, Str::MaxLength);
    if (decimal[0] != '\0') number.replace(decimal, ".", 0, 1);
    return number;
}

double NumberValue(const char* text)
{
    if (text == nullptr) return 0;
    const char* p = text;
    while (isSpace(*p)) ++p;
    const char* const start = p;
    if (*p == '+' || *p == '-') ++p;
    const char* const integerPart = p;
    while (isDigit(*p)) ++p;
    bool digits = p != integerPart;
    if (*p == '.') {
        const char* const fraction = ++p;
        while (isDigit(*p)) ++p;
        digits = digits || p != fraction;
    }
    if (!digits) return 0;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-') ++q;
        if (isDigit(*q)) {
            while (isDigit(*q)) ++q;
            p = q;
        }
    }
    // The span holds only the characters above, so the C locale's reading is atof's; strtod_l
    // keeps the process's locale (which may use "," as its decimal point) out of it.
    const std::string number(start, p);
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (cLocale == static_cast<locale_t>(0)) return std::strtod(number.c_str(), nullptr);
    return strtod_l(number.c_str(), nullptr, cLocale);
}

void FillList(HWND dialog, int16_t sortType, const char* items, int controlId, UINT addMessage,
              UINT selectMessage, const char* selection)
{
    if (items == nullptr) items = "";
    Str selected(selection != nullptr ? selection : "");
    if (sortType == 2) {
        selected = CleanNumber(selected.text());
        fillNumeric(dialog, items, controlId, addMessage, selected);
    } else {
        ListTextReader reader(items);
        Str item;
        while (reader.next(item)) {
            if (!addItem(dialog, controlId, addMessage, item)) {
                reportListFull(dialog);
                break;
            }
        }
    }
    if (selectMessage != 0)
        SendDlgItemMessage(dialog, controlId, selectMessage, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(selected.text()));
}

Str NumericKey(const char* item) { return keyOf(item, true); }

void TrackExtentAdd(HWND dialog, const char* itemText, int listBoxId, uint16_t& extent)
{
    const HWND listBox = GetDlgItem(dialog, listBoxId);
    if (listBox == 0) return;
    uint16_t width = 0;
    {
        const ListMeasure measure(listBox);
        width = measure.width(itemText);
    }
    if (width > extent) extent = width;
    setHorizontalExtent(listBox, extent);
}

void TrackExtentRemove(HWND dialog, const char* removedText, int listBoxId, uint16_t& extent)
{
    const HWND listBox = GetDlgItem(dialog, listBoxId);
    if (listBox == 0) return;
    {
        const ListMeasure measure(listBox);
        if (measure.width(removedText) < extent) return;  // a wider item is still in the list
        extent = 0;
        const LRESULT count = SendMessage(listBox, LB_GETCOUNT, 0, 0);
        std::string text;
        for (LRESULT i = 0; i < count; ++i) {
            // Sized from the item's own length, so no item is too long to be measured.
            const LRESULT length = SendMessage(listBox, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
            if (length < 0) continue;
            text.assign(static_cast<std::size_t>(length) + 1, '\0');
            if (SendMessage(listBox, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data())) < 0)
                continue;
            const uint16_t width = measure.width(text.c_str());
            if (width > extent) extent = width;
        }
    }
    setHorizontalExtent(listBox, extent);
}

void FillListWithExtent(HWND dialog, const char* items, int listBoxId, uint16_t& extent)
{
    ListTextReader reader(items);
    Str item;
    while (reader.next(item)) {
        if (!addItem(dialog, listBoxId, LB_ADDSTRING, item)) {
            reportListFull(dialog);
            break;
        }
        TrackExtentAdd(dialog, item.text(), listBoxId, extent);
    }
}

}  // namespace pellam
