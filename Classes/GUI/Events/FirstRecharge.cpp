/*
 * Shows the first-recharge page, sends the claim and books the granted reward into the stored
 * login. The login's firstrecharge value drives the page: init offers the claim button only at
 * kClaimable, and updateUI sets kClaimed once the reward is stored. A press on the button checks
 * the hero limit and sends the request; the reply handler checks the whole reply before updateUI
 * changes anything. The page lives in the root layer's tip container, so it is closed with
 * removeTip, and a reply may arrive after that.
 */
#include "FirstRecharge.h"

#include "AnalyticsReporter.h"
#include "dragonbones/CCDragonBones.h"
#include "DataBaseTable.h"
#include "EventsCommon.h"
#include "RequestCenter.h"
#include "NewHeroRecord.h"
#include "RewardMerge.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "UserInfoParam.h"
#include "WzConfirmDialog.h"
#include "WzHeroSprite.h"
#include "WzLoading.h"
#include "WzMaskLayer.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "userLevels_userLevels.h"
#include "cocos2d.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "network/CCHttpClient.h"
#include "network/CCHttpResponse.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

using namespace cocos2d;
using namespace cocos2d::extension;

// On failure release drops the sole reference and the destructor runs at once. On success the page
// is autoreleased and needs a parent or a retain to outlive the frame.
FirstRecharge* FirstRecharge::create() {
    auto* page = new FirstRecharge();
    if (page->init()) {
        page->autorelease();
        return page;
    }
    page->release();
    return nullptr;
}

// Takes the sheet's frames out of the shared cache; a screen that looks them up by name afterwards
// has to add the sheet again.
FirstRecharge::~FirstRecharge() {
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kSheet);
}

bool FirstRecharge::init() {
    if (!WzLayer::init()) return false;
    // Set before the buttons are made, because they take touchPriority - 1 and so are served ahead
    // of the layer, which claims every touch.
    touchPriority = kTouchPriority;
    setTouchPriority(kTouchPriority);
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kSheet);
    WzMaskLayer* mask = WzMaskLayer::create();
    mask->setPosition(CCPointZero);
    addChild(mask);

    const float W = winSize.width;
    const float H = winSize.height;
    background = EventsCommon::imageOrBlank("shop/shop_first_bg.png", CCSize(900, 560), "FirstRecharge");
    background->setPosition(CCPoint(W / 2, H / 2));
    addChild(background);

    // The figure of the game's default hero, facing left.
    const std::string name = WzHeroSprite::defaultArmatureName();
    // The figure is optional: if the skeleton cannot be created, the page opens without it and
    // both buttons still work.
    if (dragonBones::CCDragonBones* hero = dragonBones::CCDragonBones::create(
            WzHeroSprite::skeletonFile(name), WzHeroSprite::atlasFile(name), name, name, "")) {
        hero->setScaleX(-1);
        hero->setPosition(CCPoint(160, 110));
        background->addChild(hero);
        hero->gotoAndPlay(name);
        figure = hero;
    }

    closeButton = EventsCommon::button("shut_btn.png", CCSize(70, 70), touchPriority - 1, this,
                                       cccontrol_selector(FirstRecharge::shutButtonCallBack));
    closeButton->setAnchorPoint(CCPoint(0.5f, 0.5f));
    closeButton->setPosition(CCPoint(798, 80));
    background->addChild(closeButton);

    claimButton = EventsCommon::button("shop_gift_btn.png", CCSize(300, 102), touchPriority - 1, this,
                                       cccontrol_selector(FirstRecharge::ReciveButtonCallBack));
    claimButton->setAnchorPoint(CCPoint(0.5f, 0.5f));
    // The position is in the background's space, though y comes from the window's height: a height
    // of 640 gives 275.
    claimButton->setPosition(CCPoint(480, H / 2 - 45));
    background->addChild(claimButton);
    // Only a reward the server says can be claimed offers the claim.
    const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    // With no stored login the button is hidden as well. A hidden control button accepts no
    // touches, so the claim cannot be sent from this page.
    if (!login || login->firstrecharge() != kClaimable) claimButton->setVisible(false);
    return true;
}

// removeTip drops the page while its own button callback is still running. The retain and
// autorelease pair puts off its destruction until the frame's pool is drained.
void FirstRecharge::shutButtonCallBack(CCObject*, unsigned int) {
    playButtonSound();
    retain();
    autorelease();
    RootLayer::getInstance()->removeTip();
}

// The reward can include a hero, so the number of heroes held is compared with the cap for the
// player's level before anything is sent. At the cap a tip is shown and no request goes out.
void FirstRecharge::ReciveButtonCallBack(CCObject*, unsigned int) {
    playButtonSound();
    const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    if (!login) return;
    const userLevels_userLevels row =
        DataBaseTable<userLevels_userLevels>::findDataById(login->characters().level());
    // Without the level's row the client knows no limit: the server decides.
    if (row.id == kRecordNotFound) {
        CCLog("first recharge: no level row for level %d; the hero limit is left to the server",
              login->characters().level());
    } else if (row.heroCapReached(login->robotfs_size())) {
        RootLayer::getInstance()->BounchTip(background, kHeroLimitTip, winSize.width / 2,
                                            winSize.height / 2 - 45, false);
        return;
    }
    RequestCenter::getSingleton()->sendOnlyLabelInfo(
        this, httpresponse_selector(FirstRecharge::onHttpRequestRecive), "firstevent", "reward");
}

// Grants all or nothing. The checks run over the complete reply first and the login is changed
// afterwards, in updateUI. If a reply carries 50 lancoin and its second award is unusable, nothing
// is stored, the 50 included.
void FirstRecharge::onHttpRequestRecive(CCHttpClient*, CCHttpResponse* response) {
    playOpenSurface();
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    FirstPayEventResp reply;
    const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    bool granted = WzModel::acceptReply(&reply, body, nullptr, 480, 320) && login;
    if (granted && !(reply.lancoin() > 0 || reply.award_size() > 0)) {
        // Nothing named as given: the reward is not known to have been granted.
        WzModel::incompleteReply("firstevent/reward", "lancoin or award", nullptr, 480, 320);
        granted = false;
    }
    // granted in the condition ends the loop at the first bad award, so one failure is reported,
    // not several. Heroes have their own check; other kinds go through RewardMerge::usable.
    for (int i = 0; granted && i < reply.award_size(); ++i) {
        const Award& award = reply.award(i);
        if (award.awardtype() == AWARD_ROBOT) {
            granted =
                NewHeroRecord::accepted("firstevent/reward", award.robotf(), *login, 0, nullptr, 480, 320);
        } else if (!RewardMerge::usable(*login, award)) {
            WzModel::incompleteReply("firstevent/reward", "usable award", nullptr, 480, 320);
            granted = false;
        }
    }
    if (granted) {
        // The server has granted the reward: it is stored even when the page has closed
        // meanwhile; only the page is its own.
        if (EventsCommon::inTips(this)) {
            playOpenSurface();
            // Needed beyond the removal itself: updateUI and winSize are still used on this object
            // after removeTip has let it go.
            retain();
            autorelease();
            RootLayer::getInstance()->removeTip();
        } else {
            CCLog("first recharge: the reply came after the page closed; the reward is kept");
        }
        updateUI(&reply);
        RootLayer::getInstance()->BounchTip(nullptr, kClaimedTip, winSize.width / 2, winSize.height / 2,
                                            false);
        playSound("ui/receie.wav", false);
    }
    // Reached whether the reward was granted or refused, so the loading display does not stay up
    // after a rejected reply.
    WzLoading::stopLoading();
}

// Adds an already checked reply to the stored login and tells listeners what changed. It uses no
// nodes of the page, which lets it run after the page has closed. It must run once per grant,
// since each call adds the amounts again.
void FirstRecharge::updateUI(FirstPayEventResp* reply) {
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    if (!reply || !login) return;
    UserInfoParam* param = UserInfoParam::create();
    Characters* c = login->mutable_characters();
    if (reply->lancoin() > 0) {
        // Called before the balance changes so that it gets the old amount: with 100 held and 60
        // granted it receives 60 and 100, and 160 is stored.
        wzplatform::AnalyticsReporter::shared().currencyGained("首冲奖励", reply->lancoin(), c->lancoin(),
                                                               "兰钻");
        param->lancoinChanged = true;
        c->set_lancoin(c->lancoin() + reply->lancoin());
    }
    for (const Award& award : reply->award()) {
        switch (award.awardtype()) {
            case AWARD_EQUIP:
                RewardMerge::addEquip(*login, award);
                break;
            case AWARD_ROBOT_FRAGMENT:
            case AWARD_ENHANCE_MATERIAL:
                RewardMerge::addToBag(*login, award);
                break;
            case AWARD_GOLD:
                // Adds to the current balance, so several gold awards in one reply add up.
                c->set_gold(c->gold() + award.awardnum());
                param->goldChanged = true;
                break;
            case AWARD_ROBOT:
                RewardMerge::addHero(*login, award.robotf());
                break;
            default:
                break;
        }
    }
    // Recorded with the reward, so a page opened later from the same login does not offer the
    // claim again.
    login->set_firstrecharge(kClaimed);
    // Posted once, after the changes above, because observers are called during the post and would
    // otherwise read unfinished balances. It goes out even when neither currency flag is set.
    CCNotificationCenter::sharedNotificationCenter()->postNotification(WzConfirmDialog::kUpdateUiInfo, param);
}

bool FirstRecharge::ccTouchBegan(CCTouch*, CCEvent*) {
    return true;
}

void FirstRecharge::ccTouchMoved(CCTouch*, CCEvent*) {}

void FirstRecharge::ccTouchEnded(CCTouch*, CCEvent*) {}

void FirstRecharge::ccTouchCancelled(CCTouch*, CCEvent*) {}

// Swallowing is on and ccTouchBegan returns true, so touches do not reach delegates with a higher
// priority number while the page is open.
void FirstRecharge::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}
