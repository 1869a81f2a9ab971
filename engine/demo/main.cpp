// The engine's headless demo: a small scene with actions, a timer and a touch, run for a
// fixed number of frames on the manual clock; the scene tree is printed at the end.
#include <cstdio>
#include <string>

#include "cocos2d.h"

using namespace cocos2d;

namespace {

constexpr int kFrames = 60;  // three seconds at 20 frames per second

enum Tag { kTagBackdrop = 1, kTagRunner = 2, kTagSpinner = 3, kTagCounter = 4, kTagBlinker = 5 };

// Counts its timer ticks and taps; shows the count in dumps as a label would.
class Counter : public CCLayerRGBA {
public:
    static Counter* create() {
        Counter* c = new Counter();
        c->init();
        c->autorelease();
        return c;
    }
    bool init() override {
        if (!CCLayerRGBA::init()) return false;
        setContentSize(CCSizeMake(120, 40));
        setTouchMode(kCCTouchesOneByOne);
        setTouchEnabled(true);
        schedule(schedule_selector(Counter::tick), 0.5f);
        return true;
    }
    std::string describe() override {
        return CCLayerRGBA::describe() + " text=\"ticks " + std::to_string(m_ticks) + ", taps " +
               std::to_string(m_taps) + "\"";
    }
    bool ccTouchBegan(CCTouch* touch, CCEvent*) override {
        CCPoint local = convertTouchToNodeSpace(touch);
        return CCRectMake(0, 0, getContentSize().width, getContentSize().height).containsPoint(local);
    }
    void ccTouchEnded(CCTouch*, CCEvent*) override {
        ++m_taps;
        runAction(CCSequence::create(CCScaleTo::create(0.1f, 1.2f), CCScaleTo::create(0.1f, 1.0f), nullptr));
    }

private:
    void tick(float) { ++m_ticks; }
    int m_ticks = 0;
    int m_taps = 0;
};

}  // namespace

int main() {
    headless::TestDriver driver;
    CCScene* scene = CCScene::create();

    CCLayerColor* backdrop = CCLayerColor::create(ccc4(20, 30, 60, 255));
    scene->addChild(backdrop, 0, kTagBackdrop);

    CCNodeRGBA* runner = CCNodeRGBA::create();
    runner->setContentSize(CCSizeMake(50, 50));
    runner->setAnchorPoint(ccp(0.5f, 0.5f));
    runner->setPosition(ccp(100, 320));
    scene->addChild(runner, 2, kTagRunner);
    runner->runAction(CCSequence::create(CCEaseSineOut::create(CCMoveTo::create(1.0f, ccp(860, 320))),
                                         CCTintTo::create(0.5f, 255, 128, 0), CCFadeTo::create(0.5f, 128),
                                         nullptr));

    CCNode* spinner = CCNode::create();
    spinner->setContentSize(CCSizeMake(80, 20));
    spinner->setAnchorPoint(ccp(0.5f, 0.5f));
    spinner->setPosition(ccp(480, 500));
    scene->addChild(spinner, 1, kTagSpinner);
    spinner->runAction(CCRepeatForever::create(CCRotateBy::create(2.0f, 360)));

    CCNode* blinker = CCNode::create();
    blinker->setPosition(ccp(480, 100));
    scene->addChild(blinker, 1, kTagBlinker);
    blinker->runAction(CCBlink::create(3.5f, 7));

    Counter* counter = Counter::create();
    counter->setPosition(ccp(40, 40));
    scene->addChild(counter, 3, kTagCounter);

    driver.runScene(scene);
    driver.advanceFrames(kFrames / 2);
    driver.tap(ccp(60, 60));    // inside the counter
    driver.tap(ccp(900, 600));  // outside every handler
    driver.advanceFrames(kFrames / 2);

    std::printf("after %u frames (%.2f s):\n%s", CCDirector::sharedDirector()->getTotalFrames(),
                driver.elapsedSeconds(), driver.dumpScene().c_str());
    return 0;
}
