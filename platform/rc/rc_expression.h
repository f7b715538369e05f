// Numeric and style expressions: numbers, names (the system's constants and #define'd names),
// "|", "&", "+", "-", "~", unary "-", parentheses, and NOT, which clears bits in a style.
#pragma once

#include <cstdint>

#include "platform/rc/rc_preprocessor.h"

namespace pellam::rc {

// A style expression's effect: the bits it sets and those NOT clears, applied left to right, so that
// "WS_CHILD | NOT WS_VISIBLE" clears WS_VISIBLE from the statement's defaults.
struct StyleValue {
    int64_t set = 0;
    uint32_t clear = 0;

    uint32_t applyTo(uint32_t base) const { return (base & ~clear) | static_cast<uint32_t>(set); }
};

class ExpressionParser {
public:
    explicit ExpressionParser(TokenStream& tokens) : tokens_(tokens) {}

    // A style; unknown names are reported as unknown style names.
    StyleValue style();
    // A number in [min, max]; `what` names it in messages ("the control id").
    int64_t number(const char* what, int64_t min, int64_t max);

    static constexpr int kMaxDepth = 100;

private:
    StyleValue orExpression();
    StyleValue andExpression();
    StyleValue additive();
    StyleValue unary();
    StyleValue primary();
    static void requirePlain(const StyleValue& value, const Token& at);
    static StyleValue plain(int64_t value) { return StyleValue{value, 0}; }

    TokenStream& tokens_;
    bool styleContext_ = false;
    int depth_ = 0;
};

}  // namespace pellam::rc
