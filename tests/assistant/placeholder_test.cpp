#include <gtest/gtest.h>
TEST(Placeholder_assistant, Builds) {}
