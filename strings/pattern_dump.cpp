// Pattern dumper: a readable listing of the compiled form and its decoded items, for debugging.
#include <cstdio>

#include "strings/pattern.h"
#include "strings/pattern_program.h"

namespace pellam {
namespace {

std::string byteText(unsigned c) {
    char buf[16];
    if (c >= 0x21 && c < 0x7F && c != '\'')
        std::snprintf(buf, sizeof buf, "'%c'", char(c));
    else
        std::snprintf(buf, sizeof buf, "0x%02X", c);
    return buf;
}

std::string setText(const pattern::ByteSet& set) {
    // Members among codes 0-127 (128-255 mirror them), runs written as ranges.
    std::string out = "[";
    for (int c = 0; c < 128;) {
        if (!set[size_t(c)]) {
            ++c;
            continue;
        }
        int e = c;
        while (e + 1 < 128 && set[size_t(e + 1)]) ++e;
        out += byteText(unsigned(c));
        if (e > c) {
            out += e > c + 1 ? '-' : ' ';
            out += byteText(unsigned(e));
        }
        out += ' ';
        c = e + 1;
    }
    if (out.size() > 1) out.pop_back();
    return out + "]";
}

std::string operandText(const pattern::Program& prog, const pattern::Item& it) {
    using pattern::OperandKind;
    switch (it.kind) {
    case OperandKind::Literal: return "literal " + byteText(it.byte);
    case OperandKind::Any: return "any";
    case OperandKind::Class: return "class " + setText(prog.sets[it.setCs]);
    case OperandKind::Begin: return "begin-anchor";
    case OperandKind::End: return "end-anchor";
    case OperandKind::Never: return "(nothing: the form ends)";
    }
    return "?";
}

}  // namespace

std::string Pattern::dump() const {
    std::string out;
    char buf[64];
    const Str& form = compiled_;
    int n = form.length();
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(form.text());
    out += isInvalid() ? "invalid pattern\n" : "pattern\n";
    out += "bytes:";
    for (int k = 0; k < n; ++k) {
        std::snprintf(buf, sizeof buf, " %02X", bytes[k]);
        out += buf;
    }
    out += "\n";
    if (!program_) return out;
    const pattern::Program& prog = program_->prog;
    for (size_t i = 0; i < prog.items.size(); ++i) {
        const pattern::Item& it = prog.items[i];
        std::snprintf(buf, sizeof buf, "%4u  ", unsigned(it.offset));
        out += buf;
        switch (it.op) {
        case pattern::ItemOp::MarkOpen: out += "mark (opens)"; break;
        case pattern::ItemOp::MarkClose: out += "mark (closes)"; break;
        case pattern::ItemOp::One: out += operandText(prog, it); break;
        case pattern::ItemOp::Star: out += "zero or more: " + operandText(prog, it); break;
        case pattern::ItemOp::Plus: out += "one or more: " + operandText(prog, it); break;
        case pattern::ItemOp::Optional: out += "optional: " + operandText(prog, it); break;
        }
        out += "\n";
    }
    int decoded = prog.items.empty() ? 0 : prog.items.back().offset + prog.items.back().size;
    if (decoded < n) {
        std::snprintf(buf, sizeof buf, "%4d  end (a zero byte ends the form)\n", decoded);
        out += buf;
    }
    return out;
}

}  // namespace pellam
