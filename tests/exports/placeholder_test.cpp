#include <gtest/gtest.h>
TEST(PlaceholderExports, Builds) {}
