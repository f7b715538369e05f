// A form file's object section (host/FORMS.md): the form, its pages and objects with their
// positions, texts and properties, read into a FormFile; the lines it took are blanked in the
// method text, so the marker blocks that follow keep their line numbers.
#pragma once

#include <string>
#include <vector>

#include "script/script_error.h"

namespace pellam::forms {

enum class ObjectKind { Form, Page, Button, Text, Field, Radio, List, TableFrame };

// "Form", "Page", "Button", ...: the kind as a UIObject's class property names it.
const char* kindClassName(ObjectKind kind);

struct RadioItem {
    std::string value, label;
    int id = 0;  // 0 until ids are assigned
};

struct TableColumn {
    std::string field;
    int width = 0;  // dialog units
};

struct FormObject {
    ObjectKind kind = ObjectKind::Button;
    std::string name;  // as written ("#Button3" keeps its "#")
    std::string key;   // lower case, without the leading "#"
    script::SourcePos pos;
    int parent = -1;  // index of the container; -1 for the form
    int x = 0, y = 0, cx = 0, cy = 0;
    int id = 0;  // 0 until assigned (form and pages have none)
    bool visible = true, enabled = true;
    std::string text;
    bool hasText = false;
    std::string value;
    bool hasValue = false;
    bool isDefault = false, readOnly = false, multiLine = false, password = false;
    std::string align = "left";
    std::string table, field;
    std::vector<RadioItem> items;  // radio and list items (a list item's label is its value)
    std::vector<TableColumn> columns;
};

struct FormFile {
    std::string path;
    std::vector<FormObject> objects;  // [0] is the form; containers stand before what they hold
    std::string methodText;           // the file with the object section's lines blanked

    const FormObject& form() const { return objects.front(); }
    // The index of the object of that name (ignoring case and a leading "#"), or -1.
    int find(const std::string& name) const;
};

// The lower-case key of an object name: without one leading "#".
std::string objectKey(const std::string& name);

// Reads the object section of a form file's text and assigns the control ids; throws
// script::LoadError naming file:line:column.
FormFile parseFormFile(const std::string& path, const std::string& text);

}  // namespace pellam::forms
