#include "cocos2d.h"

#include <gtest/gtest.h>

using namespace cocos2d;

namespace {
struct Probe : CCObject {
    explicit Probe(bool* gone) : gone_(gone) {}
    ~Probe() override { *gone_ = true; }
    bool* gone_;
};
}  // namespace

TEST(CCObjectTest, AutoreleasedObjectLivesUntilThePoolDrains) {
    bool gone = false;
    Probe* p = new Probe(&gone);
    p->autorelease();
    p->retain();
    CCAutoreleasePool::sharedPool()->clear();
    EXPECT_FALSE(gone);
    EXPECT_EQ(1u, p->retainCount());
    p->release();
    EXPECT_TRUE(gone);
}
