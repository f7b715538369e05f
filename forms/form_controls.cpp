// An open form's controls: the template they are made from, their values and texts, visibility,
// pages, and the bound fields and table frames that show their tables' current records.
#include <strings.h>

#include <algorithm>

#include "forms/form_instance.h"
#include "forms/form_registry.h"
#include "platform/user/window_inspect.h"
#include "platform/win_messages.h"
#include "platform/win_styles.h"
#include "platform/win_user.h"
#include "script/script_error.h"

namespace pellam::forms {

using script::Value;
using script::ValueError;

namespace {

// Turns a form's object list into a dialog template, takes over the controls made from it, and
// then reads and changes them by object index. buildTemplate comes before the window exists;
// subclassControls then records the windows in controls_, which runs parallel to the object list,
// and fillControls puts in the values. Index 0 is the form itself. Bound fields and table frames
// share the current record in tables_, and a change to it reaches them through refreshBound. This
// procedure passes a control's messages to its form, or to DefWindowProc when no form is found.
LRESULT formControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<FormInstance> form = formOfWindow(control);
    if (!form) return DefWindowProc(control, message, wParam, lParam);
    return form->controlMessage(control, message, wParam, lParam);
}

// The page an object stands on, or -1 (the form itself holds it).
int pageOf(const FormFile& f, int index)
{
    // The form has parent -1 and objects directly on it have parent 0, so the test for parent > 0
    // leaves both out before the parent's kind is looked at.
    const int parent = f.objects[static_cast<size_t>(index)].parent;
    return parent > 0 && f.objects[static_cast<size_t>(parent)].kind == ObjectKind::Page ? parent : -1;
}

// Gives -1 for a form without pages; currentPage_ then matches no object's page.
int firstPage(const FormFile& f)
{
    for (size_t i = 1; i < f.objects.size(); ++i)
        if (f.objects[i].kind == ObjectKind::Page) return static_cast<int>(i);
    return -1;
}

// Reads one list box line in two steps, length first. The extra byte is room for the terminating
// zero that LB_GETTEXT writes, and is cut off again afterwards. An index out of range gives a
// negative length and so an empty text.
std::string listItemText(HWND list, LRESULT index)
{
    const LRESULT length = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) return "";
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

}  // namespace

// Builds template_ from the object list. The template holds pointers into strings_ and items_, so
// neither may change while it is in use, and a second call makes the pointers of the first
// worthless.
void FormInstance::buildTemplate()
{
    const FormFile& f = def_.file;
    const FormObject& form = f.form();
    currentPage_ = firstPage(f);
    strings_.clear();
    items_.clear();
    auto keep = [&](const std::string& s) { return strings_.emplace_back(s).c_str(); };
    auto add = [&](const std::string& text, int id, const char* cls, DWORD style, int x, int y, int cx, int cy) {
        items_.push_back({keep(text), static_cast<int16_t>(id), cls, style, static_cast<int16_t>(x),
                          static_cast<int16_t>(y), static_cast<int16_t>(cx), static_cast<int16_t>(cy)});
    };
    for (int i = 1; i < static_cast<int>(f.objects.size()); ++i) {
        const FormObject& o = f.objects[static_cast<size_t>(i)];
        const int page = pageOf(f, i);
        DWORD common = WS_CHILD;
        // An object on a page starts visible only if that page is the current one; the objects of
        // the other pages are created hidden and shown by showCurrentPage.
        if (o.visible && (page < 0 || page == currentPage_)) common |= WS_VISIBLE;
        if (!o.enabled) common |= WS_DISABLED;
        switch (o.kind) {
        case ObjectKind::Form:
        case ObjectKind::Page: break;
        case ObjectKind::Button:
            add(o.text, o.id, "BUTTON", common | WS_TABSTOP | WS_GROUP | (o.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                o.x, o.y, o.cx, o.cy);
            break;
        case ObjectKind::Text: {
            const DWORD align = o.align == "center" ? SS_CENTER : o.align == "right" ? SS_RIGHT : SS_LEFT;
            add(o.text, o.id, "STATIC", common | WS_GROUP | align, o.x, o.y, o.cx, o.cy);
            break;
        }
        case ObjectKind::Field: {
            DWORD style = common | WS_BORDER | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL;
            // ES_WANTRETURN lets Enter start a new line in the field instead of pressing the
            // dialog's default button.
            if (o.multiLine) style |= ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL;
            if (o.password) style |= ES_PASSWORD;
            if (o.readOnly) style |= ES_READONLY;
            add(o.value, o.id, "EDIT", style, o.x, o.y, o.cx, o.cy);
            break;
        }
        case ObjectKind::Radio: {
            int top = o.y, left = o.x, width = o.cx, height = o.cy;
            // With a text, a group box takes the full rectangle and the buttons move inside it.
            // For y 10, height 44 and three items, top becomes 20 and height 30, so the rows are
            // 10 high and start at 20, 30 and 40. Without a text, the radio object has no window
            // of its own, only its buttons.
            if (o.hasText) {
                add(o.text, o.id, "BUTTON", common | WS_GROUP | BS_GROUPBOX, o.x, o.y, o.cx, o.cy);
                top += 10;
                left += 4;
                width = std::max(0, width - 8);
                height = std::max(0, height - 14);
            }
            const int n = static_cast<int>(o.items.size());
            // At least 1, so that a height smaller than the number of items still gives each
            // button a row of its own.
            const int row = n > 0 ? std::max(1, height / n) : 0;
            // Only the first button opens a group. The next object's first control carries
            // WS_GROUP too and so ends this one, which keeps the automatic unchecking of
            // BS_AUTORADIOBUTTON within one radio object.
            for (int k = 0; k < n; ++k)
                add(o.items[static_cast<size_t>(k)].label, o.items[static_cast<size_t>(k)].id, "BUTTON",
                    common | BS_AUTORADIOBUTTON | (k == 0 ? WS_GROUP | WS_TABSTOP : 0), left, top + k * row, width, row);
            break;
        }
        case ObjectKind::List:
            add("", o.id, "LISTBOX", common | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_GROUP | LBS_NOTIFY, o.x, o.y,
                o.cx, o.cy);
            break;
        // LBS_USETABSTOPS makes the list box expand the tabs in a row, which the stops set in
        // fillControls depend on.
        case ObjectKind::TableFrame:
            add("", o.id, "LISTBOX",
                common | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_GROUP | LBS_NOTIFY | LBS_USETABSTOPS, o.x, o.y, o.cx,
                o.cy);
            break;
        }
    }
    template_ = {};
    template_.name = keep(form.name);
    // DS_ABSALIGN makes the form's position count from the screen's corner and not from the owner
    // window.
    template_.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_ABSALIGN;
    template_.x = static_cast<int16_t>(form.x);
    template_.y = static_cast<int16_t>(form.y);
    template_.cx = static_cast<int16_t>(form.cx);
    template_.cy = static_cast<int16_t>(form.cy);
    template_.caption = keep(form.hasText ? form.text : form.name);
    template_.fontName = keep("");
    template_.fontSize = 0;
    // Taken after the last add, because growing items_ can move its storage.
    template_.items = items_.data();
    template_.itemCount = static_cast<int16_t>(items_.size());
    template_.sourceFile = keep(def_.file.path);
    template_.sourceLine = form.pos.line;
}

// Looks up the windows the dialog made from the template and puts formControlProc in front of
// their own procedures. controls_ gets one entry for each object, pages included, so that an
// object's index serves for both lists.
void FormInstance::subclassControls()
{
    const FormFile& f = def_.file;
    controls_.assign(f.objects.size(), ControlState{});
    for (size_t i = 1; i < f.objects.size(); ++i) {
        const FormObject& o = f.objects[i];
        ControlState& c = controls_[i];
        if (o.kind == ObjectKind::Page) continue;
        if (o.kind != ObjectKind::Radio || o.hasText) c.window = GetDlgItem(window_, o.id);
        if (o.kind == ObjectKind::Radio)
            for (const auto& item : o.items) c.items.push_back(GetDlgItem(window_, item.id));
        HWND any = c.window != 0 ? c.window : (c.items.empty() ? 0 : c.items.front());
        if (any == 0) continue;
        // Read before the procedure is replaced, or formControlProc would be recorded as the
        // original. One value is enough for a radio object, as its box and its buttons are all of
        // the BUTTON class.
        c.original = platform::windowProcedure(any);
        if (c.window != 0) platform::setWindowProcedure(c.window, formControlProc);
        for (HWND item : c.items) platform::setWindowProcedure(item, formControlProc);
    }
}

// Needs controls_ from subclassControls and an open form, since setValue throws while isOpen is
// false. Unbound fields are left alone: their value came in as the template's text.
void FormInstance::fillControls()
{
    const FormFile& f = def_.file;
    for (size_t i = 1; i < f.objects.size(); ++i) {
        const FormObject& o = f.objects[i];
        ControlState& c = controls_[i];
        switch (o.kind) {
        case ObjectKind::Field:
            if (!o.table.empty()) {
                // A single-line edit control reports EN_CHANGE from inside SetWindowText.
                // settingText_ is above zero for just that time, which marks the change as the
                // form's own and not the user's; a count, unlike a flag, also holds when such
                // calls nest.
                ++settingText_;
                SetWindowText(c.window, tables_.fieldText(o.table, o.field).c_str());
                --settingText_;
            }
            break;
        case ObjectKind::Radio:
            if (o.hasValue) setValue(static_cast<int>(i), Value::string(o.value));
            break;
        case ObjectKind::List:
            for (const auto& item : o.items)
                SendMessage(c.window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.value.c_str()));
            if (o.hasValue) setValue(static_cast<int>(i), Value::string(o.value));
            break;
        case ObjectKind::TableFrame: {
            std::vector<int> stops;  // LB_SETTABSTOPS reads ints, in dialog units
            int at = 0;
            // Each stop is the sum of the widths before it, and the last column needs none: widths
            // 40, 60 and 30 give stops at 40 and 100.
            for (size_t k = 0; k + 1 < o.columns.size(); ++k) stops.push_back(at += o.columns[k].width);
            if (!stops.empty())
                SendMessage(c.window, LB_SETTABSTOPS, stops.size(), reinterpret_cast<LPARAM>(stops.data()));
            std::vector<std::string> fields;
            for (const auto& col : o.columns) fields.push_back(col.field);
            // The list box has no LBS_SORT style, so the rows stay in the order tables_ gives
            // them. Selecting by record number relies on that.
            for (const auto& row : tables_.rows(o.table, fields))
                SendMessage(c.window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
            // Records count from 1 and list lines from 0. Record 0 becomes -1, which clears the
            // selection.
            SendMessage(c.window, LB_SETCURSEL, static_cast<WPARAM>(tables_.currentRecord(o.table) - 1), 0);
            break;
        }
        default: break;
        }
    }
}

// Shows the current record of one table in the objects bound to it, with table names compared
// without regard to case. Text typed into a bound field but not yet written is replaced, and the
// field no longer counts as dirty. Setting a list box selection by message sends no LBN_SELCHANGE,
// so table frames need no guard like settingText_.
void FormInstance::refreshBound(const std::string& table)
{
    const FormFile& f = def_.file;
    for (size_t i = 1; i < f.objects.size() && i < controls_.size(); ++i) {
        const FormObject& o = f.objects[i];
        if (o.table.empty() || strcasecmp(o.table.c_str(), table.c_str()) != 0) continue;
        if (o.kind == ObjectKind::Field) {
            ++settingText_;
            SetWindowText(controls_[i].window, tables_.fieldText(o.table, o.field).c_str());
            --settingText_;
            controls_[i].dirty = false;
        } else if (o.kind == ObjectKind::TableFrame) {
            SendMessage(controls_[i].window, LB_SETCURSEL, static_cast<WPARAM>(tables_.currentRecord(o.table) - 1), 0);
        }
    }
}

// Moves the table's record, not just this object's view, so the other objects bound to the same
// table follow through refreshBound.
void FormInstance::resync(int index, long record)
{
    const FormObject& o = object(index);
    if (o.table.empty()) throw ValueError(o.name + " is bound to no table");
    tables_.moveTo(o.table, record);
    refreshBound(o.table);
}

// Gives one window to stand for an object: its own or, for a radio object without a box, its first
// button. A page has neither and gives 0.
HWND FormInstance::control(int index) const
{
    if (index == 0) return window_;
    if (index < 0 || static_cast<size_t>(index) >= controls_.size()) return 0;
    const ControlState& c = controls_[static_cast<size_t>(index)];
    return c.window != 0 ? c.window : (c.items.empty() ? 0 : c.items.front());
}

int FormInstance::objectOfControl(HWND control) const
{
    // Pages and radio objects without a box keep 0 as their window, so a search for 0 would
    // wrongly find the first of them.
    if (control == 0) return -1;
    for (size_t i = 1; i < controls_.size(); ++i) {
        if (controls_[i].window == control) return static_cast<int>(i);
        if (std::find(controls_[i].items.begin(), controls_[i].items.end(), control) != controls_[i].items.end())
            return static_cast<int>(i);
    }
    return -1;
}

// The form, index 0, stands in when the focus is in none of its objects or nowhere.
int FormInstance::focusedObject() const
{
    const int index = objectOfControl(GetFocus());
    return index > 0 ? index : 0;
}

// Blank for the form, a page, a closed form, or a radio or list with nothing chosen. A table frame
// answers with its table's current record number, not with the text of the selected line; the
// remaining kinds give their window text.
Value FormInstance::value(int index)
{
    const FormObject& o = object(index);
    if (index == 0 || o.kind == ObjectKind::Page || !isOpen()) return Value();
    const ControlState& c = controls_[static_cast<size_t>(index)];
    switch (o.kind) {
    case ObjectKind::Radio:
        for (size_t k = 0; k < o.items.size() && k < c.items.size(); ++k)
            if (SendMessage(c.items[k], BM_GETCHECK, 0, 0) != 0) return Value::string(o.items[k].value);
        return Value();
    case ObjectKind::List: {
        const LRESULT sel = SendMessage(c.window, LB_GETCURSEL, 0, 0);
        return sel < 0 ? Value() : Value::string(listItemText(c.window, sel));
    }
    case ObjectKind::TableFrame: {
        const long record = tables_.currentRecord(o.table);
        return record <= 0 ? Value() : Value::longInt(static_cast<int32_t>(record));
    }
    default: return Value::string(platform::windowText(c.window));
    }
}

void FormInstance::setValue(int index, const Value& v)
{
    const FormObject& o = object(index);
    if (index == 0 || o.kind == ObjectKind::Page) throw ValueError("a " + std::string(kindClassName(o.kind)) + " has no value");
    if (!isOpen()) throw ValueError("the form is not open");
    ControlState& c = controls_[static_cast<size_t>(index)];
    const std::string text = script::toText(v);
    switch (o.kind) {
    case ObjectKind::Radio: {
        // A blank matches no item but counts as found, so it clears all the buttons. A text that
        // matches none is reported only after the loop, when the buttons have been cleared as
        // well.
        bool found = v.isBlank();
        for (size_t k = 0; k < o.items.size() && k < c.items.size(); ++k) {
            const bool on = !v.isBlank() && o.items[k].value == text;
            found = found || on;
            SendMessage(c.items[k], BM_SETCHECK, on ? 1 : 0, 0);
        }
        if (!found) throw ValueError("\"" + text + "\" is none of the values of " + o.name);
        return;
    }
    case ObjectKind::List: {
        if (v.isBlank()) {
            SendMessage(c.window, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            return;
        }
        // Compares whole texts with case, which LB_FINDSTRINGEXACT would ignore. Of two equal
        // items the first is selected.
        const LRESULT count = SendMessage(c.window, LB_GETCOUNT, 0, 0);
        for (LRESULT k = 0; k < count; ++k)
            if (listItemText(c.window, k) == text) {
                SendMessage(c.window, LB_SETCURSEL, static_cast<WPARAM>(k), 0);
                return;
            }
        throw ValueError("\"" + text + "\" is none of the items of " + o.name);
    }
    case ObjectKind::TableFrame:
        resync(index, static_cast<long>(v.num()));
        return;
    case ObjectKind::Field:
        ++settingText_;
        SetWindowText(c.window, text.c_str());
        --settingText_;
        c.dirty = false;
        if (!o.table.empty()) {
            // refreshBound reads the value back from the table, so this field, too, ends up
            // showing what the table holds after the write, along with the others bound to it.
            tables_.write(o.table, o.field, text);
            refreshBound(o.table);
        }
        return;
    default: SetWindowText(c.window, text.c_str()); return;
    }
}

// A closed form can still tell the caption given in its file; its other objects then have only an
// empty text. So does a radio object without a box, even when open.
std::string FormInstance::text(int index) const
{
    if (!isOpen()) return index == 0 ? def_.file.form().text : "";
    if (index == 0) return platform::windowText(window_);
    const ControlState& c = controls_[static_cast<size_t>(index)];
    return c.window != 0 ? platform::windowText(c.window) : "";
}

// Changes only what is shown. Unlike setValue it writes nothing to a bound table and leaves the
// dirty mark as it was.
void FormInstance::setText(int index, const std::string& text)
{
    if (!isOpen()) throw ValueError("the form is not open");
    HWND w = index == 0 ? window_ : controls_[static_cast<size_t>(index)].window;
    if (w == 0) throw ValueError(object(index).name + " has no text");
    if (index > 0 && object(index).kind == ObjectKind::Field) ++settingText_;
    SetWindowText(w, text.c_str());
    if (index > 0 && object(index).kind == ObjectKind::Field) --settingText_;
}

// A page has no window, so being visible means being the current one. For the rest,
// IsWindowVisible also answers no while the form itself is hidden.
bool FormInstance::visible(int index) const
{
    if (index > 0 && object(index).kind == ObjectKind::Page) return index == currentPage_;
    HWND w = control(index);
    return w != 0 && IsWindowVisible(w);
}

// Showing a page makes it the current one; hiding a page does nothing, because another would have
// to take its place. A radio object's box and buttons are separate windows and are switched
// together.
void FormInstance::setVisible(int index, bool show)
{
    if (!isOpen()) throw ValueError("the form is not open");
    if (index > 0 && object(index).kind == ObjectKind::Page) {
        if (show) moveTo(index);
        return;
    }
    if (index == 0) {
        ShowWindow(window_, show ? SW_SHOW : SW_HIDE);
        return;
    }
    const ControlState& c = controls_[static_cast<size_t>(index)];
    if (c.window != 0) ShowWindow(c.window, show ? SW_SHOW : SW_HIDE);
    for (HWND item : c.items) ShowWindow(item, show ? SW_SHOW : SW_HIDE);
}

// A radio object is judged by its box or, without one, by its first button.
bool FormInstance::enabled(int index) const
{
    HWND w = control(index);
    return w != 0 && IsWindowEnabled(w);
}

void FormInstance::setEnabled(int index, bool on)
{
    if (!isOpen()) throw ValueError("the form is not open");
    if (index == 0) {
        EnableWindow(window_, on);
        return;
    }
    const ControlState& c = controls_[static_cast<size_t>(index)];
    if (c.window != 0) EnableWindow(c.window, on);
    for (HWND item : c.items) EnableWindow(item, on);
}

void FormInstance::moveTo(int index)
{
    if (!isOpen()) throw ValueError("the form is not open");
    if (index > 0 && object(index).kind == ObjectKind::Page) {
        // Set first, because showCurrentPage compares each object's page with it.
        currentPage_ = index;
        showCurrentPage();
        return;
    }
    HWND w = control(index);
    if (w != 0) SetFocus(w);
}

// Works from the visibility given in the file, so a setVisible made on a paged object lasts only
// until the next page change. The pages themselves are skipped, as their parent is the form;
// otherwise setVisible would lead back here through moveTo.
void FormInstance::showCurrentPage()
{
    const FormFile& f = def_.file;
    for (int i = 1; i < static_cast<int>(f.objects.size()); ++i) {
        const int page = pageOf(f, i);
        if (page < 0) continue;
        setVisible(i, f.objects[static_cast<size_t>(i)].visible && page == currentPage_);
    }
}

}  // namespace pellam::forms
