// The chunked sequence behind list box items, against std::vector doing the same operations.
#include "platform/user/controls/chunked_sequence.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using pellam::platform::ChunkedSequence;

// Reads the sequence both by index and through forEach, since either path could go wrong alone. A
// failed ASSERT leaves only this helper, and the calling test goes on.
void expectSame(const ChunkedSequence<int>& sequence, const std::vector<int>& expected)
{
    ASSERT_EQ(sequence.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(sequence[i], expected[i]) << "index " << i;
    std::vector<int> walked;
    sequence.forEach([&](int v) { walked.push_back(v); });
    EXPECT_EQ(walked, expected);
}

TEST(ChunkedSequence, RandomInsertsAndErasesMatchAVector)
{
    // The fixed seed repeats the same steps on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    ChunkedSequence<int> sequence;
    std::vector<int> expected;
    for (int step = 0; step < 20000; ++step) {
        // About one step in three erases, so the sequence grows by roughly one item every three
        // steps and ends with several thousand.
        const bool erase = !expected.empty() && random() % 3 == 0;
        if (erase) {
            const std::size_t at = random() % expected.size();
            sequence.erase(at);
            expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
        } else {
            // The extra 1 lets the position equal the size, which appends.
            const std::size_t at = random() % (expected.size() + 1);
            sequence.insert(at, step);
            expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), step);
        }
        // A full comparison walks every item, so it runs only now and then.
        if (step % 997 == 0) expectSame(sequence, expected);
    }
    expectSame(sequence, expected);
    // Erasing everything from the front empties every chunk.
    while (!expected.empty()) {
        sequence.erase(0);
        expected.erase(expected.begin());
    }
    expectSame(sequence, expected);
    // A sequence that has been emptied must still take an insert at 0.
    sequence.insert(0, 5);
    expectSame(sequence, {5});
}

TEST(ChunkedSequence, LowerBoundAcrossChunks)
{
    ChunkedSequence<int> sequence;
    for (int i = 0; i < 2000; ++i) sequence.insert(sequence.size(), (i / 3) * 2);  // 0 0 0 2 2 2 ...
    const auto less = [](int a, int b) { return a < b; };
    struct Case {
        int key;
        std::size_t index;
    };
    // Each even value fills three places, so 1000 starts at 500 * 3 = 1500. The missing key 3
    // lands on the first 4, at index 6. The last value, 1332, has only indexes 1998 and 1999, and
    // any larger key gives the size, 2000.
    const Case cases[] = {{-1, 0}, {0, 0}, {1, 3}, {2, 3}, {3, 6}, {1000, 1500}, {1332, 1998}, {1333, 2000}, {5000, 2000}};
    for (const Case& c : cases) EXPECT_EQ(sequence.lowerBound(c.key, less), c.index) << "key " << c.key;
    ChunkedSequence<int> empty;
    EXPECT_EQ(empty.lowerBound(3, less), 0u);
}

}  // namespace
