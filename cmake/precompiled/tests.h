// What tests need besides common.h.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
