/*
 * Keeps the game's screens, dialogs, tips and waiting overlay in separate containers, so that each
 * kind can be cleared without disturbing the others. Dialogs also sit in a retained list whose
 * front is the visible one; each operation that reads the list to open, close or report dialogs
 * first drops entries that lost their place in the container. Floating tips are built from image
 * pieces, run a timed action sequence and end in RemoveNode. The remaining methods store sound
 * settings, measure time spent in the background and pass share results on.
 */
#include "RootLayer.h"

#include "RegistLayer.h"
#include "RequestCenter.h"
#include "SettingLayer.h"
#include "WzCommonUI.h"
#include "WzLayer.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "CCDirector.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "missingart.h"
#include "network/CCHttpResponse.h"
#include "platform/CCCommon.h"
#include "platform/CCTime.h"
#include "sprite_nodes/CCSprite.h"
#include "support/CCNotificationCenter.h"
#include "support/user_default/CCUserDefault.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace cocos2d;

namespace {

// Not retained: the destructor clears it, so it does not outlive the layer it points to.
RootLayer* m_gameRootInstance = nullptr;

// Bytes of one Chinese character in UTF-8: the tip's width unit.
constexpr int kBytesPerCharacter = 3;
// Half the width, in points, that one character unit takes.
constexpr float kHalfWidthPerCharacter = 12;
// Width of the middle image that the stretch factor assumes.
constexpr float kTipMiddleWidth = 9;
// A tip lives 1.5 seconds: 0.5 at rest, then 1 second of fading while it rises.
constexpr float kTipWait = 0.5f;
constexpr float kTipFade = 1.0f;
constexpr float kTipRise = 50;

}  // namespace

// A key that was never stored reads as false.
RootLayer::RootLayer() {
    CCUserDefault* defaults = CCUserDefault::sharedUserDefault();
    soundBG = defaults->getBoolForKey("SoundBG");
    soundEffect = defaults->getBoolForKey("SoundEffect");
}

RootLayer::~RootLayer() {
    CCTouchDispatcher* touches = CCDirector::sharedDirector()->getTouchDispatcher();
    // Undoes the registration made in init for the same five nodes. Containers are still null when
    // init failed early, hence the check.
    for (CCNode* host :
         {static_cast<CCNode*>(this), layerContainer, topContainer, loadingContainer, tipContainer})
        if (host) touches->removeWindowHost(host);
    // Gives back only the stack's references; the containers' own go when the base class frees the
    // children.
    for (CCNode* entry : dialogStack) entry->release();
    dialogStack.clear();
    if (m_gameRootInstance == this) m_gameRootInstance = nullptr;
}

RootLayer* RootLayer::create() {
    RootLayer* layer = new RootLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// The new layer is autoreleased, so the caller must add it to a scene before the pool is drained.
// Otherwise it is freed, the pointer is cleared and the next call makes another, empty one. A
// layer made by calling create() directly is not remembered here.
RootLayer* RootLayer::getInstance() {
    if (!m_gameRootInstance) m_gameRootInstance = create();
    return m_gameRootInstance;
}

bool RootLayer::init() {
    if (!CCLayer::init()) return false;
    layerContainer = CCNode::create();
    addChild(layerContainer, kLayerContainerZ);
    topContainer = CCNode::create();
    addChild(topContainer, kTopContainerZ);
    loadingContainer = CCNode::create();
    addChild(loadingContainer, kLoadingContainerZ);
    tipContainer = CCNode::create();
    addChild(tipContainer, kTipContainerZ);
    // Each screen, dialog, tip dialog and overlay, the guide and the map's frame is a window: one
    // drawn above takes the touches it claims before anything beneath, whatever the priorities.
    CCTouchDispatcher* touches = CCDirector::sharedDirector()->getTouchDispatcher();
    for (CCNode* host :
         {static_cast<CCNode*>(this), layerContainer, topContainer, loadingContainer, tipContainer})
        touches->addWindowHost(host);
    return true;
}

// ---------------------------------------------------------------------------
// Full screens

void RootLayer::pushLayer(CCLayer* layer, int tag) {
    if (!layer || !layerContainer) return;
    // Tag 0 means the layer keeps the tag it already has.
    if (tag != 0) layer->setTag(tag);
    layerContainer->addChild(layer);
}

void RootLayer::removeLayChild() {
    if (layerContainer) layerContainer->removeAllChildrenWithCleanup(true);
}

void RootLayer::clearLayerContainer() {
    if (layerContainer) layerContainer->removeAllChildren();
}

int RootLayer::getLayerContainerCount() {
    return layerContainer ? static_cast<int>(layerContainer->getChildrenCount()) : 0;
}

// ---------------------------------------------------------------------------
// Dialogs

void RootLayer::forgetLeftDialogs() {
    // Reading the parent of an entry that was removed elsewhere works because the stack still
    // holds a reference to it. The iterator moves on through erase's result, since the erased one
    // is no longer valid.
    for (auto entry = dialogStack.begin(); entry != dialogStack.end();) {
        if ((*entry)->getParent() == topContainer) {
            ++entry;
            continue;
        }
        CCLog("RootLayer: a dialog left the dialog container outside dismissDialog; forgotten");
        (*entry)->release();
        entry = dialogStack.erase(entry);
    }
}

// The entry leaves the list before the node leaves the tree, so code run by the clean-up already
// sees the stack without it. The stack's reference is given up last and keeps the node alive until
// then. The iterator must not be used afterwards.
void RootLayer::popDialogEntry(std::list<CCNode*>::iterator entry) {
    CCNode* node = *entry;
    dialogStack.erase(entry);
    node->removeFromParentAndCleanup(true);
    node->release();
}

void RootLayer::showTopDialog() {
    if (!dialogStack.empty()) dialogStack.front()->setVisible(true);
}

const std::list<CCNode*>& RootLayer::getDialogStack() {
    forgetLeftDialogs();
    return dialogStack;
}

void RootLayer::addDialog(CCNode* node, bool framed, bool showBackdrop, int tag, bool showTopBar) {
    if (!topContainer || !node) return;
    forgetLeftDialogs();
    // Only the front dialog is meant to be seen; the one hidden here returns through
    // showTopDialog.
    if (!dialogStack.empty()) dialogStack.front()->setVisible(false);
    if (framed) {
        WzCommonUI* frame = new WzCommonUI();
        frame->init(showBackdrop, tag, showTopBar);
        frame->addSubChild(node, tag);
        frame->setTag(tag);
        topContainer->addChild(frame);
        frame->retain();   // the stack's reference
        frame->release();  // the creator's: the container holds the other
        dialogStack.push_front(frame);
    } else {
        // The node's own tag is left alone on this path, so a lookup by tag in the container does
        // not find it by the number passed here.
        node->retain();
        dialogStack.push_front(node);
        topContainer->addChild(node, tag);
    }
}

// With A in front of B and C, a null node closes A and shows B, while a node framed by C closes C
// and leaves A in view.
void RootLayer::dismissDialog(CCNode* node, bool) {
    if (!topContainer) return;
    forgetLeftDialogs();
    if (!node) {
        if (dialogStack.empty()) return;
        popDialogEntry(dialogStack.begin());
        showTopDialog();
        return;
    }
    // A framed dialog is found through its frame: node -> scene root -> frame.
    CCNode* frame = node->getParent() ? node->getParent()->getParent() : nullptr;
    bool matched = false;
    if (frame) {
        for (auto entry = dialogStack.begin(); entry != dialogStack.end(); ++entry) {
            if (*entry == frame) {
                popDialogEntry(entry);
                matched = true;
                // The loop must stop here: popDialogEntry has erased the element this iterator
                // stood on.
                break;
            }
        }
    }
    showTopDialog();
    // After a match the node may have been freed with its frame, so it must not be touched again.
    // A node without a match is taken off its parent here only when the stack is empty.
    if (dialogStack.empty() && !matched) node->removeFromParentAndCleanup(true);
}

void RootLayer::dismissAllDialog() {
    if (!topContainer) return;
    // The container still holds the dialogs it contains, so they live until the removal below,
    // which also takes children that were not on the stack.
    for (CCNode* entry : dialogStack) entry->release();
    dialogStack.clear();
    topContainer->removeAllChildrenWithCleanup(true);
}

// ---------------------------------------------------------------------------
// Guide and campaign map

void RootLayer::addGuide(CCNode* node) {
    if (!node) return;
    if (CCNode* old = getChildByTag(kGuideTag)) {
        // Adding a node that already has a parent is an error in cocos2d, so a repeated call with
        // the same guide changes nothing.
        if (old == node) return;
        // Two guides would both take touches, the older one swallowing what the new one lets
        // through: the older goes.
        CCLog("root layer: a new guide replaces the one still in the guide slot");
        removeChild(old, true);
    }
    addChild(node, kGuideZ, kGuideTag);
}

void RootLayer::removeGuide() {
    removeChildByTag(kGuideTag, true);
}

void RootLayer::addCampainMapLayer(CCNode* node) {
    if (!node) return;
    WzCommonUI* frame = new WzCommonUI();
    frame->init(true, 0, true);
    frame->addSubChild(node, 0);
    frame->setTag(kCampainMapTag);
    addChild(frame, kCampainMapZ);
    // Gives back the creator's reference; from here the root layer alone keeps the frame, and
    // removal by tag frees it unless something else retains it.
    frame->release();
}

void RootLayer::removeCampainMapLayer() {
    removeChildByTag(kCampainMapTag, true);
}

void RootLayer::removeLooseChildren() {
    if (getChildrenCount() == 0) return;
    // Collected first and removed afterwards, because removing a child changes the array being
    // walked.
    std::vector<CCNode*> loose;
    for (CCObject* child : getChildren()->data()) {
        CCNode* node = static_cast<CCNode*>(child);
        if (node != layerContainer && node != topContainer && node != tipContainer &&
            node != loadingContainer)
            loose.push_back(node);
    }
    for (CCNode* node : loose) removeChild(node, true);
}

// ---------------------------------------------------------------------------
// Tips and overlay

void RootLayer::addTipDialog(CCNode* node, bool, int tag) {
    if (!node || !tipContainer) return;
    // TipCallBack finds the registration dialog by this tag; 0 leaves the node's own tag.
    if (tag != 0) node->setTag(tag);
    tipContainer->addChild(node);
}

void RootLayer::removeTip() {
    if (tipContainer) tipContainer->removeAllChildrenWithCleanup(true);
}

void RootLayer::addLoading(CCNode* node) {
    if (!node || !loadingContainer) return;
    // At most one overlay exists, so a single removeLoading is enough however many times one was
    // added.
    loadingContainer->removeAllChildrenWithCleanup(true);
    loadingContainer->addChild(node);
}

void RootLayer::removeLoading() {
    if (loadingContainer) loadingContainer->removeAllChildrenWithCleanup(true);
}

// The left cap carries the other pieces, so moving or removing it takes the whole tip along. The
// width comes from the byte count: 12 bytes of Chinese text give n = 4, a middle of 96 and a tip
// of 96 + 2w, where w is the width of a cap. The left edge is at x - 48 - w and the label's centre
// at 48 + w inside it, which is x again. Five ASCII letters count as n = 1.
void RootLayer::BounchTip(CCNode* parent, const char* text, float x, float y, bool removeParent) {
    bounchRemoveParent = removeParent;
    if (!text) text = "";
    const int n = static_cast<int>(std::strlen(text)) / kBytesPerCharacter;

    CCNode* left = createTipImage(kTipCapImage);
    const float w = left->getContentSize().width;
    const float h = left->getContentSize().height;
    // Must come before the position is set, because it may replace x and y with coordinates in
    // another node.
    CCNode* host = tipHost(parent ? parent : this, x, y);
    left->setPosition(CCPoint(x - (kHalfWidthPerCharacter * n + w), y));
    left->setAnchorPoint(CCPoint(0, 0.5f));
    host->addChild(left, kTipAddZ);
    left->setZOrder(kTipZ);
    left->setVisible(false);

    // Half the height cut to a whole number, 12 for a height of 25, so that the pieces share one
    // centre line.
    const float c = static_cast<float>(static_cast<int>(h / 2));
    CCNode* middle = createTipImage(kTipMiddleImage);
    middle->setPosition(CCPoint(w, c));
    middle->setAnchorPoint(CCPoint(0, 0.5f));
    left->addChild(middle);
    // For n = 4 the factor is 96 / 9, about 10.7, which stretches a 9 wide image to 96.
    middle->setScaleX(2 * kHalfWidthPerCharacter * n / kTipMiddleWidth);

    CCNode* right = createTipImage(kTipCapImage);
    right->setPosition(CCPoint(2 * kHalfWidthPerCharacter * n + 1.5f * w, c));
    right->setAnchorPoint(CCPoint(0.5f, 0.5f));
    left->addChild(right);
    // The same cap image serves both ends; its centred anchor lets it turn in place.
    right->setRotation(180);

    CCNode* label = createTipLabel(text);
    label->setAnchorPoint(CCPoint(0.5f, 0.5f));
    label->setPosition(CCPoint(kHalfWidthPerCharacter * n + w, c));
    left->addChild(label, kTipAddZ);

    // The cap starts hidden and CCShow reveals it, so nothing is drawn before the sequence runs.
    // RemoveNode comes last, once the fade and the rise have both ended.
    left->runAction(
        CCSequence::create(CCShow::create(), CCDelayTime::create(kTipWait),
                           CCSpawn::create(CCFadeOut::create(kTipFade),
                                           CCMoveBy::create(kTipFade, CCPoint(0, kTipRise)), nullptr),
                           CCCallFuncN::create(this, callfuncN_selector(RootLayer::RemoveNode)), nullptr));
    // The pieces follow the cap's movement but not its opacity, so each one needs a fade with the
    // same timing.
    for (CCNode* piece : {middle, right, label}) {
        piece->runAction(CCSequence::create(CCShow::create(), CCDelayTime::create(kTipWait),
                                            CCFadeOut::create(kTipFade), nullptr));
    }
}

// Chooses the node that will hold the tip. x and y are both input and output: they stay as they
// are when the host is returned, and become world coordinates when the running scene is.
CCNode* RootLayer::tipHost(CCNode* host, float& x, float& y) {
    CCDirector* director = CCDirector::sharedDirector();
    CCScene* running = director->getRunningScene();
    // One scene on the stack: the host's scene is the one shown, now or once a pop is done.
    if (!running || director->getSceneCount() < 2) return host;
    // The topmost ancestor tells which scene the host belongs to; a host outside any tree ends at
    // itself or at its own top node, which is not the running scene either.
    CCNode* top = host;
    while (top->getParent()) top = top->getParent();
    if (top == running) return host;
    // A scene pushed over the host's (a battle) is where the player is: the tip goes there,
    // at the same place on screen, instead of waiting unseen until that scene is left.
    const CCPoint world = host->convertToWorldSpace(CCPoint(x, y));
    x = world.x;
    y = world.y;
    return running;
}

// Callers read the size straight away, so a failed load must still yield a node. With an empty cap
// w and c are 0, and the label still lands on x: -12n from the cap, +12n inside it.
CCNode* RootLayer::createTipImage(const char* name) {
    if (!missingart::known(name)) {
        if (CCSprite* sprite = CCSprite::create(name)) return sprite;
        missingart::note(name, "RootLayer", "tips show their text alone");
    }
    // An empty sprite: no size, but it still fades and carries the rest.
    return CCSprite::create();
}

CCNode* RootLayer::createTipLabel(const char* text) {
    CCLabelTTF* label = CCLabelTTF::create(text, kTipFont, kTipFontSize);
    label->setColor(ccWHITE);
    return label;
}

void RootLayer::RemoveNode(CCNode* node) {
    if (!node) return;
    // Read before the removal, which clears the node's parent.
    CCNode* parent = node->getParent();
    // Kept across the removal: the parent may hold the last reference to the node.
    node->retain();
    node->setVisible(false);
    node->removeAllChildrenWithCleanup(true);
    node->removeFromParentAndCleanup(true);
    node->release();
    // A tip on the root layer itself, or moved onto a running scene, never takes it away.
    if (bounchRemoveParent && parent && parent != this && !dynamic_cast<CCScene*>(parent))
        parent->removeFromParentAndCleanup(true);
}

// ---------------------------------------------------------------------------
// Shared values

void RootLayer::setSoundStatus(bool bg, bool effect) {
    // Written to storage and flushed first, then copied into the fields, so the choice is kept for
    // the next start.
    CCUserDefault* defaults = CCUserDefault::sharedUserDefault();
    defaults->setBoolForKey("SoundBG", bg);
    defaults->setBoolForKey("SoundEffect", effect);
    defaults->flush();
    soundBG = bg;
    soundEffect = effect;
}

// Reads the stored value again instead of relying on the field, so a change made elsewhere under
// the same key is seen.
bool RootLayer::getSoundBG() {
    soundBG = CCUserDefault::sharedUserDefault()->getBoolForKey("SoundBG");
    return soundBG;
}

bool RootLayer::getSoundEffect() {
    soundEffect = CCUserDefault::sharedUserDefault()->getBoolForKey("SoundEffect");
    return soundEffect;
}

void RootLayer::setPressHomeTime() {
    cc_timeval now;
    CCTime::gettimeofdayCocos2d(&now, nullptr);
    pressHomeTime = static_cast<int>(now.tv_sec);
    CCLog("tv.tv_sev%d", pressHomeTime);
}

void RootLayer::synchroTime() {
    cc_timeval now;
    CCTime::gettimeofdayCocos2d(&now, nullptr);
    // A stamp of 1000 and a return at 1075 give 75; without a stamp the result is 0, not the whole
    // clock value.
    const int seconds = pressHomeTime != 0 ? static_cast<int>(now.tv_sec) - pressHomeTime : 0;
    // The seconds travel as the pointer value itself; observers never dereference it.
    CCNotificationCenter::sharedNotificationCenter()->postNotification(
        "synchroTime", reinterpret_cast<CCObject*>(static_cast<std::intptr_t>(seconds)));
    // Clearing the stamp makes a second call without a new one post 0 instead of counting the same
    // absence twice.
    pressHomeTime = 0;
    CCLog("synchroTime%d", seconds);
}

// ---------------------------------------------------------------------------
// Sharing

bool RootLayer::TipCallBack() {
    if (!tipContainer || !topContainer) return true;
    // A node with the registration tag ends the search even if it has another type; the settings
    // dialog is then not tried.
    if (CCNode* regist = tipContainer->getChildByTag(kRegistDialogTag)) {
        if (RegistLayer* dialog = dynamic_cast<RegistLayer*>(regist)) {
            dialog->WeiBoCall();
        } else {
            CCLog("microblog result: the tip container's node %d is no registration dialog",
                  kRegistDialogTag);
        }
        return true;
    }
    CCNode* frame = topContainer->getChildByTag(kSettingDialogTag);
    // Only a framed dialog carries its tag in the container, so this finds nothing when the
    // settings dialog is not open.
    if (!frame) return true;
    CCLog("topContainer>>>>>>>>>>>>>");
    CCNode* sceneRoot = frame->getChildByTag(kSettingDialogTag);
    if (!sceneRoot || sceneRoot->getChildrenCount() == 0) return true;
    // The top bar's own groups may carry tag 2 as well: the screen is the child of that tag
    // that is the settings dialog.
    for (CCObject* child : sceneRoot->getChildren()->data()) {
        CCNode* node = static_cast<CCNode*>(child);
        if (node->getTag() != kSettingDialogTag) continue;
        if (SettingLayer* settings = dynamic_cast<SettingLayer*>(node)) {
            settings->WeiBoCall();
            // Leaving at once means the child array is not walked further, should the call have
            // closed the dialog that owns it.
            break;
        }
    }
    return true;
}

void RootLayer::sendShareFinish() {
    // The reply comes back later to onHttpShareResponse on this layer.
    RequestCenter::getSingleton()->sendOnlyLabelInfo(
        this, httpresponse_selector(RootLayer::onHttpShareResponse), "user", "share");
}

void RootLayer::onHttpShareResponse(extension::CCHttpClient*, extension::CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    // Without a body the handling ends here, before parsing and before stopLoading.
    if (!body) return;
    WzModel::parseMessage(nullptr, body, nullptr, WzLayer::kDesignCenterX, WzLayer::kDesignCenterY);
    WzLoading::stopLoading();
}
