// Pictures compared pixel for pixel with golden PNGs kept in tests/golden/.
//
// Regenerate the goldens only on purpose, after checking the new pictures by eye:
//     PELLAM_UPDATE_GOLDENS=1 ctest --test-dir build -R 'Render|Snapshot'
// writes every picture a test compares as its golden. On a mismatch the picture made is written
// beside the test program as NAME.actual.png.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/pixel_buffer.h"
#include "platform/render/png_file.h"

namespace golden {

inline std::filesystem::path goldenPath(const std::string& name)
{
    return std::filesystem::path(PELLAM_SOURCE_DIR) / "tests" / "golden" / (name + ".png");
}

inline bool updating()
{
    const char* update = std::getenv("PELLAM_UPDATE_GOLDENS");
    return update != nullptr && *update != '\0' && std::string(update) != "0";
}

// Compares `picture` with the golden NAME.png (NAME may hold folders).
inline ::testing::AssertionResult matchesGolden(const pellam::platform::render::PixelBuffer& picture,
                                                const std::string& name)
{
    namespace render = pellam::platform::render;
    const std::filesystem::path path = goldenPath(name);
    std::string error;
    if (updating()) {
        std::filesystem::create_directories(path.parent_path());
        if (!render::writePng(path.string(), picture, &error)) return ::testing::AssertionFailure() << error;
        return ::testing::AssertionSuccess();
    }
    render::PixelBuffer expected;
    if (!render::readPng(path.string(), &expected, &error))
        return ::testing::AssertionFailure() << error << " (make it with PELLAM_UPDATE_GOLDENS=1)";
    if (expected == picture) return ::testing::AssertionSuccess();
    std::string actual = name + ".actual.png";
    for (char& c : actual)
        if (c == '/') c = '-';
    render::writePng(actual, picture);
    auto failure = ::testing::AssertionFailure() << name << ": picture differs from its golden (written to "
                                                 << std::filesystem::absolute(actual).string() << ")";
    if (expected.width() != picture.width() || expected.height() != picture.height())
        return failure << "; size " << picture.width() << "x" << picture.height() << ", golden "
                       << expected.width() << "x" << expected.height();
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.at(x, y) != expected.at(x, y) && differing++ == 0) firstX = x, firstY = y;
    return failure << "; " << differing << " pixels differ, the first at " << firstX << "," << firstY;
}

}  // namespace golden
