// An open form: its window (a modeless dialog of the platform made from the form's objects), its
// controls, its bound tables and its module, whose Var block lives while the form is open; the
// events its controls raise, run at the dispatch boundary; wait, formReturn and close
// (form_instance.cpp; the controls' layout, values and pages in form_controls.cpp).
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "forms/form_definition.h"
#include "forms/form_tables.h"
#include "platform/kernel/resource_registry.h"
#include "platform/win_user_types.h"
#include "script/value.h"

namespace pellam::forms {

// The message a form's window takes for postAction: wParam the action, lParam the object.
inline constexpr UINT kPostedAction = 0x0400 + 0x300;

class FormInstance : public std::enable_shared_from_this<FormInstance> {
public:
    FormInstance(script::Interpreter& interp, FormDefinition definition, std::string openedAs);
    ~FormInstance();
    FormInstance(const FormInstance&) = delete;
    FormInstance& operator=(const FormInstance&) = delete;

    // Makes the window and its controls, opens the bound tables, runs the open events and shows
    // the form. A failure destroys what was made and throws (LoadError, RuntimeError, ValueError).
    void open();
    // The modal loop until formReturn or close; the formReturn value or blank.
    script::Value wait();
    void formReturn(script::Value value);
    // Runs the close events (false: one of them kept the form open) and destroys the window.
    bool close(bool runEvents = true, bool mayRefuse = true);
    // Destroys the window without running anything.
    void destroy();

    bool isOpen() const { return window_ != 0; }
    bool waiting() const { return waiting_; }
    HWND window() const { return window_; }
    const FormFile& file() const { return def_.file; }
    script::Module& module() { return *def_.module; }
    const std::string& openedAs() const { return openedAs_; }
    script::Interpreter& interpreter() { return interp_; }

    // Objects, by index into file().objects (0 is the form).
    const FormObject& object(int index) const { return def_.file.objects.at(static_cast<size_t>(index)); }
    HWND control(int index) const;  // the form's window for 0; 0 for a page
    int objectOfControl(HWND control) const;  // -1 when none
    int focusedObject() const;                // 0 when no control of the form has the focus
    script::Value value(int index);
    void setValue(int index, const script::Value& value);
    std::string text(int index) const;
    void setText(int index, const std::string& text);
    bool visible(int index) const;
    void setVisible(int index, bool visible);
    bool enabled(int index) const;
    void setEnabled(int index, bool enabled);
    void moveTo(int index);  // the focus, or for a page, that page shown

    // The method an event for `index` runs (its own, else its containers', else the form's), as
    // a key of the module; "" when none.
    std::string handlerKey(int index, const std::string& event) const;
    // The custom or event method `key` of the object, or null.
    const script::MethodDecl* objectMethod(int index, const std::string& key) const;
    // Runs the event's method; at the boundary (inside dispatch) an error is kept for the
    // script's call, else it propagates. Returns the event (blank when no method ran).
    std::shared_ptr<script::EventData> fire(int index, const std::string& event,
                                            std::shared_ptr<script::EventData> data, bool atBoundary);

    // The bound tables, and the record shown.
    BoundTables& tables() { return tables_; }
    void resync(int index, long record);

    // The window's messages (the form's dialog procedure) and its controls' (subclassed).
    BOOL dialogMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT controlMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct ControlState {
        HWND window = 0;  // the object's own control (the group box of a radio field)
        std::vector<HWND> items;  // a radio field's buttons
        WNDPROC original = nullptr;
        bool dirty = false;  // a field's text changed since it was last committed
    };

    std::shared_ptr<script::EventData> fireKey(const std::string& key, std::shared_ptr<script::EventData> data,
                                               bool atBoundary);
    void buildTemplate();
    void subclassControls();
    void fillControls();
    void refreshBound(const std::string& table);
    void commitField(int index);
    void commitDirtyFields();
    void controlCommand(int index, HWND from, WORD code);
    int objectWithId(int id) const;
    void showCurrentPage();

    script::Interpreter& interp_;
    FormDefinition def_;
    std::string openedAs_;
    HWND window_ = 0;
    std::vector<ControlState> controls_;
    BoundTables tables_;
    int currentPage_ = -1;
    bool waiting_ = false;
    bool returned_ = false;
    script::Value returnValue_;
    int settingText_ = 0;  // nonzero while the form sets a control's text itself

    // The template the window is made from, and the texts it points into.
    platform::DialogTemplate template_{};
    std::vector<platform::DialogItemTemplate> items_;
    std::deque<std::string> strings_;
};

}  // namespace pellam::forms
