// Tokenizing: ";" line comments, "{ }" block comments (not nested), double-quoted strings with
// \n \t \r \" \\, numbers 42 .5 1.5e3, names of letters, digits, "_" and "$".
#include "script/lexer.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "script/ascii_lower.h"

namespace pellam::script {

// Strings are cut to their first 40 bytes to keep messages short. An End token is named by its
// text when it has one.
std::string Token::describe() const
{
    switch (kind) {
    case TokenKind::Name: return "'" + text + "'";
    case TokenKind::String: return "the string \"" + text.substr(0, 40) + "\"";
    case TokenKind::Integer:
    case TokenKind::Number: return "the number " + text;
    case TokenKind::Symbol: return "'" + text + "'";
    case TokenKind::End: return text.empty() ? "the end of the block" : text;
    }
    return "?";
}

namespace {

// The cast to unsigned char matters: the ctype functions are undefined for negative values, which
// bytes above 127 can be in a plain char.
bool nameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }
bool nameChar(char c) { return nameStart(c) || std::isdigit(static_cast<unsigned char>(c)); }
bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Walks the text once from left to right. It keeps references to the file name and the text, so
// both must outlive it; tokenize uses it within a single expression.
class Lexer {
public:
    Lexer(const std::string& file, const std::string& text, int firstLine)
        : file_(file), text_(text), line_(firstLine) {}

    std::vector<Token> run()
    {
        std::vector<Token> tokens;
        for (;;) {
            skipSpaceAndComments();
            Token t;
            t.pos = here();
            // The End token is added even for empty text, so the result has at least one token and
            // its last one is End.
            if (i_ >= text_.size()) {
                tokens.push_back(t);
                return tokens;
            }
            char c = text_[i_];
            // Decides what a dot before a digit means. After "=" or "(" the text .5 is one Number,
            // while after a name, a literal, ")" or "]" the dot is a symbol of its own, so a[1].5
            // ends in "." and the Integer 5.
            bool afterOperand = !tokens.empty() && (tokens.back().kind != TokenKind::Symbol ||
                                                    tokens.back().key == ")" || tokens.back().key == "]");
            if (nameStart(c)) {
                size_t start = i_;
                while (i_ < text_.size() && nameChar(text_[i_])) advance();
                t.kind = TokenKind::Name;
                t.text = text_.substr(start, i_ - start);
                t.key = t.text;
                t.key = asciiLower(t.key);
            } else if (digit(c) || (c == '.' && !afterOperand && i_ + 1 < text_.size() && digit(text_[i_ + 1]))) {
                number(t);
            } else if (c == '"') {
                string(t);
            } else {
                symbol(t);
            }
            tokens.push_back(std::move(t));
        }
    }

private:
    // Columns count bytes from 1. With a newline at index 10, lineStart_ becomes 11, and the
    // character at index 11 is in column 1.
    SourcePos here() const { return {file_, line_, static_cast<int>(i_ - lineStart_) + 1}; }

    // The only place that moves i_, which keeps the line and column right across comments and
    // blanks. The caller must have checked that the text is not at its end.
    void advance()
    {
        if (text_[i_] == '\n') {
            ++line_;
            lineStart_ = i_ + 1;
        }
        ++i_;
    }

    void skipSpaceAndComments()
    {
        while (i_ < text_.size()) {
            char c = text_[i_];
            if (c == ';') {
                while (i_ < text_.size() && text_[i_] != '\n') advance();
            } else if (c == '{') {
                // The start is remembered so that an unclosed comment is reported where it opens,
                // not at the end of the text.
                SourcePos start = here();
                while (i_ < text_.size() && text_[i_] != '}') advance();
                if (i_ >= text_.size()) throw LoadError(start, "expected '}' to end the comment that starts here");
                advance();
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                advance();
            } else {
                return;
            }
        }
    }

    // Reads digits, a fraction and an exponent, each part only if digits really follow. "5." is
    // therefore the number 5 and a dot symbol, and for ".5" the first digit loop takes nothing and
    // the fraction does the work.
    void number(Token& t)
    {
        size_t start = i_;
        bool real = false;
        while (i_ < text_.size() && digit(text_[i_])) advance();
        if (i_ < text_.size() && text_[i_] == '.' && i_ + 1 < text_.size() && digit(text_[i_ + 1])) {
            real = true;
            advance();
            while (i_ < text_.size() && digit(text_[i_])) advance();
        }
        if (i_ < text_.size() && (text_[i_] == 'e' || text_[i_] == 'E')) {
            // Looks ahead without consuming, since the e belongs to the number only when a digit
            // comes after it and its optional sign. "1.5e3" is 1500, while in "2em" the e stays
            // unread and the check below rejects it.
            size_t j = i_ + 1;
            if (j < text_.size() && (text_[j] == '+' || text_[j] == '-')) ++j;
            if (j < text_.size() && digit(text_[j])) {
                real = true;
                while (i_ < j) advance();
                while (i_ < text_.size() && digit(text_[i_])) advance();
            }
        }
        if (i_ < text_.size() && nameStart(text_[i_]))
            throw LoadError(here(), "expected an operator or a blank after the number");
        t.text = text_.substr(start, i_ - start);
        t.number = std::strtod(t.text.c_str(), nullptr);
        // 2147483647 is still an Integer and 2147483648 becomes a Number. More than 10 digits also
        // make a Number, even with leading zeros. A minus sign is never part of the token, and the
        // double value is set for both kinds.
        if (!real && t.text.size() <= 10 && t.number <= 2147483647.0) {
            t.kind = TokenKind::Integer;
            t.integer = std::strtoll(t.text.c_str(), nullptr, 10);
        } else {
            t.kind = TokenKind::Number;
        }
        t.key = t.text;
    }

    // Collects the value with its escapes resolved, without the quotes. The key stays empty, and
    // Token::is ignores strings, so a string reading "if" is not taken for the keyword.
    void string(Token& t)
    {
        SourcePos start = here();
        advance();
        t.kind = TokenKind::String;
        for (;;) {
            // A string must close on its own line; a line break inside it has to be written as \n.
            if (i_ >= text_.size() || text_[i_] == '\n')
                throw LoadError(start, "expected '\"' to end the string that starts here");
            char c = text_[i_];
            if (c == '"') {
                advance();
                return;
            }
            if (c == '\\') {
                SourcePos escape = here();
                advance();
                // A backslash at the very end of the text yields a zero character, which falls to
                // the default case and is reported like any bad escape.
                char e = i_ < text_.size() ? text_[i_] : '\0';
                switch (e) {
                case 'n': t.text += '\n'; break;
                case 't': t.text += '\t'; break;
                case 'r': t.text += '\r'; break;
                case '"': t.text += '"'; break;
                case '\\': t.text += '\\'; break;
                default:
                    throw LoadError(escape, "expected one of \\n \\t \\r \\\" \\\\ after the backslash "
                                            "(write \\\\ for a backslash)");
                }
                advance();
                continue;
            }
            t.text += c;
            advance();
        }
    }

    void symbol(Token& t)
    {
        static const char* const twoChar[] = {"<>", "<=", ">="};
        t.kind = TokenKind::Symbol;
        // The pairs are tried first, or "<=" would come out as "<" and "=". At the last character
        // compare sees only one character, which matches no pair.
        for (const char* s : twoChar) {
            if (text_.compare(i_, 2, s) == 0) {
                t.text = t.key = s;
                advance();
                advance();
                return;
            }
        }
        char c = text_[i_];
        if (std::string("()[],.:=<>+-*/").find(c) == std::string::npos) {
            // Room for the longest form, four characters such as 0xC3 and the terminator. A
            // character of several bytes is reported by its first byte.
            char shown[8];
            if (std::isprint(static_cast<unsigned char>(c)))
                std::snprintf(shown, sizeof shown, "'%c'", c);
            else
                std::snprintf(shown, sizeof shown, "0x%02X", static_cast<unsigned char>(c));
            throw LoadError(here(), std::string("unexpected character ") + shown);
        }
        t.text = t.key = std::string(1, c);
        advance();
    }

    const std::string& file_;
    const std::string& text_;
    size_t i_ = 0;
    int line_;
    size_t lineStart_ = 0;
};

}  // namespace

std::vector<Token> tokenize(const std::string& file, const std::string& text, int firstLine)
{
    return Lexer(file, text, firstLine).run();
}

}  // namespace pellam::script
