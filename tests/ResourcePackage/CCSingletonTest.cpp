/*
 * Checks that the singleton template keeps one instance for each type and that a constructor which
 * throws leaves nothing behind to block a second try.
 */
#include "CCSingleton.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct First : cocos2d::CCSingleton<First> {
    int value = 7;
};
struct Second : cocos2d::CCSingleton<Second> {};

// Counts constructor runs: the first throws, the second succeeds, and a third call must not
// construct again, so it ends at 2.
int g_attempts = 0;
struct Flaky : cocos2d::CCSingleton<Flaky> {
    Flaky() {
        if (++g_attempts == 1) throw std::runtime_error("first construction fails");
    }
};

}  // namespace

TEST(CCSingletonTest, SameInstanceForOneTypeDistinctAcrossTypes) {
    First* a = First::getSingleton();
    EXPECT_EQ(a, First::getSingleton());
    EXPECT_EQ(7, a->value);
    EXPECT_NE(static_cast<void*>(a), static_cast<void*>(Second::getSingleton()));
}

TEST(CCSingletonTest, ThrowingConstructorIsRetriedOnNextCall) {
    EXPECT_THROW(Flaky::getSingleton(), std::runtime_error);
    Flaky* made = Flaky::getSingleton();
    EXPECT_EQ(2, g_attempts);
    EXPECT_EQ(made, Flaky::getSingleton());
}
