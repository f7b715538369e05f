#include <gtest/gtest.h>
TEST(Placeholder_text, Builds) {}
