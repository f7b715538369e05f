// The PELLAM_DRIVES setting: entries, their defaults, and the entries that are ignored.
#include "platform/kernel/drive_settings.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using pellam::platform::DriveRoots;
using pellam::platform::parseDriveSettings;

std::map<char, std::string> mapped(const DriveRoots& roots)
{
    std::map<char, std::string> drives;
    for (int i = 0; i < 26; ++i)
        if (!roots[i].empty()) drives[static_cast<char>('A' + i)] = roots[i];
    return drives;
}

TEST(DriveSettings, EntriesAndDefaults)
{
    struct Case {
        const char* setting;
        std::map<char, std::string> expected;
    };
    const Case cases[] = {
        {nullptr, {{'C', "/"}}},
        {"", {{'C', "/"}}},
        {"   ", {{'C', "/"}}},
        {"C=/;D=/srv/data", {{'C', "/"}, {'D', "/srv/data"}}},
        {"D=/srv/data", {{'D', "/srv/data"}}},
        {"d=/srv/data/", {{'D', "/srv/data"}}},
        {"E:=/x", {{'E', "/x"}}},
        {" T=/tmp/x ; U=/u ;", {{'T', "/tmp/x"}, {'U', "/u"}}},
        {"C=///", {{'C', "/"}}},
        {"C=/a;C=/b", {{'C', "/b"}}},
        {"C=relative;D=/ok", {{'D', "/ok"}}},
        {"Z=/last;A=/first", {{'A', "/first"}, {'Z', "/last"}}},
        {"garbage", {}},
        {"1=/x;CC=/y;=/z;C/x;C=", {}},
        {";;", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "(absent)");
        EXPECT_EQ(mapped(parseDriveSettings(c.setting)), c.expected);
    }
}

}  // namespace
