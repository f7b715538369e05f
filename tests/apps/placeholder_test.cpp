#include <gtest/gtest.h>
TEST(PlaceholderApps, Builds) {}
