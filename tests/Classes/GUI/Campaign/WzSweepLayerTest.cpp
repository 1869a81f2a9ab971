// The sweep result: the reply merged into the cached login, the change flags, the drop slots
// and their timing, awards that come without their records, the share popup, and continue with
// and without a level-up.
#include "WzSweepLayer.h"

#include "CampaignTestSupport.h"
#include "LevelUpPanel.h"
#include "ShareLayer.h"
#include "label_nodes/CCLabelAtlas.h"

#include <algorithm>
#include "UserInfoParam.h"

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using campaigntest::CampaignTest;

// Records the notifications the screen posts, in the order they arrive, so that one vector
// comparison checks both which were sent and in what sequence.
class Watcher : public CCObject {
public:
    // A null sender means a notification is heard whatever object it carries. The center keeps a
    // plain pointer to the observer and does not retain it, so a Watcher can live on the test's
    // stack.
    Watcher() {
        CCNotificationCenter* c = CCNotificationCenter::sharedNotificationCenter();
        c->addObserver(this, callfuncO_selector(Watcher::ui), "UPDATE_UIINFO", nullptr);
        c->addObserver(this, callfuncO_selector(Watcher::refresh), "RefreshAfterSweepView", nullptr);
        c->addObserver(this, callfuncO_selector(Watcher::guide), "NewGuide", nullptr);
        c->addObserver(this, callfuncO_selector(Watcher::function), "newFunction", nullptr);
    }
    // Needed because the center would otherwise go on calling a Watcher whose test has ended.
    ~Watcher() override { CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this); }
    // Folds the change flags into the recorded name: a post with only goldChanged set becomes
    // "UPDATE_UIINFO+gold". A post whose object is missing or of another type is recorded as the
    // bare name.
    void ui(CCObject* object) {
        auto* p = dynamic_cast<UserInfoParam*>(object);
        order.push_back(std::string("UPDATE_UIINFO") + (p && p->goldChanged ? "+gold" : "") +
                        (p && p->lancoinChanged ? "+lan" : ""));
    }
    void refresh(CCObject*) { order.push_back("RefreshAfterSweepView"); }
    void guide(CCObject*) { order.push_back("NewGuide"); }
    void function(CCObject*) { order.push_back("newFunction"); }
    // Tests clear this between steps, so each comparison covers only what the latest action
    // posted.
    std::vector<std::string> order;
};

// The record id is derived from the item id, so two fragments of item 2101 both carry id 2151 and
// look like the same bag record to the merge.
Award fragment(int itemId, int num) {
    Award a;
    a.set_awardtype(AWARD_ROBOT_FRAGMENT);
    a.set_awardnum(num);
    a.mutable_itemaward()->set_id(50 + itemId);
    a.mutable_itemaward()->set_itemid(itemId);
    a.mutable_itemaward()->set_count(num);
    return a;
}

class WzSweepLayerTest : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        logIn(makePlayer(20, {{UNLOCK_CHAPTER, {STAR_3}, {}}}));
    }
    // Runs a single frame only: the screen is up and the merge is done, while the timed drops are
    // still ahead for the test to step through.
    WzSweepLayer* open(const EndFightResp& reply) {
        WzSweepLayer* layer = WzSweepLayer::createWith(reply);
        RootLayer::getInstance()->addTipDialog(layer, false, 0);
        driver.advanceFrames(1);
        return layer;
    }
    CCNode* panel(WzSweepLayer* layer) {
        return layer->getResultRoot()->getChildByTag(WzSweepLayer::kPanelTag);
    }
    // Counts how often the star sound has been played so far. The comparison binds tighter than
    // the conditional, and that tighter than +=, so each match adds one.
    int starSounds() {
        int n = 0;
        for (const std::string& p : played()) n += p == "music/ui/star.mp3" ? 1 : 0;
        return n;
    }
};

// A reply with experience but no awards: nothing may fall, yet the UI post must still go out, and
// without change flags.
TEST_F(WzSweepLayerTest, NoAwardsRemoveEverySlotAndStillPostTheUiInfo) {
    Watcher watcher;
    EndFightResp reply;
    reply.set_exp(30);
    WzSweepLayer* layer = open(reply);
    // Tags 21 to 28 belong to the eight drop slots.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(panel(layer)->getChildByTag(21 + i), nullptr);
    EXPECT_EQ(widgettest::text(panel(layer)->getChildByTag(WzSweepLayer::kExpTag)), "30");
    EXPECT_EQ(watcher.order, (std::vector<std::string>{"UPDATE_UIINFO"}));
    // Two seconds is longer than the whole three-icon drop takes in the next test, so a late sound
    // would be caught.
    driver.advanceSeconds(2);
    EXPECT_EQ(starSounds(), 0);
}

TEST_F(WzSweepLayerTest, TheRewardsMergeIntoTheBagAndTheIconsFallInTurn) {
    Watcher watcher;
    EndFightResp reply;
    reply.set_gold(120);
    // Sent explicitly as zero, so the test can show that a present but zero amount does not raise
    // the lancoin flag.
    reply.set_lancoin(0);
    *reply.add_bagitemawards() = fragment(2101, 2);
    *reply.add_bagitemawards() = fragment(2101, 3);
    Award equip;
    equip.set_awardtype(AWARD_EQUIP);
    equip.mutable_equipaward()->set_id(77);
    equip.mutable_equipaward()->set_equipid(1001);
    *reply.add_bagitemawards() = equip;
    // This award has a type but no item or equipment record, so it adds nothing to the bag and
    // takes no icon.
    Award gold;
    gold.set_awardtype(AWARD_GOLD);
    *reply.add_bagitemawards() = gold;
    reply.set_energycounter(240);
    WzSweepLayer* layer = open(reply);
    // Both fragments land in one bag entry with 2 + 3 = 5 pieces instead of two entries.
    ASSERT_EQ(login()->bagitems_size(), 1);
    EXPECT_EQ(login()->bagitems(0).itemid(), 2101);
    EXPECT_EQ(login()->bagitems(0).count(), 5);
    ASSERT_EQ(login()->equips_size(), 1);
    EXPECT_EQ(login()->equips(0).id(), 77);
    // The reply's 120 is added to the stored gold, here 1000, because this reply has no character
    // record.
    EXPECT_EQ(login()->characters().gold(), 1120);
    // The energy counter is taken over as sent, not added to.
    EXPECT_EQ(login()->energycounter(), 240);
    EXPECT_EQ(watcher.order, (std::vector<std::string>{"UPDATE_UIINFO+gold"}));
    // Slots 0 to 2 get icons; the gold award and the empty slots have none.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(panel(layer)->getChildByTag(21 + i), nullptr);
    // The sounds mark the icons landing: one has landed by 0.45 s, all three by 0.85 s, and the
    // extra second shows that no fourth follows.
    driver.advanceSeconds(0.45);
    EXPECT_EQ(starSounds(), 1);
    driver.advanceSeconds(0.4);
    EXPECT_EQ(starSounds(), 3);
    driver.advanceSeconds(1);
    EXPECT_EQ(starSounds(), 3);
}

TEST_F(WzSweepLayerTest, AwardsAndCountersTheReplyLeavesOutAddNothingEmpty) {
    // Values that differ from the protobuf default of 0, so copying an unset counter from the
    // reply would show up as a zero.
    login()->set_energycounter(77);
    login()->set_robenergycounter(55);
    EndFightResp reply;
    // Each award names a type that normally brings a record but carries none. Reading the missing
    // message would yield a default one with id 0, which must not reach the bag or the equipment.
    for (AwardType type : {AWARD_ROBOT_FRAGMENT, AWARD_ENHANCE_MATERIAL, AWARD_EQUIP}) {
        Award* bare = reply.add_bagitemawards();
        bare->set_awardtype(type);
        bare->set_awardnum(2);
    }
    *reply.add_bagitemawards() = fragment(2101, 3);
    open(reply);
    // Only the complete fragment sent last arrives, so the bare awards before it neither add
    // entries nor stop the merge.
    ASSERT_EQ(login()->bagitems_size(), 1);
    EXPECT_EQ(login()->bagitems(0).itemid(), 2101);
    EXPECT_EQ(login()->bagitems(0).count(), 3);
    EXPECT_EQ(login()->equips_size(), 0);
    EXPECT_EQ(login()->energycounter(), 77);
    EXPECT_EQ(login()->robenergycounter(), 55);
}

TEST_F(WzSweepLayerTest, ShareOpensTheSharePopupOverTheResult) {
    WzSweepLayer* layer = open(EndFightResp());
    ASSERT_TRUE(tap(dynamic_cast<CCControl*>(panel(layer)->getChildByTag(WzSweepLayer::kShareTag))));
    ShareLayer* share = findIn<ShareLayer>(CCDirector::sharedDirector()->getRunningScene());
    ASSERT_NE(share, nullptr);
    // The popup is a child of the result layer, so it goes away with it, and the result stays in
    // the tip container underneath.
    EXPECT_EQ(share->getParent(), layer);
    EXPECT_EQ(share->getZOrder(), 12);
    EXPECT_FLOAT_EQ(share->getPositionX(), 0);
    EXPECT_FLOAT_EQ(share->getPositionY(), 0);
    EXPECT_EQ(layer->getParent(), RootLayer::getInstance()->getTipContainer());
}

// When the reply carries a character record, its values replace the stored ones. Gold becomes
// 9999; the reply's separate 50 is neither added to it nor to the old amount.
TEST_F(WzSweepLayerTest, TheRepliesCharacterRecordDecidesEveryValue) {
    EndFightResp reply;
    reply.set_gold(50);
    reply.mutable_character()->set_charid(10001);
    reply.mutable_character()->set_gold(9999);
    reply.mutable_character()->set_level(21);
    open(reply);
    EXPECT_EQ(login()->characters().gold(), 9999);
    EXPECT_EQ(login()->characters().level(), 21);
}

TEST_F(WzSweepLayerTest, ContinueRefreshesTheListAndClosesOrShowsTheLevelUpFirst) {
    Watcher watcher;
    EndFightResp plain;
    WzSweepLayer* layer = open(plain);
    // Drops the UPDATE_UIINFO posted on opening, leaving only what the continue button causes.
    watcher.order.clear();
    ASSERT_TRUE(tap(dynamic_cast<CCControl*>(panel(layer)->getChildByTag(WzSweepLayer::kGoOnTag))));
    EXPECT_EQ(watcher.order, (std::vector<std::string>{"RefreshAfterSweepView"}));
    EXPECT_EQ(RootLayer::getInstance()->getTipContainer()->getChildrenCount(), 0u);

    // Two guide states: with 3 the closing posts NewGuide before newFunction, with 1 it posts
    // newFunction alone.
    for (int guide : {3, 1}) {
        watcher.order.clear();
        login()->mutable_characters()->set_guidestatus(guide);
        EndFightResp up;
        up.set_fighttype(FIGHT_SCENE);
        up.set_isupgrade(true);
        up.mutable_upgradeinfo()->set_previouslv(6);
        up.mutable_upgradeinfo()->set_upgradedlv(7);
        WzSweepLayer* upLayer = open(up);
        // The handler is called directly here; the next test goes through a real tap.
        upLayer->onGoOn(nullptr, 0);
        ASSERT_NE(upLayer->getUpgradePanel(), nullptr);
        // Still one child: the level-up is shown inside the same layer, not as a second tip
        // dialog.
        EXPECT_EQ(RootLayer::getInstance()->getTipContainer()->getChildrenCount(), 1u);
        // What onGoOn posted is dropped, so the expected list covers the level-up's own continue
        // only.
        watcher.order.clear();
        upLayer->upgradeGoOnButtonCallBack(nullptr, 0);
        const std::vector<std::string> expected = guide == 3
                                                      ? std::vector<std::string>{"NewGuide", "newFunction"}
                                                      : std::vector<std::string>{"newFunction"};
        EXPECT_EQ(watcher.order, expected) << guide;
        EXPECT_EQ(RootLayer::getInstance()->getTipContainer()->getChildrenCount(), 0u);
    }
}

TEST_F(WzSweepLayerTest, ALevelUpShowsTheSharedLevelUpPanelWhoseContinueClosesTheScreen) {
    Watcher watcher;
    // The guide state is neither of those in the loop above, and newFunction is again the only
    // post expected at the end.
    login()->mutable_characters()->set_guidestatus(0);
    EndFightResp up;
    up.set_fighttype(FIGHT_SCENE);
    up.set_isupgrade(true);
    up.mutable_upgradeinfo()->set_previouslv(6);
    up.mutable_upgradeinfo()->set_upgradedlv(7);
    WzSweepLayer* layer = open(up);
    ASSERT_TRUE(tap(dynamic_cast<CCControl*>(panel(layer)->getChildByTag(WzSweepLayer::kGoOnTag))));
    EXPECT_EQ(layer->getResultRoot(), nullptr) << "the result panel made way";

    // The level-up scene's panel, with both levels as digit images, the glows and the sound.
    CCNode* levelUp = layer->getUpgradePanel();
    ASSERT_NE(levelUp, nullptr);
    ASSERT_NE(levelUp->getParent(), nullptr);
    // The panel hangs one node below the layer, so its grandparent is the layer.
    EXPECT_EQ(levelUp->getParent()->getParent(), layer);
    CCNode* levels = levelUp->getChildByTag(LevelUpPanel::kLevelRowTag);
    ASSERT_NE(levels, nullptr);
    std::vector<std::string> digits;
    // Other children of the row are skipped; the labels are read in child order, so the old level
    // has to come before the new one.
    for (CCObject* child : levels->getChildren()->data())
        if (auto* atlas = dynamic_cast<CCLabelAtlas*>(child)) digits.push_back(atlas->getString());
    EXPECT_EQ(digits, (std::vector<std::string>{"6", "7"}));
    EXPECT_EQ(levelUp->getChildByTag(LevelUpPanel::kPropRowTag), nullptr) << "level 7 opens no prop here";
    int glows = 0;
    // A glow is recognised as a sprite directly under the layer with an action running, which
    // leaves out still images. The static_cast is reached only once the dynamic_cast has
    // succeeded.
    for (CCObject* child : layer->getChildren()->data())
        glows +=
            dynamic_cast<CCSprite*>(child) && static_cast<CCSprite*>(child)->numberOfRunningActions() ? 1 : 0;
    EXPECT_EQ(glows, 2);
    const std::vector<std::string> sounds = played();
    // Counted over everything played, so a second start of the sound would fail as well.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "music/ui/havenew.mp3"), 1);

    // Its own continue button (a real tap) closes the screen and names the new function.
    watcher.order.clear();
    ASSERT_TRUE(tap(dynamic_cast<CCControl*>(levelUp->getChildByTag(LevelUpPanel::kContinueTag))));
    EXPECT_EQ(watcher.order, (std::vector<std::string>{"newFunction"}));
    EXPECT_EQ(RootLayer::getInstance()->getTipContainer()->getChildrenCount(), 0u);
}

}  // namespace
