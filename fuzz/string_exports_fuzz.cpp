// libFuzzer target: random sequences of string-export calls as a host makes them, with null
// pointers, previous results passed back in, long texts and every 16-bit position.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "include/pellam.h"

namespace {

constexpr size_t MaxLength = 32767;

void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

// Arguments are drawn from the fuzz input; texts live until the next call draws new ones.
class Caller {
public:
    explicit Caller(FuzzedDataProvider& in) : in_(in) {}

    const char* text(int slot) {
        switch (in_.ConsumeIntegralInRange<int>(0, 7)) {
        case 0:
            return nullptr;
        case 1:
            return last_;  // the previous result, pointing into the library's work string
        case 2: {
            // A short piece repeated up to past the length limit.
            std::string piece = in_.ConsumeRandomLengthString(8);
            size_t times = in_.ConsumeIntegralInRange<size_t>(1, 40000);
            storage_[slot].clear();
            while (!piece.empty() && storage_[slot].size() < times)
                storage_[slot] += piece;
            return storage_[slot].c_str();
        }
        case 3: {
            static const char* const wildcards[] = {"..", "&", "&&", "@", "^^", "++", "$", "\\", "[", "]", "*",
                                                    "?", "+", "^", "[^a-z]", "\\x", "\\^", "\n", "a", "A"};
            storage_[slot].clear();
            int n = in_.ConsumeIntegralInRange<int>(1, 6);
            for (int i = 0; i < n; ++i)
                storage_[slot] += wildcards[in_.ConsumeIntegralInRange<size_t>(0, std::size(wildcards) - 1)];
            return storage_[slot].c_str();
        }
        default:
            storage_[slot] = in_.ConsumeRandomLengthString(64);
            return storage_[slot].c_str();
        }
    }

    int16_t number() {
        switch (in_.ConsumeIntegralInRange<int>(0, 3)) {
        case 0: return in_.ConsumeIntegral<int16_t>();
        case 1: return static_cast<int16_t>(in_.ConsumeBool() ? INT16_MIN : INT16_MAX);
        default: return in_.ConsumeIntegralInRange<int16_t>(-2, 70);
        }
    }

    void result(const char* r) {
        check(r != nullptr);
        check(std::strlen(r) <= MaxLength);
        last_ = r;
    }

    void forget() { last_ = ""; }

    void search(bool backward) {
        const char* t = text(0);
        const char* s = text(1);
        size_t textLength = t ? std::strlen(t) : 0;
        int16_t position = number();
        int16_t before = position;
        bool nullPosition = in_.ConsumeIntegralInRange<int>(0, 9) == 0;
        const char* r = backward ? PLSTRINGSEARCHR(t, s, nullPosition ? nullptr : &position)
                                 : PLSTRINGSEARCH(t, s, nullPosition ? nullptr : &position);
        result(r);
        // A found position lies within the text (an empty section may sit just after it).
        if (position != before)
            check(position >= 1 && size_t(position) <= std::min(textLength, MaxLength) + 1);
    }

private:
    FuzzedDataProvider& in_;
    std::string storage_[3];
    const char* last_ = "";
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Each input starts from the load-time settings: case-sensitive, pattern flag clear.
    PLSTRINGSETCASESENSITIVE(1);
    PLSTRINGINSERT(nullptr, nullptr, 0);
    FuzzedDataProvider in(data, size);
    Caller call(in);
    while (in.remaining_bytes() > 0) {
        switch (in.ConsumeIntegralInRange<int>(0, 10)) {
        case 0: PLSTRINGSETREGX(); break;
        case 1: PLSTRINGSETCASESENSITIVE(call.number()); break;
        case 2: check(PLSTRINGGETCOUNT() >= 0); break;
        case 3: {
            const char* t = call.text(0);
            check(PLSTRINGCOUNT(t, call.text(1)) >= 0);
            call.forget();  // the count reassigned the work string
            break;
        }
        case 4: {
            const char* t = call.text(0);
            const char* s = call.text(1);
            call.result(PLSTRINGREPLACEALL(t, s, call.text(2)));
            break;
        }
        case 5: {
            const char* t = call.text(0);
            const char* s = call.text(1);
            int16_t position = call.number();
            call.result(PLSTRINGREPLACE(t, s, position, call.text(2)));
            break;
        }
        case 6: {
            const char* t = call.text(0);
            const char* insertion = call.text(1);
            call.result(PLSTRINGINSERT(t, insertion, call.number()));
            break;
        }
        case 7: {
            const char* t = call.text(0);
            int16_t position = call.number();
            call.result(PLSTRINGREMOVE(t, position, call.number()));
            break;
        }
        case 8: call.search(false); break;
        case 9: call.search(true); break;
        case 10: {
            const char* t = call.text(0);
            const char* set = call.text(1);
            call.result(PLSTRINGSTRIP(t, set, call.number()));
            break;
        }
        }
    }
    return 0;
}
