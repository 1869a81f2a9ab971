/*
 * Checks which handlers hear a touch and in what order. The driver feeds in touches, the
 * director's dispatcher passes them on, and handlers append their name and the event to one shared
 * journal that the tests compare. A targeted handler answers the begin with a claim or a refusal,
 * and that answer decides who gets the later events. Further tests change the registrations during
 * a dispatch, follow a layer on and off the stage, and ask whether a touch is still in progress.
 */
#include <gtest/gtest.h>

#include <functional>

#include "EngineTestSupport.h"
#include "cocos2d.h"

using namespace cocos2d;

namespace {

// A targeted handler that records its calls and claims touches when told to.
class Handler : public CCLayer {
public:
    Handler(std::vector<std::string>* journal, std::string name, bool claims)
        : journal_(journal), name_(std::move(name)), claims_(claims) {}
    static Handler* make(std::vector<std::string>* journal, const std::string& name, bool claims) {
        Handler* h = new Handler(journal, name, claims);
        h->init();
        h->autorelease();
        return h;
    }
    bool ccTouchBegan(CCTouch*, CCEvent*) override {
        journal_->push_back(name_ + ".began");
        // Runs after the entry is written and before the claim is returned, so a test can change
        // the registrations in the middle of a dispatch.
        if (onBegan) onBegan();
        return claims_;
    }
    void ccTouchMoved(CCTouch*, CCEvent*) override { journal_->push_back(name_ + ".moved"); }
    void ccTouchEnded(CCTouch* t, CCEvent*) override {
        journal_->push_back(name_ + ".ended");
        // Keeps the point and not the touch, so the test can read it after the dispatch is over.
        lastEnd = t->getLocation();
    }
    void ccTouchCancelled(CCTouch*, CCEvent*) override { journal_->push_back(name_ + ".cancelled"); }
    // The number of touches becomes part of the entry, as in "std.touchesBegan1". The other
    // standard callbacks are not recorded.
    void ccTouchesBegan(CCSet* touches, CCEvent*) override {
        journal_->push_back(name_ + ".touchesBegan" + std::to_string(touches->count()));
    }

    std::vector<std::string>* journal_;
    std::string name_;
    bool claims_;
    std::function<void()> onBegan;
    CCPoint lastEnd;
};

class CCTouchDispatcherTest : public ::testing::Test {
protected:
    CCTouchDispatcher* dispatcher() { return CCDirector::sharedDirector()->getTouchDispatcher(); }
    // Registers straight with the dispatcher, so these handlers need no scene and are not tied to
    // entering or leaving the stage.
    Handler* add(const std::string& name, int priority, bool swallows, bool claims) {
        Handler* h = Handler::make(&journal, name, claims);
        dispatcher()->addTargetedDelegate(h, priority, swallows);
        return h;
    }

    // Members are destroyed in reverse order of declaration, so handlers that still write while
    // the driver goes down find the journal in place.
    std::vector<std::string> journal;  // outlives the driver
    headless::TestDriver driver;
};

TEST_F(CCTouchDispatcherTest, LowerPriorityFirstAndLaterRegistrationFirstOnTies) {
    add("p1a", 1, false, false);
    add("m10", -10, false, false);
    add("p1b", 1, false, false);
    add("p0", 0, false, false);
    // No handler claims the touch, so it reaches all four, and no end is delivered to them.
    driver.tap(ccp(10, 10));
    EXPECT_EQ((std::vector<std::string>{"m10.began", "p0.began", "p1b.began", "p1a.began"}), journal);
}

TEST_F(CCTouchDispatcherTest, ClaimsAndSwallowing) {
    // Swallowing takes effect only together with a claim. In the second row the front handler
    // would swallow but refuses the touch, so the back one still gets it. In the third it claims
    // without swallowing, and both follow the touch to its end.
    struct Case {
        bool frontSwallows;
        bool frontClaims;
        std::vector<std::string> expected;
    } cases[] = {
        {true, true, {"front.began", "front.ended"}},
        {true, false, {"front.began", "back.began", "back.ended"}},
        {false, true, {"front.began", "back.began", "front.ended", "back.ended"}},
        {false, false, {"front.began", "back.began", "back.ended"}},
    };
    for (const Case& c : cases) {
        journal.clear();
        // Drops the handlers of the previous case, which would otherwise add entries of their own.
        dispatcher()->removeAllDelegates();
        add("front", -5, c.frontSwallows, c.frontClaims);
        add("back", 5, false, true);
        driver.tap(ccp(100, 100));
        EXPECT_EQ(c.expected, journal) << c.frontSwallows << c.frontClaims;
    }
}

TEST_F(CCTouchDispatcherTest, MovesAndEndsGoOnlyToClaimants) {
    add("taker", 0, true, true);
    driver.touchDown(ccp(10, 10));
    // Its priority would put it ahead of taker, and it would swallow, but the touch was already
    // assigned when it arrived.
    Handler* late = add("late", -1, true, true);  // registered after the touch began
    driver.touchMove(ccp(20, 20));
    driver.touchUp(ccp(30, 40));
    EXPECT_EQ((std::vector<std::string>{"taker.began", "taker.moved", "taker.ended"}), journal);
    (void)late;
}

TEST_F(CCTouchDispatcherTest, RemovingAndAddingDuringADispatchIsSafe) {
    Handler* second = add("second", 2, false, true);
    Handler* first = add("first", 1, false, false);
    // First has the lower priority number, so this runs before second has had its turn.
    first->onBegan = [&] {
        dispatcher()->removeDelegate(second);
        add("added", 0, false, true);
    };
    driver.tap(ccp(5, 5));
    // The removed handler hears nothing more; the added one waits for the next touch.
    EXPECT_EQ((std::vector<std::string>{"first.began"}), journal);
    // The hook must go before the next tap, or it would register another handler.
    first->onBegan = nullptr;
    journal.clear();
    driver.tap(ccp(5, 5));
    // Added has priority 0 and goes ahead of first. It claims without swallowing, so first hears
    // the begin too, but having refused it gets no end.
    EXPECT_EQ((std::vector<std::string>{"added.began", "first.began", "added.ended"}), journal);
    // A handler removing itself inside its own call keeps living until the call is over.
    journal.clear();
    Handler* self = add("self", -3, true, true);
    self->onBegan = [&] { dispatcher()->removeDelegate(self); };
    driver.tap(ccp(5, 5));
    // Just the first entry is compared, so the test leaves open what follows once the handler has
    // removed itself.
    EXPECT_EQ("self.began", journal.front());
}

TEST_F(CCTouchDispatcherTest, StandardHandlersGetWhatIsNotSwallowed) {
    Handler* standard = Handler::make(&journal, "std", false);
    dispatcher()->addStandardDelegate(standard, 0);
    add("pass", 0, true, false);
    // Pass refuses the touch, so its swallow flag has no effect and the standard handler gets it
    // after the targeted ones.
    driver.tap(ccp(1, 1));
    add("eat", -1, true, true);
    // Eat claims and swallows, which keeps this tap from pass and from the standard handler alike.
    driver.tap(ccp(1, 1));
    EXPECT_EQ((std::vector<std::string>{"pass.began", "std.touchesBegan1", "eat.began", "eat.ended"}),
              journal);
}

TEST_F(CCTouchDispatcherTest, LayersRegisterOnEnterAndThroughThePriorityAndSwitch) {
    CCScene* scene = CCScene::create();
    Handler* layer = Handler::make(&journal, "layer", true);
    layer->setTouchMode(kCCTouchesOneByOne);
    layer->setTouchPriority(-7);
    // Off stage this just sets the flag; the registration follows when the layer enters with the
    // scene.
    layer->setTouchEnabled(true);
    EXPECT_FALSE(dispatcher()->isRegistered(layer));  // not running yet
    scene->addChild(layer);
    driver.runScene(scene);
    EXPECT_TRUE(dispatcher()->isRegistered(layer));
    EXPECT_EQ(-7, dispatcher()->priorityOf(layer));
    // On a registered layer the new priority reaches the dispatcher at once.
    layer->setTouchPriority(3);
    EXPECT_EQ(3, dispatcher()->priorityOf(layer));
    layer->setTouchEnabled(false);
    EXPECT_FALSE(dispatcher()->isRegistered(layer));
    layer->setTouchEnabled(true);
    // Leaving the stage unregisters the layer even though its touch switch is still on.
    layer->removeFromParent();
    EXPECT_FALSE(dispatcher()->isRegistered(layer));

    // init() switches touches off again without unregistering anything (a colour layer's
    // initialisation runs the base layer's init after its own set-up).
    CCLayerColor* mask = CCLayerColor::create();
    mask->setTouchEnabled(true);
    mask->initWithColor(ccc4(0, 0, 0, 150));
    EXPECT_FALSE(mask->isTouchEnabled());
}

TEST_F(CCTouchDispatcherTest, TouchLocationsGoThroughTheWindowMapping) {
    Handler* h = add("h", 0, true, true);
    driver.touchDown(ccp(100, 600));
    driver.touchMove(ccp(110, 590));
    driver.touchUp(ccp(120, 580));
    // The point must be that of the release, not of the press or the move, and come through the
    // mapping unchanged within the tolerance.
    EXPECT_TRUE(h->lastEnd.fuzzyEquals(ccp(120, 580), 1e-3f));
}

TEST_F(CCTouchDispatcherTest, ATouchIsInProgressFromItsClaimToItsEndOrCancel) {
    // Refuses the touch, so the claim has to come from the handler behind it.
    add("front", -1, false, false);
    add("back", 0, true, true);
    EXPECT_FALSE(dispatcher()->hasTouchesInProgress());
    driver.touchDown(ccp(10, 10));
    EXPECT_TRUE(dispatcher()->hasTouchesInProgress()) << "claimed by the back handler";
    driver.touchUp(ccp(10, 10));
    EXPECT_FALSE(dispatcher()->hasTouchesInProgress());
    // A touch nobody claims is in no one's hands.
    dispatcher()->removeAllDelegates();
    add("passer", 0, false, false);
    driver.touchDown(ccp(10, 10));
    EXPECT_FALSE(dispatcher()->hasTouchesInProgress());
    // Lifts the finger so the test does not end with a touch still down.
    driver.touchUp(ccp(10, 10));
}

}  // namespace
