// Expressions of resource statements.
#include "platform/rc/rc_expression.h"

#include "platform/kernel/ascii_case.h"
#include "platform/rc/rc_diagnostic.h"
#include "platform/rc/rc_names.h"

namespace pellam::rc {

namespace {

// Intermediate values stay far inside int64_t: each operand is at most 32 bits wide.
constexpr int64_t kLimit = int64_t(1) << 40;

bool isNot(const Token& token)
{
    return token.kind == TokenKind::Identifier && platform::equalsIgnoreCase(token.text, "NOT");
}

int64_t checked(int64_t value, const Token& at)
{
    if (value > kLimit || value < -kLimit) fail(*at.file, at.line, "value out of range");
    return value;
}

}  // namespace

StyleValue ExpressionParser::style()
{
    styleContext_ = true;
    depth_ = 0;
    return orExpression();
}

int64_t ExpressionParser::number(const char* what, int64_t min, int64_t max)
{
    styleContext_ = false;
    depth_ = 0;
    Token at = tokens_.peek();
    StyleValue value = orExpression();
    if (value.clear != 0) fail(*at.file, at.line, std::string("NOT is allowed only in a style, not in ") + what);
    if (value.set < min || value.set > max)
        fail(*at.file, at.line, std::string(what) + " " + std::to_string(value.set) + " is out of range (" +
                                    std::to_string(min) + " to " + std::to_string(max) + ")");
    return value.set;
}

void ExpressionParser::requirePlain(const StyleValue& value, const Token& at)
{
    if (value.clear != 0) fail(*at.file, at.line, "NOT can only be joined with '|'");
}

StyleValue ExpressionParser::orExpression()
{
    if (++depth_ > kMaxDepth) {
        const Token& at = tokens_.peek();
        fail(*at.file, at.line, "expression nested too deeply");
    }
    StyleValue value = andExpression();
    while (tokens_.peek().kind == TokenKind::Pipe) {
        tokens_.next();
        StyleValue right = andExpression();
        // Applying `value` then `right`: right's bits win over what value cleared, and the reverse.
        value.set = (value.set & ~static_cast<int64_t>(right.clear)) | right.set;
        value.clear = (value.clear & ~static_cast<uint32_t>(right.set)) | right.clear;
    }
    --depth_;
    return value;
}

StyleValue ExpressionParser::andExpression()
{
    StyleValue value = additive();
    while (tokens_.peek().kind == TokenKind::Amp) {
        Token op = tokens_.next();
        StyleValue right = additive();
        requirePlain(value, op);
        requirePlain(right, op);
        value.set &= right.set;
    }
    return value;
}

StyleValue ExpressionParser::additive()
{
    StyleValue value = unary();
    while (tokens_.peek().kind == TokenKind::Plus || tokens_.peek().kind == TokenKind::Minus) {
        Token op = tokens_.next();
        StyleValue right = unary();
        requirePlain(value, op);
        requirePlain(right, op);
        value.set = checked(op.kind == TokenKind::Plus ? value.set + right.set : value.set - right.set, op);
    }
    return value;
}

StyleValue ExpressionParser::unary()
{
    const Token& at = tokens_.peek();
    if (isNot(at) || at.kind == TokenKind::Tilde || at.kind == TokenKind::Minus || at.kind == TokenKind::Plus) {
        Token op = tokens_.next();
        if (++depth_ > kMaxDepth) fail(*op.file, op.line, "expression nested too deeply");
        StyleValue operand = unary();
        --depth_;
        if (isNot(op)) return StyleValue{0, static_cast<uint32_t>(operand.set)};
        requirePlain(operand, op);
        if (op.kind == TokenKind::Tilde) return plain(static_cast<int64_t>(~static_cast<uint32_t>(operand.set)));
        if (op.kind == TokenKind::Minus) return plain(-operand.set);
        return operand;
    }
    return primary();
}

StyleValue ExpressionParser::primary()
{
    Token token = tokens_.next();
    switch (token.kind) {
    case TokenKind::Number: return plain(token.number);
    case TokenKind::Identifier: {
        if (std::optional<uint32_t> value = lookupBuiltinName(token.text)) return plain(*value);
        if (platform::equalsIgnoreCase(token.text, "BEGIN") || platform::equalsIgnoreCase(token.text, "END"))
            break;  // a statement keyword: the expression is missing
        fail(*token.file, token.line,
             std::string(styleContext_ ? "unknown style name '" : "unknown name '") + token.text + "'");
    }
    case TokenKind::LParen: {
        StyleValue value = orExpression();
        Token close = tokens_.next();
        if (close.kind != TokenKind::RParen) fail(*close.file, close.line, "missing ')' before " + describe(close));
        return value;
    }
    default: break;
    }
    fail(*token.file, token.line,
         std::string(styleContext_ ? "expected a style" : "expected a number") + ", found " + describe(token));
}

}  // namespace pellam::rc
