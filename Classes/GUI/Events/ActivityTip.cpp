/*
 * Shows the level reward in a panel read from a scene file and collects it from the server. The
 * popup enters the root layer's tip container while it is being initialised, before its labels and
 * buttons are wired up. Collecting sends a request; the reply carries the new balance, which is
 * stored in the login data and announced to the rest of the interface. Closing the popup does not
 * undo a request already sent, so the reply handler separates what belongs to the popup from what
 * belongs to the player.
 */
#include "ActivityTip.h"

#include "AnalyticsReporter.h"
#include "EventsCommon.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "StringUtil.h"
#include "UserInfoParam.h"
#include "WzConfirmDialog.h"
#include "WzLoading.h"
#include "WzMaskLayer.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "missingart.h"
#include "cocos2d.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"
#include "network/CCHttpClient.h"
#include "network/CCHttpResponse.h"

using namespace cocos2d;
using namespace cocos2d::extension;

ActivityTip* ActivityTip::createLevelTolan(int amount) {
    auto* tip = new ActivityTip();
    if (tip->initInfoLevelTolan(amount)) {
        tip->autorelease();
        return tip;
    }
    tip->release();
    return nullptr;
}

ActivityTip::ActivityTip() = default;

ActivityTip::~ActivityTip() = default;

// initCommon comes first, since it provides sceneRoot and touchPriority. A missing panel is still
// a success: the popup is already in the tip container with its mask. Each control is looked up by
// tag and skipped when absent or of another class, so the others still work.
bool ActivityTip::initInfoLevelTolan(int value) {
    if (!WzLayer::init()) return false;
    initCommon();
    panel = sceneRoot->getChildByTag(kLevelPanel);
    amount = value;
    if (!panel) {
        missingart::note(std::string(kSceneFile) + "#1", "ActivityTip",
                         "the popup shows only its close area");
        return true;
    }
    panel->setVisible(true);
    if (auto* label = dynamic_cast<CCLabelTTF*>(panel->getChildByTag(kAmountLabel)))
        label->setString(StringUtil::Format("%d", value).c_str());
    if (auto* collect = dynamic_cast<CCControlButton*>(panel->getChildByTag(kCollectButton))) {
        // -30, one ahead of the popup's own -29; the popup swallows what reaches it, so an equal
        // or later button could miss its presses.
        collect->setTouchPriority(touchPriority - 1);
        collect->addTargetWithActionForControlEvents(this, cccontrol_selector(ActivityTip::ReciveBtnCall),
                                                     CCControlEventTouchUpInside);
        // Nothing to collect, so the button is disabled; ReciveBtnCall checks the amount itself as
        // well.
        if (value <= 0) collect->setEnabled(false);
    }
    if (auto* close = dynamic_cast<CCControlButton*>(panel->getChildByTag(kCloseButton))) {
        close->setTouchPriority(touchPriority - 1);
        close->addTargetWithActionForControlEvents(this, cccontrol_selector(ActivityTip::CancleBtnCall),
                                                   CCControlEventTouchUpInside);
    }
    return true;
}

void ActivityTip::initCommon() {
    // A scene file already noted as missing is not read again.
    if (!missingart::known(kSceneFile)) {
        CCBReader* reader = new CCBReader(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
        sceneRoot = reader->readNodeGraphFromFile(kSceneFile, this);
        reader->release();
        if (!sceneRoot) missingart::note(kSceneFile, "ActivityTip", "the popup shows no panel");
    }
    // An empty node takes the scene's place, so later code can position it and search it without a
    // null check; the search for the panel then finds nothing.
    if (!sceneRoot) sceneRoot = CCNode::create();
    sceneRoot->setPosition(designOffset);
    // Order 2 keeps the panel above the mask, which is added later but at order 0.
    addChild(sceneRoot, 2);
    // Set before addTipDialog, because entering the running scene can register the touch handler,
    // and that reads touchPriority.
    touchPriority = kTouchPriority;
    setTouchPriority(kTouchPriority);
    RootLayer::getInstance()->addTipDialog(this, true, kTipTag);
    initMaskColorLayer();
}

void ActivityTip::initMaskColorLayer() {
    WzMaskLayer* mask = WzMaskLayer::create();
    mask->setPosition(CCPointZero);
    addChild(mask);
}

// The amount only decides whether to ask; it is not passed with the request, and the balance is
// taken from the reply.
void ActivityTip::ReciveBtnCall(CCObject* sender, unsigned int) {
    playButtonSound();
    if (amount > 0) {
        RequestCenter::getSingleton()->sendOnlyLabelInfo(
            this, httpresponse_selector(ActivityTip::onHttpRequestReceiveLanbi), "event", "gainUpgradeLv");
        return;
    }
    auto* node = dynamic_cast<CCNode*>(sender);
    // The collect button's position is in the panel's coordinates, hence the panel goes along as
    // the tip's parent.
    const CCPoint at = node ? node->getPosition() : CCPointZero;
    RootLayer::getInstance()->BounchTip(panel, kNothingTip, at.x, at.y, false);
}

void ActivityTip::CancleBtnCall(CCObject*, unsigned int) {
    playButtonSound();
    RootLayer::getInstance()->removeTip();
}

void ActivityTip::onHttpRequestReceiveLanbi(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    EventUpgradeResp reply;
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    // Noted before the reply is handled. removeTip names no popup, so calling it after this one
    // has closed could take away another.
    const bool shown = EventsCommon::inTips(this);
    // Without login data there is no balance to update, so even an accepted reply ends here.
    if (!WzModel::acceptReply(&reply, body, nullptr, 480, 320) || !login) {
        WzLoading::stopLoading();
        return;
    }
    if (!reply.has_userlan()) {
        // Without the new balance there is nothing to store: a failure, the popup stays.
        WzModel::incompleteReply("event/gainUpgradeLv", "userLan", nullptr, winSize.width / 2,
                                 winSize.height / 2);
        WzLoading::stopLoading();
        return;
    }
    // The server has paid out: the balance is stored even when the popup has closed
    // meanwhile; only the popup is its own.
    if (shown) RootLayer::getInstance()->removeTip();
    Characters* c = login->mutable_characters();
    // Read before the new balance overwrites it. With 120 before and 150 in the reply, 30 is
    // reported as gained; with 120 or less in the reply nothing is reported, yet the balance is
    // still stored.
    const int before = c->lancoin();
    // The reply carries the new balance: what was gained is the difference.
    const int gained = reply.userlan() - before;
    if (gained > 0)
        wzplatform::AnalyticsReporter::shared().currencyGained("冲击奖励", gained, before, "兰钻");
    // Stored before the notification, which calls its observers at once: they must find the new
    // balance. The flag tells them that this coin changed.
    c->set_lancoin(reply.userlan());
    UserInfoParam* param = UserInfoParam::create();
    param->lancoinChanged = true;
    CCNotificationCenter::sharedNotificationCenter()->postNotification(WzConfirmDialog::kUpdateUiInfo, param);
    // Centred on the screen with no parent node, because the panel may be gone by now.
    RootLayer::getInstance()->BounchTip(nullptr, kCollectedTip, winSize.width / 2, winSize.height / 2, false);
    playSound("ui/receie.wav", false);
    WzLoading::stopLoading();
}

// Takes every touch the buttons did not, so nothing of later priority beneath the popup reacts
// while it is up.
bool ActivityTip::ccTouchBegan(CCTouch*, CCEvent*) {
    return true;
}

void ActivityTip::ccTouchMoved(CCTouch*, CCEvent*) {}

void ActivityTip::ccTouchEnded(CCTouch*, CCEvent*) {}

void ActivityTip::ccTouchCancelled(CCTouch*, CCEvent*) {}

void ActivityTip::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}
