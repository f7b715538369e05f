// Parser of user scripts: a line is split into words, quoted strings and #indexes, then read as
// one step.
#include "platform/headless/script_parser.h"

#include <cctype>
#include <charconv>

#include "platform/kernel/ascii_case.h"
#include "platform/kernel/char_set.h"
#include "platform/win_messages.h"

namespace pellam::platform::script {

namespace {

// Turns the text of a script into steps and error messages. parseScript cuts the text at newlines,
// tokenize splits each line, and StepReader takes the tokens front to back to fill one Step.
// Tokens record how they were written, so a quoted "105" cannot pass as a control id. A problem at
// any depth is thrown as LineError and caught in parseScript's loop, so a bad line loses only its
// own step and the lines after it are still read. stepName maps kinds back to keywords and has to
// agree with the words StepReader accepts.
struct Token {
    enum Type { Word, String, Index } type = Word;
    // For an index this keeps the written form, such as "#12", so a message about a misplaced
    // token can quote it.
    std::string text;  // the word or the string's contents
    int index = 0;     // Index
};

// A problem on the line being read; caught per line.
struct LineError {
    // Only the complaint itself; parseScript puts the origin and the line number in front of it.
    std::string what;
};

// A plain range test does not depend on the locale, and a negative char is simply no digit,
// whereas std::isdigit may not be given one.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Keywords are folded once so that StepReader can compare them with ==. Messages built from the
// result show the folded spelling, not the one in the script.
std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = foldCase(c);
    return out;
}

// Splits one line. A `#` that starts the line (after blanks) or that is not followed by a digit
// begins a comment; `#` and digits is an item index.
std::vector<Token> tokenize(std::string_view line)
{
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (kScriptLineBlanks.contains(c)) {
            ++i;
            continue;
        }
        if (c == '#') {
            // As the first token, even "#3" is a comment, so no step can begin with an index.
            // Later in the line "#3" is an item while "# 3" or a lone "#" ends the line.
            if (tokens.empty() || i + 1 >= line.size() || !isDigit(line[i + 1])) break;
            size_t end = i + 1;
            long value = 0;
            while (end < line.size() && isDigit(line[end])) {
                value = value * 10 + (line[end] - '0');
                // Tested at each digit, not after the loop: value is at most 32767 before the
                // multiplication, so it never passes 327679 and long cannot overflow however many
                // digits follow.
                if (value > 32767) throw LineError{"item index too large"};
                ++end;
            }
            // The index must end at a blank or the end of the line. The message takes one
            // character past the digits to show the offender: "#5abc" is reported as "#5a".
            if (end < line.size() && !kScriptLineBlanks.contains(line[end]))
                throw LineError{"bad item index \"" + std::string(line.substr(i, end - i + 1)) + "\""};
            tokens.push_back({Token::Index, std::string(line.substr(i, end - i)), static_cast<int>(value)});
            i = end;
            continue;
        }
        if (c == '"') {
            std::string text;
            size_t j = i + 1;
            for (;; ++j) {
                // A string cannot run on to the next line, because tokenize sees one line at a
                // time.
                if (j >= line.size()) throw LineError{"string not closed (a quote is written \\\")"};
                if (line[j] == '"') break;
                // A backslash takes the next character with it, so an escaped quote does not end
                // the string: "a\"b" gives the three characters a"b.
                if (line[j] == '\\') {
                    if (j + 1 >= line.size()) throw LineError{"string not closed (a quote is written \\\")"};
                    const char e = line[j + 1];
                    if (e != '"' && e != '\\')
                        throw LineError{std::string("unknown escape \\") + e +
                                        " in a string (only \\\" and \\\\ are escapes)"};
                    text += e;
                    // Steps onto the escaped character; the loop's own increment then moves past
                    // it.
                    ++j;
                    continue;
                }
                text += line[j];
            }
            tokens.push_back({Token::String, std::move(text), 0});
            i = j + 1;
            // Without this, "a""b" would quietly become two items and "a"ctrl an item and a
            // modifier.
            if (i < line.size() && !kScriptLineBlanks.contains(line[i]))
                throw LineError{"a string must be followed by a blank"};
            continue;
        }
        // A word also ends at a quote, so text"abc" gives a word and a string. A # inside a word
        // belongs to it: F1#x is one word, not F1 and a comment. The first character is neither
        // blank nor quote here, so the word is never empty and i always advances.
        size_t end = i;
        while (end < line.size() && !kScriptLineBlanks.contains(line[end]) && line[end] != '"') ++end;
        tokens.push_back({Token::Word, std::string(line.substr(i, end - i)), 0});
        i = end;
    }
    return tokens;
}

// Reads a decimal or 0x number that fits in 16 signed bits; anything else gives nullopt, which
// lets controlId go on to try the names. The sign comes before the prefix: "-0x10" is -16.
std::optional<int> parseNumber(std::string_view word)
{
    bool negative = false;
    if (!word.empty() && word[0] == '-') {
        negative = true;
        word.remove_prefix(1);
    }
    int base = 10;
    // More than two characters are required, so a bare "0x" keeps its prefix, is read as decimal,
    // stops at the x and is refused.
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        base = 16;
        word.remove_prefix(2);
    }
    if (word.empty()) return std::nullopt;
    long value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    // from_chars stops at the first character it cannot use, so the end has to be compared as
    // well: "12ab" converts 12 without an error but leaves "ab" over.
    if (ec != std::errc{} || end != word.data() + word.size()) return std::nullopt;
    if (negative) value = -value;
    // Applied after the sign, which is why -32768 passes and 32768 does not. 0xFFFF is 65535 and
    // is refused, not wrapped to -1.
    if (value < -32768 || value > 32767) return std::nullopt;
    return static_cast<int>(value);
}

// The command identifiers a script may name instead of their numbers.
std::optional<int> namedId(std::string_view word)
{
    static constexpr struct {
        const char* name;
        int id;
    } kNames[] = {{"IDOK", IDOK},         {"IDCANCEL", IDCANCEL}, {"IDABORT", IDABORT},
                  {"IDRETRY", IDRETRY},   {"IDIGNORE", IDIGNORE}, {"IDYES", IDYES},
                  {"IDNO", IDNO}};
    for (const auto& n : kNames)
        if (equalsIgnoreCase(word, n.name)) return n.id;
    return std::nullopt;
}

struct NamedKey {
    const char* name;
    WPARAM key;
};

// Several names may share one key, such as Esc and Escape. A name of one character would never be
// found here, because baseKey settles those before it looks at the table.
constexpr NamedKey kKeys[] = {
    {"Enter", VK_RETURN},   {"Return", VK_RETURN},  {"Escape", VK_ESCAPE},  {"Esc", VK_ESCAPE},
    {"Tab", VK_TAB},        {"Up", VK_UP},          {"Down", VK_DOWN},      {"Left", VK_LEFT},
    {"Right", VK_RIGHT},    {"PageUp", VK_PRIOR},   {"PageDown", VK_NEXT},  {"Home", VK_HOME},
    {"End", VK_END},        {"Insert", VK_INSERT},  {"Delete", VK_DELETE},  {"Del", VK_DELETE},
    {"Backspace", VK_BACK}, {"Space", VK_SPACE},
};

// Resolves a key name without modifiers: first a single letter or digit, then the table, then F1
// to F12.
std::optional<WPARAM> baseKey(std::string_view name)
{
    if (name.size() == 1) {
        const char c = name[0];
        // Virtual key codes of letters equal their capitals, so 'a' gives 'A' and implies no
        // Shift.
        if (c >= 'a' && c <= 'z') return static_cast<WPARAM>(c - 'a' + 'A');
        if ((c >= 'A' && c <= 'Z') || isDigit(c)) return static_cast<WPARAM>(c);
        return std::nullopt;
    }
    for (const NamedKey& k : kKeys)
        if (equalsIgnoreCase(name, k.name)) return k.key;
    // A lone "F" was taken as the letter above. The limit of three characters leaves at most two
    // digits, so n stays below 100.
    if (name.size() >= 2 && name.size() <= 3 && (name[0] == 'F' || name[0] == 'f')) {
        int n = 0;
        for (char c : name.substr(1)) {
            if (!isDigit(c)) return std::nullopt;
            n = n * 10 + (c - '0');
        }
        // F12 gives VK_F1 + 11; F0 and F13 fall through to nullopt.
        if (n >= 1 && n <= 12) return static_cast<WPARAM>(VK_F1 + n - 1);
    }
    return std::nullopt;
}

// Reads the tokens of one line as a step.
class StepReader {
public:
    // One reader serves one line: read() is called once and consumes the tokens from front to
    // back.
    explicit StepReader(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    // The helpers word, string, controlId and item each take the next token or throw, so the order
    // of calls in a branch is the syntax of that step.
    Step read()
    {
        Step step;
        const std::string keyword = lower(word("a step"));
        if (keyword == "expect") {
            readExpect(step);
        } else if (keyword == "key") {
            step.kind = StepKind::Key;
            const std::string name = word("a key name");
            auto key = parseKeyName(name);
            if (!key) throw LineError{"unknown key \"" + name + "\""};
            step.key = *key;
        } else if (keyword == "type") {
            step.kind = StepKind::Type;
            step.text = string("the text to type");
        } else if (keyword == "click") {
            step.kind = StepKind::Click;
            step.control = controlId();
        } else if (keyword == "rclick") {
            step.kind = StepKind::RightClick;
            step.control = controlId();
            if (!atEnd()) {
                const std::string hold = lower(word("ctrl or shift"));
                if (hold == "ctrl") step.hold = Hold::Control;
                else if (hold == "shift") step.hold = Hold::Shift;
                else throw LineError{"expected ctrl or shift, found \"" + hold + "\""};
            }
        } else if (keyword == "select" || keyword == "dblclick") {
            step.kind = keyword == "select" ? StepKind::Select : StepKind::DoubleClick;
            step.control = controlId();
            // select cannot do without an item. dblclick takes one only if a string or index comes
            // next, so in "dblclick 7 ctrl" the word is left for the modifier below and the
            // control itself is double-clicked.
            if (step.kind == StepKind::Select || more(Token::String) || more(Token::Index))
                step.items.push_back(item());
            if (!atEnd()) {
                const std::string hold = lower(word("ctrl or shift"));
                if (hold == "ctrl") step.hold = Hold::Control;
                else if (hold == "shift") step.hold = Hold::Shift;
                else throw LineError{"expected ctrl or shift, found \"" + hold + "\""};
            }
        } else if (keyword == "check") {
            step.kind = StepKind::Check;
            step.control = controlId();
            const std::string state = lower(word("on or off"));
            if (state != "on" && state != "off")
                throw LineError{"expected on or off, found \"" + state + "\""};
            step.on = state == "on";
        } else if (keyword == "dump") {
            step.kind = StepKind::Dump;
        } else if (keyword == "snapshot") {
            step.kind = StepKind::Snapshot;
            step.text = string("the picture's file name");
            if (step.text.empty()) throw LineError{"the picture's file name is empty"};
        } else {
            throw LineError{"unknown step \"" + keyword + "\""};
        }
        // Leftover tokens are an error, so "click 1 2" is refused instead of running as "click 1".
        if (!atEnd()) throw LineError{"unexpected \"" + tokens_[pos_].text + "\" at the end of the step"};
        return step;
    }

private:
    void readExpect(Step& step)
    {
        const std::string what = lower(word("what to expect"));
        // The expectations that need only a control id. The names must be in lower case, because
        // they are compared with the folded word by ==.
        static constexpr struct {
            const char* name;
            StepKind kind;
        } kStates[] = {{"checked", StepKind::ExpectChecked}, {"unchecked", StepKind::ExpectUnchecked},
                       {"visible", StepKind::ExpectVisible}, {"hidden", StepKind::ExpectHidden},
                       {"enabled", StepKind::ExpectEnabled}, {"disabled", StepKind::ExpectDisabled}};
        for (const auto& s : kStates) {
            if (what == s.name) {
                step.kind = s.kind;
                step.control = controlId();
                return;
            }
        }
        if (what == "dialog") {
            step.kind = StepKind::ExpectDialog;
            step.text = string("the caption");
        } else if (what == "template") {
            step.kind = StepKind::ExpectTemplate;
            // A template name is a plain name, so it may also be written without quotes.
            step.text = more(Token::Word) ? word("the template name") : string("the template name");
        } else if (what == "text") {
            step.kind = StepKind::ExpectText;
            step.control = controlId();
            step.text = string("the text");
        } else if (what == "items") {
            step.kind = StepKind::ExpectItems;
            // Quoted strings only, each stored with index -1 to mean "by text". With none given,
            // the step expects an empty list.
            step.control = controlId();
            while (!atEnd()) step.items.push_back({-1, string("an item's text")});
        } else if (what == "selected") {
            step.kind = StepKind::ExpectSelected;
            // Texts and indexes may be mixed here, and no items at all means that nothing is
            // selected.
            step.control = controlId();
            while (!atEnd()) step.items.push_back(item());
        } else {
            throw LineError{"unknown expectation \"" + what + "\""};
        }
    }

    bool atEnd() const { return pos_ >= tokens_.size(); }
    // False at the end of the line too, so callers need no atEnd() test before it.
    bool more(Token::Type type) const { return !atEnd() && tokens_[pos_].type == type; }

    // `what` is a noun phrase that completes the message, as in "missing a key name". pos_ moves
    // only on success.
    std::string word(const char* what)
    {
        if (atEnd()) throw LineError{std::string("missing ") + what};
        if (tokens_[pos_].type != Token::Word)
            throw LineError{std::string("expected ") + what + ", found \"" + tokens_[pos_].text + "\""};
        return tokens_[pos_++].text;
    }

    std::string string(const char* what)
    {
        if (atEnd()) throw LineError{std::string("missing ") + what + " (a quoted string)"};
        if (tokens_[pos_].type != Token::String)
            throw LineError{std::string("expected ") + what + " as a quoted string, found \"" +
                            tokens_[pos_].text + "\""};
        return tokens_[pos_++].text;
    }

    // Numbers are tried before names: "105" and "0x69" both give 105, and "IDOK" is looked up once
    // parseNumber has refused it.
    int controlId()
    {
        const std::string id = word("a control id");
        if (auto n = parseNumber(id)) return *n;
        if (auto n = namedId(id)) return *n;
        throw LineError{"bad control id \"" + id + "\""};
    }

    ItemRef item()
    {
        if (atEnd()) throw LineError{"missing an item (a quoted string or #index)"};
        if (more(Token::Index)) return {tokens_[pos_++].index, {}};
        if (!more(Token::String))
            throw LineError{"expected an item (a quoted string or #index), found \"" + tokens_[pos_].text + "\""};
        return {-1, tokens_[pos_++].text};
    }

    std::vector<Token> tokens_;
    size_t pos_ = 0;
};

}  // namespace

// Strips modifiers from the left until no plus is left, then looks up the rest. "Ctrl+Shift+Home"
// sets control, then shift, and leaves "Home". Order and repetition do not matter.
std::optional<KeyStroke> parseKeyName(std::string_view name)
{
    KeyStroke stroke;
    for (;;) {
        const size_t plus = name.find('+');
        // A leading plus ends the loop, so "Ctrl++" hands "+" to baseKey, which refuses it;
        // "Ctrl+" leaves an empty name, refused as well.
        if (plus == std::string_view::npos || plus == 0) break;
        const std::string_view modifier = name.substr(0, plus);
        if (equalsIgnoreCase(modifier, "Shift")) stroke.shift = true;
        else if (equalsIgnoreCase(modifier, "Ctrl") || equalsIgnoreCase(modifier, "Control")) stroke.control = true;
        else if (equalsIgnoreCase(modifier, "Alt")) stroke.alt = true;
        else return std::nullopt;
        name.remove_prefix(plus + 1);
    }
    auto key = baseKey(name);
    if (!key) return std::nullopt;
    stroke.key = *key;
    return stroke;
}

const char* stepName(StepKind kind)
{
    // There is no default, so a compiler that warns about unhandled enumerators can point out a
    // kind missing here.
    switch (kind) {
    case StepKind::ExpectDialog: return "expect dialog";
    case StepKind::ExpectTemplate: return "expect template";
    case StepKind::Key: return "key";
    case StepKind::Type: return "type";
    case StepKind::Click: return "click";
    case StepKind::Select: return "select";
    case StepKind::DoubleClick: return "dblclick";
    case StepKind::RightClick: return "rclick";
    case StepKind::Check: return "check";
    case StepKind::ExpectText: return "expect text";
    case StepKind::ExpectItems: return "expect items";
    case StepKind::ExpectSelected: return "expect selected";
    case StepKind::ExpectChecked: return "expect checked";
    case StepKind::ExpectUnchecked: return "expect unchecked";
    case StepKind::ExpectVisible: return "expect visible";
    case StepKind::ExpectHidden: return "expect hidden";
    case StepKind::ExpectEnabled: return "expect enabled";
    case StepKind::ExpectDisabled: return "expect disabled";
    case StepKind::Dump: return "dump";
    case StepKind::Snapshot: return "snapshot";
    }
    return "?";
}

ParsedScript parseScript(std::string_view text, std::string_view origin)
{
    ParsedScript parsed;
    int lineNumber = 0;
    size_t start = 0;
    // The test is <= so that an empty text, or the empty piece after a final newline, still gets
    // its pass; substr allows a start equal to the size.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        ++lineNumber;
        try {
            std::vector<Token> tokens = tokenize(line);
            if (!tokens.empty()) {
                // Tested before StepReader so that a line starting with a quoted string gets this
                // clearer message.
                if (tokens[0].type != Token::Word) throw LineError{"a step begins with its name"};
                Step step = StepReader(std::move(tokens)).read();
                step.line = lineNumber;
                // Reached only when the whole line was read, so a step that threw halfway never
                // gets into the list.
                parsed.steps.push_back(std::move(step));
            }
        } catch (const LineError& e) {
            parsed.errors.push_back(std::string(origin) + " line " + std::to_string(lineNumber) + ": " + e.what);
        }
        // The last line has no newline after it; the line number has already been counted for it.
        if (end == text.size()) break;
        start = end + 1;
    }
    return parsed;
}

}  // namespace pellam::platform::script
