// Pattern: compilation into the compiled form, copying, and the forward search on a raw buffer.
#include <cstring>

#include "strings/pattern.h"
#include "strings/pattern_matcher.h"
#include "strings/pattern_program.h"

namespace pellam {

Pattern::Pattern() : compiled_(256, 256) {}

Pattern::Pattern(const char* patternText) : compiled_(256, 256) { compile(patternText); }

Pattern::Pattern(const Pattern& other)
    : compiled_(other.compiled_),
      caseSensitive_(other.caseSensitive_),
      invalid_(other.invalid_),
      sectionStart_(other.sectionStart_),
      sectionEnd_(other.sectionEnd_),
      matchEnd_(other.matchEnd_),
      program_(other.program_ ? new Program(*other.program_) : nullptr) {}

Pattern& Pattern::operator=(const Pattern& other) {
    if (this == &other) return *this;
    Program* copy = other.program_ ? new Program(*other.program_) : nullptr;
    delete program_;
    program_ = copy;
    compiled_ = other.compiled_;
    caseSensitive_ = other.caseSensitive_;
    invalid_ = other.invalid_;
    sectionStart_ = other.sectionStart_;
    sectionEnd_ = other.sectionEnd_;
    matchEnd_ = other.matchEnd_;
    return *this;
}

Pattern::~Pattern() { delete program_; }

void Pattern::compile(const char* patternText) {
    invalid_ = 1;
    caseSensitive_ = 1;
    sectionStart_ = sectionEnd_ = matchEnd_ = -1;
    delete program_;
    program_ = nullptr;

    std::string bytes;
    bool ok = pattern::compileText(patternText, bytes);
    // The compiled form is a Str, so it holds at most MaxLength bytes; zero bytes inside class
    // sets are kept, since its length, not a terminator, bounds it.
    Str form(256, 256);
    int len = bytes.size() > size_t(Str::MaxLength) ? Str::MaxLength : int(bytes.size());
    if (len > 0 && form.ensureCapacity(int16_t(len))) {
        std::memcpy(form.storage(), bytes.data(), size_t(len));
        form.setLength(int16_t(len));
    }
    compiled_ = form;
    if (!ok) return;
    program_ = new Program;
    int stored = compiled_.length();
    pattern::decode(reinterpret_cast<const unsigned char*>(compiled_.text()), stored, program_->prog);
    invalid_ = 0;
}

bool Pattern::search(const char* text, int length, bool caseSensitive) {
    recordSearch(caseSensitive, -1, -1, -1);
    if (isInvalid() || !program_ || length < 0) return false;
    static const char empty[1] = {0};
    pattern::Matcher m(program_->prog, reinterpret_cast<const unsigned char*>(text ? text : empty),
                       text ? length : 0, caseSensitive, 0);
    pattern::Report r;
    if (!m.search(0, r)) return false;
    recordSearch(caseSensitive, r.start, r.end, r.matchEnd);
    return true;
}

}  // namespace pellam
