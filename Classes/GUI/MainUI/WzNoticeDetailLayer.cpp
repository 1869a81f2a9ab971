/*
 * Shows one mail and runs its claim from tap to stored awards. The mail given to init is copied,
 * and that copy drives the texts, the attachments and the state of the claim button. A tap goes
 * from onDrawAward to the server and comes back in onHttpResponse, where awardsFit has to agree
 * before updateUI touches the stored login reply. The copy's received flag links the steps: once
 * it is set, no further claim is sent and the button is drawn as claimed. Scene nodes are found by
 * tag, and a missing one is passed over.
 */
#include "WzNoticeDetailLayer.h"

#include "AnalyticsReporter.h"
#include "HubScreens.h"
#include "PersonScreens.h"
#include "RequestCenter.h"
#include "RewardMerge.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "StringUtil.h"
#include "UserInfoParam.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "equips_equips.h"
#include "items_items.h"
#include "missingart.h"
#include "CCDirector.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "include/CCProtocols.h"
#include "network/CCHttpRequest.h"
#include "network/CCHttpResponse.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCNotificationCenter.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

#include <strings.h>

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

// The cast goes to the label protocol rather than to one label class, so text and atlas labels
// both work. A null node or a node that is no label is left alone.
void setText(CCNode* node, const std::string& text) {
    if (CCLabelProtocol* label = dynamic_cast<CCLabelProtocol*>(node)) label->setString(text.c_str());
}

// Returns null when the frame is not cached. The lookup comes first because
// createWithSpriteFrameName asserts on a name the cache does not hold.
CCSprite* frameSprite(const char* name) {
    if (CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name))
        return CCSprite::createWithSpriteFrameName(name);
    if (!missingart::known(name))
        missingart::note(name, "WzNoticeDetailLayer", "the attachment shows no icon");
    return nullptr;
}

}  // namespace

WzNoticeDetailLayer::WzNoticeDetailLayer() = default;

WzNoticeDetailLayer::~WzNoticeDetailLayer() = default;

// The order matters: the copied mail and a non-null sceneRoot must both be there before
// placeAttachments and updateDrawAwardButton run, since those two use them without a check.
bool WzNoticeDetailLayer::init(const MailF& shown) {
    if (!WzLayer::init()) return false;
    mail = shown;
    // registerWithTouchDispatcher reads this value, so it has to be set before the layer registers
    // for touches.
    touchPriority = kDefaultTouchPriority;
    sceneRoot = missingart::readScene(kSceneFile, this, "WzNoticeDetailLayer",
                                      "the mail shows nothing but can be closed");
    // An empty node takes the place of an unreadable scene. Every tag lookup on it then gives
    // null, so the code below needs no separate path.
    if (!sceneRoot) sceneRoot = CCNode::create();
    addChild(sceneRoot);

    if (auto* back = dynamic_cast<CCControl*>(sceneRoot->getChildByTag(kBackButton)))
        back->addTargetWithActionForControlEvents(this, cccontrol_selector(WzNoticeDetailLayer::onBack),
                                                  CCControlEventTouchUpInside);
    if (auto* exit = dynamic_cast<CCControl*>(sceneRoot->getChildByTag(kExitButton)))
        exit->addTargetWithActionForControlEvents(
            this, cccontrol_selector(WzNoticeDetailLayer::exitButtonCallBack), CCControlEventTouchUpInside);

    // Tags are looked up among direct children only, which is why the group and the subject label
    // can both have tag 1: the label is child 1 of the group, the group is child 1 of the scene.
    if (CCNode* group = sceneRoot->getChildByTag(kMailGroup)) {
        setText(group->getChildByTag(kSubjectLabel), mail.subject());
        std::string text = mail.content();
        // Line breaks can arrive as the two characters backslash and n, and are turned into real
        // ones here. This works on a local string, so the stored mail keeps its raw content.
        StringUtil::ReplaceAll(text, "\\n", "\n");
        setText(group->getChildByTag(kTextLabel), text);
    }
    placeAttachments();
    updateDrawAwardButton();
    return true;
}

// Handles at most the first three attachments. The icons are added as new children of the group,
// so a second call on the same scene would stack them.
void WzNoticeDetailLayer::placeAttachments() {
    CCNode* group = sceneRoot->getChildByTag(kMailGroup);
    if (!group) return;
    const int count = mail.mailawards_size();
    const float half = winSize.width / 2;
    for (int i = 0; i < count && i < 3; ++i) {
        const Award& award = mail.mailawards(i);
        // A skipped entry still counts in the size and keeps its slot, so the others do not move
        // up.
        if (award.awardtype() < 1) continue;
        // A single attachment uses slot 5 with count label 6. Three use slots 15, 5 and 17 with
        // labels 16, 6 and 18.
        const int slot = count == 1 ? kMiddleSlot : kSlotTags[i];
        CCLog("iIndexTag%dm_GmNoticeF.mailawards_size()%d", slot, count);
        CCNode* place = group->getChildByTag(slot);
        CCNode* icon = initAwardSprite(award.awardtype(), award.awardxmlid());
        if (icon) {
            if (place) icon->setPosition(place->getPosition());
            // The icon's right edge, at half its height, sits on the slot's point.
            icon->setAnchorPoint(CCPoint(1, 0.5f));
            group->addChild(icon);
        }
        CCNode* label = group->getChildByTag(slot + 1);
        if (label) {
            label->setVisible(true);
            setText(label, std::to_string(award.awardnum()));
        }
        // A pair would land in the left and middle slots, so it is spread around the screen's
        // centre instead. With a width of 960, half is 480: the left icon goes to x 270 and its
        // label to 280, the right ones to 680 and 690. The heights stay those of the slots, and an
        // entry without an icon is not moved.
        if (count == 2 && icon) {
            const bool left = i == 0;
            icon->setPositionX(left ? half - 210 : half + 200);
            if (label) label->setPositionX(left ? half - 200 : half + 210);
        }
    }
}

// The table id matters only for items and equipment; the other types have one fixed picture each.
CCNode* WzNoticeDetailLayer::initAwardSprite(int type, int tableId) {
    CCLog("initAwardSprite%d", type);
    switch (type) {
        case AWARD_ROBOT_FRAGMENT:
        case AWARD_ENHANCE_MATERIAL: {
            // Both award types read the same table, and the row's own type, not the award type,
            // picks the kind of icon.
            const items_items row = DataBaseTable<items_items>::findDataById(tableId);
            if (row.id == kRecordNotFound) return nullptr;
            if (row.type == 1) return PersonScreens::fragmentIcon(row, 0, false);
            if (row.type == 2) return HubScreens::materialIcon(row, false);
            return nullptr;
        }
        case AWARD_EQUIP: {
            const equips_equips row = DataBaseTable<equips_equips>::findDataById(tableId);
            if (row.id == kRecordNotFound) return nullptr;
            return HubScreens::weaponIcon(row, false);
        }
        case AWARD_GOLD:
            return frameSprite("gold.png");
        case AWARD_LAN:
        case AWARD_EXP:
            return frameSprite("blue.png");
        case AWARD_ENERGY:
            return frameSprite("strength_icon.png");
        case AWARD_ROB_ENERGY:
            return frameSprite("sugar_icon.png");
        default:
            return nullptr;
    }
}

// Sets one of three states from the mail: no award hides button and mark, a claimed award shows a
// disabled button, an open one shows a button that can be pressed. It runs from init and again
// after a successful claim.
void WzNoticeDetailLayer::updateDrawAwardButton() {
    CCNode* group = sceneRoot->getChildByTag(kMailGroup);
    auto* button = group ? dynamic_cast<CCControlButton*>(group->getChildByTag(kClaimButton)) : nullptr;
    if (!button) return;
    CCNode* mark = group->getChildByTag(kAttachmentMark);
    if (!mail.isaward()) {
        button->setVisible(false);
        if (mark) mark->setVisible(false);
        return;
    }
    if (mark) mark->setVisible(true);
    button->setVisible(true);
    if (mail.freceive()) {
        button->setEnabled(false);
        // The claimed picture belongs to the disabled state only. If the frame is not cached, the
        // button is still disabled and keeps its former look.
        if (CCSpriteFrame* frame =
                CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(kClaimedFrame))
            button->setBackgroundSpriteFrameForState(frame, CCControlStateDisabled);
        return;
    }
    button->setEnabled(true);
    // Removing the target first keeps a single registration however often this runs; with two, one
    // tap would send two claims.
    button->removeTargetWithActionForControlEvents(this, cccontrol_selector(WzNoticeDetailLayer::onDrawAward),
                                                   CCControlEventTouchUpInside);
    button->addTargetWithActionForControlEvents(this, cccontrol_selector(WzNoticeDetailLayer::onDrawAward),
                                                CCControlEventTouchUpInside);
}

void WzNoticeDetailLayer::onBack(CCObject*, unsigned int) {
    playButtonSound();
    RootLayer::getInstance()->dismissDialog(nullptr, true);
}

void WzNoticeDetailLayer::exitButtonCallBack(CCObject*, unsigned int) {
    playButtonSound();
    RootLayer::getInstance()->dismissAllDialog();
}

// The request carries kClaimTag, by which onHttpResponse recognises its reply.
void WzNoticeDetailLayer::onDrawAward(CCObject*, unsigned int) {
    playButtonSound();
    if (mail.freceive()) return;
    RequestCenter::getSingleton()->sendReceiveSystemMessage(
        this, httpresponse_selector(WzNoticeDetailLayer::onHttpResponse), "gm", "receive", mail.id(),
        static_cast<int>(mail.type()), kClaimTag);
}

void WzNoticeDetailLayer::onHttpResponse(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    // The loading display ends before the tag and the content are checked, so a refused or
    // unrelated reply does not leave it up.
    WzLoading::stopLoading();
    const char* tag = response->getHttpRequest() ? response->getHttpRequest()->getTag() : "";
    if (strcasecmp(tag, std::to_string(kClaimTag).c_str()) != 0) return;
    GmReceiveResp reply;
    // A refused claim: the server's prompt is up; nothing was granted, so the mail stays
    // in the mailbox and can be claimed again. So does a claim that names no award, or one
    // the mail does not carry or without what it gives.
    if (!WzModel::acceptReply(&reply, body, nullptr, 480, 320) || !awardsFit(reply)) return;
    // The server has granted the claim: the awards are stored and the mailbox drops the mail
    // even when this detail has closed meanwhile; only its own nodes are left alone then.
    updateUI(reply);
    // Must come before updateDrawAwardButton, which reads this flag to choose the claimed look.
    mail.set_freceive(true);
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    RootLayer::getInstance()->BounchTip(nullptr, kClaimedTip, window.width / 2, window.height / 2, false);
    playSound("ui/receie.wav", false);
    idCallback(mail.id());
    if (!isRunning()) return;
    updateDrawAwardButton();
    RootLayer::getInstance()->dismissDialog(nullptr, true);
}

// Makes two checks: the awards must be usable for the stored login, and each must be of a type the
// mail shows. A mail that lists no attachments has nothing to compare with, so the first check
// decides alone.
bool WzNoticeDetailLayer::awardsFit(const GmReceiveResp& reply) const {
    const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    if (!login || !RewardMerge::allUsable(*login, reply.awards())) {
        WzModel::incompleteReply("gm/receive", "awards", nullptr, 480, 320);
        return false;
    }
    if (mail.mailawards_size() == 0) return true;
    // Only types are compared, not amounts or table ids. For a mail with gold and energy, a reply
    // with gold alone passes, while one with gold and equipment is refused as a whole.
    for (const Award& award : reply.awards()) {
        bool attached = false;
        for (const Award& shown : mail.mailawards())
            attached = attached || shown.awardtype() == award.awardtype();
        if (!attached) {
            // The claim gives what the mail did not carry: not the claim of this mail.
            WzModel::otherRecordReply("gm/receive", "award type", mail.mailawards(0).awardtype(),
                                      award.awardtype(), nullptr, 480, 320);
            return false;
        }
    }
    return true;
}

// Static and independent of the layer's nodes, so it can run after the detail has left the screen.
void WzNoticeDetailLayer::updateUI(const GmReceiveResp& reply) {
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    if (!login) return;
    UserInfoParam* changed = UserInfoParam::create();
    RewardMerge::Changed flags;
    for (const Award& award : reply.awards()) {
        // Reported before the award is applied, so the balance passed along is the one from before
        // it: with 100 held and 20 granted, the report carries 20 and 100.
        if (award.awardtype() == AWARD_LAN)
            wzplatform::AnalyticsReporter::shared().currencyGained("通知获得", award.awardnum(),
                                                                   login->characters().lancoin(), "兰钻");
        // One flags object collects the changes of all awards, so a single notification after the
        // loop covers them.
        RewardMerge::apply(*login, award, flags);
    }
    changed->goldChanged = flags.gold;
    changed->lancoinChanged = flags.lancoin;
    changed->energyChanged = flags.energy;
    changed->robEnergyChanged = flags.robEnergy;
    CCNotificationCenter::sharedNotificationCenter()->postNotification("UPDATE_UIINFO", changed);
}

// Claims every touch. With the swallowing set at registration, nothing registered behind this
// layer reacts while the mail is open, and the empty handlers below need do nothing more.
bool WzNoticeDetailLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    return true;
}

void WzNoticeDetailLayer::ccTouchMoved(CCTouch*, CCEvent*) {}

void WzNoticeDetailLayer::ccTouchEnded(CCTouch*, CCEvent*) {}

void WzNoticeDetailLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

void WzNoticeDetailLayer::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}
