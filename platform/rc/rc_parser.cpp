// The statements of a resource script: NAME DIALOG with its options and its controls.
#include "platform/rc/rc_parser.h"

#include <map>
#include <optional>

#include "platform/kernel/ascii_case.h"
#include "platform/rc/rc_expression.h"
#include "platform/rc/rc_names.h"
#include "platform/rc/rc_preprocessor.h"
#include "platform/win_styles.h"

namespace pellam::rc {

namespace {

// Documented defaults of the short forms of the system's resource compiler.
const ControlForm kControlForms[] = {
    {"LTEXT", ControlLayout::TextFirst, "STATIC", SS_LEFT | WS_GROUP},
    {"CTEXT", ControlLayout::TextFirst, "STATIC", SS_CENTER | WS_GROUP},
    {"RTEXT", ControlLayout::TextFirst, "STATIC", SS_RIGHT | WS_GROUP},
    {"PUSHBUTTON", ControlLayout::TextFirst, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP},
    {"DEFPUSHBUTTON", ControlLayout::TextFirst, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"GROUPBOX", ControlLayout::TextFirst, "BUTTON", BS_GROUPBOX},
    {"CHECKBOX", ControlLayout::TextFirst, "BUTTON", BS_CHECKBOX | WS_TABSTOP},
    {"AUTOCHECKBOX", ControlLayout::TextFirst, "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP},
    {"RADIOBUTTON", ControlLayout::TextFirst, "BUTTON", BS_RADIOBUTTON | WS_TABSTOP},
    {"AUTORADIOBUTTON", ControlLayout::TextFirst, "BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP},
    {"EDITTEXT", ControlLayout::IdFirst, "EDIT", ES_LEFT | WS_BORDER | WS_TABSTOP},
    {"LISTBOX", ControlLayout::IdFirst, "LISTBOX", LBS_NOTIFY | WS_BORDER},
    {"COMBOBOX", ControlLayout::IdFirst, "COMBOBOX", CBS_SIMPLE | WS_TABSTOP},
    {"SCROLLBAR", ControlLayout::IdFirst, "SCROLLBAR", SBS_HORZ},
    {"ICON", ControlLayout::Icon, "STATIC", SS_ICON},
    {"CONTROL", ControlLayout::Generic, "", 0},
};

// Class keywords a CONTROL statement may give instead of a quoted class name.
const char* const kClassKeywords[] = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", "SCROLLBAR"};

// Load and memory options of a resource: accepted, meaningless here.
const char* const kMemoryOptions[] = {"PRELOAD", "LOADONCALL", "FIXED", "MOVEABLE", "DISCARDABLE",
                                      "PURE", "IMPURE", "SHARED", "NONSHARED"};

constexpr uint32_t kChildDefaults = WS_CHILD | WS_VISIBLE;
// A dialog without a STYLE statement; CAPTION adds WS_CAPTION and FONT adds DS_SETFONT.
constexpr uint32_t kDialogDefaults = WS_POPUP | WS_BORDER | WS_SYSMENU;

constexpr int64_t kIdMin = -32768, kIdMax = 65535;  // 65535 is the customary -1
constexpr int64_t kCoordMin = -32768, kCoordMax = 32767;
constexpr int64_t kMaxControls = 32767;

bool isWord(const Token& token, const char* word)
{
    return token.kind == TokenKind::Identifier && platform::equalsIgnoreCase(token.text, word);
}

bool isBegin(const Token& token) { return token.kind == TokenKind::LBrace || isWord(token, "BEGIN"); }
bool isEnd(const Token& token) { return token.kind == TokenKind::RBrace || isWord(token, "END"); }

std::string upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

class ScriptParser {
public:
    explicit ScriptParser(TokenStream& tokens) : tokens_(tokens), expressions_(tokens) {}

    Script parse()
    {
        Script script;
        for (;;) {
            Token token = tokens_.next();
            if (token.kind == TokenKind::End) break;
            script.dialogs.push_back(statement(token));
        }
        script.dependencies = tokens_.dependencies();
        return script;
    }

private:
    [[noreturn]] static void error(const Token& at, const std::string& message) { fail(*at.file, at.line, message); }

    DialogSpec statement(const Token& first)
    {
        if (isEnd(first)) error(first, "END without BEGIN");
        if (isBegin(first)) error(first, "BEGIN without a DIALOG statement");
        std::string name = resourceName(first);
        Token type = tokens_.next();
        if (!isWord(type, "DIALOG")) {
            if (type.kind == TokenKind::Identifier && !isBegin(type) && !isEnd(type))
                error(type, "unknown resource type '" + type.text + "' (only DIALOG is read)");
            error(type, "unknown statement " + describe(first) + " (expected NAME DIALOG)");
        }
        return dialog(first, name);
    }

    std::string resourceName(const Token& token)
    {
        switch (token.kind) {
        case TokenKind::Identifier: return token.text;
        case TokenKind::String:
            if (token.text.empty()) error(token, "empty dialog name");
            return token.text;
        case TokenKind::Number:
            if (token.number < 1 || token.number > 65535) error(token, "dialog number " + token.text + " is out of range (1 to 65535)");
            return "#" + std::to_string(token.number);
        default: error(token, "unknown statement " + describe(token));
        }
    }

    void comma(const char* after)
    {
        const Token& token = tokens_.peek();
        if (token.kind != TokenKind::Comma) error(token, std::string("missing ',' after ") + after + " (found " + describe(token) + ")");
        tokens_.next();
    }

    int16_t coordinate(const char* what) { return static_cast<int16_t>(expressions_.number(what, kCoordMin, kCoordMax)); }

    void rectangle(int16_t& x, int16_t& y, int16_t& cx, int16_t& cy)
    {
        x = coordinate("x");
        comma("x");
        y = coordinate("y");
        comma("y");
        cx = coordinate("the width");
        comma("the width");
        cy = coordinate("the height");
    }

    std::string quoted(const char* what)
    {
        Token token = tokens_.next();
        if (token.kind != TokenKind::String) error(token, std::string("expected ") + what + " in quotes, found " + describe(token));
        return token.text;
    }

    DialogSpec dialog(const Token& first, const std::string& name)
    {
        std::string key = upper(name);
        auto earlier = dialogNames_.find(key);
        if (earlier != dialogNames_.end())
            error(first, "duplicate dialog name '" + name + "' (first defined at " + earlier->second + ")");
        dialogNames_[key] = *first.file + ":" + std::to_string(first.line);

        DialogSpec dialog;
        dialog.name = name;
        dialog.file = *first.file;
        dialog.line = first.line;
        while (isMemoryOption(tokens_.peek())) tokens_.next();
        rectangle(dialog.x, dialog.y, dialog.cx, dialog.cy);
        options(dialog);
        controls(dialog);
        return dialog;
    }

    static bool isMemoryOption(const Token& token)
    {
        for (const char* option : kMemoryOptions)
            if (isWord(token, option)) return true;
        return false;
    }

    void options(DialogSpec& dialog)
    {
        std::optional<StyleValue> style;
        bool caption = false, font = false;
        for (;;) {
            Token token = tokens_.next();
            if (isBegin(token)) break;
            if (token.kind == TokenKind::End) error(token, "unexpected end of file: dialog '" + dialog.name + "' has no BEGIN");
            if (isWord(token, "STYLE")) {
                style = expressions_.style();
            } else if (isWord(token, "CAPTION")) {
                dialog.caption = quoted("the caption");
                caption = true;
            } else if (isWord(token, "FONT")) {
                dialog.fontSize = static_cast<int16_t>(expressions_.number("the font size", 0, 32767));
                comma("the font size");
                dialog.fontName = quoted("the font name");
                font = true;
            } else if (isWord(token, "CLASS") || isWord(token, "MENU")) {
                // A private dialog class or a menu: accepted; the stand-in's dialogs have neither.
                Token value = tokens_.next();
                if (value.kind != TokenKind::String && value.kind != TokenKind::Identifier && value.kind != TokenKind::Number)
                    error(value, "expected a name after " + upper(token.text) + ", found " + describe(value));
            } else if (isEnd(token)) {
                error(token, "END without BEGIN in dialog '" + dialog.name + "'");
            } else if (findForm(token)) {
                error(token, "unbalanced BEGIN/END: missing BEGIN before '" + token.text + "' in dialog '" + dialog.name + "'");
            } else {
                error(token, "unknown statement " + describe(token) + " in dialog '" + dialog.name + "'");
            }
        }
        dialog.style = style ? style->applyTo(0) : kDialogDefaults;
        // CAPTION gives a title bar, unless the STYLE statement says NOT WS_CAPTION.
        if (caption && !(style && (style->clear & WS_CAPTION))) dialog.style |= WS_CAPTION;
        if (font) dialog.style |= DS_SETFONT;
    }

    void controls(DialogSpec& dialog)
    {
        for (;;) {
            Token keyword = tokens_.next();
            if (isEnd(keyword)) return;
            if (keyword.kind == TokenKind::End)
                error(keyword, "unexpected end of file: dialog '" + dialog.name + "' has no END");
            if (isBegin(keyword)) error(keyword, "unbalanced BEGIN/END: BEGIN inside the controls of dialog '" + dialog.name + "'");
            const ControlForm* form = findForm(keyword);
            if (!form) {
                if (keyword.kind == TokenKind::Identifier && isWord(tokens_.peek(), "DIALOG"))
                    error(keyword, "unbalanced BEGIN/END: dialog '" + dialog.name + "' (line " + std::to_string(dialog.line) + ") has no END");
                if (keyword.kind == TokenKind::Identifier) error(keyword, "unknown control keyword '" + keyword.text + "'");
                error(keyword, "expected a control statement, found " + describe(keyword));
            }
            if (static_cast<int64_t>(dialog.controls.size()) >= kMaxControls) error(keyword, "too many controls in one dialog");
            ControlSpec control = this->control(*form);
            control.line = keyword.line;
            dialog.controls.push_back(std::move(control));
        }
    }

    static const ControlForm* findForm(const Token& keyword)
    {
        if (keyword.kind != TokenKind::Identifier) return nullptr;
        for (const ControlForm& form : kControlForms)
            if (platform::equalsIgnoreCase(keyword.text, form.keyword)) return &form;
        return nullptr;
    }

    // A text that may also be a resource number or a bare name (icons): "#123" or the name.
    std::string textOrName(const char* what, bool allowName)
    {
        const Token& token = tokens_.peek();
        if (token.kind == TokenKind::String) return tokens_.next().text;
        if (allowName && token.kind == TokenKind::Identifier && !lookupBuiltinName(token.text)) return tokens_.next().text;
        if (token.kind == TokenKind::Number || token.kind == TokenKind::Identifier || token.kind == TokenKind::LParen ||
            token.kind == TokenKind::Minus) {
            return "#" + std::to_string(expressions_.number(what, 0, 65535));
        }
        error(token, std::string("expected ") + what + " in quotes, found " + describe(token));
    }

    void trailingStyle(ControlSpec& control, uint32_t base)
    {
        control.style = base;
        if (tokens_.peek().kind != TokenKind::Comma) return;
        tokens_.next();
        control.style = expressions_.style().applyTo(base);
    }

    ControlSpec control(const ControlForm& form)
    {
        ControlSpec control;
        control.className = form.className;
        const uint32_t base = kChildDefaults | form.defaultStyle;
        switch (form.layout) {
        case ControlLayout::TextFirst:
            control.text = quoted("the text");
            comma("the text");
            control.id = id();
            comma("the id");
            rectangle(control.x, control.y, control.cx, control.cy);
            trailingStyle(control, base);
            break;
        case ControlLayout::IdFirst:
            control.id = id();
            comma("the id");
            rectangle(control.x, control.y, control.cx, control.cy);
            trailingStyle(control, base);
            break;
        case ControlLayout::Icon:
            control.text = textOrName("the icon name", true);
            comma("the icon name");
            control.id = id();
            comma("the id");
            control.x = coordinate("x");
            comma("x");
            control.y = coordinate("y");
            control.style = base;
            if (tokens_.peek().kind == TokenKind::Comma) {  // the size is optional; the icon gives it
                tokens_.next();
                control.cx = coordinate("the width");
                comma("the width");
                control.cy = coordinate("the height");
                trailingStyle(control, base);
            }
            break;
        case ControlLayout::Generic:
            control.text = textOrName("the text", false);
            comma("the text");
            control.id = id();
            comma("the id");
            control.className = className();
            comma("the class");
            control.style = expressions_.style().applyTo(kChildDefaults);
            comma("the style");
            rectangle(control.x, control.y, control.cx, control.cy);
            break;
        }
        const Token& after = tokens_.peek();
        if (after.kind == TokenKind::Comma) error(after, "unexpected ',' after the control's last field");
        return control;
    }

    int16_t id() { return static_cast<int16_t>(static_cast<uint16_t>(expressions_.number("the control id", kIdMin, kIdMax))); }

    std::string className()
    {
        Token token = tokens_.next();
        if (token.kind == TokenKind::String) {
            if (token.text.empty()) error(token, "empty class name");
            return token.text;
        }
        if (token.kind == TokenKind::Identifier)
            for (const char* keyword : kClassKeywords)
                if (platform::equalsIgnoreCase(token.text, keyword)) return keyword;
        error(token, "expected a class name (\"name\" or BUTTON, EDIT, STATIC, LISTBOX, COMBOBOX, SCROLLBAR), found " + describe(token));
    }

    TokenStream& tokens_;
    ExpressionParser expressions_;
    std::map<std::string, std::string> dialogNames_;  // upper-case name -> where it was defined
};

}  // namespace

std::span<const ControlForm> controlForms() { return kControlForms; }

ParseResult parseScript(SourceText script, SourceProvider& includes)
{
    ParseResult result;
    try {
        TokenStream tokens(std::move(script), includes);
        result.script = ScriptParser(tokens).parse();
        result.ok = true;
    } catch (const CompileError& e) {
        result.diagnostic = e.diagnostic;
    }
    return result;
}

}  // namespace pellam::rc
