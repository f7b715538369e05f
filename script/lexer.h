// The lexer: tokens of the host's scripting language with their positions. Names and keywords
// are case-insensitive (kept lower-cased in `key`, as written in `text`).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "script/script_error.h"

namespace pellam::script {

enum class TokenKind { Name, String, Integer, Number, Symbol, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;   // as written (a string token: its value, escapes resolved; the end: how to name it)
    std::string key;    // a Name: lower case; a Symbol: the symbol ("<=", "(", ...)
    int64_t integer = 0;
    double number = 0;
    SourcePos pos;

    bool is(const char* symbolOrKeyword) const {
        return (kind == TokenKind::Name || kind == TokenKind::Symbol) && key == symbolOrKeyword;
    }
    // How the token is named in messages: "name 'x'", "\"abc\"", "'('", "the end of the file".
    std::string describe() const;
};

// Tokenizes one block of a source; line numbers start at firstLine. Throws LoadError for a
// character that starts no token, an unterminated string or block comment, a bad escape.
std::vector<Token> tokenize(const std::string& file, const std::string& text, int firstLine = 1);

}  // namespace pellam::script
