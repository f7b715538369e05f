#include <gtest/gtest.h>
TEST(Placeholder_str, Builds) {}
