/*
 * Builds the figure-and-nickname screen from a scene file and a sprite sheet, and turns a press of
 * the create button into a single server request. Touches set m_chosenFigure and the end of
 * editing sets m_nickname; CreateBtnCall reads both when it sends. m_requestInFlight holds back
 * further presses until the reply handler clears it. That handler sorts refused, incomplete and
 * foreign replies from good ones, stores a good login, and opens the hub only while the layer is
 * still running.
 */
#include "CreateroleLayer.h"

#include "MainLayer.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "StringUtil.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "missingart.h"
#include "cocos2d.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "network/CCHttpClient.h"
#include "network/CCHttpResponse.h"
#include "sprite_nodes/CCAnimate.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCScale9Sprite.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

// In the scene root's space.
const CCPoint kNameBackgroundPosition(452, 51);
const CCPoint kEditBoxPosition(505, 51);
const CCSize kEditBoxSize(284, 69);
// In the edit box's space.
const CCPoint kMarkerPosition(-15, 34);
// The plates' home positions, from the offset.
const CCPoint kFigure1PlateHome(643, 370);
const CCPoint kFigure0PlateHome(321, 375);
// The glow stands this far above the chosen plate's home.
constexpr float kFigure0GlowRise = 31;
// Both glows end up level: 375 + 31 and 370 + 36 each put them 406 above the offset.
constexpr float kFigure1GlowRise = 36;
// The chosen plate bobs this far and back, each way in this time.
constexpr float kPlateBob = 20;
// One full bob is 20 up and 20 down, so it repeats every 1.6 seconds.
constexpr float kPlateBobSeconds = 0.8f;
constexpr float kGlowFrameDelay = 0.1f;
// A plate's size when its frame is missing, so the rule still has something to show.
const CCSize kBlankPlateSize(160, 60);
const CCSize kBlankMarkerSize(30, 30);

CCSprite* frameOrBlank(const char* frame, const CCSize& blankSize) {
    if (CCSprite* sprite = CCSprite::createWithSpriteFrameName(frame)) return sprite;
    missingart::note(frame, "role creation", "an empty sprite stands in");
    CCSprite* sprite = CCSprite::create();
    sprite->setContentSize(blankSize);
    return sprite;
}

// A file that missingart already knows skips both the load and a second note, and goes straight to
// the blank sprite.
CCSprite* fileOrBlank(const char* file) {
    if (!missingart::known(file)) {
        if (CCSprite* sprite = CCSprite::create(file)) return sprite;
        missingart::note(file, "role creation", "the glow goes without it");
    }
    return CCSprite::create();
}

// The frames of `format` 1 to count at `delay` a frame; null when none is cached.
CCAnimate* frameAnimation(const char* format, int count, float delay) {
    CCArray* frames = CCArray::create();
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (int i = 1; i <= count; ++i) {
        // A missing frame is skipped, not replaced, so the loop gets shorter: eight frames at 0.1
        // seconds last 0.8 seconds, six last 0.6.
        if (CCSpriteFrame* frame = cache->spriteFrameByName(StringUtil::Format(format, i).c_str()))
            frames->addObject(frame);
    }
    // Null tells RefreshAni to leave the glow as a still picture.
    if (frames->count() == 0) return nullptr;
    return CCAnimate::create(CCAnimation::createWithSpriteFrames(frames, delay));
}

}  // namespace

CreateroleLayer* CreateroleLayer::create(int serverId) {
    CreateroleLayer* layer = new CreateroleLayer();
    if (layer->initInfo(serverId)) {
        layer->autorelease();
        return layer;
    }
    // This drops the only reference, so a layer that failed to initialise is destroyed here.
    layer->release();
    return nullptr;
}

CreateroleLayer::CreateroleLayer() = default;

CreateroleLayer::~CreateroleLayer() {
    // The frame cache is shared by the whole game, so after this a lookup by name no longer finds
    // this sheet's frames. Sprites that are still alive keep their own hold on the texture.
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kSheet);
}

bool CreateroleLayer::initInfo(int serverId) {
    if (!WzLayer::init()) return false;
    // Must come before the name background, markers, plates and glow, which are all looked up by
    // frame name.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kSheet);
    // Sets m_sceneRoot, to which the steps below add children and in which they look up tags.
    readScene();
    m_serverId = serverId;
    if (CCScale9Sprite* background = CCScale9Sprite::createWithSpriteFrameName(kNameBackground)) {
        background->setPosition(kNameBackgroundPosition);
        m_sceneRoot->addChild(background);
    }
    buildEditBox();
    wireButtons();
    m_figure1Image = m_sceneRoot->getChildByTag(kFigure1ImageTag);
    m_figure0Image = m_sceneRoot->getChildByTag(kFigure0ImageTag);
    if (!m_figure0Image || !m_figure1Image)
        CCLog("role creation: %s lacks a figure image (tags 7, 8); that figure cannot be touched",
              kSceneFile);
    buildPlatesAndGlow();
    // ChooseRole changes only what is shown, so the number that will be sent has to be set beside
    // it.
    m_chosenFigure = 0;
    ChooseRole(0);
    return true;
}

void CreateroleLayer::readScene() {
    m_sceneRoot =
        missingart::readScene(kSceneFile, this, "role creation", "the screen stands without its figures");
    // Without the scene an empty root still carries the name box.
    if (!m_sceneRoot) m_sceneRoot = CCNode::create();
    // Children of the root use scene coordinates without the offset. Whatever is added to the
    // layer itself must add designOffset, as plateHome does.
    m_sceneRoot->setPosition(designOffset);
    addChild(m_sceneRoot);
}

void CreateroleLayer::buildEditBox() {
    // The box gets an empty background because initInfo has already placed the visible one behind
    // it as a separate sprite.
    m_editBox = CCEditBox::create(kEditBoxSize, CCScale9Sprite::create());
    m_editBox->setPlaceHolder(kPlaceholder);
    m_editBox->setMaxLength(kMaxNameLength);
    m_editBox->setFont(kFont, kFontSize);
    m_editBox->setPlaceholderFont(kFont, kFontSize);
    m_editBox->setReturnType(kKeyboardReturnTypeDone);
    m_editBox->setFontColor(ccWHITE);
    m_editBox->setInputFlag(kEditBoxInputFlagSensitive);
    m_editBox->setPosition(kEditBoxPosition);
    m_editBox->setDelegate(this);
    m_sceneRoot->addChild(m_editBox);

    // The markers are children of the box and move with it. Both start hidden until ChooseRole
    // shows one.
    m_maleMarker = frameOrBlank(kMaleMarker, kBlankMarkerSize);
    m_maleMarker->setPosition(kMarkerPosition);
    m_maleMarker->setVisible(false);
    m_editBox->addChild(m_maleMarker);
    m_femaleMarker = frameOrBlank(kFemaleMarker, kBlankMarkerSize);
    m_femaleMarker->setPosition(kMarkerPosition);
    m_femaleMarker->setVisible(false);
    m_editBox->addChild(m_femaleMarker);
}

void CreateroleLayer::wireButtons() {
    // The screen offers no name suggestion: the scene's random-name button stays out of play.
    if (CCControlButton* random =
            dynamic_cast<CCControlButton*>(m_sceneRoot->getChildByTag(kRandomNameButtonTag))) {
        // A lower number is served first. The layer claims and swallows whatever reaches it at
        // touchPriority, so a button at the same or a higher number could lose its touches.
        random->setTouchPriority(touchPriority - 1);
        random->setEnabled(false);
        random->setVisible(false);
    }
    // The cast gives null both for a missing tag and for a node of another type. The screen then
    // still stands, and tips fall back to the edit box's position.
    m_createButton = dynamic_cast<CCControlButton*>(m_sceneRoot->getChildByTag(kCreateButtonTag));
    if (!m_createButton) {
        CCLog("role creation: %s has no create button (tag %d)", kSceneFile, kCreateButtonTag);
        return;
    }
    m_createButton->setTouchPriority(touchPriority - 1);
    m_createButton->addTargetWithActionForControlEvents(
        this, cccontrol_selector(CreateroleLayer::CreateBtnCall), CCControlEventTouchUpInside);
}

void CreateroleLayer::buildPlatesAndGlow() {
    m_figure1Plate = frameOrBlank(kFigure1Plate, kBlankPlateSize);
    m_figure1Plate->setPosition(plateHome(1));
    m_figure1Plate->setVisible(false);
    // Plates and glow are children of the layer, not of the scene root, so their z-orders are
    // compared with each other: 8, 9, 11, then the plate at 12.
    addChild(m_figure1Plate, kPlateZ);
    m_figure0Plate = frameOrBlank(kFigure0Plate, kBlankPlateSize);
    m_figure0Plate->setPosition(plateHome(0));
    m_figure0Plate->setVisible(false);
    addChild(m_figure0Plate, kPlateZ);

    m_glowBack2 = fileOrBlank(kGlowBack2);
    // Only a placeholder: RefreshAni moves both backs to the chosen figure before it shows them.
    m_glowBack2->setPosition(CCPointZero);
    m_glowBack2->setVisible(false);
    addChild(m_glowBack2, kGlowBack2Z);
    m_glowBack1 = fileOrBlank(kGlowBack1);
    m_glowBack1->setPosition(CCPointZero);
    m_glowBack1->setVisible(false);
    // Despite its name this one is drawn over the animated front, 11 against 9, and under the
    // plate.
    addChild(m_glowBack1, kGlowBack1Z);
}

// Gives a position in the layer's space. With an offset of (10, 20), figure 1's plate comes to
// (653, 390). A number other than 1 gets figure 0's home.
CCPoint CreateroleLayer::plateHome(int figure) const {
    return designOffset + (figure == 1 ? kFigure1PlateHome : kFigure0PlateHome);
}

// Resets both figures before showing one, so it can be called again for the figure already chosen;
// its bob and glow then simply restart. The caller records the choice in m_chosenFigure.
void CreateroleLayer::ChooseRole(int figure) {
    if (figure != 0 && figure != 1) return;
    m_maleMarker->setVisible(false);
    m_femaleMarker->setVisible(false);
    for (int f = 0; f < 2; ++f) {
        // The bob moves by relative steps, so the plate must be stopped and put back home first. A
        // plate caught 12 above home would otherwise bob between 12 and 32 from then on.
        getPlate(f)->stopAllActions();
        getPlate(f)->setPosition(plateHome(f));
    }
    RefreshAni(figure);

    CCNode* ownImage = getFigureImage(figure);
    CCNode* otherImage = getFigureImage(1 - figure);
    // The plate takes the place of the chosen figure's image. A hidden image keeps its bounding
    // box, so chooseAt still finds it.
    if (ownImage) ownImage->setVisible(false);
    if (otherImage) otherImage->setVisible(true);
    getPlate(figure)->setVisible(true);
    getPlate(1 - figure)->setVisible(false);
    (figure == 0 ? m_femaleMarker : m_maleMarker)->setVisible(true);
    getPlate(figure)->runAction(CCRepeatForever::create(
        CCSequence::create(CCMoveBy::create(kPlateBobSeconds, CCPoint(0, kPlateBob)),
                           CCMoveBy::create(kPlateBobSeconds, CCPoint(0, -kPlateBob)), nullptr)));
}

void CreateroleLayer::RefreshAni(int figure) {
    if (figure != 0 && figure != 1) return;
    // The front is built anew for each choice. Removing it with cleanup also ends its endless
    // animation, and the pointer is replaced straight away on the next line.
    if (m_glowFront) m_glowFront->removeFromParentAndCleanup(true);
    m_glowFront = frameOrBlank(StringUtil::Format(kGlowFrameFormat, 1).c_str(), CCSizeZero);

    const CCPoint glow = plateHome(figure) + CCPoint(0, figure == 0 ? kFigure0GlowRise : kFigure1GlowRise);
    for (CCSprite* back : {m_glowBack2, m_glowBack1}) {
        back->setPosition(glow);
        back->setVisible(true);
    }
    m_glowFront->setPosition(glow);
    m_glowFront->setAnchorPoint(CCPoint(0.5f, 0.5f));
    addChild(m_glowFront, kGlowFrontZ);
    if (CCAnimate* frames = frameAnimation(kGlowFrameFormat, kGlowFrames, kGlowFrameDelay))
        m_glowFront->runAction(CCRepeatForever::create(frames));
}

// Checks in order for a request under way, an empty name and a stored login; the first that fails
// ends the press with nothing sent.
void CreateroleLayer::CreateBtnCall(CCObject*, unsigned int*) {
    if (m_chosenFigure == -1) m_chosenFigure = 0;
    // One create at a time: a second press would ask for a second character.
    if (m_requestInFlight) {
        CCLog("role creation: a create request is already on its way");
        return;
    }
    if (m_nickname.empty()) {
        // The button and the edit box are both children of the scene root, so either position is
        // in the space of the node the tip is given.
        const CCPoint at = m_createButton ? m_createButton->getPosition() : kEditBoxPosition;
        RootLayer::getInstance()->BounchTip(m_sceneRoot, kEmptyNameTip, at.x, at.y, false);
        return;
    }
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    if (!login) {
        CCLog("role creation: no login reply is stored; there is no account to create a character for");
        return;
    }
    // Set before the send, so that the reply handler always finds it set and has the last word in
    // clearing it.
    m_requestInFlight = true;
    // Kept to compare with the reply: if 42 was sent and the reply names 57, nothing is stored. A
    // reply that names no account passes that check.
    m_sentAccountId = login->accountid();
    CCLog("role creation: creating figure %d on server %d", m_chosenFigure, m_serverId);
    RequestCenter::getSingleton()->sendCreateUserName(
        this, httpresponse_selector(CreateroleLayer::onHttpRequestLogin), m_serverId, login->accountid(),
        m_chosenFigure, m_nickname.c_str());
}

void CreateroleLayer::onHttpRequestLogin(CCHttpClient*, CCHttpResponse* response) {
    // Cleared before anything can return, so the player can press again however the reply turns
    // out.
    m_requestInFlight = false;
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    RootLayer* root = RootLayer::getInstance();
    // False once the layer has left the scene. Messages then get no node to appear on, but a good
    // reply is still stored.
    const bool shown = isRunning();
    LoginResp reply;
    // 1006 is the one refusal with rules of its own: the name was taken, the screen stays.
    if (WzModel::acceptReply(&reply, body, shown ? m_sceneRoot : nullptr, root->GetNetTipPosX(),
                             root->GetNetTipPosY(), {kNameRejectedResult})) {
        // Listing 1006 in the call above brings that refusal in here, so it must be split off
        // before the reply is examined for a character.
        if (reply.result() == kNameRejectedResult) {
            if (shown) showNameRejected();
        } else if (!WzModelCenter::holdsCharacter(reply)) {
            // The hub would act for character 0: nothing is stored, the player may press again.
            WzModel::incompleteReply("user/createByAccountId", "characters", shown ? m_sceneRoot : nullptr,
                                     root->GetNetTipPosX(), root->GetNetTipPosY());
        } else if (reply.has_accountid() && reply.accountid() != m_sentAccountId) {
            // Another account's character: logging in as it would leave the player's account.
            WzModel::otherRecordReply("user/createByAccountId", "account", m_sentAccountId, reply.accountid(),
                                      shown ? m_sceneRoot : nullptr, root->GetNetTipPosX(),
                                      root->GetNetTipPosY());
        } else {
            // The character exists on the server: the login is stored even when the screen
            // has gone meanwhile; only the way to the hub is the screen's.
            WzModelCenter::getSingleton()->initLoginInfo(body);
            if (shown) {
                enterMainHub();
            } else {
                CCLog("role creation: the create reply came after the screen had gone; the login is kept");
            }
        }
    }
    // Reached from each branch above, the refusals included.
    WzLoading::stopLoading();
}

void CreateroleLayer::showNameRejected() {
    // The name stays in the box for the player to change; the server may say why.
    const std::string& prompt = WzModelCenter::getSingleton()->getRespHead()->prompt();
    const CCPoint at = m_createButton ? m_createButton->getPosition() : kEditBoxPosition;
    CCLog("role creation: the server refused the nickname");
    // The server's own words win; the built-in tip fills in only when the prompt is empty.
    RootLayer::getInstance()->BounchTip(m_sceneRoot, prompt.empty() ? kNameRejectedTip : prompt.c_str(), at.x,
                                        at.y, false);
}

void CreateroleLayer::enterMainHub() {
    // The screen goes before the hub comes; it lives on until the end of the frame.
    retain();
    // The reply handler is still running on this layer when it is removed below. The extra
    // reference, released later by the pool, keeps the object valid until that call has returned.
    autorelease();
    removeFromParentAndCleanup(true);
    RootLayer* root = RootLayer::getInstance();
    if (root->getLayerContainerCount() > 0) root->clearLayerContainer();
    root->pushLayer(createMainHub(), 0);
}

CCLayer* CreateroleLayer::createMainHub() {
    return MainLayer::create();
}

void CreateroleLayer::editBoxEditingDidBegin(CCEditBox*) {}

// Typing alone does not change m_nickname; until editing ends, a press of the create button sees
// the earlier name.
void CreateroleLayer::editBoxTextChanged(CCEditBox*, const std::string&) {}

void CreateroleLayer::editBoxEditingDidEnd(CCEditBox* editBox) {
    // No box gives an empty name, which CreateBtnCall answers with its tip.
    m_nickname = editBox ? editBox->getText() : "";
}

void CreateroleLayer::editBoxReturn(CCEditBox*) {}

bool CreateroleLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    return true;
}

void CreateroleLayer::ccTouchMoved(CCTouch*, CCEvent*) {}

void CreateroleLayer::ccTouchEnded(CCTouch* touch, CCEvent*) {
    // Only the place where the finger lifts counts, so a touch may begin elsewhere and slide onto
    // a figure.
    chooseAt(touch->getLocation());
}

// With an offset of (10, 20), a touch at (331, 395) is tested as (321, 375), the space in which
// the images' bounding boxes are given. A touch outside both images changes nothing.
void CreateroleLayer::chooseAt(const CCPoint& location) {
    // The images lie in the scene root, which stands at the offset on both axes.
    const CCPoint point = location - designOffset;
    if (m_figure1Image && m_figure1Image->boundingBox().containsPoint(point)) {
        m_chosenFigure = 1;
        ChooseRole(1);
    }
    // Not an else: where both images are hit, ChooseRole runs twice and this second call decides
    // both the display and the number.
    if (m_figure0Image && m_figure0Image->boundingBox().containsPoint(point)) {
        m_chosenFigure = 0;
        ChooseRole(0);
    }
}

void CreateroleLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

void CreateroleLayer::registerWithTouchDispatcher() {
    // The true makes the dispatcher swallow claimed touches. As ccTouchBegan claims each one,
    // handlers with a later priority get none while this screen is up.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}
