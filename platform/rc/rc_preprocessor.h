// The token stream the parser reads: a script's tokens after its directives (#include, #define,
// #undef, #if/#ifdef/#ifndef/#elif/#else/#endif, #pragma, #error) and with object-like macros expanded.
// Included .h and .c files contribute only their directives, as the system's resource compiler reads them.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/rc/rc_lexer.h"
#include "platform/rc/rc_source.h"

namespace pellam::rc {

class TokenStream {
public:
    TokenStream(SourceText script, SourceProvider& includes);

    Token next();
    const Token& peek();

    // Every file read so far, the script first.
    const std::vector<std::string>& dependencies() const { return dependencies_; }

    // Limits that keep hostile input from exhausting the stack or memory.
    static constexpr size_t kMaxIncludeDepth = 32;
    static constexpr size_t kMaxMacroNesting = 64;
    static constexpr size_t kMaxExpandedTokens = 200000;

private:
    struct Conditional {
        bool parentActive;
        bool active;     // this branch is being read
        bool taken;      // some branch of this #if has been read
        bool sawElse;
        int line;
    };
    struct File {
        std::shared_ptr<const std::string> path;
        std::shared_ptr<const std::string> text;  // owns what the lexer reads
        Lexer lexer;
        bool directivesOnly;
        std::vector<Conditional> conditionals;
    };
    struct Macro {
        std::vector<Token> body;
        bool functionLike = false;
    };
    struct Expansion {
        std::string name;
        std::vector<Token> tokens;
        size_t pos = 0;
    };

    Token fetch();
    Token rawNext();
    void openFile(SourceText source, bool directivesOnly);
    bool active() const;
    bool expanding(const std::string& name) const;
    void directive(const Token& token);
    void includeDirective(const Token& token, std::string_view rest);
    void defineDirective(const Token& token, std::string_view rest);
    bool evaluateCondition(const Token& token, std::string_view rest);
    void expandInto(const Token& token, std::vector<Token>& out, std::vector<std::string>& hidden, size_t depth);
    void countExpanded(const Token& at, size_t count);

    SourceProvider& includes_;
    std::vector<File> files_;
    std::map<std::string, Macro> macros_;
    std::vector<Expansion> expansions_;
    std::set<std::string> onceFiles_;
    std::vector<std::string> dependencies_;
    std::shared_ptr<const std::string> scriptPath_;
    int lastLine_ = 1;
    size_t expandedTokens_ = 0;
    bool havePeeked_ = false;
    Token peeked_;
};

}  // namespace pellam::rc
