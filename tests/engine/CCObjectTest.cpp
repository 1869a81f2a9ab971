/*
 * Checks reference counting by watching destructors run: first for an object held by the
 * autorelease pool, then for a slot managed by ccSetRetained.
 */
#include "cocos2d.h"

#include <gtest/gtest.h>

using namespace cocos2d;

namespace {
struct Probe : CCObject {
    explicit Probe(bool* gone) : gone_(gone) {}
    // Writes through the pointer on destruction, so the flag must outlive the object.
    ~Probe() override { *gone_ = true; }
    bool* gone_;
};
}  // namespace

TEST(CCObjectTest, AutoreleasedObjectLivesUntilThePoolDrains) {
    bool gone = false;
    Probe* p = new Probe(&gone);
    p->autorelease();
    p->retain();
    // Draining gives back the pool's reference; the retain above leaves one.
    CCAutoreleasePool::sharedPool()->clear();
    EXPECT_FALSE(gone);
    EXPECT_EQ(1u, p->retainCount());
    p->release();
    EXPECT_TRUE(gone);
}

TEST(CCObjectTest, ARetainingSlotHoldsOneReferenceAndTheOldValueEndsSeeingTheNewOne) {
    // Records what the slot holds when it dies.
    struct Watcher : CCObject {
        Watcher(CCObject** slot, CCObject** seen) : slot_(slot), seen_(seen) {}
        // Reads the slot while dying, which shows whether it was updated before the old value was
        // released.
        ~Watcher() override { *seen_ = *slot_; }
        CCObject** slot_;
        CCObject** seen_;
    };
    CCObject* slot = nullptr;
    CCObject* seenAtEnd = nullptr;
    Watcher* old = new Watcher(&slot, &seenAtEnd);
    ccSetRetained(slot, old);
    EXPECT_EQ(2u, old->retainCount());
    ccSetRetained(slot, old);  // storing the value already held
    EXPECT_EQ(2u, old->retainCount());
    old->release();  // the slot's reference is now the only one

    bool gone = false;
    Probe* next = new Probe(&gone);
    // Releases the last reference to old, whose destructor must already find next in the slot.
    ccSetRetained(slot, next);
    EXPECT_EQ(next, seenAtEnd);
    EXPECT_EQ(2u, next->retainCount());
    next->release();
    ccSetRetained(slot, static_cast<CCObject*>(nullptr));
    EXPECT_TRUE(gone);
    EXPECT_EQ(nullptr, slot);
}
