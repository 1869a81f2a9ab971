/*
 * Turns a row's kind into its picture buttons and their presses into a popup, a page or a server
 * request. A press counts only when the cell was armed through SetTouchCell, and it uses that
 * arming up. Level reward and sign-in need a server reply first; the replies come back to the
 * cell, which opens the next popup or page only if the activities page above it is still open.
 * Claimed first recharge and the VIP page are decided locally, from the login data and
 * g_iNextLvNum.
 */
#include "ActivityCell.h"

#include "ActivityLayer.h"
#include "ActivityTip.h"
#include "CheckLayer.h"
#include "EventsCommon.h"
#include "FirstRecharge.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "vipDetailLayer.h"
#include "cocos2d.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "network/CCHttpClient.h"
#include "network/CCHttpResponse.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

// The tag does double duty: it names the side of the row and selects the press callback.
struct RowButton {
    int kind;
    int tag;
    const char* frame;
};
// Kind 1 matches two entries and gets both sides; kind 2 has only a right button, kind 3 only a
// left one. The callbacks rely on this split.
const RowButton kButtons[] = {{1, ActivityCell::kLeftTag, "shop_activity_1.png"},
                              {1, ActivityCell::kRightTag, "shop_activity_2.png"},
                              {2, ActivityCell::kRightTag, "shop_activity_4.png"},
                              {3, ActivityCell::kLeftTag, "shop_activity_5.png"}};

}  // namespace

ActivityCell::ActivityCell() = default;

ActivityCell::~ActivityCell() = default;

// Old buttons and any unspent arming go first, so a reused cell cannot act for the row it showed
// before.
void ActivityCell::init(int kind) {
    m_kind = kind;
    m_armed = false;
    CCLog("ActivityCell%d", kind);
    removeAllChildrenWithCleanup(true);
    const float W = CCDirector::sharedDirector()->getWinSize().width;
    for (const RowButton& b : kButtons) {
        if (b.kind != kind) continue;
        CCControlButton* button =
            EventsCommon::button(b.frame, CCSize(463, 176), kButtonPriority, this,
                                 b.tag == kLeftTag ? cccontrol_selector(ActivityCell::Btn1CallBack)
                                                   : cccontrol_selector(ActivityCell::Btn2CallBack));
        button->setAnchorPoint(CCPoint(0.5f, 0.5f));
        // Centres lie 240 either side of the middle: at a width of 1136 that is x 328 and 808,
        // leaving 17 between two buttons 463 wide. 88 is half the row height.
        button->setPosition(CCPoint(b.tag == kLeftTag ? W / 2 - 240 : W / 2 + 240, 88));
        addChild(button, 0, b.tag);
    }
}

void ActivityCell::draw() {
    CCNode::draw();
}

// Null when the row's kind has no button on that side.
CCControlButton* ActivityCell::button(int tag) const {
    return dynamic_cast<CCControlButton*>(const_cast<ActivityCell*>(this)->getChildByTag(tag));
}

// The sound plays even for a press that is then refused. Clearing the flag makes one reported tap
// good for one action.
bool ActivityCell::takeArming() {
    playButtonSound();
    if (!m_armed) return false;
    m_armed = false;
    return true;
}

// Climbs the parents to the page, since a reply can arrive after the player has left. A cell that
// is no longer under a page gives false.
bool ActivityCell::pageOpen() {
    for (CCNode* n = getParent(); n; n = n->getParent())
        if (auto* page = dynamic_cast<ActivityLayer*>(n)) return EventsCommon::inDialogs(page);
    return false;
}

void ActivityCell::Btn1CallBack(CCObject*, unsigned int) {
    if (!takeArming()) return;
    if (m_kind == 1) {
        RequestCenter::getSingleton()->sendOnlyLabelInfo(
            this, httpresponse_selector(ActivityCell::onHttpRequestLevelToLanbi), "event", "showUpgradeLv");
    } else if (m_kind == 3) {
        vipDetailLayer::open(g_iNextLvNum);
    }
}

// Without login data the first recharge counts as unclaimed and its page opens.
void ActivityCell::Btn2CallBack(CCObject* sender, unsigned int) {
    if (!takeArming()) return;
    if (m_kind == 1) {
        const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
        if (login && login->firstrecharge() == FirstRecharge::kClaimed) {
            auto* node = dynamic_cast<CCNode*>(sender);
            // A node's position is relative to its parent, so the parent converts it; the tip then
            // appears at the button, or at a fixed point when the sender is no placed node.
            const CCPoint at = node && node->getParent()
                                   ? node->getParent()->convertToWorldSpace(node->getPosition())
                                   : CCPoint(480, 320);
            RootLayer::getInstance()->BounchTip(nullptr, kClaimedTip, at.x, at.y, false);
            return;
        }
        if (FirstRecharge* page = FirstRecharge::create())
            RootLayer::getInstance()->addTipDialog(page, true, 0);
    } else if (m_kind == 2) {
        RequestCenter::getSingleton()->sendCheckInfo(
            this, httpresponse_selector(ActivityCell::onHttpRequestCheck), "user", "signStatus");
    }
}

// The new popup puts itself into the tip container, so its pointer is not kept. A refused or
// incomplete reply still ends the loading display.
void ActivityCell::onHttpRequestLevelToLanbi(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    EventUpgradeResp reply;
    if (WzModel::acceptReply(&reply, body, nullptr, 480, 320)) {
        // Without the amount the popup would offer nothing it knows of.
        if (!reply.has_lanaward())
            WzModel::incompleteReply("event/showUpgradeLv", "lanAward", nullptr, 480, 320);
        else if (pageOpen())
            ActivityTip::createLevelTolan(reply.lanaward());
    }
    WzLoading::stopLoading();
}

// The reply is parsed before the page is checked; the calendar opens with the status just
// received.
void ActivityCell::onHttpRequestCheck(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    GetSignStatusResp reply;
    if (WzModel::acceptReply(&reply, body, nullptr, 480, 320) && pageOpen())
        CheckLayer::openWithStatus(reply);
    WzLoading::stopLoading();
}
