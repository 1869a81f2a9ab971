/*
 * Runs the screen where heroes are offered in a row of slots, the offer is renewed for free or for
 * payment, and a hero is bought from a detail card. initInfo builds the nodes and shows the first
 * offer; after that each renewal goes through SendRefreshHero and its reply handler, which charges
 * the stored login and calls offer and setInfo. A tap on a figure opens the card, whose buy button
 * leads through a confirmation to the purchase request and its reply. refreshKind and buyingKind
 * carry what was asked for until the reply arrives, and a non-null detailRoot means that a card is
 * open. Accepted replies change the stored login even when the screen has gone.
 */
#include "SummonLayer.h"

#include "AnalyticsReporter.h"
#include "CCNewHeroAniLayer.h"
#include "GuideIds.h"
#include "HubScreens.h"
#include "NewHeroRecord.h"
#include "NewbieguideLayer.h"
#include "PersonScreens.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "StringUtil.h"
#include "UserInfoParam.h"
#include "WzConfirmDialog.h"
#include "WzHeroSprite.h"
#include "WzLoading.h"
#include "WzMaskLayer.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "heros_heros.h"
#include "missingart.h"
#include "personui.h"
#include "skills_skills.h"
#include "userLevels_userLevels.h"
#include "CCDirector.h"
#include "actions/CCActionInstant.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemSprite.h"
#include "network/CCHttpResponse.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCNotificationCenter.h"
#include "textures/CCTextureCache.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

#include <cstdint>
#include <string>

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

// Names this screen to the helpers that load its art.
constexpr const char* kWho = "summon screen";
// Green marks a count with summons left; red marks a count of none, or the running clock.
const ccColor3B kGreen = {146, 226, 20};
const ccColor3B kRed = {255, 73, 73};

// Null while no login is stored; each handler below tests it before use.
LoginResp* login() {
    return WzModelCenter::getSingleton()->getLoginInfo();
}

// Minutes are not folded into hours: 300 gives 05:00 and 3725 gives 62:05.
std::string clock(int seconds) {
    return StringUtil::Format("%02d:%02d", seconds / 60, seconds % 60);
}

// Null when the root or the tag is missing or the node is no CCLabelTTF; nothing is written then.
// fillCard uses the returned label to line up the stars.
CCLabelTTF* setText(CCNode* root, int tag, const std::string& text) {
    auto* label = root ? dynamic_cast<CCLabelTTF*>(root->getChildByTag(tag)) : nullptr;
    if (label) label->setString(text.c_str());
    return label;
}

}  // namespace

SummonLayer* SummonLayer::create(const PreviousRefreshResp& reply) {
    auto* screen = new SummonLayer();
    if (screen->initInfo(reply)) {
        screen->autorelease();
        return screen;
    }
    // initInfo fails only where WzLayer::init does, before the observer, the background or a
    // button exists, so the object is deleted directly and never reaches the pool.
    delete screen;
    return nullptr;
}

// The notification centre does not retain its observers, so a screen left registered would be
// called after its death.
SummonLayer::~SummonLayer() {
    CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kSheet);
}

bool SummonLayer::initInfo(const PreviousRefreshResp& reply) {
    if (!WzLayer::init()) return false;
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(SummonLayer::OnSynchroTime), "synchroTime", nullptr);
    // Loaded before any node is built from a frame name; the destructor takes the frames out
    // again.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kSheet);
    background = personui::fileSprite("summon/summon_bg.jpg", kWho);
    // Without its picture the screen still needs the parent of its nodes.
    if (!background) background = CCSprite::create();
    // Children are placed in the background's own space, whose origin is its lower left corner.
    background->setPosition(CCPoint(winSize.width / 2, winSize.height / 2));
    background->setContentSize(background->getContentSize().width > 0 ? background->getContentSize()
                                                                      : winSize);
    addChild(background, 0);
    // Set before touches are enabled, because registerWithTouchDispatcher reads it.
    touchPriority = kTouchPriority;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    initHttpInfo(reply);
    return true;
}

// Copies the counters, then builds and fills the screen. The order is fixed: initTextInfo places
// its labels by the buttons from initBtnInfo, and setInfo writes to nodes from both.
void SummonLayer::initHttpInfo(const PreviousRefreshResp& reply) {
    times = reply.times();
    maxTimes = reply.maxtimes();
    m_iColdTimes = reply.totalcd();
    nextStar4 = reply.nextstar4();
    initBtnInfo();
    initTextInfo();
    // No flash on opening: it marks a renewed offer only.
    offer(reply, false);
    setInfo();
    // The summon guide's next point is the free summon.
    if (!freeItem->isEnabled())
        NewbieguideLayer::endForRefusal(guideid::kSummon, "the free summon", "no free summon is left");
}

// Puts an offer into the slots, replacing what each one held. It is a template because the opening
// reply and the renewal reply are different messages with the same robotxmlids field. An offer of
// the ids 12 and 0 fills slot 0 and empties all the others; ids beyond kSlots are only logged.
template <typename Reply>
void SummonLayer::offer(const Reply& reply, bool flash) {
    if (reply.robotxmlids_size() > kSlots)
        CCLog("summon: %d heroes offered, the screen shows the first %d", reply.robotxmlids_size(), kSlots);
    for (int i = 0; i < kSlots; ++i) {
        // A slot the offer leaves out (or names no hero for) is empty: no figure, nothing to buy.
        const int id = i < reply.robotxmlids_size() ? reply.robotxmlids(i) : 0;
        // Stored before the empty test, so a slot without a hero holds a value below 1 and
        // ccTouchEnded passes over it.
        offeredHeroIds[i] = id;
        if (id < 1) {
            if (heroFigures[i]) heroFigures[i]->removeFromParentAndCleanup(true);
            // The parent's release may have freed the figure, so the pointer must not survive; the
            // null also tells the other methods that nothing stands here.
            heroFigures[i] = nullptr;
            continue;
        }
        heros_heros row = heros_heros::findDataById(id);
        GetMakeHero(row, i);
        if (flash) RefreshEffect(i);
    }
}

// Creates the close button and the three summon buttons. With a visible origin of zero the summon
// buttons stand at x 240, 505 and 770, 265 apart.
void SummonLayer::initBtnInfo() {
    const CCPoint b(visibleOrigin.x + 240, visibleOrigin.y + 50);
    // One below the screen's own priority, so that the buttons are served before the layer, which
    // claims every touch.
    closeButton = personui::frameButton("shut_btn.png", CCSize(70, 70), kTouchPriority - 1, this,
                                        cccontrol_selector(SummonLayer::shutButtonCallBack), kWho);
    closeButton->setPosition(CCPoint(winSize.width - 55, b.y));
    addChild(closeButton, 1);
    // Three separate sprites, since a node can have only one parent and the menu item takes each
    // state's picture as a child. Empty sprites replace missing art, so the item can still be
    // built, enabled and disabled.
    CCNode* normal = personui::frameSprite("summon_free_btn.png", kWho);
    CCNode* selected = personui::frameSprite("summon_free_btn.png", kWho);
    CCNode* disabled = personui::frameSprite("summon_nofree_btn.png", kWho);
    if (!normal) normal = CCSprite::create();
    if (!selected) selected = CCSprite::create();
    if (!disabled) disabled = CCSprite::create();
    selected->setScale(1.08f);
    selected->setAnchorPoint(CCPoint(1.0f / 30, 1.0f / 18));
    freeItem = CCMenuItemSprite::create(normal, selected, disabled, this,
                                        menu_selector(SummonLayer::FreeMakeBtnCallBack));
    // The item sits at the menu's origin and the menu carries the position, so the button stands
    // exactly at b.
    freeItem->setPosition(CCPoint(0, 0));
    freeMenu = CCMenu::create(freeItem, nullptr);
    freeMenu->setPosition(b);
    background->addChild(freeMenu);
    goldButton = personui::frameButton("summon_coinpay_btn.png", CCSize(229, 77), kTouchPriority - 1, this,
                                       cccontrol_selector(SummonLayer::PayMakeBtnCallBack), kWho);
    goldButton->setPosition(CCPoint(b.x + 265, b.y));
    goldButton->setTag(1);
    background->addChild(goldButton);
    premiumButton = personui::frameButton("summon_pay_btn.png", CCSize(229, 77), kTouchPriority - 1, this,
                                          cccontrol_selector(SummonLayer::MorePayMakeBtnCallBack), kWho);
    premiumButton->setPosition(CCPoint(b.x + 530, b.y));
    premiumButton->setTag(1);
    background->addChild(premiumButton);
}

// Places the captions, counters and prices relative to the buttons, so initBtnInfo must have run.
// With b at (240, 50), t is (168, 150), the clock sign stands at (188, 115) and the counter at
// (258, 115).
void SummonLayer::initTextInfo() {
    const CCPoint b(visibleOrigin.x + 240, visibleOrigin.y + 50);
    const CCPoint t(b.x - 72, b.y + 100);
    // Hands the label back so that one expression creates, places and stores it.
    const auto add = [&](CCLabelTTF* label, const CCPoint& at, const CCPoint& anchor, int z) {
        label->setAnchorPoint(anchor);
        label->setPosition(at);
        background->addChild(label, z);
        return label;
    };
    freeTitleLabel = add(personui::label("每日免费制造", personui::kFont, 24), t, CCPoint(0, 0.5f), 0);
    timeSign = personui::frameSprite("time_sign.png", kWho);
    if (!timeSign) timeSign = CCSprite::create();
    timeSign->setPosition(CCPoint(t.x + 20, t.y - 35));
    // The sign and the count caption share a place; setInfo shows the sign during a cooldown and
    // the caption otherwise.
    timeSign->setVisible(false);
    background->addChild(timeSign);
    countLabel = add(personui::label("5/5", personui::kNumberFont, 20), CCPoint(t.x + 90, t.y - 35),
                     CCPoint(0.5f, 0.5f), 0);
    countLabel->setColor(kGreen);
    countCaptionLabel =
        add(personui::label("次数：", personui::kFont, 24), CCPoint(t.x, t.y - 35), CCPoint(0, 0.5f), 0);
    const CCPoint gold = goldButton->getPosition();
    const CCPoint premium = premiumButton->getPosition();
    goldHintLabel = add(personui::label("必出2-4星级角色", personui::kFont, 24),
                        CCPoint(gold.x - 72, gold.y + 75), CCPoint(0, 0.5f), 0);
    // The fixed box makes the hint wrap at 160 instead of running on towards the next button.
    goldHintLabel->setDimensions(CCSize(160, 70));
    goldHintLabel->setHorizontalAlignment(kCCTextAlignmentLeft);
    // Starts with the first hint; setInfo chooses again from nextStar4.
    premiumHintLabel = add(personui::label(kFirstHint, personui::kFont, 24),
                           CCPoint(premium.x - 82, premium.y + 75), CCPoint(0, 0.5f), 0);
    premiumHintLabel->setDimensions(CCSize(168, 70));
    premiumHintLabel->setHorizontalAlignment(kCCTextAlignmentLeft);
    premiumHintLabel->setColor(ccc3(255, 255, 0));
    // Worked out apart from the picture, so the price keeps its place when the picture is missing.
    // For a button at (505, 50) the sign is at (425, 52) and the price at (455, 55).
    const CCPoint goldSign(gold.x - 80, gold.y + 2);
    if (CCSprite* sign = personui::fileSprite("main/gold.png", kWho)) {
        sign->setPosition(goldSign);
        background->addChild(sign, 1);
    }
    goldPriceLabel = add(personui::label(StringUtil::Format("%d", kGoldPrice), personui::kNumberFont, 20),
                         CCPoint(goldSign.x + 30, goldSign.y + 3), CCPoint(0, 0.5f), 1);
    const CCPoint premiumSign(premium.x - 80, premium.y + 2);
    if (CCSprite* sign = personui::fileSprite("main/blue.png", kWho)) {
        sign->setPosition(premiumSign);
        background->addChild(sign, 1);
    }
    premiumPriceLabel =
        add(personui::label(StringUtil::Format("%d", kPremiumPrice), personui::kNumberFont, 20),
            CCPoint(premiumSign.x + 30, premiumSign.y + 3), CCPoint(0, 0.5f), 1);
}

// Replaces the figure of one slot. An out-of-range slot is ignored, and a figure that cannot be
// made leaves null, which makes the slot untouchable.
void SummonLayer::GetMakeHero(heros_heros& row, int slot) {
    if (slot < 0 || slot >= kSlots) return;
    CCLog("heros_heros%d", slot);
    if (heroFigures[slot]) heroFigures[slot]->removeFromParentAndCleanup(true);
    heroFigures[slot] = WzHeroSprite::createHeroSprite(row, 1);
    if (!heroFigures[slot]) return;
    heroFigures[slot]->setAnchorPoint(CCPoint(0.5f, 0.5f));
    // Slots stand 240 apart: slot 0 at x 208, slot 1 at 448. The height is 72 percent of the
    // window's, about 461 of 640.
    heroFigures[slot]->setPosition(CCPoint(208 + 240 * slot, winSize.height * 0.72f));
    background->addChild(heroFigures[slot]);
    heroFigures[slot]->FollowTimeAni(true);
}

// Shows either the count or the cooldown clock. With 3 of 5 summons and no cooldown the label
// reads 3/5 in green and the free button works; with 0 summons it reads 0/5 in red and the button
// is off, whatever the cooldown; with 3 summons and 200 seconds left a restarted clock reads
// 03:20. Call it after the counters change, since it reads them all.
void SummonLayer::setInfo() {
    if (m_iColdTimes < 1 || times < 1) {
        // Keeps a negative count out of the label.
        if (times < 0) times = 0;
        unschedule(schedule_selector(SummonLayer::TimeUpdate));
        timeSign->setVisible(false);
        if (times >= 1) {
            freeItem->setEnabled(true);
            countLabel->setColor(kGreen);
        } else {
            freeItem->setEnabled(false);
            m_iColdTimes = 0;
            countLabel->setColor(kRed);
        }
        countCaptionLabel->setVisible(true);
        countLabel->setString(StringUtil::Format("%d/%d", times, maxTimes).c_str());
    } else {
        // Without a new cooldown the running timer is left alone, so a renewed offer does not
        // upset its one-second beat.
        if (restartCountdown) {
            countLabel->setColor(kRed);
            // Removes a timer that may still run before scheduling it afresh.
            unschedule(schedule_selector(SummonLayer::TimeUpdate));
            countLabel->setString(clock(m_iColdTimes).c_str());
            schedule(schedule_selector(SummonLayer::TimeUpdate), 1.0f);
        }
        timeSign->setVisible(true);
        freeItem->setEnabled(false);
        countCaptionLabel->setVisible(false);
    }
    // A nextStar4 of -1 selects the first hint; every other value selects the standing one.
    premiumHintLabel->setString(nextStar4 == -1 ? kFirstHint : kPremiumHint);
}

// Counts down once a second until the cooldown ends. With 1 second left the tick takes it to 0,
// the label changes from the clock to the count and the timer removes itself.
void SummonLayer::TimeUpdate(float) {
    --m_iColdTimes;
    // Tested as below 1, not as equal to 0, because OnSynchroTime can take several seconds off at
    // once and pass zero.
    if (m_iColdTimes < 1) {
        timeSign->setVisible(true);
        freeItem->setEnabled(true);
        countLabel->setColor(times < 1 ? kRed : kGreen);
        countLabel->setString(StringUtil::Format("%d/%d", times, maxTimes).c_str());
        unschedule(schedule_selector(SummonLayer::TimeUpdate));
        return;
    }
    countLabel->setString(clock(m_iColdTimes).c_str());
}

void SummonLayer::OnSynchroTime(CCObject* seconds) {
    // The argument is a number of seconds carried in the pointer itself, not an object, so it must
    // never be dereferenced. With 300 left, a value of 40 leaves 260; the label follows at the
    // next tick, with 04:19.
    m_iColdTimes -= static_cast<int>(reinterpret_cast<std::intptr_t>(seconds));
}

void SummonLayer::shutButtonCallBack(CCObject*, unsigned int) {
    playButtonSound();
    // An open card has to be closed first; the screen does not leave from under it.
    if (detailRoot) return;
    personui::guideClickBack();
    RootLayer::getInstance()->dismissAllDialog();
}

// With a card open, the button closes the card and sends nothing; otherwise it asks for kind 1,
// for which the reply handler takes no money.
void SummonLayer::FreeMakeBtnCallBack(CCObject*) {
    playButtonSound();
    personui::guideClickBack();
    if (detailRoot) {
        closeCard();
        return;
    }
    SendRefreshHero(1);
}

void SummonLayer::PayMakeBtnCallBack(CCObject*, unsigned int) {
    LoginResp* l = login();
    // A missing login is treated like too little gold: the tip shows and no request goes out. This
    // is the client's own check; the stored gold changes only when the reply is accepted.
    if (!l || l->characters().gold() < kGoldPrice) {
        playTipSound();
        RootLayer::getInstance()->BounchTip(this, kGoldTip, goldButton->getPositionX(),
                                            goldButton->getPositionY(), false);
        return;
    }
    if (detailRoot) return;
    playButtonSound();
    SendRefreshHero(2);
}

// Works like the gold summon, but checks lancoin against kPremiumPrice and asks for kind 3.
void SummonLayer::MorePayMakeBtnCallBack(CCObject*, unsigned int) {
    LoginResp* l = login();
    if (!l || l->characters().lancoin() < kPremiumPrice) {
        playTipSound();
        RootLayer::getInstance()->BounchTip(this, kPremiumTip, premiumButton->getPositionX(),
                                            premiumButton->getPositionY(), false);
        return;
    }
    if (detailRoot) return;
    playButtonSound();
    SendRefreshHero(3);
}

void SummonLayer::SendRefreshHero(int kind) {
    // The reply handler reads the kind from here to decide what to charge, so it must stay
    // unchanged until the reply has come.
    refreshKind = kind;
    RequestCenter::getSingleton()->sendRefreshInfo(
        this, httpresponse_selector(SummonLayer::onHttpRequestRefreshHeroInfo), "lab", "refreshHero", kind);
}

// Checks the whole reply before changing anything: it must be accepted, offer a hero and name only
// heroes that the game data holds. Then it charges the stored login, and only for a running screen
// does it update the counters and the offer.
void SummonLayer::onHttpRequestRefreshHeroInfo(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    RefreshHeroResp reply;
    bool ok = WzModel::acceptReply(&reply, body, nullptr, 480, 320);
    if (ok && reply.robotxmlids_size() == 0) {
        // A summon that offers no hero has not happened: nothing is charged.
        WzModel::incompleteReply("lab/refreshHero", "robotXmlIds", nullptr, WzLayer::kDesignCenterX,
                                 WzLayer::kDesignCenterY);
        ok = false;
    }
    // Only the ids that would be shown are checked. An id of 0 passes, since offer treats it as an
    // empty slot.
    for (int k = 0; ok && k < reply.robotxmlids_size() && k < kSlots; ++k) {
        const int id = reply.robotxmlids(k);
        if (id != 0 && heros_heros::findDataById(id)._id == kRecordNotFound) {
            // An offer of a hero the game data does not hold could neither be shown nor bought.
            WzModel::otherRecordReply("lab/refreshHero", "hero kind without a heros_heros row", 0, id,
                                      nullptr, WzLayer::kDesignCenterX, WzLayer::kDesignCenterY);
            ok = false;
        }
    }
    LoginResp* l = login();
    if (!ok || !l) {
        // Only a refused reply ends the guide; a missing login merely stops here.
        if (!ok)
            NewbieguideLayer::endForRefusal(guideid::kSummon, "the free summon", "the server refused it");
        WzLoading::stopLoading();
        return;
    }
    // The server has charged the summon: the stored balances take it also when the screen has
    // gone meanwhile; the offer and the counters are the screen's.
    UserInfoParam* param = UserInfoParam::create();
    Characters* c = l->mutable_characters();
    // The reply names no cost: the client's own prices are taken.
    if (refreshKind == 2) {
        c->set_gold(c->gold() - kGoldPrice);
        param->goldChanged = true;
    } else if (refreshKind == 3) {
        // Reported before the deduction, so the balance passed along is the one from before the
        // spending.
        wzplatform::AnalyticsReporter::shared().currencySpent("蓝钻制造", kPremiumPrice, c->lancoin(),
                                                              "兰钻");
        c->set_lancoin(c->lancoin() - kPremiumPrice);
        param->lancoinChanged = true;
    }
    if (!isRunning()) {
        // Other listeners still learn of the new balance, while the nodes of this screen are left
        // alone.
        CCNotificationCenter::sharedNotificationCenter()->postNotification("UPDATE_UIINFO", param);
        WzLoading::stopLoading();
        return;
    }
    // A field that the reply leaves out keeps its present value.
    if (reply.has_times()) times = reply.times();
    if (reply.has_maxtimes()) maxTimes = reply.maxtimes();
    CCLog("m_iColdTimes%dpRefreshHero%d", m_iColdTimes, reply.totalcd());
    // Only a longer cooldown than the local one restarts the clock. With 0 left and a reply of 600
    // it starts at 600; with 590 left and a reply of 580 the running clock goes on.
    if (reply.has_totalcd() && m_iColdTimes < reply.totalcd()) {
        restartCountdown = true;
        m_iColdTimes = reply.totalcd();
    } else {
        restartCountdown = false;
    }
    if (l->characters().guidestatus() == kGuideSummonStatus) {
        // During this guide step fixed counters replace the reply's, so this has to follow the
        // assignments above and precede setInfo, which then starts the clock at 05:00.
        times = 4;
        restartCountdown = true;
        m_iColdTimes = 300;
    }
    if (reply.has_nextstar4()) nextStar4 = reply.nextstar4();
    offer(reply, true);
    // The summon guide buys the heroes of the first two places.
    if (l->characters().guidestatus() == kGuideSummonStatus &&
        (offeredHeroIds[0] < 1 || offeredHeroIds[1] < 1))
        NewbieguideLayer::endForRefusal(guideid::kSummon, "the free summon",
                                        "it offers no two heroes to buy");
    CCNotificationCenter::sharedNotificationCenter()->postNotification("UPDATE_UIINFO", param);
    setInfo();
    WzModelCenter::getSingleton()->SetGuideShow();
    playSound("ui/have_person.caf", false);
    WzLoading::stopLoading();
}

// Plays a flash 100 below the figure's position, which GetMakeHero must have set already. Its 14
// frames at 12 a second last a little over a second; a slot without a figure gets none.
void SummonLayer::RefreshEffect(int slot) {
    if (slot < 0 || slot >= kSlots || !heroFigures[slot]) return;
    CCSprite* flash = personui::frameSprite("shuaxin_1.png", kWho);
    if (!flash) return;
    const CCPoint at = heroFigures[slot]->getPosition();
    flash->setPosition(CCPoint(at.x, at.y - 100));
    background->addChild(flash);
    std::vector<int> frames;
    for (int k = 1; k <= 14; ++k) frames.push_back(k);
    personui::playFrames(flash, "shuaxin_%d.png", frames, 1.0f / 12, this,
                         callfuncN_selector(SummonLayer::RemoveNode));
}

void SummonLayer::RemoveNode(CCNode* node) {
    if (node) node->setVisible(false);
}

// Claims every touch, so nothing beneath the screen reacts; the decision falls in ccTouchEnded.
bool SummonLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    return true;
}
void SummonLayer::ccTouchMoved(CCTouch*, CCEvent*) {}
void SummonLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

// With a card open, a touch that ends outside the card's body closes it and goes no further.
// Otherwise the touch is matched against the figures.
void SummonLayer::ccTouchEnded(CCTouch* touch, CCEvent*) {
    const CCPoint at = touch->getLocation();
    if (detailRoot) {
        if (!detailBody) return;
        CCRect box = detailBody->boundingBox();
        box.origin.x += designOffset.x;
        const CCPoint local = detailBody->getParent() ? detailBody->getParent()->convertToNodeSpace(at) : at;
        // Both the box and the point carry the same horizontal offset, so it cancels out and the
        // test takes place in the space of the body's parent.
        if (!box.containsPoint(CCPoint(local.x + designOffset.x, local.y))) closeCard();
        return;
    }
    // The figures are children of the background, so the touch is brought into its space first.
    const CCPoint local = background->convertToNodeSpace(at);
    for (int slot = 0; slot < kSlots; ++slot) {
        // Leaves out empty slots and the hidden figure of a hero already bought.
        if (offeredHeroIds[slot] <= 0 || !heroFigures[slot] || !heroFigures[slot]->isVisible()) continue;
        // Figure areas can overlap, as each reaches out to the left and down; the lowest slot
        // wins.
        if (!figureArea(heroFigures[slot]).containsPoint(local)) continue;
        DetailCallBack(slot);
        // Remembered for the purchase, which starts only after the card has closed. DetailCallBack
        // does not need these fields, as it works from the slot.
        selectedHeroId = offeredHeroIds[slot];
        selectedIndex = slot;
        return;
    }
}

// Gives the touch area in the space of the figure's parent. The right and top edges stay put while
// the left and bottom move out: a box from x 100 with width 80 and a reach of 40 answers from 60
// to 180.
CCRect SummonLayer::figureArea(CCNode* figure) {
    CCRect box = figure->boundingBox();
    if (box.size.width <= 0 || box.size.height <= 0) {
        // Without its art the figure stands in a box of a standing hero's size.
        const CCPoint p = figure->getPosition();
        box = CCRect(p.x - kFigureStandInWidth / 2, p.y - kFigureStandInHeight / 2, kFigureStandInWidth,
                     kFigureStandInHeight);
    }
    // The box also reaches left and down by the card's reach, where the newbie guide points.
    return CCRect(box.getMinX() - kFigureReachX, box.getMinY() - kFigureReachY,
                  box.size.width + kFigureReachX, box.size.height + kFigureReachY);
}

// Opens the card for a slot. The screen's four controls are switched off while it stands, and
// closeCard is what switches them on again.
void SummonLayer::DetailCallBack(int slot) {
    playButtonSound();
    // Only one card is tracked, so an open one has to go before detailRoot is overwritten.
    if (detailRoot) closeCard();
    personui::guideClickBack();
    playButtonSound();
    playOpenSurface();
    goldButton->setEnabled(false);
    premiumButton->setEnabled(false);
    closeButton->setEnabled(false);
    freeItem->setEnabled(false);
    if (slot < 0 || slot >= kSlots) return;
    if (!missingart::known(kSceneFile)) {
        CCBReader* reader = new CCBReader(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
        detailRoot = reader->readNodeGraphFromFile(kSceneFile, this);
        reader->release();
        if (!detailRoot) missingart::note(kSceneFile, kWho, "the card shows only its mask");
    }
    // The steps below use detailRoot without a null test, and it also serves as the sign that a
    // card is open.
    if (!detailRoot) detailRoot = CCNode::create();
    detailRoot->setPosition(designOffset);
    // Hands the card to the root layer's tip container, from which closeCard takes it with
    // removeTip.
    RootLayer::getInstance()->addTipDialog(detailRoot, false, 0);
    WzMaskLayer* mask = WzMaskLayer::create();
    // The card root is shifted by designOffset; the negative x brings the mask back to the
    // window's left edge.
    mask->setPosition(CCPoint(-designOffset.x, designOffset.y));
    detailRoot->addChild(mask, -1);
    // Null when the empty root stands in for the scene.
    detailBody = detailRoot->getChildByTag(kBodyTag);
    heros_heros row = heros_heros::findDataById(offeredHeroIds[slot]);
    if (!row._sound_dubbing.empty()) playHeroSaySound(row._sound_dubbing.c_str(), false);
    fillCard(row);
}

// Writes the hero's data into the card by tag. Each lookup tolerates a missing node, so an
// incomplete scene shows whatever it has.
void SummonLayer::fillCard(const heros_heros& row) {
    if (CCLabelTTF* name = setText(detailRoot, 1, row._name)) {
        for (int k = 0; k < row._star; ++k)
            if (CCSprite* star = personui::frameSprite("public_star.png", kWho)) {
                // Stars run leftwards from x 696 in steps of 25, at the height of the name: three
                // stars stand at 696, 671 and 646. Without the name label there is no height to
                // take, so none are drawn.
                star->setPosition(CCPoint(696 - 25 * k, name->getPositionY()));
                detailRoot->addChild(star, 1);
            }
    }
    setText(detailRoot, 3, row._race_desc);
    setText(detailRoot, 2, StringUtil::Format("“%s”", row._description.c_str()));
    setText(detailRoot, 4, "LV1");
    for (int tag : {5, 7})
        if (CCNode* node = detailRoot->getChildByTag(tag)) node->setVisible(false);
    // Power adds the attack, a tenth of the hit points and the speed divided by 0.6. With attack
    // 120, hit points 900 and speed 50 that is 120 + 90 + 83.3, shown as 293 because the cast
    // drops the fraction.
    const float power = static_cast<float>(row._atk_initial) + static_cast<float>(row._hp_initial) / 10 +
                        static_cast<float>(row._spd_initial) / 0.6f;
    setText(detailRoot, 8, StringUtil::Format("%d", static_cast<int>(power)));
    setText(detailRoot, 9, StringUtil::Format("%d", row._hp_initial));
    setText(detailRoot, 11, StringUtil::Format("%d", row._atk_initial));
    setText(detailRoot, 13, StringUtil::Format("%d", row._spd_initial));
    const skills_skills skill = skills_skills::findDataById(row._skill_id);
    setText(detailRoot, 15,
            StringUtil::Format("%s%d%s", skill._desc_prefix.c_str(), 12, skill._desc_suffix.c_str()));
    if (auto* icon = dynamic_cast<CCSprite*>(detailRoot->getChildByTag(16))) {
        // A picture that cannot be loaded yields null, and the icon then keeps the texture from
        // the scene.
        if (CCTexture2D* texture =
                CCTextureCache::sharedTextureCache()->addImage(("skill_icon/" + skill._icon).c_str()))
            icon->setTexture(texture);
    }
    if (auto* buy = dynamic_cast<CCControlButton*>(detailRoot->getChildByTag(kBuyTag))) {
        buy->setVisible(true);
        // One below the card's priority, so the button is asked before the card's own layer level.
        buy->setTouchPriority(kCardPriority - 1);
        buy->setTouchEnabled(true);
        personui::wire(buy, this, cccontrol_selector(SummonLayer::BuyHeroButton), kCardPriority - 1);
    } else if (WzModelCenter::getSingleton()->guideEnabled) {
        // The summon guide's next step points at the buy button.
        NewbieguideLayer::endForMissingControl("the hero card's buy button");
    }
    const std::string name = row._img_atk.empty() ? WzHeroSprite::defaultArmatureName() : row._img_atk;
    detailFigure = HubScreens::standingFigure(name);
    if (detailFigure) {
        detailFigure->setPosition(CCPoint(360, 446));
        // The negative x scale mirrors the figure. A boss is drawn at half size and needs the sign
        // again, since its scale replaces this one.
        detailFigure->setScaleX(-1);
        if (row._flag_boss == 1) {
            detailFigure->setScaleX(-0.5f);
            detailFigure->setScaleY(0.5f);
        }
        detailRoot->addChild(detailFigure);
    }
}

// Takes the card down and gives the screen its controls back. Each way out of the card comes
// through here, so the pointers into it are cleared in this one place.
void SummonLayer::closeCard() {
    detailFigure = nullptr;  // goes with the card root
    if (detailBody) detailBody->removeFromParentAndCleanup(true);
    RootLayer::getInstance()->removeTip();
    // The nodes belong to the card just removed. Clearing the root also tells the button and touch
    // handlers that no card is open.
    detailRoot = nullptr;
    detailBody = nullptr;
    goldButton->setEnabled(true);
    premiumButton->setEnabled(true);
    closeButton->setEnabled(true);
    // While a cooldown runs the free button stays off; TimeUpdate switches it on when the time is
    // up.
    if (m_iColdTimes < 1) freeItem->setEnabled(true);
}

void SummonLayer::BuyHeroButton(CCObject*, unsigned int) {
    playButtonSound();
    personui::guideClickBack();
    // The card goes before the confirmation opens; selectedHeroId and selectedIndex outlast it and
    // tell what is being bought.
    closeCard();
    heros_heros row = heros_heros::findDataById(selectedHeroId);
    buyDialog = WzConfirmDialog::createBuyHeroDialog(
        this, dynamic_cast<CCSprite*>(PersonScreens::heroIcon(row, false, 0, false)),
        "想要拥有这个小伙伴吗？", "花费：", row._buy_gold, cccontrol_selector(SummonLayer::oKButtonCallBack),
        nullptr);
}

// Checks the purchase and sends it. The hero limit comes before the gold, so a player short of
// both is told about the limit; on either refusal no request is sent.
void SummonLayer::oKButtonCallBack(CCObject*, unsigned int) {
    LoginResp* l = login();
    if (!l || selectedIndex < 0 || selectedIndex >= kSlots) return;
    // A refused purchase ends the summon guide, whose next steps need the hero: its click is
    // counted only for a purchase that goes out.
    const userLevels_userLevels level = userLevels_userLevels::findDataById(l->characters().level());
    // The limit counts heroes already owned: with a maximum of 20, the twentieth can be bought and
    // the next is refused.
    if (level.robots_max <= l->robotfs_size()) {
        playTipSound();
        // The tip's x is meant for a width of 960 and moves by half of the extra width: at 1136 it
        // is 581 + 88 = 669.
        RootLayer::getInstance()->BounchTip(buyDialog, kCapTip, 581 + (winSize.width - 960) / 2, 252, false);
        NewbieguideLayer::endForRefusal(guideid::kSummon, "the purchase", kCapTip);
        return;
    }
    if (l->characters().gold() < heros_heros::findDataById(selectedHeroId)._buy_gold) {
        playTipSound();
        NewbieguideLayer::endForRefusal(guideid::kSummon, "the purchase", "too little gold");
        HubScreens::openExchangeDialog(0);
        return;
    }
    personui::guideClickBack();
    playSurebuy();
    // At this guide step the first slot is bought, whichever figure was tapped.
    const int slot = l->characters().guidestatus() == kGuideBuyStatus ? 0 : selectedIndex;
    // Kept so that the reply's hero can be checked against the kind that was ordered.
    buyingKind = offeredHeroIds[slot];
    // The request names the slot and not the hero, which is why offer must keep the heroes in the
    // order of the reply.
    RequestCenter::getSingleton()->sendBuyHeroInfo(
        this, httpresponse_selector(SummonLayer::onHttpRequestBuyHero), "lab", "produce", slot);
    if (buyDialog) buyDialog->removeDialog();
    // Cleared with the removal, so a later call cannot reach the closed dialog.
    buyDialog = nullptr;
}

// Each check runs only while the earlier ones have passed, and nothing is stored until all have. A
// refusal therefore leaves the hero list, the gold and the slot as they were.
void SummonLayer::onHttpRequestBuyHero(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    ProduceResp reply;
    bool ok = WzModel::acceptReply(&reply, body, nullptr, 480, 320);
    LoginResp* l = login();
    if (ok && !reply.has_newrobot()) {
        // No hero, no purchase: nothing is added and the gold stays.
        WzModel::incompleteReply("lab/produce", "newRobot", nullptr, WzLayer::kDesignCenterX,
                                 WzLayer::kDesignCenterY);
        ok = false;
    }
    if (ok && l &&
        !NewHeroRecord::accepted("lab/produce", reply.newrobot(), *l, buyingKind, nullptr,
                                 WzLayer::kDesignCenterX, WzLayer::kDesignCenterY))
        ok = false;
    if (ok && !reply.has_goldofuser()) {
        // The price paid is the balance the reply names: without it the hero would come free.
        WzModel::incompleteReply("lab/produce", "goldOfUser", nullptr, WzLayer::kDesignCenterX,
                                 WzLayer::kDesignCenterY);
        ok = false;
    }
    // Reset only after NewHeroRecord::accepted has used it, and on success and refusal alike.
    buyingKind = 0;
    if (!ok || !l) {
        if (!ok) NewbieguideLayer::endForRefusal(guideid::kSummon, "the purchase", "the server refused it");
        WzLoading::stopLoading();
        return;
    }
    // The new hero and the balance reach the stored login also when the screen has gone.
    // A new record: the reply's hero as it carries it.
    *l->add_robotfs() = reply.newrobot();
    // The reply's balance replaces the stored one; no price is subtracted here, unlike after a
    // summon.
    l->mutable_characters()->set_gold(reply.goldofuser());
    UserInfoParam* param = UserInfoParam::create();
    param->goldChanged = true;
    CCNotificationCenter::sharedNotificationCenter()->postNotification("UPDATE_UIINFO", param);
    if (isRunning()) {
        // The slot is emptied only if it still offers the selected hero. An offer renewed before
        // the reply arrived may have put another one there, which must stay for sale.
        if (selectedIndex >= 0 && selectedIndex < kSlots && selectedHeroId == offeredHeroIds[selectedIndex]) {
            // Hidden rather than removed, so the pointer stays valid until the next offer replaces
            // the figure. The zero id below makes the slot untouchable.
            if (heroFigures[selectedIndex]) heroFigures[selectedIndex]->setVisible(false);
            offeredHeroIds[selectedIndex] = 0;
        }
        WzModelCenter::getSingleton()->SetGuideShow();
        CCNewHeroAniLayer::create(reply.newrobot().robot().robotid(), 1);
    }
    WzLoading::stopLoading();
}

// Registers with swallowing on, so a touch claimed in ccTouchBegan does not reach delegates of a
// higher number.
void SummonLayer::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}
