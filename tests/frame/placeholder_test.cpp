#include <gtest/gtest.h>
TEST(Placeholder_frame, Builds) {}
