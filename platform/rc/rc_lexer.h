// Tokens of a resource script: names, numbers, quoted texts with their escapes decoded, punctuation,
// and preprocessor directive lines. Comments are skipped.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pellam::rc {

enum class TokenKind {
    End,
    Identifier,
    Number,
    String,
    Directive,  // a line that begins with '#'; text holds what follows the '#'
    Comma,
    Pipe,
    Amp,
    Plus,
    Minus,
    Tilde,
    Bang,
    Star,
    Slash,
    Percent,
    Caret,
    LParen,
    RParen,
    LBrace,
    RBrace,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    EqualEqual,
    NotEqual,
    AndAnd,
    OrOr,
    ShiftLeft,
    ShiftRight,
    Question,
    Colon,
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;     // identifier, the decoded text of a string, the number as written
    int64_t number = 0;   // value of a number
    std::shared_ptr<const std::string> file;
    int line = 0;
};

// How a token reads in a diagnostic: 'NAME', '12', "text", ',' or "end of file".
std::string describe(const Token& token);

class Lexer {
public:
    // `directiveLine`: the text is the body of one directive (no directives inside, '#' is an error).
    Lexer(std::string_view text, std::shared_ptr<const std::string> file, int firstLine = 1,
          bool directiveLine = false);

    Token next();
    // Skips everything up to the next directive line (or the end): for lines excluded by a
    // conditional, and for header files, whose other content is C code the compiler does not read.
    Token nextDirective();

    int line() const { return line_; }
    // The rest of the text after the current position (for directives read by hand).
    std::string_view rest() const { return text_.substr(pos_); }

private:
    bool atEnd() const { return pos_ >= text_.size(); }
    char peekChar(size_t ahead = 0) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0'; }
    void skipSpaceAndComments();
    void skipBlockComment();
    Token make(TokenKind kind, std::string text = {}) const;
    Token lexNumber();
    Token lexString();
    Token lexDirective();
    [[noreturn]] void error(const std::string& message) const;

    std::string_view text_;
    std::shared_ptr<const std::string> file_;
    size_t pos_ = 0;
    int line_;
    int tokenLine_;
    bool directiveLine_;
    bool atLineStart_ = true;
};

}  // namespace pellam::rc
