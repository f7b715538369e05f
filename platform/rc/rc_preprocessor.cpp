// Directives, conditionals, includes and macro expansion of resource scripts.
#include "platform/rc/rc_preprocessor.h"

#include <algorithm>

#include "platform/kernel/ascii_case.h"
#include "platform/rc/rc_diagnostic.h"
#include "platform/rc/rc_names.h"

namespace pellam::rc {

namespace {

std::string_view trim(std::string_view text)
{
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

std::string lowerCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out) c = platform::foldCase(c);
    return out;
}

bool endsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Headers of the system whose names the compiler knows already (see rc_names.h): an #include of
// one that is not found is skipped rather than reported.
bool isBuiltinHeader(std::string_view name)
{
    std::string base = lowerCase(name);
    size_t slash = base.find_last_of('/');
    if (slash != std::string::npos) base.erase(0, slash + 1);
    return base == "windows.h" || base == "bwcc.h";
}

// Integer expressions of #if and #elif, over tokens whose names are already replaced by numbers.
class ConditionEvaluator {
public:
    ConditionEvaluator(const std::vector<Token>& tokens, const Token& at) : tokens_(tokens), at_(at) {}

    int64_t evaluate()
    {
        if (tokens_.empty()) error("#if without a condition");
        int64_t value = conditional();
        if (pos_ != tokens_.size()) error("unexpected " + describe(tokens_[pos_]) + " in #if");
        return value;
    }

private:
    static constexpr int kMaxDepth = 100;

    [[noreturn]] void error(const std::string& message) const { fail(*at_.file, at_.line, message); }
    TokenKind peekKind() const { return pos_ < tokens_.size() ? tokens_[pos_].kind : TokenKind::End; }
    bool accept(TokenKind kind)
    {
        if (peekKind() != kind) return false;
        ++pos_;
        return true;
    }
    void enter()
    {
        if (++depth_ > kMaxDepth) error("#if expression nested too deeply");
    }

    static int64_t wrap(uint64_t v) { return static_cast<int64_t>(v); }

    int64_t conditional()
    {
        enter();
        int64_t condition = binary(0);
        if (accept(TokenKind::Question)) {
            int64_t a = conditional();
            if (!accept(TokenKind::Colon)) error("missing ':' in #if");
            int64_t b = conditional();
            condition = condition ? a : b;
        }
        --depth_;
        return condition;
    }

    static int precedence(TokenKind kind)
    {
        switch (kind) {
        case TokenKind::OrOr: return 1;
        case TokenKind::AndAnd: return 2;
        case TokenKind::Pipe: return 3;
        case TokenKind::Caret: return 4;
        case TokenKind::Amp: return 5;
        case TokenKind::EqualEqual:
        case TokenKind::NotEqual: return 6;
        case TokenKind::Less:
        case TokenKind::Greater:
        case TokenKind::LessEqual:
        case TokenKind::GreaterEqual: return 7;
        case TokenKind::ShiftLeft:
        case TokenKind::ShiftRight: return 8;
        case TokenKind::Plus:
        case TokenKind::Minus: return 9;
        case TokenKind::Star:
        case TokenKind::Slash:
        case TokenKind::Percent: return 10;
        default: return 0;
        }
    }

    int64_t apply(TokenKind op, int64_t a, int64_t b)
    {
        uint64_t ua = static_cast<uint64_t>(a), ub = static_cast<uint64_t>(b);
        switch (op) {
        case TokenKind::OrOr: return a || b;
        case TokenKind::AndAnd: return a && b;
        case TokenKind::Pipe: return wrap(ua | ub);
        case TokenKind::Caret: return wrap(ua ^ ub);
        case TokenKind::Amp: return wrap(ua & ub);
        case TokenKind::EqualEqual: return a == b;
        case TokenKind::NotEqual: return a != b;
        case TokenKind::Less: return a < b;
        case TokenKind::Greater: return a > b;
        case TokenKind::LessEqual: return a <= b;
        case TokenKind::GreaterEqual: return a >= b;
        case TokenKind::ShiftLeft: return wrap(ua << (ub & 63));
        case TokenKind::ShiftRight: return wrap(ua >> (ub & 63));
        case TokenKind::Plus: return wrap(ua + ub);
        case TokenKind::Minus: return wrap(ua - ub);
        case TokenKind::Star: return wrap(ua * ub);
        case TokenKind::Slash:
        case TokenKind::Percent:
            if (b == 0) error("division by zero in #if");
            if (a == INT64_MIN && b == -1) return op == TokenKind::Slash ? a : 0;
            return op == TokenKind::Slash ? a / b : a % b;
        default: return 0;
        }
    }

    int64_t binary(int minPrecedence)
    {
        int64_t left = unary();
        for (;;) {
            TokenKind op = peekKind();
            int p = precedence(op);
            if (p == 0 || p <= minPrecedence) return left;
            ++pos_;
            enter();
            int64_t right = binary(p);
            --depth_;
            left = apply(op, left, right);
        }
    }

    int64_t unary()
    {
        enter();
        int64_t value;
        if (accept(TokenKind::Bang)) {
            value = !unary();
        } else if (accept(TokenKind::Tilde)) {
            value = wrap(~static_cast<uint64_t>(unary()));
        } else if (accept(TokenKind::Minus)) {
            value = wrap(0 - static_cast<uint64_t>(unary()));
        } else if (accept(TokenKind::Plus)) {
            value = unary();
        } else if (accept(TokenKind::LParen)) {
            value = conditional();
            if (!accept(TokenKind::RParen)) error("missing ')' in #if");
        } else if (peekKind() == TokenKind::Number) {
            value = tokens_[pos_++].number;
        } else if (pos_ < tokens_.size()) {
            error("unexpected " + describe(tokens_[pos_]) + " in #if");
        } else {
            error("incomplete #if expression");
        }
        --depth_;
        return value;
    }

    const std::vector<Token>& tokens_;
    const Token& at_;
    size_t pos_ = 0;
    int depth_ = 0;
};

}  // namespace

TokenStream::TokenStream(SourceText script, SourceProvider& includes) : includes_(includes)
{
    Macro invoked;
    Token one;
    one.kind = TokenKind::Number;
    one.text = "1";
    one.number = 1;
    invoked.body.push_back(one);
    macros_["RC_INVOKED"] = invoked;
    openFile(std::move(script), false);
    scriptPath_ = files_.front().path;
}

void TokenStream::openFile(SourceText source, bool directivesOnly)
{
    if (std::find(dependencies_.begin(), dependencies_.end(), source.path) == dependencies_.end())
        dependencies_.push_back(source.path);
    auto path = std::make_shared<const std::string>(std::move(source.path));
    auto text = std::make_shared<const std::string>(std::move(source.text));
    files_.push_back(File{path, text, Lexer(*text, path), directivesOnly, {}});
}

bool TokenStream::active() const
{
    const auto& conditionals = files_.back().conditionals;
    return conditionals.empty() || conditionals.back().active;
}

bool TokenStream::expanding(const std::string& name) const
{
    for (const Expansion& e : expansions_)
        if (e.name == name) return true;
    return false;
}

void TokenStream::countExpanded(const Token& at, size_t count)
{
    expandedTokens_ += count;
    if (expandedTokens_ > kMaxExpandedTokens) fail(*at.file, at.line, "macro expansion too large");
}

const Token& TokenStream::peek()
{
    if (!havePeeked_) {
        peeked_ = fetch();
        havePeeked_ = true;
    }
    return peeked_;
}

Token TokenStream::next()
{
    if (havePeeked_) {
        havePeeked_ = false;
        return std::move(peeked_);
    }
    return fetch();
}

Token TokenStream::fetch()
{
    for (;;) {
        while (!expansions_.empty() && expansions_.back().pos == expansions_.back().tokens.size()) expansions_.pop_back();
        Token token = expansions_.empty() ? rawNext() : expansions_.back().tokens[expansions_.back().pos++];
        if (token.kind != TokenKind::Identifier) return token;
        auto macro = macros_.find(token.text);
        if (macro == macros_.end() || expanding(token.text)) return token;
        if (macro->second.functionLike)
            fail(*token.file, token.line, "function-like macro '" + token.text + "' is not supported");
        if (expansions_.size() >= kMaxMacroNesting) fail(*token.file, token.line, "macros nested too deeply");
        countExpanded(token, macro->second.body.size());
        Expansion expansion{token.text, macro->second.body, 0};
        for (Token& t : expansion.tokens) {  // the expansion reads as written where the name was
            t.file = token.file;
            t.line = token.line;
        }
        expansions_.push_back(std::move(expansion));
    }
}

Token TokenStream::rawNext()
{
    for (;;) {
        if (files_.empty()) {
            Token end;
            end.file = scriptPath_;
            end.line = lastLine_;
            return end;
        }
        File& file = files_.back();
        Token token = (file.directivesOnly || !active()) ? file.lexer.nextDirective() : file.lexer.next();
        if (token.kind == TokenKind::Directive) {
            directive(token);
            continue;
        }
        if (token.kind == TokenKind::End) {
            if (!file.conditionals.empty())
                fail(*file.path, file.conditionals.back().line, "unterminated #if (no #endif)");
            if (files_.size() == 1) lastLine_ = token.line;
            files_.pop_back();
            continue;
        }
        return token;
    }
}

void TokenStream::directive(const Token& token)
{
    Lexer lexer(token.text, token.file, token.line, true);
    Token name = lexer.next();
    if (name.kind == TokenKind::End) return;  // a lone '#'
    auto error = [&](const std::string& message) { fail(*token.file, token.line, message); };
    if (name.kind != TokenKind::Identifier) error("bad directive '#" + std::string(trim(token.text)) + "'");
    const std::string& word = name.text;
    std::string_view rest = lexer.rest();
    auto& conditionals = files_.back().conditionals;

    if (word == "if" || word == "ifdef" || word == "ifndef") {
        bool parentActive = active();
        bool value = false;
        if (parentActive) {
            if (word == "if") {
                value = evaluateCondition(token, rest);
            } else {
                Token macro = lexer.next();
                if (macro.kind != TokenKind::Identifier) error("#" + word + " needs a name");
                value = (macros_.count(macro.text) != 0) == (word == "ifdef");
            }
        }
        conditionals.push_back(Conditional{parentActive, parentActive && value, parentActive && value, false, token.line});
        return;
    }
    if (word == "elif" || word == "else" || word == "endif") {
        if (conditionals.empty()) error("#" + word + " without #if");
        Conditional& c = conditionals.back();
        if (word == "endif") {
            conditionals.pop_back();
            return;
        }
        if (c.sawElse) error("#" + word + " after #else");
        if (word == "else") {
            c.sawElse = true;
            c.active = c.parentActive && !c.taken;
        } else {
            c.active = c.parentActive && !c.taken && evaluateCondition(token, rest);
        }
        c.taken = c.taken || c.active;
        return;
    }
    if (!active()) return;

    if (word == "include") {
        includeDirective(token, rest);
    } else if (word == "define") {
        defineDirective(token, rest);
    } else if (word == "undef") {
        Token macro = lexer.next();
        if (macro.kind != TokenKind::Identifier) error("#undef needs a name");
        macros_.erase(macro.text);
    } else if (word == "pragma") {
        Token what = lexer.next();
        if (what.kind == TokenKind::Identifier && what.text == "once") onceFiles_.insert(*files_.back().path);
        // Other pragmas (code_page, ...) do not concern dialog templates.
    } else if (word == "error") {
        error("#error " + std::string(trim(rest)));
    } else {
        error("unknown directive '#" + word + "'");
    }
}

void TokenStream::includeDirective(const Token& token, std::string_view rest)
{
    auto error = [&](const std::string& message) { fail(*token.file, token.line, message); };
    rest = trim(rest);
    char close = rest.empty() ? '\0' : rest.front() == '"' ? '"' : rest.front() == '<' ? '>' : '\0';
    size_t end = close ? rest.find(close, 1) : std::string_view::npos;
    if (end == std::string_view::npos || end == 1) error("bad #include: expected \"file\" or <file>");
    if (!trim(rest.substr(end + 1)).empty()) error("unexpected text after #include");
    std::string name(rest.substr(1, end - 1));
    std::replace(name.begin(), name.end(), '\\', '/');  // DOS paths
    if (files_.size() >= kMaxIncludeDepth) error("#include nested too deeply (does a file include itself?)");
    std::optional<SourceText> source = includes_.include(name, *files_.back().path);
    if (!source) {
        if (isBuiltinHeader(name)) return;
        error("cannot open include file '" + name + "'");
    }
    if (onceFiles_.count(source->path)) return;
    std::string lower = lowerCase(source->path);
    bool directivesOnly = endsWith(lower, ".h") || endsWith(lower, ".c");
    openFile(std::move(*source), directivesOnly);
}

void TokenStream::defineDirective(const Token& token, std::string_view rest)
{
    Lexer lexer(rest, token.file, token.line, true);
    Token name = lexer.next();
    if (name.kind != TokenKind::Identifier) fail(*token.file, token.line, "#define needs a name");
    Macro macro;
    std::string_view body = lexer.rest();
    if (!body.empty() && body.front() == '(') {
        // A function-like macro: kept so that #ifdef sees it; using one is an error.
        macro.functionLike = true;
    } else {
        Lexer bodyLexer(body, token.file, token.line, true);
        for (Token t = bodyLexer.next(); t.kind != TokenKind::End; t = bodyLexer.next()) macro.body.push_back(std::move(t));
    }
    macros_[name.text] = std::move(macro);
}

void TokenStream::expandInto(const Token& token, std::vector<Token>& out, std::vector<std::string>& hidden, size_t depth)
{
    if (token.kind != TokenKind::Identifier) {
        out.push_back(token);
        return;
    }
    auto macro = macros_.find(token.text);
    if (macro != macros_.end() && std::find(hidden.begin(), hidden.end(), token.text) == hidden.end()) {
        if (macro->second.functionLike)
            fail(*token.file, token.line, "function-like macro '" + token.text + "' is not supported");
        if (depth >= kMaxMacroNesting) fail(*token.file, token.line, "macros nested too deeply");
        countExpanded(token, macro->second.body.size());
        hidden.push_back(token.text);
        for (const Token& t : macro->second.body) expandInto(t, out, hidden, depth + 1);
        hidden.pop_back();
        return;
    }
    // A name without a definition counts as 0, as in C; the system's constants count as their values.
    Token number = token;
    number.kind = TokenKind::Number;
    number.number = lookupBuiltinName(token.text).value_or(0);
    out.push_back(number);
}

bool TokenStream::evaluateCondition(const Token& token, std::string_view rest)
{
    Lexer lexer(rest, token.file, token.line, true);
    std::vector<Token> raw;
    for (Token t = lexer.next(); t.kind != TokenKind::End; t = lexer.next()) raw.push_back(std::move(t));
    std::vector<Token> expanded;
    std::vector<std::string> hidden;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i].kind == TokenKind::Identifier && raw[i].text == "defined") {
            bool parenthesized = i + 1 < raw.size() && raw[i + 1].kind == TokenKind::LParen;
            size_t nameAt = i + (parenthesized ? 2 : 1);
            if (nameAt >= raw.size() || raw[nameAt].kind != TokenKind::Identifier)
                fail(*token.file, token.line, "'defined' needs a name");
            if (parenthesized && (nameAt + 1 >= raw.size() || raw[nameAt + 1].kind != TokenKind::RParen))
                fail(*token.file, token.line, "missing ')' after 'defined'");
            Token value = raw[i];
            value.kind = TokenKind::Number;
            value.number = macros_.count(raw[nameAt].text) ? 1 : 0;
            expanded.push_back(value);
            i = nameAt + (parenthesized ? 1 : 0);
            continue;
        }
        expandInto(raw[i], expanded, hidden, 0);
    }
    return ConditionEvaluator(expanded, token).evaluate() != 0;
}

}  // namespace pellam::rc
