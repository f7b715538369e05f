// What a typed password leaves in memory, searched with the heap watch: GETPASSWORD and PLLOGIN
// on a freshly loaded libpellam.so, the password typed a character at a time by a user script
// (so the edit's storage grows), and a password edit made with a creation text. No freed block
// may hold any fragment of the password; the only live one is GETPASSWORD's result buffer,
// until the next call or the unload.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "platform/headless/script_api.h"
#include "platform/win_styles.h"
#include "platform/win_user.h"
#include "tests/exports/fresh_library.h"
#include "tests/secrets/heap_watch.h"

namespace {

using heap_watch::Watch;

// Longer than any short-string buffer, with no fragment repeated.
constexpr char kPassword[] = "Zq9Xw7PvKd4Rt8YmHs2Jn6Lc";
constexpr char kPrefix[] = "Zq9Xw7Pv";

// Steps typing each character of the text on its own, so the script never holds the text whole.
std::string typeEach(const char* text)
{
    std::string steps;
    for (const char* p = text; *p != '\0'; ++p) steps += std::string("type \"") + *p + "\"\n";
    return steps;
}

std::string backspaces(size_t count)
{
    std::string steps;
    for (size_t i = 0; i < count; ++i) steps += "key Backspace\n";
    return steps;
}

// The live blocks holding the password, other than the one that holds `allowed`.
std::string unexpectedLiveHolders(const Watch& watch, const void* allowed)
{
    std::string found;
    for (const heap_watch::Block& block : watch.liveHolders())
        if (allowed == nullptr || !block.contains(allowed)) found += " " + std::to_string(block.size) + " bytes;";
    return found;
}

class PasswordMemoryTest : public FreshLibraryTest {
protected:
    void SetUp() override
    {
        if (!heap_watch::installed()) GTEST_SKIP() << "the allocator's hooks could not be installed";
        FreshLibraryTest::SetUp();
    }

    void bindExports() override
    {
        bind(getPassword, "GETPASSWORD");
        bind(login, "PLLOGIN");
    }

    // Runs the export under the script; the run must succeed, and nothing freed meanwhile may
    // hold the password.
    void runWatched(const std::string& script, const std::function<void()>& body)
    {
        Watch watch(kPassword);
        const auto run = pellam::platform::runScript(script, body);
        EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
        EXPECT_EQ(watch.freedHolders(), 0) << "the first was a block of " << watch.firstFreedSize() << " bytes";
        EXPECT_FALSE(watch.overflowed());
    }

    const char* (*getPassword)(HWND, const char*, const char*, int16_t*) = nullptr;
    const char* (*login)(HWND, const char*, const char*) = nullptr;
};

// The watch itself: a block holding a fragment is seen while it lives and when it is freed.
TEST_F(PasswordMemoryTest, TheWatchSeesABlockWithAFragment)
{
    Watch watch(kPassword);
    char* volatile block = static_cast<char*>(std::malloc(64));
    ASSERT_NE(block, nullptr);
    std::memset(block, '.', 64);
    std::memcpy(block + 30, kPassword + 10, Watch::kFragment);
    const auto holders = watch.liveHolders();
    ASSERT_EQ(holders.size(), 1u);
    EXPECT_TRUE(holders[0].contains(block + 30));
    std::free(block);
    EXPECT_EQ(watch.freedHolders(), 1);
    EXPECT_TRUE(watch.liveHolders().empty());
}

TEST_F(PasswordMemoryTest, GetPasswordKeepsOnlyItsResult)
{
    struct Case {
        const char* name;
        const char* initial;
        std::string script;
        const char* result;
    };
    const Case cases[] = {
        {"typed, OK", "", typeEach(kPassword) + "key Enter\n", kPassword},
        {"initial and typed, OK", kPrefix, "key End\n" + typeEach(kPassword + std::strlen(kPrefix)) + "key Enter\n",
         kPassword},
        {"initial, OK", kPassword, "key Enter\n", kPassword},
        {"typed, then rubbed out, OK", "", typeEach(kPassword) + backspaces(std::strlen(kPassword)) + "key Enter\n", ""},
        {"typed, Cancel", "", typeEach(kPassword) + "key Escape\n", ""},
        {"initial, Cancel", kPassword, "key Escape\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reload();
        const char* result = nullptr;
        runWatched(c.script, [&] { result = getPassword(0, "Password", c.initial, nullptr); });
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(std::strcmp(result, c.result), 0);
        Watch watch(kPassword);
        EXPECT_EQ(unexpectedLiveHolders(watch, result), "");
    }
}

TEST_F(PasswordMemoryTest, TheResultLastsUntilTheNextCallOrTheUnload)
{
    const char* result = nullptr;
    runWatched(typeEach(kPassword) + "key Enter\n", [&] { result = getPassword(0, "Password", "", nullptr); });
    {
        Watch watch(kPassword);
        const auto holders = watch.liveHolders();
        ASSERT_EQ(holders.size(), 1u);
        EXPECT_TRUE(holders[0].contains(result));
    }
    runWatched("key Escape\n", [&] { result = getPassword(0, "Password", "", nullptr); });
    EXPECT_EQ(unexpectedLiveHolders(Watch(kPassword), nullptr), "");

    runWatched(typeEach(kPassword) + "key Enter\n", [&] { result = getPassword(0, "Password", "", nullptr); });
    Watch watch(kPassword);
    reload();
    EXPECT_EQ(watch.freedHolders(), 0) << "the first was a block of " << watch.firstFreedSize() << " bytes";
    EXPECT_EQ(unexpectedLiveHolders(watch, nullptr), "");
}

TEST_F(PasswordMemoryTest, LoginKeepsNoCopy)
{
    static constexpr char kPairs[] = "bob\thunter2\nada\tZq9Xw7PvKd4Rt8YmHs2Jn6Lc\n";
    const std::string user = "type \"ada\"\nkey Tab\n";
    const std::string wrongTry = user + typeEach(kPrefix) + "click 1\nkey Enter\n";
    struct Case {
        const char* name;
        std::string script;
        const char* result;
    };
    const Case cases[] = {
        {"accepted", user + typeEach(kPassword) + "click 1\n", "ada"},
        {"a wrong try, then accepted", wrongTry + typeEach(kPassword) + "click 1\n", "ada"},
        {"a wrong try, then Cancel", wrongTry + typeEach(kPassword) + "click 2\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reload();
        const char* result = nullptr;
        runWatched(c.script, [&] { result = login(0, "Sign in", kPairs); });
        ASSERT_NE(result, nullptr);
        EXPECT_STREQ(result, c.result);
        EXPECT_EQ(unexpectedLiveHolders(Watch(kPassword), nullptr), "");
    }
}

// The window system's copy and the edit's own: from the creation text, replaced by WM_SETTEXT.
TEST_F(PasswordMemoryTest, PasswordEditDropsItsCreationText)
{
    Watch watch(kPassword);
    const HWND edit = CreateWindow("EDIT", kPassword, WS_POPUP | ES_PASSWORD | ES_AUTOHSCROLL, 0, 0, 200, 20, 0, 0,
                                   0, nullptr);
    ASSERT_NE(edit, 0);
    EXPECT_EQ(GetWindowTextLength(edit), static_cast<int>(std::strlen(kPassword)));
    SetWindowText(edit, "x");
    EXPECT_EQ(unexpectedLiveHolders(watch, nullptr), "");
    for (const char* p = kPassword; *p != '\0'; ++p) SendMessage(edit, WM_CHAR, static_cast<unsigned char>(*p), 0);
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
    SendMessage(edit, WM_CHAR, 'y', 0);
    EXPECT_EQ(GetWindowTextLength(edit), 1);
    EXPECT_EQ(unexpectedLiveHolders(watch, nullptr), "");
    DestroyWindow(edit);
    EXPECT_EQ(watch.freedHolders(), 0) << "the first was a block of " << watch.firstFreedSize() << " bytes";
}

}  // namespace
