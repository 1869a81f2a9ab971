/*
 * Builds the settings dialog from a scene file and answers its buttons, its two sound switches and
 * the replies to its microblog binding request. init loads the scene, then finds or removes nodes
 * by tag; a scene that cannot be read leaves an empty node, so later lookups yield null and are
 * skipped. A touch runs from ccTouchBegan through switchAt to ccTouchEnded, which flips a switch,
 * hands both states to the root layer and lets setSoundShow redraw the marks. WeiBoCall sends the
 * binding and onHttpRequestWeiBo settles it, with m_boundUid carrying the user id from one to the
 * other.
 */
#include "SettingLayer.h"

#include "Accessplatform.h"
#include "KeychainStore.h"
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
#include "include/CCProtocols.h"
#include "network/CCHttpClient.h"
#include "network/CCHttpResponse.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

// Where a failed binding's prompt shows: the centre of the design area.
constexpr float kTipX = 480;
constexpr float kTipY = 320;
// The only authorisation result that arms the binding.
const char kAuthorised[] = "0";
// Written over the stored authorisation after a refusal, so that the first test in WeiBoCall turns
// away further attempts.
const char kFailed[] = "-1";

// Tolerates a null parent, which occurs when the scene has no switch panel, and a missing child,
// so callers may repeat a removal.
void removeChildByTagIfAny(CCNode* parent, int tag) {
    if (parent && parent->getChildByTag(tag)) parent->removeChildByTag(tag, true);
}

// Whether the server itself refused: the reply's header reads, with a result other than
// success. A reply that cannot be read says nothing about the binding.
bool refusedByServer(const std::vector<char>& body) {
    // The framing test comes first because the next line indexes the first two bytes.
    if (!WzModel::isFramed(&body)) return false;
    // The header length is two bytes, high byte first: 0x01 0x2C gives 256 + 44 = 300. The casts
    // to unsigned char keep a byte of 0x80 or more from turning negative.
    const int headLength = static_cast<unsigned char>(body[0]) << 8 | static_cast<unsigned char>(body[1]);
    RespHead head;
    // The order matters: result() is consulted only after a header of non-zero length has parsed,
    // so an empty or broken header counts as unreadable, not as a refusal.
    return headLength > 0 && head.ParseFromArray(body.data() + 2, headLength) &&
           head.result() != WzModel::kResultOk;
}

}  // namespace

SettingLayer* SettingLayer::create() {
    SettingLayer* layer = new SettingLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    // Drops the one reference that new gave, which deletes the layer; on success the pool takes
    // over that reference instead.
    layer->release();
    return nullptr;
}

SettingLayer::SettingLayer() = default;

SettingLayer::~SettingLayer() = default;

bool SettingLayer::init() {
    if (!WzLayer::init()) return false;
    touchPriority = kTouchPriority;
    // When missingart already knows the file, the reader is not tried and the empty node below
    // takes the scene's place.
    if (!missingart::known(kSceneFile)) {
        CCBReader* reader = new CCBReader(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
        m_sceneRoot = reader->readNodeGraphFromFile(kSceneFile, this);
        reader->release();
        if (!m_sceneRoot) missingart::note(kSceneFile, "settings", "the dialog stands without its switches");
    }
    // The init steps below call m_sceneRoot without a null test, so it must exist from here on.
    if (!m_sceneRoot) m_sceneRoot = CCNode::create();
    m_sceneRoot->setPosition(designOffset);
    addChild(m_sceneRoot);

    if (CCControlButton* close =
            dynamic_cast<CCControlButton*>(m_sceneRoot->getChildByTag(kCloseButtonTag))) {
        // The root is shifted by designOffset, so the shift is taken off again to measure from the
        // window's edge. With a width of 1136 and an offset of 88, x is 993 in the root and 1081
        // in the window, 55 from the right.
        close->setPosition(CCPoint(winSize.width - kCloseRightMargin - designOffset.x, kCloseY));
        // The dispatcher serves lower numbers first: at -10 the button gets its touch before the
        // dialog, which swallows everything at -9.
        close->setTouchPriority(kButtonPriority);
        close->addTargetWithActionForControlEvents(this, cccontrol_selector(SettingLayer::CloseBtnCall),
                                                   CCControlEventTouchUpInside);
    } else {
        CCLog("settings: %s has no close button (tag %d)", kSceneFile, kCloseButtonTag);
    }
    // Must be set before initLabel and initAccount, which both look inside the panel. It may be
    // null.
    m_switchPanel = m_sceneRoot->getChildByTag(kSwitchPanelTag);
    initBtn();
    initLabel();
    initAccount();
    return true;
}

// Sets up the user centre button. Where the scene has one, the binding's own nodes are removed;
// without it the early return leaves them in place for onHttpRequestWeiBo to hide.
void SettingLayer::initBtn() {
    CCControlButton* centre = dynamic_cast<CCControlButton*>(m_sceneRoot->getChildByTag(kCentreButtonTag));
    if (!centre) return;
    centre->setTitleForState(CCString::create(kCentreTitle), CCControlStateNormal);
    centre->setTitleForState(CCString::create(kCentreTitle), CCControlStateSelected);
    centre->setTouchPriority(kButtonPriority);
    centre->addTargetWithActionForControlEvents(this, cccontrol_selector(SettingLayer::ExitBtnCall),
                                                CCControlEventTouchUpInside);
    removeChildByTagIfAny(m_sceneRoot, kBindTextTag);
    removeChildByTagIfAny(m_sceneRoot, kBindButtonTag);
    removeChildByTagIfAny(m_sceneRoot, kAccountBoxTag);
}

// Caches the two marks and copies the sound states from the root layer, then shows them. A missing
// mark stays null, which makes its switch untouchable in switchAt.
void SettingLayer::initLabel() {
    CCNode* music = switchNode(Switch::kMusic);
    CCNode* effect = switchNode(Switch::kEffect);
    m_musicMark = music ? music->getChildByTag(kSwitchMarkTag) : nullptr;
    m_effectMark = effect ? effect->getChildByTag(kSwitchMarkTag) : nullptr;
    if (!m_musicMark || !m_effectMark)
        CCLog("settings: %s lacks a switch or its mark; that switch cannot be touched", kSceneFile);
    RootLayer* root = RootLayer::getInstance();
    m_musicOn = root->getSoundBG();
    m_effectsOn = root->getSoundEffect();
    setSoundShow();
    // The cast goes to the label protocol rather than to a concrete class, so whichever label kind
    // the scene uses can show the id.
    if (CCLabelProtocol* label =
            dynamic_cast<CCLabelProtocol*>(m_sceneRoot->getChildByTag(kCharIdLabelTag))) {
        // Without a stored login the label shows 0.
        const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
        const int charId = login ? login->characters().charid() : 0;
        label->setString(StringUtil::Format("%d", charId).c_str());
    }
}

// Runs at init and again after a successful binding; a second run finds nothing left to remove.
void SettingLayer::initAccount() {
    removeChildByTagIfAny(m_switchPanel, kPanelAccountTag);
    removeChildByTagIfAny(m_switchPanel, kPanelAccountTag2);
    removeChildByTagIfAny(m_sceneRoot, kAccountBoxTag);
}

void SettingLayer::CloseBtnCall(CCObject*, unsigned int*) {
    playButtonSound();
    RootLayer::getInstance()->dismissDialog(nullptr, true);
}

void SettingLayer::ExitBtnCall(CCObject*, unsigned int*) {
    playButtonSound();
    Accessplatform::ppCenterPressDown();
}

// The marks are also read back: ccTouchEnded derives the new state from a mark's visibility, so
// this must follow each change of the two flags.
void SettingLayer::setSoundShow() {
    if (m_musicMark) m_musicMark->setVisible(m_musicOn);
    if (m_effectMark) m_effectMark->setVisible(m_effectsOn);
}

void SettingLayer::WeiBoCall() {
    // Only "0" and "-1" are ever written; anything but "0" is no success to bind.
    if (getweiboRT() != kAuthorised) return;
    // The microblog user id identifies the person: it stays out of the log.
    CCLog("weibocall");
    // Kept as a member because the reply is accepted without a message to read the id from;
    // onHttpRequestWeiBo stores this value.
    m_boundUid = getweiboUID();
    const std::string account = getUser();
    // The device id stands in only when there is no account name; otherwise the last argument is
    // empty.
    const std::string third = account.empty() ? getDeviceId() : std::string();
    RequestCenter::getSingleton()->sendWeiboBind(
        this, httpresponse_selector(SettingLayer::onHttpRequestWeiBo), "user", "bindWeibo",
        m_boundUid.c_str(), account.c_str(), third.c_str());
}

void SettingLayer::onHttpRequestWeiBo(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    // What the server said holds even when the dialog has closed meanwhile: a refusal
    // disarms the binding, a binding is kept in the stored login; the buttons are the
    // dialog's own.
    if (!WzModel::acceptReply(nullptr, body, nullptr, kTipX, kTipY)) {
        // A refusal disarms it until a new authorisation succeeds; the authorisation outlives
        // a reply that cannot be read.
        if (refusedByServer(*body)) {
            saveWeiBoInfo("", "", kFailed);
        } else {
            CCLog("microblog binding: the reply cannot be read; the authorisation is kept");
        }
    } else {
        // Comes before the isRunning test, since the stored login outlives the dialog.
        if (LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo()) login->set_weiboid(m_boundUid);
        if (isRunning()) {
            // Both nodes may be gone already, as initBtn removes them when the scene has a user
            // centre button.
            if (CCNode* bind = m_sceneRoot->getChildByTag(kBindButtonTag)) {
                bind->setVisible(false);
                if (CCNode* text = m_sceneRoot->getChildByTag(kBindTextTag)) text->setVisible(false);
            }
            initAccount();
        }
    }
    WzLoading::stopLoading();
}

// Null for kNone and for a scene without the panel, so callers can pass m_touchStart untested and
// check only the result.
CCNode* SettingLayer::switchNode(Switch which) const {
    if (!m_switchPanel || which == Switch::kNone) return nullptr;
    return m_switchPanel->getChildByTag(which == Switch::kMusic ? kMusicSwitchTag : kEffectSwitchTag);
}

// The mark's box is in its switch's space; the constants and the offset carry it to the window. A
// box at (10, 5) with an offset of (88, 0) answers from (454, 431). The press scale sits on the
// switch, not on the mark, so it does not change the area, and a hidden mark still has one.
CCRect SettingLayer::musicArea() const {
    if (!m_musicMark) return CCRect();
    CCRect box = m_musicMark->boundingBox();
    box.origin = box.origin + designOffset + CCPoint(kMusicAreaX, kSwitchAreaY);
    return box;
}

CCRect SettingLayer::effectArea() const {
    if (!m_effectMark) return CCRect();
    CCRect box = m_effectMark->boundingBox();
    box.origin = box.origin + designOffset + CCPoint(kEffectAreaX, kSwitchAreaY);
    return box;
}

// Music is tested first and wins where the two areas overlap.
SettingLayer::Switch SettingLayer::switchAt(const CCPoint& location) const {
    if (m_musicMark && musicArea().containsPoint(location)) return Switch::kMusic;
    if (m_effectMark && effectArea().containsPoint(location)) return Switch::kEffect;
    return Switch::kNone;
}

// Claims the touch even when it hits no switch, which keeps it from whatever lies below the
// dialog.
bool SettingLayer::ccTouchBegan(CCTouch* touch, CCEvent*) {
    m_touchStart = switchAt(touch->getLocation());
    if (CCNode* pressed = switchNode(m_touchStart)) pressed->setScale(kPressedScale);
    return true;
}

// Drops the pressed look once the finger leaves the area. The exact comparison works because the
// scale was set from the same constant. Sliding back does not enlarge the switch again, yet ending
// on it still flips it, since ccTouchEnded compares only start and end.
void SettingLayer::ccTouchMoved(CCTouch* touch, CCEvent*) {
    const CCPoint location = touch->getLocation();
    for (Switch which : {Switch::kMusic, Switch::kEffect}) {
        CCNode* node = switchNode(which);
        const CCRect area = which == Switch::kMusic ? musicArea() : effectArea();
        if (node && node->getScale() == kPressedScale && !area.containsPoint(location)) node->setScale(1.0f);
    }
}

void SettingLayer::ccTouchEnded(CCTouch* touch, CCEvent*) {
    // A switch changes only for a touch that began on it and ends on it.
    const Switch ended = switchAt(touch->getLocation());
    // Copied before the reset, so the next touch starts from kNone whatever happens below.
    const Switch began = m_touchStart;
    m_touchStart = Switch::kNone;
    for (Switch which : {Switch::kMusic, Switch::kEffect}) {
        if (CCNode* node = switchNode(which)) node->setScale(1.0f);
    }
    if (ended != Switch::kNone && ended == began) {
        RootLayer* root = RootLayer::getInstance();
        if (ended == Switch::kMusic) {
            // The new state is the opposite of what the mark shows: a visible mark gives false,
            // the music stops, and setSoundShow at the end hides the mark.
            m_musicOn = !m_musicMark->isVisible();
            // Both states travel together, so the untouched switch is passed on with its present
            // value.
            root->setSoundStatus(m_musicOn, m_effectsOn);
            if (m_musicOn) {
                playBGSound(kMusic);
            } else {
                stopBGSound(true);
            }
        } else {
            m_effectsOn = !m_effectMark->isVisible();
            root->setSoundStatus(m_musicOn, m_effectsOn);
        }
    }
    setSoundShow();
}

// A cancelled touch restores the scales and changes no setting.
void SettingLayer::ccTouchCancelled(CCTouch*, CCEvent*) {
    m_touchStart = Switch::kNone;
    for (Switch which : {Switch::kMusic, Switch::kEffect}) {
        if (CCNode* node = switchNode(which)) node->setScale(1.0f);
    }
}

// The last argument makes the layer swallow each touch it claims.
void SettingLayer::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}

// This and the three callbacks after it are empty: the dialog takes no text from an edit box.
void SettingLayer::editBoxEditingDidBegin(CCEditBox*) {}

void SettingLayer::editBoxTextChanged(CCEditBox*, const std::string&) {}

void SettingLayer::editBoxEditingDidEnd(CCEditBox*) {}

void SettingLayer::editBoxReturn(CCEditBox*) {}
