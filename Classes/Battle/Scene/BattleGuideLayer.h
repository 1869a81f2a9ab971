#pragma once
// The scripted talk of a campaign fight, one line per touch: before round 1 (mode 1), the
// boss's talk before round 2 (mode 0) and the talk after a won stage (mode 2). Each line
// shows a talk box on the bottom edge with its text and title, the speaker in colour at one
// lower corner and the greyed listener at the other. The touch after the last line tells the
// battle scene, which removes the layer and goes on. Not the newbie guide.
//
// Created by the battle scene's talk hooks and added at z 25; owned by the node tree. It
// swallows every touch at -19, so nothing below is touched while it is up. Main thread only.
#include "TalkScript.h"
#include "WzLayer.h"
#include "scenes_scenes.h"

#include <memory>

namespace cocos2d {
class CCLabelTTF;
class CCSprite;
}  // namespace cocos2d

class BattleGuideLayer : public WzLayer {
public:
    // Modes.
    static constexpr int kBossTalk = 0;
    static constexpr int kBeforeTalk = 1;
    static constexpr int kAfterTalk = 2;
    static constexpr int kTouchPriority = -19;
    static constexpr int kBoxZ = 5;
    static constexpr int kPortraitZ = 6;
    static constexpr const char* kTalkBox = "boot/boot_talk_bg.png";
    static constexpr const char* kFont = "FZLTHJW--GB1-0";
    static constexpr float kFontSize = 30;
    static constexpr float kPortraitScale = 0.8f;

    static BattleGuideLayer* create(scenes_scenes& scene, int mode);
    ~BattleGuideLayer() override;
    bool init() override;

    int getMode() const { return mode; }
    const TalkScript& getScript() const { return *script; }
    cocos2d::CCSprite* getTalkBox() const { return talkBox; }
    cocos2d::CCSprite* getTitle() const { return title; }
    cocos2d::CCLabelTTF* getText() const { return text; }
    cocos2d::CCSprite* getSpeaker() const { return speaker; }
    cocos2d::CCSprite* getListener() const { return listener; }

    // The touch's position is never tested: every ended touch shows the next line.
    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

private:
    BattleGuideLayer(const scenes_scenes& scene, int mode);
    void loadLines();
    void showPortraits(const TalkScript::Line& line);
    // A portrait's sprite, the player's own by sex; null when the image cannot be loaded.
    static cocos2d::CCSprite* portrait(const std::string& image);

    scenes_scenes sceneRecord;
    int mode = 0;
    std::unique_ptr<TalkScript> script;
    bool ended = false;
    // Children, owned by the node tree.
    cocos2d::CCSprite* talkBox = nullptr;
    cocos2d::CCSprite* speaker = nullptr;
    cocos2d::CCSprite* listener = nullptr;
    cocos2d::CCSprite* title = nullptr;
    cocos2d::CCLabelTTF* text = nullptr;
};
