#include <gtest/gtest.h>
TEST(Placeholder_pattern, Builds) {}
