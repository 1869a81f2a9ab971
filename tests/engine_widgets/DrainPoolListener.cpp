// Tests that make widgets without running a frame still hand their autoreleased objects
// back: the pool is drained after every test, as the director drains it after every frame.
#include <gtest/gtest.h>

#include "cocoa/CCAutoreleasePool.h"

namespace {

class DrainPoolListener : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { cocos2d::CCAutoreleasePool::sharedPool()->clear(); }
};

const bool g_registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new DrainPoolListener);
    return true;
}();

}  // namespace
