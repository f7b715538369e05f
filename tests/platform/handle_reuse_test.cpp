// Hook and font handles: freed ones are reused going round, one in use never is, a full table
// gives 0.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/hooks.h"
#include "platform/win_user.h"

namespace {

LRESULT passingHook(int code, WPARAM wParam, LPARAM lParam)
{
    return 0;
}

struct HandleKind {
    const char* name;
    WORD (*make)();
    bool (*free)(WORD handle);   // true only for a handle in use
    bool (*works)(WORD handle);  // the object behaves as made; null: freeing it is the proof
};

const HandleKind kKinds[] = {
    {"hook", [] { return WORD{SetWindowsHookEx(WH_MSGFILTER, passingHook, 0, 0)}; },
     [](WORD h) { return UnhookWindowsHookEx(h) != FALSE; }, nullptr},
    {"font", [] { return WORD{CreateFont(-10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "X")}; },
     [](WORD h) { return DeleteObject(h) != FALSE; },
     [](WORD h) {
         pellam::platform::FontInfo info{};
         return pellam::platform::fontInfo(h, &info) && info.cell.height == 10;
     }},
};

TEST(HandleReuse, ManyMoreCyclesThanHandlesKeepGivingFreshHandles)
{
    for (const HandleKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const WORD held = kind.make();
        ASSERT_NE(held, 0);
        WORD previous = held;
        for (int i = 0; i < 70000; ++i) {
            const WORD handle = kind.make();
            ASSERT_NE(handle, 0) << "cycle " << i;
            ASSERT_NE(handle, held) << "a handle in use handed out again, cycle " << i;
            ASSERT_NE(handle, previous) << "a freed handle reused at once, cycle " << i;
            if (kind.works != nullptr) {
                ASSERT_TRUE(kind.works(handle)) << "cycle " << i;
            }
            ASSERT_TRUE(kind.free(handle)) << "cycle " << i;
            previous = handle;
        }
        EXPECT_TRUE(kind.free(held));
    }
}

TEST(HandleReuse, AFullTableGivesZeroUntilAHandleIsFreed)
{
    for (const HandleKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        std::vector<WORD> live;
        std::set<WORD> distinct;
        for (WORD handle; (handle = kind.make()) != 0;) {
            live.push_back(handle);
            distinct.insert(handle);
            ASSERT_LE(live.size(), 0xFFFFu);
        }
        EXPECT_EQ(distinct.size(), live.size()) << "a handle in use handed out twice";
        EXPECT_GT(live.size(), 60000u);
        EXPECT_EQ(kind.make(), 0);
        // The only free handle is the one given back.
        const WORD freed = live[live.size() / 2];
        ASSERT_TRUE(kind.free(freed));
        EXPECT_EQ(kind.make(), freed);
        if (kind.works != nullptr) {
            EXPECT_TRUE(kind.works(freed));
        }
        EXPECT_EQ(kind.make(), 0);
        for (auto it = live.rbegin(); it != live.rend(); ++it) EXPECT_TRUE(kind.free(*it));
        const WORD again = kind.make();
        EXPECT_NE(again, 0);
        EXPECT_TRUE(kind.free(again));
    }
}

}  // namespace
