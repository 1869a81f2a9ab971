// One engine frame of a busy scene: 2,000 nodes running actions and 500 interval timers,
// against the 50 ms frame budget of the game (20 frames per second).
#include <benchmark/benchmark.h>

#include "cocos2d.h"

using namespace cocos2d;

namespace {

constexpr int kGroups = 20;
constexpr int kNodesPerGroup = 100;  // 2,000 nodes
constexpr int kTimers = 500;
constexpr float kFrame = 0.05f;

class TimedNode : public CCNodeRGBA {
public:
    static TimedNode* create() {
        TimedNode* n = new TimedNode();
        n->init();
        n->autorelease();
        return n;
    }
    void tick(float) { ++ticks; }
    int ticks = 0;
};

// Builds the scene and runs it; the driver owns the engine state for the benchmark's life.
void buildScene(headless::TestDriver& driver) {
    CCScene* scene = CCScene::create();
    int timers = 0;
    for (int g = 0; g < kGroups; ++g) {
        CCLayer* group = CCLayer::create();
        scene->addChild(group, g % 3);
        for (int i = 0; i < kNodesPerGroup; ++i) {
            TimedNode* node = TimedNode::create();
            node->setContentSize(CCSizeMake(40, 40));
            node->setPosition(ccp(i * 9.0f, g * 30.0f));
            group->addChild(node, i % 5, i);
            switch (i % 4) {
                case 0:
                    node->runAction(CCRepeatForever::create(CCSequence::create(
                        CCMoveBy::create(0.5f, ccp(20, 0)), CCMoveBy::create(0.5f, ccp(-20, 0)), nullptr)));
                    break;
                case 1:
                    node->runAction(CCRepeatForever::create(CCRotateBy::create(1.0f, 360)));
                    break;
                case 2:
                    node->runAction(CCRepeatForever::create(
                        CCSequence::create(CCFadeOut::create(0.3f), CCFadeIn::create(0.3f), nullptr)));
                    break;
                default:
                    node->runAction(CCRepeatForever::create(CCEaseSineInOut::create(CCSequence::create(
                        CCScaleTo::create(0.4f, 1.5f), CCScaleTo::create(0.4f, 1.0f), nullptr))));
                    break;
            }
            if (timers < kTimers && i % 4 == 0) {
                node->schedule(schedule_selector(TimedNode::tick), 0.1f + 0.05f * (timers % 10));
                ++timers;
            }
        }
    }
    driver.runScene(scene);
}

void BM_EngineFrame(benchmark::State& state) {
    headless::TestDriver driver;
    buildScene(driver);
    CCDirector* director = CCDirector::sharedDirector();
    for (auto _ : state) director->mainLoop(kFrame);
    // Seconds per frame over the 50 ms budget, in percent: elapsed / (iterations * 0.05 / 100).
    state.counters["budget_pct"] = benchmark::Counter(
        state.iterations() * kFrame / 100.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
