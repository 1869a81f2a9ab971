/*
 * Plays a conversation over the battle, one line per touch, then tells the scene that it is over.
 * loadLines turns the table rows for the mode into a TalkScript; init shows its first line and
 * ccTouchEnded advances it, refreshing title, text and portraits. When no line is left, the mode
 * selects which of the scene's remove methods is called, and that call takes this layer down. The
 * scene is looked up at that moment, not held.
 */
#include "BattleGuideLayer.h"

#include "BattleSceneLayer.h"
#include "WzMaskLayer.h"
#include "WzModelCenter.h"
#include "bossSays_bossSays.h"
#include "sceneSays_sceneSays.h"
#include "CCDirector.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCSprite.h"
#include "textures/CCTextureCache.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

using namespace cocos2d;

namespace {

const ccColor3B kTextColour = {35, 31, 32};
const ccColor3B kListenerTint = {80, 80, 80};
constexpr float kTitleX = 430;
constexpr float kTitleDrop = 14;
constexpr float kTextX = 240;
constexpr float kTextDrop = 30;
// Taken off the window width: 960 wide leaves a text field of 500.
constexpr float kTextMargin = 460;
constexpr float kTextHeight = 80;

}  // namespace

BattleGuideLayer::BattleGuideLayer(const scenes_scenes& scene, int talkMode)
    : sceneRecord(scene), mode(talkMode) {}

BattleGuideLayer::~BattleGuideLayer() = default;

BattleGuideLayer* BattleGuideLayer::create(scenes_scenes& scene, int mode) {
    BattleGuideLayer* layer = new BattleGuideLayer(scene, mode);
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Both tables are brought to the same line form, so the rest of the layer need not know the
// source. A mode that is neither boss nor before counts as the talk after a won fight.
void BattleGuideLayer::loadLines() {
    std::vector<TalkScript::Line> lines;
    if (mode == kBossTalk) {
        for (const bossSays_bossSays& row : bossSays_bossSays::bossTalk(sceneRecord))
            lines.push_back(
                {row.speaker_side, row.content, row.speaker_image, row.name_image, row.listener_image});
    } else {
        const int when =
            mode == kBeforeTalk ? sceneSays_sceneSays::kBeforeFight : sceneSays_sceneSays::kAfterWonFight;
        for (const sceneSays_sceneSays& row : sceneSays_sceneSays::stageTalk(sceneRecord, when))
            lines.push_back(
                {row.speaker_side, row.content, row.speaker_image, row.name_image, row.listener_image});
    }
    script = std::make_unique<TalkScript>(std::move(lines));
}

bool BattleGuideLayer::init() {
    if (!WzLayer::init()) return false;
    touchPriority = kTouchPriority;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    if (WzMaskLayer* mask = WzMaskLayer::createMaskWithColor(ccc4(0, 0, 0, 125))) {
        mask->setPosition(CCPointZero);
        addChild(mask);
    }
    loadLines();
    const TalkScript::Line* first = script->start();
    // A talk without lines still succeeds: the layer stays up with its mask and takes touches, and
    // has no box or portraits.
    if (!first) return true;

    talkBox = CCSprite::create(kTalkBox);
    if (talkBox) {
        const CCSize box = talkBox->getContentSize();
        talkBox->setPosition(CCPoint(visibleCenter.x, visibleOrigin.y + box.height / 2));
        addChild(talkBox, kBoxZ);
        title = CCSprite::create(("boot/" + first->title).c_str());
        if (title) {
            title->setAnchorPoint(CCPoint(0.5f, 1));
            // The title is a child of the box, so its height counts from the box's lower edge: a
            // box 200 high puts the title's top at 186.
            title->setPosition(CCPoint(visibleOrigin.x + kTitleX, box.height - kTitleDrop));
            talkBox->addChild(title);
        }
        text = CCLabelTTF::create(first->text.c_str(), kFont, kFontSize);
        if (text) {
            text->setColor(kTextColour);
            text->setAnchorPoint(CCPoint(0, 0.5f));
            text->setDimensions(CCSize(winSize.width - kTextMargin, kTextHeight));
            text->setHorizontalAlignment(kCCTextAlignmentLeft);
            text->setVerticalAlignment(kCCVerticalTextAlignmentCenter);
            text->setPosition(CCPoint(kTextX, box.height / 2 - kTextDrop));
            // A child of the layer, not of the box. It has the box's z and is added later, so it
            // is drawn over it.
            addChild(text, kBoxZ);
        }
    }
    showPortraits(*first);
    return true;
}

CCSprite* BattleGuideLayer::portrait(const std::string& image) {
    if (image.empty()) return nullptr;  // a line without that side: no picture to look for
    const int sex = WzModelCenter::getSingleton()->ownFigureSex();
    return CCSprite::create(sceneSays_sceneSays::portraitPath(image, sex).c_str());
}

// Puts the two figures in opposite lower corners. With side 2 the speaker stands right and the
// listener left; whichever stands left is mirrored. Without a speaker picture the listener is not
// looked for either.
void BattleGuideLayer::showPortraits(const TalkScript::Line& line) {
    speaker = portrait(line.speaker);
    if (!speaker) return;
    listener = portrait(line.listener);
    const CCPoint left = visibleOrigin;
    const CCPoint right(winSize.width, visibleOrigin.y);
    // Sides other than 2 stand as side 1: the speaker on the left.
    const bool speakerLeft = line.side != 2;
    speaker->setAnchorPoint(speakerLeft ? CCPoint(0, 0) : CCPoint(1, 0));
    speaker->setPosition(speakerLeft ? left : right);
    speaker->setFlipX(speakerLeft);
    speaker->setScale(kPortraitScale);
    if (listener) {
        listener->setAnchorPoint(speakerLeft ? CCPoint(1, 0) : CCPoint(0, 0));
        listener->setPosition(speakerLeft ? right : left);
        listener->setFlipX(!speakerLeft);
        listener->setScale(kPortraitScale);
        listener->setColor(kListenerTint);
        addChild(listener, kPortraitZ);
    }
    // Added after the listener at the same z, so the speaker is in front where they overlap.
    addChild(speaker, kPortraitZ);
}

bool BattleGuideLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    return true;
}
void BattleGuideLayer::ccTouchMoved(CCTouch*, CCEvent*) {}
void BattleGuideLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

void BattleGuideLayer::ccTouchEnded(CCTouch*, CCEvent*) {
    // Touches after the last line must not call the scene's remove method again.
    if (ended) return;
    const TalkScript::Line* line = script->advance();
    if (line) {
        if (title) {
            if (CCTexture2D* texture =
                    CCTextureCache::sharedTextureCache()->addImage(("boot/" + line->title).c_str()))
                title->setTexture(texture);
        }
        if (text) text->setString(line->text.c_str());
        // Cleared before showPortraits, which may return without setting listener; a pointer left
        // over would be removed again on the next touch.
        for (CCSprite** figure : {&speaker, &listener}) {
            if (*figure) (*figure)->removeFromParentAndCleanup(true);
            *figure = nullptr;
        }
        showPortraits(*line);
        return;
    }
    ended = true;
    BattleSceneLayer* scene = BattleSceneLayer::existing();
    if (!scene) {
        removeFromParentAndCleanup(true);
        return;
    }
    // The scene removes this layer during the call.
    retain();
    // The three calls are not interchangeable: the scene learns from them which talk has ended.
    if (mode == kBossTalk) {
        scene->removeBossSay();
    } else if (mode == kBeforeTalk) {
        scene->removeBattleBeforeSay();
    } else {
        scene->removeBattleAfterSay();
    }
    release();
}

void BattleGuideLayer::registerWithTouchDispatcher() {
    // The last argument swallows claimed touches, so nothing of lower priority reacts during the
    // talk.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}
