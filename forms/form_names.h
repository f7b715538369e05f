// What a form's methods see beyond their variables (form_names.cpp): its objects by name, self
// (the object whose method runs), container (the object holding it) and active (the object with
// the focus); and the script values that stand for a form or one of its objects.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "script/frame.h"
#include "script/script_object.h"

namespace pellam::forms {

class FormInstance;

class FormNames : public script::NameScope {
public:
    explicit FormNames(std::weak_ptr<FormInstance> form) : form_(std::move(form)) {}
    script::Slot* find(const std::string& key, const script::MethodDecl* method) override;

private:
    script::Slot* slotFor(const std::string& slotKey, script::Value value);
    std::weak_ptr<FormInstance> form_;
    std::unordered_map<std::string, script::Slot> slots_;  // node-based: addresses stay valid
};

// A UIObject value for object `index` of the form (0: the form itself); kActiveObject stands for
// whichever object has the focus when it is used.
inline constexpr int kActiveObject = -2;
script::Value objectValue(const std::shared_ptr<FormInstance>& form, int index);

// A Form variable's value: stands for no form until open or attach.
script::Value newFormVariable();

}  // namespace pellam::forms
