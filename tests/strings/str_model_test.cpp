// Str against a plain std::string model: random edits and searches on several strings that
// share representations through copies, growable and fixed alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "strings/str.h"

using namespace pellam;

namespace {

struct Slot {
    Str str;
    std::string model;
    int limit;  // the capacity of a fixed string, else 32767
};

std::string randomText(std::mt19937& rng, int maxLength)
{
    std::uniform_int_distribution<int> length(0, maxLength);
    std::uniform_int_distribution<int> letter(0, 2);
    std::string s(static_cast<std::size_t>(length(rng)), 'a');
    for (char& c : s) c = "abA"[letter(rng)];
    return s;
}

void cut(Slot& slot)
{
    if (static_cast<int>(slot.model.size()) > slot.limit) slot.model.resize(static_cast<std::size_t>(slot.limit));
}

int modelFind(const std::string& s, const std::string& t, int from)
{
    from = std::max(from, 0);
    if (from > static_cast<int>(s.size())) return -1;
    auto p = s.find(t, static_cast<std::size_t>(from));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

}  // namespace

TEST(StrModel, RandomOperationsMatchTheModel)
{
    std::mt19937 rng(20261222);
    // Built in place: a copy of a Str would not keep its growth step.
    Slot slots[] = {
        {Str(), "", Str::MaxLength},
        {Str("ab", 0, 8), "ab", Str::MaxLength},
        {Str("abAab", 12, 0), "abAab", 12},
        {Str(static_cast<int16_t>(0), static_cast<int16_t>(0)), "", 256},
    };
    const int slotCount = static_cast<int>(std::size(slots));
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto position = [&](const std::string& s) { return pick(static_cast<int>(s.size()) + 3) - 1; };

    for (int step = 0; step < 20000; ++step) {
        Slot& slot = slots[pick(slotCount)];
        std::string& m = slot.model;
        const std::string arg = randomText(rng, 4);
        const int p = position(m);
        const int op = pick(10);
        SCOPED_TRACE("step " + std::to_string(step) + " op " + std::to_string(op) + " on '" + m +
                     "' p " + std::to_string(p) + " arg '" + arg + "'");
        switch (op) {
        case 0: {  // copy from another slot
            const Slot& other = slots[pick(slotCount)];
            slot.str = other.str;
            m = other.model;
            cut(slot);
            break;
        }
        case 1:
            slot.str.append(arg.c_str());
            m += arg;
            cut(slot);
            break;
        case 2: {
            bool inserted = slot.str.insert(p, arg.c_str());
            if (p >= 0 && p <= static_cast<int>(m.size()) && !arg.empty()) {
                const std::size_t before = m.size();
                m.insert(static_cast<std::size_t>(p), arg);
                cut(slot);
                EXPECT_EQ(inserted, p < slot.limit);
                (void)before;
            } else {
                EXPECT_FALSE(inserted);
            }
            break;
        }
        case 3: {
            const int count = pick(5) - 1;
            slot.str.remove(p, count);
            if (p >= 0 && p < static_cast<int>(m.size()) && count > 0)
                m.erase(static_cast<std::size_t>(p), static_cast<std::size_t>(count));
            break;
        }
        case 4: {
            const int count = pick(4);
            slot.str.sub(p, count) = arg.c_str();
            if (p >= 0 && p <= static_cast<int>(m.size())) {
                m.replace(static_cast<std::size_t>(p), static_cast<std::size_t>(count), arg);
                cut(slot);
            }
            break;
        }
        case 5: {
            if (arg.empty()) break;
            const std::string replacement = randomText(rng, 3);
            const int16_t count = static_cast<int16_t>(pick(4));
            int16_t at = static_cast<int16_t>(p);
            int replaced = slot.str.replace(arg.c_str(), replacement.c_str(), at, count);
            int expected = 0;
            int q = std::max(p, 0);
            if (p <= static_cast<int>(m.size())) {
                while (expected < count) {
                    int found = modelFind(m, arg, q);
                    if (found < 0) break;
                    m.replace(static_cast<std::size_t>(found), arg.size(), replacement);
                    cut(slot);
                    q = found + static_cast<int>(replacement.size());
                    ++expected;
                }
            }
            EXPECT_EQ(replaced, expected);
            break;
        }
        case 6: {
            const int16_t target = static_cast<int16_t>(pick(20));
            const PadMode mode = static_cast<PadMode>(pick(3));
            slot.str.pad(target, mode, '.');
            const int want = std::min<int>(target, slot.limit);
            if (static_cast<int>(m.size()) < want) {
                const int missing = want - static_cast<int>(m.size());
                const int front = mode == PadLeft ? missing : (mode == PadRight ? 0 : missing / 2);
                m = std::string(static_cast<std::size_t>(front), '.') + m +
                    std::string(static_cast<std::size_t>(missing - front), '.');
            }
            break;
        }
        case 7: {
            const StripMode mode = static_cast<StripMode>(pick(3));
            slot.str.strip(mode, "a.");
            std::size_t b = 0, e = m.size();
            if (mode != StripTrailing)
                while (b < e && (m[b] == 'a' || m[b] == '.')) ++b;
            if (mode != StripLeading)
                while (e > b && (m[e - 1] == 'a' || m[e - 1] == '.')) --e;
            m = m.substr(b, e - b);
            break;
        }
        case 8:
            slot.str << static_cast<int16_t>(p);
            m += std::to_string(static_cast<int16_t>(p));
            cut(slot);
            break;
        default: {  // searches only
            EXPECT_EQ(slot.str.find(arg.c_str(), p), modelFind(m, arg, p));
            int from = p;
            int expectedR = -1;
            if (arg.size() <= m.size()) {
                int start = static_cast<int>(m.size() - arg.size());
                if (from >= 0 && from < start) start = from;
                auto r = m.rfind(arg, static_cast<std::size_t>(start));
                expectedR = r == std::string::npos ? -1 : static_cast<int>(r);
            }
            EXPECT_EQ(slot.str.rfind(arg.c_str(), from), expectedR);
            if (!arg.empty()) {
                int n = 0;
                for (int q = modelFind(m, arg, p); q >= 0; q = modelFind(m, arg, q + static_cast<int>(arg.size()))) ++n;
                EXPECT_EQ(slot.str.count(arg.c_str(), p), n);
            }
            break;
        }
        }
        ASSERT_EQ(std::string(slot.str.text()), m);
        ASSERT_EQ(slot.str.length(), static_cast<int>(m.size()));
        for (const Slot& s : slots) ASSERT_EQ(std::string(s.str.text()), s.model);
    }
}
