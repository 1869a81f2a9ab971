#include <gtest/gtest.h>

#include "cocos2d.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

// Game code declares control handlers in both shapes; a second base puts CCObject at a
// non-zero offset in one of them, as multiple inheritance does in the screens.
struct Unrelated {
    virtual ~Unrelated() = default;
    int filler = 7;
};

class Screen : public Unrelated, public CCObject {
public:
    void byValue(CCObject* sender, CCControlEvent event) {
        lastSender = sender;
        lastEvent = event;
        ++calls;
    }
    void byPointer(CCObject* sender, unsigned int* event) {
        lastSender = sender;
        lastEvent = event ? *event : 999;
        ++calls;
    }
    CCObject* lastSender = nullptr;
    unsigned int lastEvent = 0;
    int calls = 0;
};

TEST(CCControlSelectorTest, BothHandlerShapesAreCalledWithTheEvent) {
    struct Case {
        SEL_CCControlHandler handler;
        unsigned int event;
    } cases[] = {
        {cccontrol_selector(Screen::byValue), 1u << 6},
        {cccontrol_selector(Screen::byPointer), 1u << 5},
    };
    for (const Case& c : cases) {
        Screen screen;
        CCObject sender;
        ASSERT_TRUE(static_cast<bool>(c.handler));
        c.handler.invoke(&screen, &sender, c.event);
        EXPECT_EQ(1, screen.calls);
        EXPECT_EQ(&sender, screen.lastSender);
        EXPECT_EQ(c.event, screen.lastEvent);
        EXPECT_EQ(7, screen.filler);
    }
}

TEST(CCControlSelectorTest, EmptyHandlersAndComparison) {
    SEL_CCControlHandler none;
    SEL_CCControlHandler null = nullptr;
    EXPECT_FALSE(static_cast<bool>(none));
    EXPECT_TRUE(none == null);
    Screen screen;
    none.invoke(&screen, nullptr, 1);
    cccontrol_selector(Screen::byValue).invoke(nullptr, nullptr, 1);
    EXPECT_EQ(0, screen.calls);
    EXPECT_TRUE(cccontrol_selector(Screen::byValue) == cccontrol_selector(Screen::byValue));
    EXPECT_TRUE(cccontrol_selector(Screen::byValue) != cccontrol_selector(Screen::byPointer));
    // A target of another class is refused rather than called with a wrong object.
    CCObject stranger;
    cccontrol_selector(Screen::byValue).invoke(&stranger, nullptr, 1);
}

}  // namespace
