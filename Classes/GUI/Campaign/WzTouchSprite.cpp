/*
 * Builds the marker, its star badge and its tap effect, and answers the touches handed to it. A
 * release on the marker goes from ccTouchEnded to ClickPassAni, whose temporary sprite ends its
 * life through RemoveNode. The touch flag and the pass status are only stored here for callers;
 * the touch handlers do not read them. ChangeStar has labels to write to once setStarInfo has
 * built them.
 */
#include "WzTouchSprite.h"

#include "SoundUtil.h"
#include "StringUtil.h"
#include "cocos2d.h"

using namespace cocos2d;

WzTouchSprite* WzTouchSprite::createWithSpriteFrame(CCSpriteFrame* normal, CCSpriteFrame* highlight) {
    WzTouchSprite* sprite = new WzTouchSprite();
    bool ok = normal ? sprite->initWithSpriteFrame(normal) : sprite->init();
    if (!ok) {
        delete sprite;
        return nullptr;
    }
    sprite->mNormalSpriteFrame = normal;
    sprite->mHighlightSpriteFrame = highlight;
    sprite->mTouchEnable = true;
    sprite->autorelease();
    return sprite;
}

void WzTouchSprite::draw() {
    CCSprite::draw();
}

// The badge hangs from its top centre at y 3, so it overlaps the marker's lower edge by 3 points.
// A missing frame becomes an empty sprite, which keeps a valid parent for the labels.
void WzTouchSprite::setStarInfo(const char* count, const char* max) {
    CCSprite* badge = CCSprite::createWithSpriteFrameName(kBadgeFrame);
    if (!badge) badge = CCSprite::create();
    badge->setAnchorPoint(CCPoint(0.5f, 1));
    badge->setPosition(CCPoint(getContentSize().width / 2, 3));
    addChild(badge);

    CCSprite* star = CCSprite::createWithSpriteFrameName(kStarFrame);
    if (!star) star = CCSprite::create();
    star->setAnchorPoint(CCPoint(0.5f, 0));
    star->setPosition(CCPoint(0, 0));
    badge->addChild(star);

    // The star is centred on the badge's left edge, so the digits begin at half its width. With a
    // star 30 wide and the count "12", they run from 15 to 15 + 2 * 19 = 53 and the slash lands at
    // 55.
    float x = star->getContentSize().width / 2;
    mStarLabel = CCLabelAtlas::create(count, kDigits, kDigitWidth, kDigitHeight, '0');
    if (mStarLabel) {
        mStarLabel->setAnchorPoint(CCPoint(0, 0));
        mStarLabel->setPosition(CCPoint(x, 5));
        badge->addChild(mStarLabel);
        x = mStarLabel->getPositionX() + mStarLabel->getContentSize().width;
    }
    CCLabelTTF* slash = CCLabelTTF::create("/", kSlashFont, kSlashSize);
    slash->setAnchorPoint(CCPoint(0, 0));
    slash->setPosition(CCPoint(x + 2, 5));
    slash->setColor(ccc3(255, 255, 0));
    badge->addChild(slash);

    mMaxStarLabel = CCLabelAtlas::create(max, kDigits, kDigitWidth, kDigitHeight, '0');
    if (mMaxStarLabel) {
        mMaxStarLabel->setAnchorPoint(CCPoint(0, 0));
        mMaxStarLabel->setPosition(CCPoint(slash->getPositionX() + slash->getContentSize().width + 3, 5));
        badge->addChild(mMaxStarLabel);
    }
}

void WzTouchSprite::ChangeStar(const char* count, const char* max) {
    if (mStarLabel) mStarLabel->setString(count);
    if (mMaxStarLabel) mMaxStarLabel->setString(max);
}

bool WzTouchSprite::isEventInSprite(const CCPoint& p) {
    CCPoint q = convertToNodeSpace(p);
    const CCSize& size = getContentSize();
    if (q.x < 0 || q.y < 0 || q.x > size.width || q.y > size.height) return false;
    // The point must pass both the content size and the texture rectangle, so the smaller of the
    // two decides: with a content width of 100 and a rectangle 90 wide, x = 95 misses. The badge
    // below y 0 is no part of the target.
    const CCSize& rect = getTextureRect().size;
    return q.x <= rect.width && q.y <= rect.height;
}

bool WzTouchSprite::ccTouchBegan(CCTouch* touch, CCEvent*) {
    return isEventInSprite(touch->getLocation());
}

bool WzTouchSprite::ccTouchMoved(CCTouch* touch, CCEvent*) {
    return isEventInSprite(touch->getLocation());
}

bool WzTouchSprite::ccTouchEnded(CCTouch* touch, CCEvent*) {
    bool hit = isEventInSprite(touch->getLocation());
    // A marker without a normal frame still reports the hit, but stays silent and plays nothing.
    if (hit && mNormalSpriteFrame) {
        playButtonSound();
        ClickPassAni();
    }
    return hit;
}

bool WzTouchSprite::ccTouchCancelled(CCTouch* touch, CCEvent*) {
    bool hit = isEventInSprite(touch->getLocation());
    if (hit && mNormalSpriteFrame) setScale(1.0f);
    return hit;
}

void WzTouchSprite::ClickPassAni() {
    CCSprite* click = CCSprite::createWithSpriteFrameName("cs_0001.png");
    if (!click) click = CCSprite::create();
    click->setPosition(CCPoint(getContentSize().width / 2, getContentSize().height / 2));
    addChild(click, kClickZ);
    CCArray* frames = CCArray::create();
    for (int i = 1; i <= kClickFrames; ++i) {
        if (CCSpriteFrame* f = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(
                StringUtil::Format("cs_000%d.png", i).c_str()))
            frames->addObject(f);
    }
    // Frames not in the cache are skipped. If none is found, a delay of 8 * 0.1 = 0.8 seconds
    // takes the animation's place, so the sequence still reaches RemoveNode.
    CCFiniteTimeAction* play =
        frames->count() > 0 ? static_cast<CCFiniteTimeAction*>(
                                  CCAnimate::create(CCAnimation::createWithSpriteFrames(frames, kClickDelay)))
                            : CCDelayTime::create(kClickFrames * kClickDelay);
    click->runAction(CCSequence::create(
        play, CCCallFuncN::create(this, callfuncN_selector(WzTouchSprite::RemoveNode)), nullptr));
}

void WzTouchSprite::RemoveNode(CCNode* node) {
    if (!node) return;
    node->setVisible(false);
    node->removeFromParentAndCleanup(true);
}
