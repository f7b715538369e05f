// The resource script lexer.
#include "platform/rc/rc_lexer.h"

#include "platform/rc/rc_diagnostic.h"

namespace pellam::rc {

namespace {

bool isIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isIdentChar(char c) { return isIdentStart(c) || isDigit(c); }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int hexValue(char c) { return isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }

// A byte as it reads in a message: itself when printable, else as a hex escape.
std::string printable(std::string_view text, size_t limit)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < text.size() && i < limit; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    if (text.size() > limit) out += "...";
    return out;
}

const char* punctuation(TokenKind kind)
{
    switch (kind) {
    case TokenKind::Comma: return ",";
    case TokenKind::Pipe: return "|";
    case TokenKind::Amp: return "&";
    case TokenKind::Plus: return "+";
    case TokenKind::Minus: return "-";
    case TokenKind::Tilde: return "~";
    case TokenKind::Bang: return "!";
    case TokenKind::Star: return "*";
    case TokenKind::Slash: return "/";
    case TokenKind::Percent: return "%";
    case TokenKind::Caret: return "^";
    case TokenKind::LParen: return "(";
    case TokenKind::RParen: return ")";
    case TokenKind::LBrace: return "{";
    case TokenKind::RBrace: return "}";
    case TokenKind::Less: return "<";
    case TokenKind::Greater: return ">";
    case TokenKind::LessEqual: return "<=";
    case TokenKind::GreaterEqual: return ">=";
    case TokenKind::EqualEqual: return "==";
    case TokenKind::NotEqual: return "!=";
    case TokenKind::AndAnd: return "&&";
    case TokenKind::OrOr: return "||";
    case TokenKind::ShiftLeft: return "<<";
    case TokenKind::ShiftRight: return ">>";
    case TokenKind::Question: return "?";
    case TokenKind::Colon: return ":";
    default: return "";
    }
}

}  // namespace

std::string describe(const Token& token)
{
    switch (token.kind) {
    case TokenKind::End: return "end of file";
    case TokenKind::Identifier:
    case TokenKind::Number: return "'" + printable(token.text, 40) + "'";
    case TokenKind::String: return "\"" + printable(token.text, 40) + "\"";
    case TokenKind::Directive: return "'#" + printable(token.text, 40) + "'";
    default: return std::string("'") + punctuation(token.kind) + "'";
    }
}

Lexer::Lexer(std::string_view text, std::shared_ptr<const std::string> file, int firstLine, bool directiveLine)
    : text_(text), file_(std::move(file)), line_(firstLine), tokenLine_(firstLine), directiveLine_(directiveLine)
{
}

void Lexer::error(const std::string& message) const { fail(*file_, tokenLine_, message); }

Token Lexer::make(TokenKind kind, std::string text) const
{
    Token token;
    token.kind = kind;
    token.text = std::move(text);
    token.file = file_;
    token.line = tokenLine_;
    return token;
}

// Skips a /* */ comment whose opening "/*" is at the read position, counting its lines.
void Lexer::skipBlockComment()
{
    pos_ += 2;
    for (;;) {
        if (atEnd()) error("unterminated comment");
        if (text_[pos_] == '*' && peekChar(1) == '/') {
            pos_ += 2;
            return;
        }
        if (text_[pos_] == '\n') ++line_;
        ++pos_;
    }
}

void Lexer::skipSpaceAndComments()
{
    while (!atEnd()) {
        char c = text_[pos_];
        if (c == '\n') {
            ++line_;
            ++pos_;
            atLineStart_ = true;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++pos_;
        } else if (c == '/' && peekChar(1) == '/') {
            while (!atEnd() && text_[pos_] != '\n') ++pos_;
        } else if (c == '/' && peekChar(1) == '*') {
            tokenLine_ = line_;
            skipBlockComment();
        } else {
            return;
        }
    }
}

Token Lexer::next()
{
    skipSpaceAndComments();
    tokenLine_ = line_;
    if (atEnd()) return make(TokenKind::End);
    const bool lineStart = atLineStart_;
    atLineStart_ = false;
    char c = text_[pos_];
    if (c == '#') {
        if (directiveLine_ || !lineStart) error("unexpected '#'");
        return lexDirective();
    }
    if (isIdentStart(c)) {
        size_t start = pos_;
        while (!atEnd() && isIdentChar(text_[pos_])) ++pos_;
        return make(TokenKind::Identifier, std::string(text_.substr(start, pos_ - start)));
    }
    if (isDigit(c)) return lexNumber();
    if (c == '"') return lexString();
    ++pos_;
    auto two = [&](char second, TokenKind pair, TokenKind single) {
        if (peekChar() == second) {
            ++pos_;
            return make(pair);
        }
        return make(single);
    };
    switch (c) {
    case ',': return make(TokenKind::Comma);
    case '|': return two('|', TokenKind::OrOr, TokenKind::Pipe);
    case '&': return two('&', TokenKind::AndAnd, TokenKind::Amp);
    case '+': return make(TokenKind::Plus);
    case '-': return make(TokenKind::Minus);
    case '~': return make(TokenKind::Tilde);
    case '!': return two('=', TokenKind::NotEqual, TokenKind::Bang);
    case '*': return make(TokenKind::Star);
    case '/': return make(TokenKind::Slash);
    case '%': return make(TokenKind::Percent);
    case '^': return make(TokenKind::Caret);
    case '(': return make(TokenKind::LParen);
    case ')': return make(TokenKind::RParen);
    case '{': return make(TokenKind::LBrace);
    case '}': return make(TokenKind::RBrace);
    case '?': return make(TokenKind::Question);
    case ':': return make(TokenKind::Colon);
    case '<':
        if (peekChar() == '<') return ++pos_, make(TokenKind::ShiftLeft);
        return two('=', TokenKind::LessEqual, TokenKind::Less);
    case '>':
        if (peekChar() == '>') return ++pos_, make(TokenKind::ShiftRight);
        return two('=', TokenKind::GreaterEqual, TokenKind::Greater);
    case '=':
        if (peekChar() == '=') return ++pos_, make(TokenKind::EqualEqual);
        break;
    default: break;
    }
    error("unexpected character '" + printable(std::string_view(&c, 1), 1) + "'");
}

Token Lexer::lexNumber()
{
    const size_t start = pos_;
    uint64_t value = 0;
    bool tooLarge = false;
    auto accumulate = [&](uint64_t base, int digit) {
        value = value * base + static_cast<uint64_t>(digit);
        if (value > 0xFFFFFFFFu) tooLarge = true, value = 0xFFFFFFFFu;
    };
    if (text_[pos_] == '0' && (peekChar(1) == 'x' || peekChar(1) == 'X')) {
        pos_ += 2;
        if (atEnd() || !isHexDigit(text_[pos_])) error("bad number '" + printable(text_.substr(start, pos_ - start), 40) + "'");
        while (!atEnd() && isHexDigit(text_[pos_])) accumulate(16, hexValue(text_[pos_++]));
    } else {
        // Decimal, leading zeros included: the resource compiler has no octal numbers.
        while (!atEnd() && isDigit(text_[pos_])) accumulate(10, text_[pos_++] - '0');
    }
    while (!atEnd() && (text_[pos_] == 'L' || text_[pos_] == 'l' || text_[pos_] == 'U' || text_[pos_] == 'u')) ++pos_;
    if (!atEnd() && isIdentChar(text_[pos_])) {
        while (!atEnd() && isIdentChar(text_[pos_])) ++pos_;
        error("bad number '" + printable(text_.substr(start, pos_ - start), 40) + "'");
    }
    Token token = make(TokenKind::Number, std::string(text_.substr(start, pos_ - start)));
    if (tooLarge) error("number " + describe(token) + " is too large");
    token.number = static_cast<int64_t>(value);
    return token;
}

Token Lexer::lexString()
{
    ++pos_;  // opening quote
    std::string text;
    for (;;) {
        if (atEnd() || text_[pos_] == '\n') error("unterminated string");
        char c = text_[pos_++];
        if (c == '"') {
            if (peekChar() == '"') {  // "" stands for one quote
                ++pos_;
                text += '"';
                continue;
            }
            break;
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        if (atEnd() || text_[pos_] == '\n') error("unterminated string");
        char e = text_[pos_++];
        switch (e) {
        case 'n': text += '\n'; break;
        case 't': text += '\t'; break;
        case 'r': text += '\r'; break;
        case 'a': text += '\a'; break;
        case 'b': text += '\b'; break;
        case 'f': text += '\f'; break;
        case 'v': text += '\v'; break;
        case '\\': text += '\\'; break;
        case '"': text += '"'; break;
        case '\'': text += '\''; break;
        case '?': text += '?'; break;
        case 'x':
        case 'X': {
            int value = 0, digits = 0;
            while (digits < 2 && !atEnd() && isHexDigit(text_[pos_])) value = value * 16 + hexValue(text_[pos_++]), ++digits;
            if (digits == 0) error("bad escape '\\x' in a string: hex digits expected");
            if (value == 0) error("a string cannot hold a zero character");
            text += static_cast<char>(value);
            break;
        }
        default:
            if (e >= '0' && e <= '7') {
                int value = e - '0', digits = 1;
                while (digits < 3 && !atEnd() && text_[pos_] >= '0' && text_[pos_] <= '7') value = value * 8 + (text_[pos_++] - '0'), ++digits;
                if (value == 0) error("a string cannot hold a zero character");
                text += static_cast<char>(value & 0xFF);
            } else {
                // Not an escape: the backslash stays, as in paths such as "C:\DATA".
                text += '\\';
                text += e;
            }
        }
    }
    return make(TokenKind::String, std::move(text));
}

Token Lexer::lexDirective()
{
    ++pos_;  // '#'
    std::string body;
    while (!atEnd()) {
        char c = text_[pos_];
        if (c == '\n') break;
        if (c == '\\' && (peekChar(1) == '\n' || (peekChar(1) == '\r' && peekChar(2) == '\n'))) {
            pos_ += peekChar(1) == '\n' ? 2 : 3;
            ++line_;
            body += ' ';
            continue;
        }
        if (c == '/' && peekChar(1) == '/') {
            while (!atEnd() && text_[pos_] != '\n') ++pos_;
            break;
        }
        if (c == '/' && peekChar(1) == '*') {
            skipBlockComment();
            body += ' ';
            continue;
        }
        if (c == '"' || c == '\'') {  // copied as written, so that "//" inside stays
            body += c;
            ++pos_;
            while (!atEnd() && text_[pos_] != '\n' && text_[pos_] != c) {
                if (text_[pos_] == '\\' && pos_ + 1 < text_.size() && text_[pos_ + 1] != '\n') body += text_[pos_++];
                body += text_[pos_++];
            }
            if (!atEnd() && text_[pos_] == c) body += text_[pos_++];
            continue;
        }
        body += c;
        ++pos_;
    }
    atLineStart_ = true;
    return make(TokenKind::Directive, std::move(body));
}

Token Lexer::nextDirective()
{
    for (;;) {
        // Blank space and comments as usual; a '#' first on a line is a directive.
        skipSpaceAndComments();
        tokenLine_ = line_;
        if (atEnd()) return make(TokenKind::End);
        char c = text_[pos_];
        if (c == '#' && atLineStart_ && !directiveLine_) return lexDirective();
        atLineStart_ = false;
        if (c == '"' || c == '\'') {  // a literal of the skipped text: never a comment or directive inside
            ++pos_;
            while (!atEnd() && text_[pos_] != '\n' && text_[pos_] != c) {
                if (text_[pos_] == '\\' && pos_ + 1 < text_.size() && text_[pos_ + 1] != '\n') ++pos_;
                ++pos_;
            }
            if (!atEnd() && text_[pos_] == c) ++pos_;
            continue;
        }
        ++pos_;
    }
}

}  // namespace pellam::rc
