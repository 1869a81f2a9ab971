#pragma once
// The full-screen reveal of one hero: light, particle ring, the hero's figure on a
// platform, name and stars, and for an evolved hero (any kind but 1) its base figures.
// It pops in at creation inside the root layer's tip container; the first touch anywhere
// empties that container (the reveal and every other tip) and, while the guide runs, posts
// "ClickGuideBack". No timer, no request. Main thread only.
#include "WzLayer.h"

namespace dragonBones {
class CCDragonBones;
}
namespace cocos2d {
class CCSprite;
}

class CCNewHeroAniLayer : public WzLayer {
public:
    static constexpr int kNewHeroKind = 1;
    static constexpr int kTouchPriority = -99;
    static constexpr int kContinueTag = 111;
    static constexpr int kSkillIconTag = 100;
    static constexpr int kFigureZ = 13;
    static constexpr const char* kShowSheet = "person/show.plist";
    static constexpr const char* kPersonSheet = "person/person.plist";

    // Autoreleased and already in the tip container; null when the layer cannot be made.
    static CCNewHeroAniLayer* create(int heroId, int kind);
    ~CCNewHeroAniLayer() override;
    bool initInfo(int heroId, int kind);
    void loadHero(int heroId);

    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    // The base fight power the reveal shows: atk + hp / 10 + (int)(spd / 0.6).
    static int basePower(int atk, int hp, int spd);
    // x of star k of n around the centre x.
    static float starX(float centreX, int n, int k);

    dragonBones::CCDragonBones* getFigure() const { return figure; }

private:
    dragonBones::CCDragonBones* figure = nullptr;  // a child
    cocos2d::CCSprite* background = nullptr;       // a child
};
