// What tests need besides common.h.
#define GTEST_HAS_PTHREAD 1  // As the package passes it to every test.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
