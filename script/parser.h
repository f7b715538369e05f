// The parser: tokens of one source block into declarations of a Unit. Every syntax error names
// file:line:column, what was expected and the token found there.
#pragma once

#include <string>
#include <vector>

#include "script/ast.h"
#include "script/lexer.h"
#include "script/source_file.h"

namespace pellam::script {

// The deepest nesting of statements, and the tallest expression, that a source may have.
inline constexpr int kMaxNesting = 100;

// Adds the declarations of one block's tokens to `unit`; `object` is the block's marker object.
void parseTokens(const std::vector<Token>& tokens, const std::string& object, Unit& unit);

// Tokenizes and parses every block of a source file. In a marker-format file a block named after
// a method must define that method. Throws LoadError.
Unit parseSource(const SourceFile& source);

}  // namespace pellam::script
