#include <gtest/gtest.h>
TEST(PlaceholderDialogs, Builds) {}
