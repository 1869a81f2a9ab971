/*
 * Runs the beginner's guide overlay: it shows talk lines, dims the screen except for a hole at one
 * control, and lets touches through that hole. Building an overlay loads the guide's lines,
 * creates its pictures hidden and starts the guide; short polls then reveal the talk box or the
 * hand once the model's guideShow flag is set. A touch on a talk, or a click notification from the
 * game, raises m_step, and GuideHand runs that step's script rows, which may point, talk, switch
 * guide or end. The flags guideShow and guideEnabled are shared with the game's screens through
 * WzModelCenter. Removal can happen inside the overlay's own handlers, so those that may cause it
 * hold a reference until they return.
 */
#include "NewbieguideLayer.h"

#include "CCNetDialogLayer.h"
#include "CheckLayer.h"
#include "GuideScripts.h"
#include "GuideTouchProbe.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "StringUtil.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "cocos2d.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "misc_nodes/CCClippingNode.h"
#include "misc_nodes/CCDrawNode.h"
#include "missingart.h"
#include "network/CCHttpClient.h"
#include "network/CCHttpResponse.h"
#include "sGuideHandPos.h"
#include "sprite_nodes/CCAnimate.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

#include <algorithm>
#include <cmath>

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

constexpr const char* kWho = "newbie guide";
const ccColor3B kTextColour = {35, 31, 32};

// Whether `inner` is a node below `outer` in the node tree.
bool insideOf(CCObject* inner, CCObject* outer) {
    // A null argument, or an object that is not a node, gives false. The walk starts at the
    // parent, so a node does not count as being inside itself.
    auto* node = dynamic_cast<CCNode*>(inner);
    auto* container = dynamic_cast<CCNode*>(outer);
    if (!node || !container) return false;
    for (CCNode* n = node->getParent(); n; n = n->getParent())
        if (n == container) return true;
    return false;
}

// The overlays built and neither ended, cleaned up nor destroyed (borrowed: each takes itself
// out before it goes).
std::vector<NewbieguideLayer*>& overlaysUp() {
    // Built at the first call and shared by all overlays. It holds bare pointers, so an overlay
    // must leave the list before its memory goes.
    static std::vector<NewbieguideLayer*> up;
    return up;
}

// Keeps the overlay alive to the end of a handler whose script or callback may remove it.
class KeepAlive {
public:
    // Declare it before the call that may remove the overlay. The release at the end of the scope
    // can be the last one, so no member may be touched after that.
    explicit KeepAlive(CCObject* object) : m_object(object) { m_object->retain(); }
    ~KeepAlive() { m_object->release(); }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

private:
    CCObject* m_object;
};

// The picture, or an empty sprite of the given size with the missing art noted once.
CCSprite* spriteOrBlank(CCSprite* sprite, const char* name, const CCSize& blank) {
    if (sprite) return sprite;
    missingart::note(name, kWho, "an empty stand-in of the same use is shown");
    sprite = CCSprite::create();
    sprite->setContentSize(blank);
    return sprite;
}

// A picture of a line, or null with the missing art noted once.
CCSprite* lineImage(const std::string& path) {
    CCSprite* sprite = CCSprite::create(path.c_str());
    if (!sprite) missingart::note(path, kWho, "the line shows without it");
    return sprite;
}

// The two moves cancel out: with d = 10 the hand goes to (-10, +10) and back to (0, 0), so the
// endless repeat does not drift. Stopped halfway, the hand stays off its mark, so it has to be
// placed anew after its actions stop.
CCAction* handBob() {
    const float d = NewbieguideLayer::kHandBobDistance;
    const float t = NewbieguideLayer::kHandBobSeconds;
    return CCRepeatForever::create(CCSequence::create(CCMoveBy::create(t, CCPoint(-d, d)),
                                                      CCMoveBy::create(t, CCPoint(d, -d)), nullptr));
}

// The ring's frames; null when none of them is cached.
CCAnimation* ringFrames() {
    // Frames are numbered from 1. One that is missing is skipped, so the ring still plays, with
    // fewer pictures; the sheet has to be in the cache by now.
    CCArray* frames = CCArray::create();
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (int i = 1; i <= NewbieguideLayer::kRingFrames; ++i) {
        std::string name = StringUtil::Format(NewbieguideLayer::kRingFrameFormat, i);
        if (CCSpriteFrame* frame = cache->spriteFrameByName(name.c_str())) frames->addObject(frame);
    }
    if (frames->count() == 0) return nullptr;
    return CCAnimation::createWithSpriteFrames(frames, NewbieguideLayer::kRingFrameSeconds);
}

// Takes the pointer by reference so that the member itself becomes null. The parent owns the node,
// and after the removal the old pointer could point to freed memory.
template <typename T>
void removeOwned(T*& node) {
    if (!node) return;
    node->removeFromParentAndCleanup(true);
    node = nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Life

NewbieguideLayer* NewbieguideLayer::create(int guideId, bool addToRoot, int subStep) {
    // When init fails, the release destroys the layer, and the destructor takes back the observers
    // and the sheet that the constructor set up.
    NewbieguideLayer* layer = new NewbieguideLayer();
    if (layer->init(guideId, addToRoot, subStep)) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

// Observers and the sprite sheet are set up here, before init, because buildRing looks its frames
// up in the cache. The notification centre keeps plain pointers to its observers, so stopObserving
// must run before the object is gone.
NewbieguideLayer::NewbieguideLayer() {
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kSheet);
    CCNotificationCenter* centre = CCNotificationCenter::sharedNotificationCenter();
    centre->addObserver(this, callfuncO_selector(NewbieguideLayer::setGuideHandPosition), kPosGuideHand,
                        nullptr);
    centre->addObserver(this, callfuncO_selector(NewbieguideLayer::ClickGuideCallBack), kClickGuideBack,
                        nullptr);
    centre->addObserver(this, callfuncO_selector(NewbieguideLayer::setGuidePeroidClick), kUpdateClickGuide,
                        nullptr);
    m_observing = true;
}

// Repeats the steps of cleanup for an overlay that never went through it, such as one whose init
// failed. Both helpers do nothing the second time.
NewbieguideLayer::~NewbieguideLayer() {
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kSheet);
    leaveTheOverlaysUp();
    stopObserving();
    if (m_target) m_target->release();
    if (m_ringAnimation) m_ringAnimation->release();
    if (m_watchClaimant) m_watchClaimant->release();
}

bool NewbieguideLayer::init(int guideId, bool addToRoot, int subStep) {
    if (!WzLayer::init()) return false;
    // The dispatcher serves smaller priority numbers first, so lowering the number puts the
    // overlay ahead of layers at the usual priority. It has to be set before the layer registers
    // for touches.
    touchPriority -= kTouchPriorityDrop;
    setTouchPriority(touchPriority);
    // Without addToRoot the creator places the overlay itself. It is then not in RootLayer's guide
    // slot, and startLetThroughWatch and the two static end methods leave it alone.
    if (addToRoot) RootLayer::getInstance()->addGuide(this);
    overlaysUp().push_back(this);
    WzModelCenter::getSingleton()->guideEnabled = true;

    buildHand();
    buildTalkBox();
    m_guideId = guideId;
    m_lineIndex = 0;
    m_lines = guideSays_guideSays::guideTalk(guideId);

    // The meaning depends on the guide: guide 1 takes it as the part to start at, guides 13 and 14
    // as the id of a recipe.
    m_subStep = subStep;
    buildRing();
    buildSpotlight();
    WzModelCenter::getSingleton()->SetGuideShow();
    // The wait for a screen to let the guide show is bounded from the start.
    schedule(schedule_selector(NewbieguideLayer::watchShowing));
    // Must come last: starting a guide may fill the talk box, move the ring and the stencil and
    // read the lines, so all of these have to exist.
    startGuide();
    return true;
}

// Runs when the overlay is removed from its parent with cleanup, though others may still hold it.
// Letting go of the callback target here, not in the destructor, breaks the loop in which the
// target holds the overlay and the overlay holds the target.
void NewbieguideLayer::cleanup() {
    leaveTheOverlaysUp();
    stopObserving();
    ccSetRetained(m_target, static_cast<CCObject*>(nullptr));
    ccSetRetained(m_watchClaimant, static_cast<CCObject*>(nullptr));
    WzLayer::cleanup();
}

// May be called more than once: endGuide, cleanup and the destructor all do so, and an overlay no
// longer listed changes nothing. The flag falls with the last overlay; with two up, the first to
// leave keeps guideEnabled true.
void NewbieguideLayer::leaveTheOverlaysUp() {
    std::vector<NewbieguideLayer*>& up = overlaysUp();
    const auto at = std::find(up.begin(), up.end(), this);
    if (at == up.end()) return;
    up.erase(at);
    if (up.empty()) WzModelCenter::getSingleton()->guideEnabled = false;
}

void NewbieguideLayer::stopObserving() {
    if (!m_observing) return;
    CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    m_observing = false;
}

void NewbieguideLayer::buildHand() {
    m_hand = spriteOrBlank(CCSprite::create(kHandImage), kHandImage, CCSize(kBlankHandSide, kBlankHandSide));
    m_hand->setAnchorPoint(CCPoint(0, 1));  // the fingertip
    m_hand->setVisible(false);
    addChild(m_hand, kHandZ);
}

void NewbieguideLayer::buildTalkBox() {
    m_talkBox = spriteOrBlank(CCSprite::create(kTalkBoxImage), kTalkBoxImage,
                              CCSize(winSize.width, kBlankTalkBoxHeight));
    // Half the height above the visible bottom edge, since the box is anchored at its centre: a
    // box 200 high has its centre at 100 and its lower edge on the screen's edge.
    const float half = m_talkBox->getContentSize().height / 2;
    m_talkBox->setPosition(CCPoint(visibleCenter.x, visibleOrigin.y + half));
    m_talkBox->setVisible(false);
    addChild(m_talkBox, kTalkBoxZ);

    // The label is a child of the layer, not of the box, so it does not hide with the box and is
    // switched separately. It may be null, and its later uses test for that.
    m_text = CCLabelTTF::create(kPlaceholderText, kFont, kFontSize,
                                CCSize(winSize.width - kTextSideMargin, kTextHeight), kCCTextAlignmentLeft,
                                kCCVerticalTextAlignmentCenter);
    if (!m_text) return;
    m_text->setColor(kTextColour);
    m_text->setAnchorPoint(CCPoint(0, 0.5f));
    m_text->setPosition(CCPoint(kTextX, half - kTextDrop));
    m_text->setVisible(false);
    addChild(m_text, kTextZ);
}

void NewbieguideLayer::buildRing() {
    std::string first = StringUtil::Format(kRingFrameFormat, 1);
    m_ring = spriteOrBlank(CCSprite::createWithSpriteFrameName(first.c_str()), first.c_str(),
                           CCSize(kBlankRingSide, kBlankRingSide));
    m_ring->setVisible(false);
    addChild(m_ring, kRingZ);
    // Looked up once: missing frames cost one line, not one per step.
    ccSetRetained(m_ringAnimation, ringFrames());
}

void NewbieguideLayer::buildSpotlight() {
    m_stencil = CCDrawNode::create();
    CCPoint corners[kHoleCorners];
    // The corners lie on a circle around the stencil's own origin, the first at (kHoleRadius, 0).
    // The radius is the one inHole tests, so the hole that is seen and the area that lets touches
    // through belong together: change both or neither.
    for (int i = 0; i < kHoleCorners; ++i) {
        const float angle = static_cast<float>(i) * kHoleAngleStep;
        corners[i] = CCPoint(kHoleRadius * std::cos(angle), kHoleRadius * std::sin(angle));
    }
    m_stencil->drawPolygon(corners, kHoleCorners, ccc4f(1, 0, 0, 1), 0, ccc4f(1, 0, 0, 1));
    m_stencil->setPosition(CCPoint(winSize.width / 2, winSize.height / 2));

    m_spotlight = CCClippingNode::create(m_stencil);
    // Inverted, the clipping draws the dark layer everywhere but inside the polygon. Moving the
    // stencil thus moves the hole, while the dark layer stays over the whole screen.
    m_spotlight->setInverted(true);
    m_spotlight->addChild(CCLayerColor::create(ccc4(0, 0, 0, kDimOpacity), winSize.width, winSize.height));
    m_spotlight->setVisible(false);
    addChild(m_spotlight, kSpotlightZ);
}

// Sets the first state for each guide. Where HeroConversation is called, m_lineIndex names the
// line to prepare and has to be set before; the call then moves it on to the following line.
void NewbieguideLayer::startGuide() {
    WzModelCenter* model = WzModelCenter::getSingleton();
    const CCPoint tutorial = guidescript::kTutorialTarget.at(frame());
    switch (m_guideId) {
        case 1:
            m_conversationMode = true;
            switch (m_subStep) {
                case 1:
                    m_lineIndex = 0;
                    HeroConversation();
                    break;
                case 2:
                    m_lineIndex = 2;
                    HeroConversation();
                    m_conversationMode = false;
                    model->SetGuideShow();
                    setHandPosition(tutorial.x, tutorial.y);
                    break;
                case 3:
                    // Pointing without a talk: the mode is off, so ccTouchBegan judges touches by
                    // the ring instead of taking each as a step in the conversation.
                    m_conversationMode = false;
                    model->SetGuideShow();
                    setHandPosition(tutorial.x, tutorial.y);
                    break;
                case 4:
                    m_lineIndex = 3;
                    HeroConversation();
                    break;
                case 5:
                    m_lineIndex = 4;
                    HeroConversation();
                    break;
                default:
                    break;
            }
            break;
        case 2:
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
            m_conversationMode = true;
            HeroConversation();
            break;
        case 3:
            // Where guide 2 hands over too: the first row of guide 3's script.
            m_conversationMode = false;
            m_step = 1;
            runScript(*guidescript::scriptFor(3));
            break;
        case 4:
            HideHandGuide();
            // Also stores 4 as the player's progress and reloads the lines, so it has to come
            // before HeroConversation, which reads them.
            switchGuide(4);
            m_conversationMode = true;
            m_step = 1;
            m_lineIndex = 0;
            model->SetGuideShow();
            HeroConversation();
            break;
        case 5:
            model->SetGuideShow();
            setHandPosition(tutorial.x, tutorial.y);
            m_conversationMode = false;
            HeroConversation();
            break;
        case 13:
        case 14: {
            m_conversationMode = true;
            m_recipe = heroEvolves_heroEvolves::findDataById(m_subStep);
            // A count out of range is logged and the guide goes on, since getMaterialCount brings
            // it into range.
            const int count = m_recipe._item_types;
            if (m_guideId == 13 && (count < 1 || count > guidescript::kMaterialSlots)) {
                CCLog("newbie guide: recipe %d names %d materials; the guide counts %d", m_subStep, count,
                      getMaterialCount());
            }
            HeroConversation();
            break;
        }
        default:
            CCLog("newbie guide: guide %d has no start; the overlay waits", m_guideId);
            break;
    }
}

// ---------------------------------------------------------------------------
// Callback and aiming

void NewbieguideLayer::setCallBack(CCObject* target, SEL_CallFuncO selector) {
    // The selector is replaced in any case, while a null target, or the overlay itself, leaves the
    // stored target as it was. Holding itself would give the overlay a reference that keeps it
    // alive until cleanup.
    m_selector = selector;
    if (target && target != this) ccSetRetained(m_target, target);
}

// Hole, hand and ring share one point in the layer's coordinates. inHole measures from the ring's
// position, so moving one without the others would let touches through beside the visible hole.
void NewbieguideLayer::setSunGuidePosition(float x, float y) {
    const CCPoint at(x, y);
    m_stencil->setPosition(at);
    m_hand->setPosition(at);
    m_ring->setPosition(at);
}

void NewbieguideLayer::setHandPosition(float x, float y) {
    m_hand->stopAllActions();
    m_ring->stopAllActions();
    setSunGuidePosition(x, y);
    // Comes before the new actions and the poll are started, since it stops the hand's and the
    // ring's actions and unschedules upHandEffect. It also keeps the hand out of sight until the
    // model allows the guide to show.
    HideHandGuide();
    m_hand->runAction(handBob());
    if (m_ringAnimation) m_ring->runAction(CCRepeatForever::create(CCAnimate::create(m_ringAnimation)));
    schedule(schedule_selector(NewbieguideLayer::upHandEffect), kShowPollSeconds);
}

void NewbieguideLayer::HideHandGuide() {
    m_hand->stopAllActions();
    m_ring->stopAllActions();
    // A hidden hand waits for nothing: an earlier show poll must not bring it back.
    unschedule(schedule_selector(NewbieguideLayer::upHandEffect));
    m_spotlight->setVisible(false);
    m_hand->setVisible(false);
    m_ring->setVisible(false);
}

// Moves to another guide in the same overlay. m_step is left alone, so the caller sets the step to
// go on from. The progress value is written into the login reply kept by the model; no request is
// sent here.
void NewbieguideLayer::switchGuide(int guideId) {
    m_guideId = guideId;
    if (LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo())
        login->mutable_characters()->set_guidestatus(guideId);
    else
        CCLog("newbie guide: no login reply to keep the progress value %d in", guideId);
    m_lineIndex = 0;
    m_lines = guideSays_guideSays::guideTalk(guideId);
}

// ---------------------------------------------------------------------------
// Conversation

void NewbieguideLayer::HeroConversation() {
    // A guide without lines skips the preparation and just starts the poll, which then shows the
    // box as it stands.
    if (!m_lines.empty()) {
        if (m_lineIndex >= 0 && m_lineIndex < static_cast<int>(m_lines.size())) {
            prepareLine(m_lines[m_lineIndex]);
        } else {
            // Past the end: nothing is left to say, so the box shows empty and the next
            // touch ends the conversation, as for a guide without lines.
            CCLog("newbie guide: guide %d has %zu lines, line %d was asked for; the talk ends", m_guideId,
                  m_lines.size(), m_lineIndex);
            hideConversion();
            if (m_text) m_text->setString(kPlaceholderText);
            // Set to the count whatever was asked for, so a negative index too meets the end test
            // in conversationTouch. With 4 lines, -1 and 9 both become 4.
            m_lineIndex = static_cast<int>(m_lines.size());
        }
    }
    startConversationPoll();
}

// Fills the box, the text and the portraits while they are hidden; upConversationEffect reveals
// them together. Pictures that cannot be loaded are left out, and the line still shows.
void NewbieguideLayer::prepareLine(const guideSays_guideSays& line) {
    // Remembered for conversationTouch, which compares it with the next line's group to see
    // whether the talk goes on.
    m_currentGroup = line.talk_group;

    m_talkBox->setVisible(false);
    removeOwned(m_talkImage);
    if (!line.name_image.empty()) {
        m_talkImage = lineImage(kImageFolder + line.name_image);
        if (m_talkImage) {
            m_talkImage->setAnchorPoint(CCPoint(0, 1));
            m_talkImage->setPosition(
                CCPoint(kTalkImageX, m_talkBox->getContentSize().height - kTalkImageDrop));
            // As a child of the box the picture hides and shows with it, and its position counts
            // from the box's lower left corner.
            m_talkBox->addChild(m_talkImage);
        }
    }
    if (m_text) {
        m_text->setVisible(false);
        m_text->setString(line.content.c_str());
    }

    // A line that names no speaker picture keeps the portraits of the line before.
    if (!line.speaker_image.empty()) {
        std::string name = kImageFolder + line.speaker_image;
        // Names with this mark are stored without number and extension. With ownFigureSex() at 1,
        // a name "abc" becomes "abc1.png".
        if (name.find(kPlayerPortraitMark) != std::string::npos)
            name =
                StringUtil::Format("%s%d.png", name.c_str(), WzModelCenter::getSingleton()->ownFigureSex());
        removeOwned(m_portrait);
        m_portrait = lineImage(name);
        if (m_portrait) {
            // Side 2 puts the speaker in the lower right corner; any other value means the left.
            // The anchor is the matching corner of the picture, so it grows inwards from the
            // screen's edge.
            const bool right = line.speaker_side == 2;
            const CCPoint left = visibleOrigin;
            const CCPoint rightCorner(winSize.width, visibleOrigin.y);
            m_portrait->setAnchorPoint(right ? CCPoint(1, 0) : CCPoint(0, 0));
            m_portrait->setPosition(right ? rightCorner : left);
            if (!line.listener_image.empty()) {
                std::string second = guideSays_guideSays::listenerPath(
                    line.listener_image, WzModelCenter::getSingleton()->ownFigureSex());
                removeOwned(m_secondPortrait);
                CCLog("%s", second.c_str());
                m_secondPortrait = lineImage(second);
                if (m_secondPortrait) {
                    // The darker tint sets the listener, in the opposite corner, apart from the
                    // speaker. Being added first at the same z, the listener is drawn beneath the
                    // speaker where the two overlap.
                    m_secondPortrait->setColor(ccc3(kListenerTint, kListenerTint, kListenerTint));
                    m_secondPortrait->setScale(kPortraitScale);
                    m_secondPortrait->setAnchorPoint(right ? CCPoint(0, 0) : CCPoint(1, 0));
                    m_secondPortrait->setPosition(right ? left : rightCorner);
                    m_secondPortrait->setVisible(false);
                    addChild(m_secondPortrait, kPortraitZ);
                }
            }
            m_portrait->setScale(kPortraitScale);
            m_portrait->setVisible(false);
            addChild(m_portrait, kPortraitZ);
        }
    }
    // Every prepared line moves the index on, with or without a portrait, so a line that
    // names none is not shown again and again.
    ++m_lineIndex;
}

// Clearing the log flag allows one log line for each new wait. Starting a poll that is already
// running does not add a second one.
void NewbieguideLayer::startConversationPoll() {
    m_conversationWaitLogged = false;
    schedule(schedule_selector(NewbieguideLayer::upConversationEffect), kConversationPollSeconds);
}

// Leaves m_lineIndex and the talk mode as they are, so the caller decides whether the talk is over
// or will go on later.
void NewbieguideLayer::hideConversion() {
    m_talkBox->setVisible(false);
    if (m_text) m_text->setVisible(false);
    removeOwned(m_talkImage);
    removeOwned(m_portrait);
    removeOwned(m_secondPortrait);
}

// Waits until the model lets the guide show, reveals the prepared line once and stops. Outside
// talk mode it stops without showing anything, so a line prepared before pointing began does not
// cover the hand.
void NewbieguideLayer::upConversationEffect(float) {
    if (!WzModelCenter::getSingleton()->guideShow) {
        if (!m_conversationWaitLogged) CCLog("upConversationEffect");
        m_conversationWaitLogged = true;
        return;
    }
    if (m_conversationMode) {
        m_talkBox->setVisible(true);
        if (m_talkImage) m_talkImage->setVisible(true);
        if (m_text) m_text->setVisible(true);
        if (m_portrait) m_portrait->setVisible(true);
        if (m_secondPortrait) m_secondPortrait->setVisible(true);
    }
    unschedule(schedule_selector(NewbieguideLayer::upConversationEffect));
}

// Reveals ring, hand and spotlight in one go, because other methods take a visible ring as the
// sign that the overlay is pointing.
void NewbieguideLayer::upHandEffect(float) {
    if (!WzModelCenter::getSingleton()->guideShow) return;
    m_ring->setVisible(true);
    m_hand->setVisible(true);
    m_spotlight->setVisible(true);
    unschedule(schedule_selector(NewbieguideLayer::upHandEffect));
}

// Runs each frame and adds up the time in which neither ring nor box is visible; showing either
// sets it back to zero. Once the limit is reached m_gaveUpWaiting makes ccTouchBegan pass touches,
// so a wait that never ends cannot block the game. When something shows again, the overlay takes
// touches as before.
void NewbieguideLayer::watchShowing(float dt) {
    const bool showing = m_ring->isVisible() || m_talkBox->isVisible();
    if (showing) {
        m_hiddenSeconds = 0;
        m_gaveUpWaiting = false;
        return;
    }
    m_hiddenSeconds += dt;
    if (m_hiddenSeconds >= kShowWaitLimitSeconds && !m_gaveUpWaiting) {
        m_gaveUpWaiting = true;
        CCLog(
            "newbie guide: guide %d step %d has shown nothing for %g s (no screen set the guide-show "
            "flag); touches pass until it shows",
            m_guideId, m_step, kShowWaitLimitSeconds);
    }
}

// ---------------------------------------------------------------------------
// Scripts

void NewbieguideLayer::GuideHand() {
    // Runs the rows of the current m_step, so callers raise the step first. scriptFor's result is
    // used without a null test in the methods below: a guide listed here needs a script.
    switch (m_guideId) {
        case 2:
            SummonGuideClick();
            break;
        case 3:
            addFightGuideClick();
            break;
        case 4:
            FightGuideClick();
            break;
        case 6:
            EquipAttributeGuideClick();
            break;
        case 7:
            EquipWearGuideClick();
            break;
        case 8:
            PropsGuideClick();
            break;
        case 9:
            RobGuideClick();
            break;
        case 10:
            SosGuideClick();
            break;
        case 11:
            HeroUpGradeGuideClick();
            break;
        case 12:
            HeroSoulGuideClick();
            break;
        case 13:
            HeroEvolutionGuideClick();
            break;
        default:
            break;  // 1, 5 and 14 are driven by the screens that make them
    }
}

void NewbieguideLayer::SummonGuideClick() {
    runScript(*guidescript::scriptFor(2));
}
void NewbieguideLayer::addFightGuideClick() {
    runScript(*guidescript::scriptFor(3));
}
void NewbieguideLayer::FightGuideClick() {
    runScript(*guidescript::scriptFor(4));
}
void NewbieguideLayer::EquipAttributeGuideClick() {
    runScript(*guidescript::scriptFor(6));
}
void NewbieguideLayer::EquipWearGuideClick() {
    runScript(*guidescript::scriptFor(7));
}
void NewbieguideLayer::PropsGuideClick() {
    runScript(*guidescript::scriptFor(8));
}
void NewbieguideLayer::RobGuideClick() {
    runScript(*guidescript::scriptFor(9));
}
void NewbieguideLayer::SosGuideClick() {
    runScript(*guidescript::scriptFor(10));
}
void NewbieguideLayer::HeroUpGradeGuideClick() {
    runScript(*guidescript::scriptFor(11));
}
void NewbieguideLayer::HeroSoulGuideClick() {
    runScript(*guidescript::scriptFor(12));
}
void NewbieguideLayer::HeroEvolutionGuideClick() {
    runScript(*guidescript::scriptFor(13));
}

void NewbieguideLayer::runScript(const guidescript::Script& script) {
    using namespace guidescript;
    // A row that ends the guide removes the overlay from its parent, which may drop the last
    // reference while this loop still runs.
    KeepAlive alive(this);
    // Fixed for the whole run. A row may change m_step, and without the copy later rows of the new
    // step would match in the same pass; they have to wait for the next call.
    const int step = m_step;
    for (const Row& row : script.rows) {
        if (!row.runsAt(step)) continue;
        const unsigned ops = row.ops;
        // The operations of a row run in the order written here, whatever the order of their bits.
        // Hiding comes before pointing, which would otherwise be undone at once.
        if (ops & kHide) HideHandGuide();
        if (ops & kSwitch) {
            switchGuide(row.value);
            m_step = row.nextStep;
        }
        if (ops & kShow) WzModelCenter::getSingleton()->SetGuideShow();
        if (ops & kPoint) {
            // A row that both points and talks ends in talk mode, because the talk below turns it
            // on again; touches then go to the conversation although the hand shows.
            m_conversationMode = false;
            const CCPoint at = row.point.at(frame());
            setHandPosition(at.x, at.y);
        }
        if (ops & kTalk) {
            if (ops & kFromFirstLine) m_lineIndex = 0;
            m_conversationMode = true;
            HeroConversation();
        }
        if (ops & kDelayedTalk)
            scheduleOnce(schedule_selector(NewbieguideLayer::DelayTimeOne), kDelayedTalkSeconds);
        // The place is not in the row: upSpecialPosEffect waits for one sent through the
        // kPosGuideHand notification.
        if (ops & kWatchHandPoint)
            schedule(schedule_selector(NewbieguideLayer::upSpecialPosEffect), kHandPointPollSeconds);
        // The row whose value equals the recipe's material count ends the series. With a count of
        // 1, the row of value 1 sets the step to kMaterialsDoneStep, and the next click continues
        // from the step after it.
        if ((ops & kConfirmMaterials) && row.value == getMaterialCount()) m_step = kMaterialsDoneStep;
        if (ops & kEnd) {
            // The overlay is off the screen after this, yet it is named as receiver of the sign-in
            // request below; the reference taken at the top covers that stretch.
            endGuide(row.value);
            if (ops & kSignIn)
                RequestCenter::getSingleton()->sendCheckInfo(
                    this, httpresponse_selector(NewbieguideLayer::onHttpCheckInfo), "user", "signStatus");
            return;
        }
        if (ops & kSwitch) return;  // the rest of this step belongs to the old guide
    }
}

int NewbieguideLayer::getMaterialCount() const {
    // Keeps the count within what the script's rows can match: 0 becomes 1, and anything above
    // kMaterialSlots becomes kMaterialSlots.
    return std::clamp(m_recipe._item_types, 1, guidescript::kMaterialSlots);
}

bool NewbieguideLayer::endForMissingControl(const char* missing) {
    // Looks just in RootLayer's guide slot, so overlays placed elsewhere are not ended. An empty
    // slot, or another kind of node in it, gives false.
    auto* guide =
        dynamic_cast<NewbieguideLayer*>(RootLayer::getInstance()->getChildByTag(RootLayer::kGuideTag));
    if (!guide || !WzModelCenter::getSingleton()->guideEnabled) return false;
    CCLog("newbie guide: guide %d step %d ends: %s is missing", guide->m_guideId, guide->m_step, missing);
    KeepAlive alive(guide);
    guide->endGuide(0);
    return true;
}

bool NewbieguideLayer::endForRefusal(int guideId, const char* control, const char* refusal) {
    auto* guide =
        dynamic_cast<NewbieguideLayer*>(RootLayer::getInstance()->getChildByTag(RootLayer::kGuideTag));
    // The guide number must match, so a refusal meant for one guide does not end another that has
    // since taken the slot.
    if (!guide || guide->m_guideId != guideId || !WzModelCenter::getSingleton()->guideEnabled) return false;
    CCLog("newbie guide: guide %d step %d ends: %s refused the tap (%s)", guideId, guide->m_step, control,
          refusal);
    KeepAlive alive(guide);
    guide->endGuide(0);
    return true;
}

// The caller must hold a reference, as runScript, watchLetThrough and the two static end methods
// do: the removal may drop the parent's, and members are still used afterwards. The progress value
// goes into the login reply kept by the model, so later checks in this session read it.
void NewbieguideLayer::endGuide(int progress) {
    RootLayer::getInstance()->removeGuide();
    // An overlay that was not in the guide slot must not keep blocking the game either.
    if (getParent()) removeFromParentAndCleanup(true);
    if (LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo())
        login->mutable_characters()->set_guidestatus(progress);
    else
        CCLog("newbie guide: no login reply to keep the progress value %d in", progress);
    // Needed for an overlay that had no parent, where no removal led to cleanup. If cleanup has
    // already run, this does nothing.
    leaveTheOverlaysUp();
}

void NewbieguideLayer::DelayTimeOne(float) {
    unschedule(schedule_selector(NewbieguideLayer::DelayTimeOne));
    m_conversationMode = true;
    WzModelCenter::getSingleton()->SetGuideShow();
    HeroConversation();
}

void NewbieguideLayer::upSpecialPosEffect(float) {
    // Zero means that no place has come yet, so a point with x or y at or below 0 is not taken. A
    // place sent before this poll began is still stored and is used at the first tick.
    if (m_storedX <= 0 || m_storedY <= 0) return;
    unschedule(schedule_selector(NewbieguideLayer::upSpecialPosEffect));
    const float x = m_storedX, y = m_storedY;
    // Cleared once used, so that a later watch waits for a new place instead of returning to this
    // one.
    m_storedX = 0;
    m_storedY = 0;
    setHandPosition(x, y);
}

// ---------------------------------------------------------------------------
// Touches

bool NewbieguideLayer::ccTouchBegan(CCTouch* touch, CCEvent*) {
    // True takes the touch away from everything behind the overlay; false lets it go on. The order
    // of the tests matters: giving up comes before all else, and talk mode before the ring, so
    // during a talk a touch anywhere moves the talk on.
    if (m_gaveUpWaiting) return false;
    if (m_conversationMode) {
        KeepAlive alive(this);
        conversationTouch();
        return true;
    }
    if (passesEveryTouch()) return false;
    if (m_ring->isVisible()) {
        // The rest of the ring's box is not the control's: a touch there would reach whatever
        // lies beside it (a card's or a popup's outside, another button).
        if (!inHole(touch)) return true;
        startLetThroughWatch();
        return false;
    }
    CCLog("WzModelCenter::getSingleton()->m_bGuide");
    // Nothing is showing yet, so the touch is held back; otherwise the player could leave the
    // screen before the guide has pointed at anything.
    return true;
}

bool NewbieguideLayer::inHole(CCTouch* touch) {
    // Both points are in the layer's coordinates, and the edge counts as inside. With the ring at
    // (100, 200), a touch at (103, 204) is 5 away and passes if kHoleRadius is at least 5.
    return convertTouchToNodeSpace(touch).getDistance(m_ring->getPosition()) <= kHoleRadius;
}

CCPoint NewbieguideLayer::ringInWorld() {
    return convertToWorldSpace(m_ring->getPosition());
}

void NewbieguideLayer::startLetThroughWatch() {
    // The formation's and the fight's overlays belong to their creators, who take them down.
    if (RootLayer::getInstance()->getChildByTag(RootLayer::kGuideTag) != this) return;
    // Guide and step are noted before the control can act, so a change in either shows that the
    // touch was counted. A further touch in the hole replaces the whole record.
    m_watchGuide = m_guideId;
    m_watchStep = m_step;
    // Held, not just noted: if the control were freed, a new object could get the same address and
    // pass for the old one in the later comparison. It is null when nothing would take the touch.
    ccSetRetained(m_watchClaimant, dynamic_cast<CCObject*>(guideprobe::claimantAt(ringInWorld(), this)));
    schedule(schedule_selector(NewbieguideLayer::watchLetThrough));
}

void NewbieguideLayer::stopLetThroughWatch() {
    unschedule(schedule_selector(NewbieguideLayer::watchLetThrough));
    ccSetRetained(m_watchClaimant, static_cast<CCObject*>(nullptr));
}

// Checks each frame what became of a touch let through the hole. While a finger is down, a request
// is pending, or a loading sign or network dialog is open, it returns and looks again; after that
// it decides once and stops.
void NewbieguideLayer::watchLetThrough(float) {
    if (m_guideId != m_watchGuide || m_step != m_watchStep || m_conversationMode) {
        stopLetThroughWatch();  // the control counted the touch
        return;
    }
    // The control acts when the touch ends, and may wait for the server before it counts; a
    // request that failed waits on the player's retry, and the control may be off till then.
    if (CCDirector::sharedDirector()->getTouchDispatcher()->hasTouchesInProgress() ||
        CCHttpClient::getInstance()->pendingCount() > 0 || WzLoading::getCount() > 0 ||
        CCNetDialogLayer::openCount() > 0)
        return;
    auto* now = dynamic_cast<CCObject*>(guideprobe::claimantAt(ringInWorld(), this));
    CCObject* was = m_watchClaimant;
    // stopLetThroughWatch gives up the member's reference, which may be the last, while the
    // comparison and the log still need the object.
    if (was) was->retain();
    stopLetThroughWatch();
    // A control of the screen the touch reached, ready now (the touch came while it was off or
    // still moving in), is the control the ring points at: the ring stays on it.
    if (now != was && !insideOf(now, was)) {
        auto name = [](CCObject* o) {
            auto* node = dynamic_cast<CCNode*>(o);
            return node ? node->typeName() : std::string("nothing");
        };
        CCLog(
            "newbie guide: guide %d step %d ends: the touch at the ring was not counted and the control "
            "under it is gone or covered (%s, now %s)",
            m_guideId, m_step, name(was).c_str(), name(now).c_str());
        KeepAlive alive(this);
        endGuide(0);
    }
    if (was) was->release();
}

void NewbieguideLayer::conversationTouch() {
    const int count = static_cast<int>(m_lines.size());
    // m_lineIndex already names the next line, since preparing a line moves it on. With 3 lines
    // and the last one showing it is 3, so this touch ends the talk.
    if (m_lineIndex >= count) {
        if (hasCallback()) {
            callBack();
            return;
        }
        hideConversion();
        m_conversationMode = false;
        ++m_step;
        GuideHand();
        return;
    }
    // No line has been prepared since the index was set to 0, so there is no current group to
    // compare with. The box is cleared and the step stays.
    if (m_lineIndex < 1) {
        hideConversion();
        return;
    }
    const int nextGroup = m_lines[m_lineIndex].talk_group;
    // Lines of one group form one talk. With groups 1, 1, 2 the first touch shows the second line;
    // the next finds group 2 and leaves the talk for the next step, keeping the index at the third
    // line.
    if (nextGroup == m_currentGroup) {
        HeroConversation();
        return;
    }
    // With a callback set, its owner decides what follows; step, mode and box are left unchanged.
    if (hasCallback()) {
        callBack();
        return;
    }
    // Cleared before GuideHand, because the script of the new step may start another talk and turn
    // the mode on again.
    m_conversationMode = false;
    hideConversion();
    ++m_step;
    GuideHand();
    m_currentGroup = nextGroup;
}

bool NewbieguideLayer::passesEveryTouch() const {
    // At steps 6 and 10 the ring need not show: ClickGuideCallBack tests the same two steps to
    // move guide 2 on. Change both places together.
    if (m_guideId == 2 && (m_step == 6 || m_step == 10)) return true;
    return (m_guideId == 2 || m_guideId == 13) && m_step == 16;
}

// Uses target and selector without a test; the callers ask hasCallback() first.
void NewbieguideLayer::callBack() {
    (m_target->*m_selector)(this);
}

// Touches are dealt with fully when they begin, so moving, ending and cancelling have nothing left
// to do.
void NewbieguideLayer::ccTouchMoved(CCTouch*, CCEvent*) {}

void NewbieguideLayer::ccTouchEnded(CCTouch*, CCEvent*) {}

void NewbieguideLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

void NewbieguideLayer::registerWithTouchDispatcher() {
    // The last argument makes the dispatcher swallow touches that ccTouchBegan claims; without it
    // the layers behind would receive them as well.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}

// ---------------------------------------------------------------------------
// Notifications

void NewbieguideLayer::setGuideHandPosition(CCObject* position) {
    auto* at = dynamic_cast<sGuideHandPos*>(position);
    if (!at) {
        CCLog("newbie guide: \"%s\" came without a hand position; ignored", kPosGuideHand);
        return;
    }
    // Stored for any guide, as upSpecialPosEffect may ask for it later.
    m_storedX = at->x;
    m_storedY = at->y;
    // During these steps of guide 1 a reported place also starts the next line. The hand goes
    // first, so that it does not show over the talk.
    if (m_guideId == 1 && m_step >= 2 && m_step <= 4) {
        HideHandGuide();
        m_conversationMode = true;
        HeroConversation();
    }
}

void NewbieguideLayer::ClickGuideCallBack(CCObject*) {
    KeepAlive alive(this);
    WzModelCenter* model = WzModelCenter::getSingleton();
    if (m_ring->isVisible()) {
        // The next step must wait for its own screen to allow showing. This comes before
        // GuideHand, whose script may set the flag again at once.
        if (model->guideEnabled) model->guideShow = false;
        ++m_step;
        GuideHand();
        if (hasCallback()) callBack();
        return;
    }
    // Without a visible ring, guide 13 counts each click, while guide 2 counts one just at the
    // steps that let touches pass, going from 6 to 7 or from 10 to 11. Other guides ignore it.
    if (m_guideId == 13) {
        ++m_step;
        GuideHand();
    } else if (m_guideId == 2 && (m_step == 6 || m_step == 10)) {
        RootLayer::getInstance()->removeTip();
        ++m_step;
        GuideHand();
    }
}

void NewbieguideLayer::setGuidePeroidClick(CCObject*) {
    // Sets the step without running its script; the next counted click or finished talk goes on
    // from kPeriodStep + 1.
    m_step = kPeriodStep;
}

// ---------------------------------------------------------------------------
// Sign-in status

void NewbieguideLayer::onHttpCheckInfo(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    GetSignStatusResp reply;
    if (WzModel::acceptReply(&reply, body, nullptr, RootLayer::getInstance()->GetNetTipPosX(),
                             RootLayer::getInstance()->GetNetTipPosY())) {
        playOpenSurface();
        openSignInCalendar(&reply);
    }
    WzLoading::stopLoading();
}

void NewbieguideLayer::openSignInCalendar(GetSignStatusResp* reply) {
    // The guide has ended before this request is sent, so a failure here is logged and no step has
    // to be undone.
    if (!CheckLayer::show(*reply)) CCLog("newbie guide: the sign-in calendar cannot be made");
}

// The screen measures from which a script's point is worked out in layer coordinates. They are
// read anew for each use and not stored.
GuideFrame NewbieguideLayer::frame() const {
    return GuideFrame{winSize.width, winSize.height, designOffset.x, visibleOrigin.y};
}
