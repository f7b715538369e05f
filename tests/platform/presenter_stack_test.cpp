// The stack of installed presenters: tokens removed in any order, script sessions ending under
// other presenters, moved tokens, and the default presenter once the stack is empty.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/headless/script_api.h"
#include "platform/user/presenter.h"

namespace {

using pellam::platform::currentPresenter;
using pellam::platform::installPresenter;
using pellam::platform::installScript;
using pellam::platform::Presenter;
using pellam::platform::PresenterToken;
using pellam::platform::ScriptSession;

struct Quiet : Presenter {
    bool supplyInput(HWND) override { return false; }
};

class PresenterStackTest : public testing::Test {
protected:
    // The default presenter: the stack is empty when a test begins.
    Presenter* const defaultPresenter = &currentPresenter();
};

// Presenters installed in order 0, 1, 2... and their tokens removed in the order given: after
// each removal the current one is the last installed of those still there.
TEST_F(PresenterStackTest, RemovingATokenTakesOutOnlyItsOwnEntry)
{
    const std::vector<std::vector<int>> removalOrders = {
        {0, 1}, {1, 0},
        {0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0},
    };
    for (const std::vector<int>& order : removalOrders) {
        SCOPED_TRACE(testing::PrintToString(order));
        std::vector<Quiet> presenters(order.size());
        std::vector<PresenterToken> tokens;
        for (Quiet& p : presenters) tokens.push_back(installPresenter(p));
        EXPECT_EQ(&currentPresenter(), &presenters.back());
        std::vector<bool> removed(order.size(), false);
        for (int which : order) {
            tokens[which].reset();
            removed[which] = true;
            Presenter* expected = defaultPresenter;
            for (size_t i = 0; i < presenters.size(); ++i)
                if (!removed[i]) expected = &presenters[i];
            EXPECT_EQ(&currentPresenter(), expected) << "after removing " << which;
        }
    }
    EXPECT_FALSE(currentPresenter().supplyInput(0));
}

TEST_F(PresenterStackTest, TheSamePresenterInstalledTwiceStaysUntilBothEntriesGo)
{
    Quiet a, b;
    PresenterToken first = installPresenter(a);
    PresenterToken over = installPresenter(b);
    PresenterToken second = installPresenter(a);
    first.reset();
    EXPECT_EQ(&currentPresenter(), &a);
    second.reset();
    EXPECT_EQ(&currentPresenter(), &b);
    over.reset();
    EXPECT_EQ(&currentPresenter(), defaultPresenter);
}

// A script session and a presenter installed over it (or under it), ended in every order; the
// session's player is deleted when it ends, so it must never become current again.
TEST_F(PresenterStackTest, ASessionMayEndBeforeOrAfterAnotherPresenter)
{
    enum class Ends { SessionFinishedFirst, SessionDestroyedFirst, PresenterFirst };
    const struct Case {
        const char* name;
        bool presenterOverSession;
        Ends ends;
    } cases[] = {
        {"presenter over a session that is finished first", true, Ends::SessionFinishedFirst},
        {"presenter over a session that is destroyed first", true, Ends::SessionDestroyedFirst},
        {"presenter over a session, removed first", true, Ends::PresenterFirst},
        {"session over a presenter, finished first", false, Ends::SessionFinishedFirst},
        {"session over a presenter that is removed first", false, Ends::PresenterFirst},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quiet quiet;
        PresenterToken presenter;
        if (!c.presenterOverSession) presenter = installPresenter(quiet);
        {
            ScriptSession session = installScript("");
            Presenter* player = &currentPresenter();
            EXPECT_NE(player, &quiet);
            if (c.presenterOverSession) presenter = installPresenter(quiet);
            if (c.ends == Ends::PresenterFirst) {
                presenter.reset();
                EXPECT_EQ(&currentPresenter(), player);
            }
            if (c.ends == Ends::SessionFinishedFirst) session.finish();
        }
        EXPECT_EQ(&currentPresenter(), presenter.installed() ? &quiet : defaultPresenter);
        presenter.reset();
        EXPECT_EQ(&currentPresenter(), defaultPresenter);
        EXPECT_FALSE(currentPresenter().supplyInput(0));
    }
}

TEST_F(PresenterStackTest, TheSettingsPlayerLeavesTheStackUnderAPresenter)
{
    setenv("PELLAM_SCRIPT", "/nonexistent/pellam-presenter-stack.script", 1);
    ASSERT_TRUE(pellam::platform::installScriptFromSetting());
    Quiet quiet;
    PresenterToken over = installPresenter(quiet);
    unsetenv("PELLAM_SCRIPT");
    EXPECT_FALSE(pellam::platform::installScriptFromSetting());  // deletes its player
    EXPECT_EQ(&currentPresenter(), &quiet);
    over.reset();
    EXPECT_EQ(&currentPresenter(), defaultPresenter);
}

TEST_F(PresenterStackTest, AMovedTokenOwnsTheEntryAndTheOneMovedFromNothing)
{
    Quiet a, b;
    PresenterToken original = installPresenter(a);
    PresenterToken moved(std::move(original));
    EXPECT_FALSE(original.installed());
    EXPECT_TRUE(moved.installed());
    original.reset();
    EXPECT_EQ(&currentPresenter(), &a);

    // Assigning over a token that owns an entry removes that entry first.
    PresenterToken other = installPresenter(b);
    other = std::move(moved);
    EXPECT_FALSE(moved.installed());
    EXPECT_EQ(&currentPresenter(), &a);
    other.reset();
    EXPECT_EQ(&currentPresenter(), defaultPresenter);

    // A token leaving its scope removes its entry.
    {
        PresenterToken scoped = installPresenter(b);
        EXPECT_EQ(&currentPresenter(), &b);
    }
    EXPECT_EQ(&currentPresenter(), defaultPresenter);
}

}  // namespace
