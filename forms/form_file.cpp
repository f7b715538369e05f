// Reading a form file's object section.
#include "forms/form_file.h"

#include <cctype>
#include <cstdlib>
#include <set>
#include <sstream>

#include "script/ascii_lower.h"
#include "script/source_file.h"

namespace pellam::forms {

using script::asciiLower;
using script::LoadError;
using script::SourcePos;

// Parses the object section of a form file into a FormFile, line by line. LineReader cuts a line
// into tokens, readValues checks a property's values against a shape, and SectionParser keeps the
// stack of open objects and stores the results. Objects are kept in file order with the form at
// index 0, and refer to their container by index. When the form's own 'end' is reached, what
// follows becomes the method text and the controls without an id get one. Errors are thrown as
// LoadError with the line and column.
const char* kindClassName(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Form: return "Form";
    case ObjectKind::Page: return "Page";
    case ObjectKind::Button: return "Button";
    case ObjectKind::Text: return "Text";
    case ObjectKind::Field: return "Field";
    case ObjectKind::Radio: return "Radio";
    case ObjectKind::List: return "List";
    case ObjectKind::TableFrame: return "TableFrame";
    }
    return "?";
}

// Brings the spellings of a name to one form, so #Total, Total and TOTAL are the same object.
std::string objectKey(const std::string& name)
{
    std::string key = !name.empty() && name[0] == '#' ? name.substr(1) : name;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// Gives the index in objects, or -1. There is at most one match, because newObject refuses a name
// whose key is already taken.
int FormFile::find(const std::string& name) const
{
    const std::string key = objectKey(name);
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].key == key) return static_cast<int>(i);
    return -1;
}

namespace {

// True and False have no kind of their own; they arrive as Word and are recognised by readValues.
enum class TokenKind { Word, Text, Number, Comma };

struct Token {
    TokenKind kind;
    std::string text;  // a word as written, a text unescaped
    // Set for Number tokens, and by readValues to 1 or 0 for a True/False word.
    long number = 0;
    // Counted from 1, at the token's first character; for a text that is the opening quote.
    int column = 1;
};

// The cast is needed because isalnum is undefined for negative values, which a plain char above
// 127 can have. '#' is not included, as it may only begin a word.
bool wordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

// Reads one line and knows its place in the file for error messages. It keeps a reference to the
// path, so the path has to outlive it.
class LineReader {
public:
    LineReader(const std::string& path, int line) : path_(path), line_(line) {}

    SourcePos at(int column) const { return {path_, line_, column}; }
    [[noreturn]] void fail(int column, const std::string& message) const { throw LoadError(at(column), message); }

    // Cuts the line from left to right, each branch moving i past what it used. A blank or comment
    // line gives an empty list.
    std::vector<Token> tokens(const std::string& text) const
    {
        std::vector<Token> out;
        size_t i = 0;
        while (i < text.size()) {
            char c = text[i];
            int column = static_cast<int>(i) + 1;
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
            } else if (c == ';') {
                // A semicolon inside a text does not get here, because the branch for '"' consumes
                // the text up to its closing quote.
                break;  // the rest of the line is a comment
            } else if (c == ',') {
                out.push_back({TokenKind::Comma, ",", 0, column});
                ++i;
            } else if (c == '"') {
                std::string value;
                ++i;
                bool closed = false;
                while (i < text.size()) {
                    char d = text[i++];
                    if (d == '"') {
                        closed = true;
                        break;
                    }
                    // A backslash as the line's last character has nothing to escape and is kept;
                    // the text is then unclosed and fails below.
                    if (d == '\\' && i < text.size()) {
                        char e = text[i++];
                        switch (e) {
                        case 'n': value += '\n'; break;
                        case 't': value += '\t'; break;
                        case '"': value += '"'; break;
                        case '\\': value += '\\'; break;
                        // i already stands behind the escaped letter, so i - 1 is the column of
                        // the backslash counted from 1. In "a\q" at the start of a line, i is 4
                        // and the column 3.
                        default: fail(static_cast<int>(i) - 1, std::string("unknown escape \\") + e + " in a text");
                        }
                    } else {
                        value += d;
                    }
                }
                if (!closed) fail(column, "expected '\"' to end the text");
                out.push_back({TokenKind::Text, value, 0, column});
            } else if (std::isdigit(static_cast<unsigned char>(c)) || (c == '-' && i + 1 < text.size() &&
                                                                      std::isdigit(static_cast<unsigned char>(text[i + 1])))) {
                // Steps over the first character unseen, as it may be the minus sign. A minus
                // without a digit behind it does not come here and is refused as an unexpected
                // character.
                size_t start = i++;
                while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
                // Refuses 12ab as a whole, where it would otherwise split into a number and a
                // word.
                if (i < text.size() && wordChar(text[i])) fail(column, "expected a whole number");
                std::string digits = text.substr(start, i - start);
                // The length includes a minus sign, so values run from -999999 to 9999999 and
                // strtol cannot overflow. The narrower range of each property is checked later.
                if (digits.size() > 7) fail(column, "the number " + digits + " is too large");
                out.push_back({TokenKind::Number, digits, std::strtol(digits.c_str(), nullptr, 10), column});
            } else if (wordChar(c) || c == '#') {
                size_t start = i++;
                while (i < text.size() && wordChar(text[i])) ++i;
                if (c == '#' && i == start + 1) fail(column, "expected a name after '#'");
                out.push_back({TokenKind::Word, text.substr(start, i - start), 0, column});
            } else {
                fail(column, std::string("unexpected character '") + c + "'");
            }
        }
        return out;
    }

private:
    const std::string& path_;
    int line_;
};

// Expects word in lower case, and leaves kind unset when it returns false.
bool kindNamed(const std::string& word, ObjectKind& kind)
{
    static const std::pair<const char*, ObjectKind> kinds[] = {
        {"form", ObjectKind::Form},     {"page", ObjectKind::Page},   {"button", ObjectKind::Button},
        {"text", ObjectKind::Text},     {"field", ObjectKind::Field}, {"radio", ObjectKind::Radio},
        {"list", ObjectKind::List},     {"tableframe", ObjectKind::TableFrame},
    };
    for (const auto& [name, k] : kinds)
        if (word == name) {
            kind = k;
            return true;
        }
    return false;
}

// The values of one property line after its name: each checked against `shape`, a letter a value
// ('N' number, 'T' text, 'B' True/False, 'W' a word; lower case: a trailing value that may be left out).
struct Values {
    std::vector<Token> items;
    long number(size_t i) const { return items[i].number; }
    const std::string& text(size_t i) const { return items[i].text; }
    // Works for a 'B' value, whose number readValues has filled in.
    bool logical(size_t i) const { return items[i].number != 0; }
    size_t size() const { return items.size(); }
};

// Takes the shape letter in either case, so optional values are described like required ones.
const char* shapeName(char s)
{
    switch (std::tolower(s)) {
    case 'n': return "a whole number";
    case 't': return "a text in double quotes";
    case 'b': return "True or False";
    default: return "a word";
    }
}

// Walks the shape and the tokens together, starting behind the property's name at t[0]. With the
// shape TTn, the line item "Yes","1" ends at the third letter with two values, and the caller sees
// from size() that the id was left out.
Values readValues(const LineReader& r, const std::vector<Token>& t, const std::string& property, const char* shape)
{
    Values v;
    size_t i = 1;
    const size_t wanted = std::string(shape).size();
    for (size_t k = 0; k < wanted; ++k) {
        const char s = shape[k];
        if (i >= t.size()) {
            if (std::islower(static_cast<unsigned char>(s))) break;  // an optional value left out
            // Points just behind the last token. A text is stored without its quotes, so 2 is
            // added for them.
            r.fail(t.back().column + static_cast<int>(t.back().text.size()) + (t.back().kind == TokenKind::Text ? 2 : 0),
                   "expected " + std::string(shapeName(s)) + " for " + property);
        }
        if (k > 0) {
            if (t[i].kind != TokenKind::Comma) r.fail(t[i].column, "expected ',' between the values of " + property);
            ++i;
            // A comma promises another value, so after one even an optional value is required.
            if (i >= t.size()) r.fail(t[i - 1].column + 1, "expected " + std::string(shapeName(s)) + " after ','");
        }
        Token token = t[i];
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(s)));
        bool ok = false;
        if (upper == 'N') ok = token.kind == TokenKind::Number;
        else if (upper == 'T') ok = token.kind == TokenKind::Text;
        else if (upper == 'W') ok = token.kind == TokenKind::Word;
        else if (upper == 'B' && token.kind == TokenKind::Word) {
            const std::string w = asciiLower(token.text);
            // The answer goes into the copied token's number, where Values::logical finds it.
            if (w == "true" || w == "yes") token.number = 1, ok = true;
            else if (w == "false" || w == "no") token.number = 0, ok = true;
        }
        if (!ok) r.fail(token.column, "expected " + std::string(shapeName(s)) + " for " + property + ", found '" + token.text + "'");
        v.items.push_back(token);
        ++i;
    }
    if (i < t.size()) r.fail(t[i].column, "unexpected '" + t[i].text + "' after the values of " + property);
    return v;
}

// Fills the FormFile it was given. One parser serves one form, because explicitIds_ collects the
// ids of the whole form.
class SectionParser {
public:
    explicit SectionParser(FormFile& file) : f_(file) {}

    void parse(const std::string& text)
    {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        // Holds indexes and not references, since adding an object can move the vector's storage.
        // The last entry is the object that the next property or 'end' belongs to.
        std::vector<int> open;  // the stack of open objects
        bool started = false, finished = false;
        size_t lastLine = 0;
        for (size_t n = 0; n < lines.size() && !finished; ++n) {
            const std::string& line = lines[n];
            const int lineNo = static_cast<int>(n) + 1;
            LineReader r(f_.path, lineNo);
            // Looked for before the line is cut into tokens. The loop stops at the form's own
            // 'end', so a marker met here means that 'end' is missing somewhere, and the innermost
            // open object is named.
            const bool marker = line.rfind(script::kBeginMarker, 0) == 0 || line.rfind(script::kEndMarker, 0) == 0;
            if (marker) {
                if (!started) r.fail(1, "expected 'form NAME' before the first method block");
                const FormObject& o = f_.objects[static_cast<size_t>(open.back())];
                r.fail(1, "expected 'end' for the " + asciiLower(kindClassName(o.kind)) + " " + o.name + " opened at line " +
                              std::to_string(o.pos.line) + " before the method blocks");
            }
            std::vector<Token> t = r.tokens(line);
            // Ends up as the line of the form's 'end', where the method text begins behind it.
            lastLine = n;
            if (t.empty()) continue;
            if (t[0].kind != TokenKind::Word) r.fail(t[0].column, "expected a kind of object, a property or 'end'");
            const std::string word = asciiLower(t[0].text);
            ObjectKind kind;
            if (!started) {
                if (word != "form") r.fail(t[0].column, "expected 'form NAME', found '" + t[0].text + "'");
                open.push_back(newObject(r, t, ObjectKind::Form, -1));
                started = true;
            } else if (word == "end") {
                if (t.size() > 1) r.fail(t[1].column, "unexpected '" + t[1].text + "' after 'end'");
                finishObject(open.back());
                open.pop_back();
                if (open.empty()) finished = true;
            } else if (kindNamed(word, kind) && (t.size() == 2 && t[1].kind == TokenKind::Word)) {
                // Some words are both a kind and a property, and what follows decides: text Title
                // opens an object named Title, while text "Title" is a property of the open one.
                // The reference is used only for the checks, as newObject may move the objects.
                FormObject& container = f_.objects[static_cast<size_t>(open.back())];
                if (kind == ObjectKind::Form) r.fail(t[0].column, "a form cannot stand inside another object");
                if (kind == ObjectKind::Page && container.kind != ObjectKind::Form)
                    r.fail(t[0].column, "a page stands only in the form");
                if (container.kind != ObjectKind::Form && container.kind != ObjectKind::Page)
                    r.fail(t[0].column, "a " + asciiLower(kindClassName(container.kind)) + " holds no objects (expected 'end' for " +
                                            container.name + ")");
                open.push_back(newObject(r, t, kind, open.back()));
            } else {
                property(r, t, f_.objects[static_cast<size_t>(open.back())]);
            }
        }
        if (!started) throw LoadError({f_.path, 1, 1}, "expected 'form NAME': the file declares no form");
        if (!open.empty()) {
            const FormObject& o = f_.objects[static_cast<size_t>(open.back())];
            throw LoadError(o.pos, "expected 'end' for the " + asciiLower(kindClassName(o.kind)) + " " + o.name +
                                       " before the end of the file");
        }
        // The section's lines become empty lines of the method text.
        std::string methods;
        for (size_t n = 0; n < lines.size(); ++n) {
            if (n > lastLine) methods += lines[n];
            methods += '\n';
        }
        f_.methodText = methods;
        // Last, because the ids handed out must avoid those given anywhere in the form.
        assignIds();
    }

private:
    // Adds an object and returns its index, which the caller pushes on the stack. A container is
    // added before what it holds, so a parent's index is lower than its children's.
    int newObject(const LineReader& r, const std::vector<Token>& t, ObjectKind kind, int parent)
    {
        if (t.size() < 2 || t[1].kind != TokenKind::Word)
            r.fail(t.size() < 2 ? t[0].column + static_cast<int>(t[0].text.size()) + 1 : t[1].column,
                   "expected the " + asciiLower(kindClassName(kind)) + "'s name");
        if (t.size() > 2) r.fail(t[2].column, "unexpected '" + t[2].text + "' after the object's name");
        const std::string& name = t[1].text;
        // Only a name with '#' can fail here, such as #1a; without it, the tokenizer would have
        // read the digit as the start of a number. It also makes sure that something follows the
        // '#'.
        if (std::isdigit(static_cast<unsigned char>(name[name[0] == '#' ? 1 : 0])))
            r.fail(t[1].column, "an object's name starts with a letter, '_' or '$'");
        // Names are unique in the whole form and not just on a page, and Ok clashes with #ok
        // because find compares keys.
        if (f_.find(name) >= 0)
            r.fail(t[1].column, "the name " + name + " is used twice (first at line " +
                                    std::to_string(f_.objects[static_cast<size_t>(f_.find(name))].pos.line) + ")");
        FormObject o;
        o.kind = kind;
        o.name = name;
        o.key = objectKey(name);
        o.pos = r.at(t[0].column);
        o.parent = parent;
        f_.objects.push_back(std::move(o));
        return static_cast<int>(f_.objects.size()) - 1;
    }

    // Stores one property line in the innermost open object. A property that exists but does not
    // suit the object's kind falls through to the last branch and is reported like an unknown one.
    // A repeated size or text line replaces the earlier one, while item and column lines add up.
    void property(const LineReader& r, const std::vector<Token>& t, FormObject& o)
    {
        const std::string p = asciiLower(t[0].text);
        const ObjectKind k = o.kind;
        auto is = [&](std::initializer_list<ObjectKind> kinds) {
            for (ObjectKind x : kinds)
                if (x == k) return true;
            return false;
        };
        const bool control = k != ObjectKind::Form && k != ObjectKind::Page;
        if (p == "position") {
            Values v = readValues(r, t, p, "NN");
            o.x = coordinate(r, v.items[0]);
            o.y = coordinate(r, v.items[1]);
        } else if (p == "size") {
            Values v = readValues(r, t, p, "NN");
            o.cx = extent(r, v.items[0]);
            o.cy = extent(r, v.items[1]);
        } else if (p == "visible") {
            o.visible = readValues(r, t, p, "B").logical(0);
        } else if (p == "enabled") {
            o.enabled = readValues(r, t, p, "B").logical(0);
        } else if (p == "id" && control) {
            Values v = readValues(r, t, p, "N");
            o.id = controlId(r, v.items[0]);
        } else if (p == "caption" && k == ObjectKind::Form) {
            o.text = readValues(r, t, p, "T").text(0);
            // Kept apart from the text because an empty text counts as given: caption "" leaves
            // the caption empty, where a form without a caption line shows its name.
            o.hasText = true;
        } else if (p == "text" && is({ObjectKind::Button, ObjectKind::Text, ObjectKind::Radio})) {
            o.text = readValues(r, t, p, "T").text(0);
            o.hasText = true;
        } else if (p == "default" && k == ObjectKind::Button) {
            o.isDefault = readValues(r, t, p, "B").logical(0);
        } else if (p == "align" && k == ObjectKind::Text) {
            Values v = readValues(r, t, p, "W");
            o.align = asciiLower(v.text(0));
            if (o.align != "left" && o.align != "center" && o.align != "right")
                r.fail(v.items[0].column, "expected left, center or right for align, found '" + v.text(0) + "'");
        } else if (p == "value" && is({ObjectKind::Field, ObjectKind::Radio, ObjectKind::List})) {
            o.value = readValues(r, t, p, "T").text(0);
            // Tells value "" from no value line at all; only a given value is checked against the
            // items and set when the form is filled.
            o.hasValue = true;
        } else if ((p == "readonly" || p == "multiline" || p == "password") && k == ObjectKind::Field) {
            bool b = readValues(r, t, p, "B").logical(0);
            (p == "readonly" ? o.readOnly : p == "multiline" ? o.multiLine : o.password) = b;
        } else if (p == "table" && is({ObjectKind::Field, ObjectKind::TableFrame})) {
            o.table = readValues(r, t, p, "T").text(0);
            if (o.table.empty()) r.fail(t[1].column, "expected a table name");
        } else if (p == "field" && k == ObjectKind::Field) {
            o.field = readValues(r, t, p, "T").text(0);
            if (o.field.empty()) r.fail(t[1].column, "expected a field name");
        } else if (p == "item" && k == ObjectKind::Radio) {
            Values v = readValues(r, t, p, "TTn");
            // An id of 0 marks an item that assignIds still has to number; controlId does not
            // accept 0 from the file.
            RadioItem item{v.text(0), v.text(1), v.size() > 2 ? controlId(r, v.items[2]) : 0};
            // A value has to pick out one button, since setValue checks each item whose value is
            // equal.
            for (const auto& other : o.items)
                if (other.value == item.value) r.fail(v.items[0].column, "the item \"" + item.value + "\" is given twice");
            o.items.push_back(item);
        } else if (p == "item" && k == ObjectKind::List) {
            Values v = readValues(r, t, p, "T");
            // A list item's label is also its value, and it has no id because the list box is a
            // single control.
            o.items.push_back({v.text(0), v.text(0), 0});
        } else if (p == "column" && k == ObjectKind::TableFrame) {
            Values v = readValues(r, t, p, "TN");
            if (v.text(0).empty()) r.fail(v.items[0].column, "expected a field name");
            o.columns.push_back({v.text(0), extent(r, v.items[1])});
        } else {
            r.fail(t[0].column, "a " + asciiLower(kindClassName(k)) + " has no property '" + t[0].text + "'");
        }
    }

    // Checks that need the whole object, reported at its first line.
    void finishObject(int index)
    {
        // Runs at the object's 'end', as the property lines may come in any order: a value may
        // stand above the items it refers to.
        FormObject& o = f_.objects[static_cast<size_t>(index)];
        auto where = [&](const std::string& message) { throw LoadError(o.pos, message); };
        // True when exactly one of the two is given; a field with neither is simply unbound.
        if (o.kind == ObjectKind::Field && o.table.empty() != o.field.empty())
            where("the field " + o.name + " needs both 'table' and 'field' to be bound");
        if (o.kind == ObjectKind::TableFrame && o.table.empty()) where("the table frame " + o.name + " needs a 'table'");
        if (o.kind == ObjectKind::TableFrame && o.columns.empty())
            where("the table frame " + o.name + " needs at least one 'column'");
        if (o.kind == ObjectKind::Radio && o.items.empty()) where("the radio field " + o.name + " needs at least one 'item'");
        // Makes sure that the starting value is found when fillControls passes it to setValue, so
        // a wrong one is reported with its place in the file and not when the form opens.
        if ((o.kind == ObjectKind::Radio || o.kind == ObjectKind::List) && o.hasValue) {
            bool found = false;
            for (const auto& item : o.items) found = found || item.value == o.value;
            if (!found) where("the value \"" + o.value + "\" of " + o.name + " is none of its items");
        }
    }

    // The limits are those of int16_t, to which buildTemplate casts positions and sizes; a larger
    // number would be cut without notice.
    static int coordinate(const LineReader& r, const Token& t)
    {
        if (t.number < -32768 || t.number > 32767) r.fail(t.column, "a position is -32768 to 32767");
        return static_cast<int>(t.number);
    }
    // Serves for column widths as well as for an object's size. Zero is allowed.
    static int extent(const LineReader& r, const Token& t)
    {
        if (t.number < 0 || t.number > 32767) r.fail(t.column, "a size is 0 to 32767");
        return static_cast<int>(t.number);
    }
    // Ids are unique over the form, radio items included, because GetDlgItem finds a control by
    // its id alone. An accepted id is reserved at once, so assignIds will not hand it out again.
    int controlId(const LineReader& r, const Token& t)
    {
        if (t.number < 1 || t.number > 32767) r.fail(t.column, "a control id is 1 to 32767");
        const int id = static_cast<int>(t.number);
        if (!explicitIds_.insert(id).second) r.fail(t.column, "the control id " + std::to_string(id) + " is used twice");
        return id;
    }

    // Numbers the remaining controls from 1000 upward in file order, skipping ids that are taken:
    // with 1000 and 1002 given in the file, the first two free ones are 1001 and 1003.
    void assignIds()
    {
        int next = 1000;
        auto fresh = [&] {
            while (explicitIds_.count(next)) ++next;
            if (next > 32767) throw LoadError({f_.path, 1, 1}, "the form has more controls than ids");
            // Recording the id is also what moves the search on, since next itself stays here
            // until the following call finds it taken.
            explicitIds_.insert(next);
            return next;
        };
        for (auto& o : f_.objects) {
            if (o.kind == ObjectKind::Form || o.kind == ObjectKind::Page) continue;
            if (o.id == 0) o.id = fresh();
            // A radio object uses an id for itself before those of its items, even when it has no
            // text and so gets no box.
            if (o.kind == ObjectKind::Radio)
                for (auto& item : o.items)
                    if (item.id == 0) item.id = fresh();
        }
    }

    FormFile& f_;
    // Starts with the ids given in the file; assignIds adds those it hands out.
    std::set<int> explicitIds_;
};

}  // namespace

// The path is set before parsing, because the error positions are made from it.
FormFile parseFormFile(const std::string& path, const std::string& text)
{
    FormFile file;
    file.path = path;
    SectionParser(file).parse(text);
    return file;
}

}  // namespace pellam::forms
