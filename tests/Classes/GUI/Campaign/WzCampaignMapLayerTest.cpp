// The campaign map: markers, stars and the arrow from the cached login, opening a chapter,
// the drag, the tap tolerance and the fling through real touches, the running figure's gold,
// the entries' level gates and their replies, and the notifications after a fight.
#include "WzCampaignMapLayer.h"

#include "CCNetDialogLayer.h"
#include "CampaignTestSupport.h"
#include "PersonLayer.h"
#include "Reply.h"
#include "SosLayer.h"
#include "UserInfoParam.h"
#include "WzModel.h"
#include "WzPassLayer.h"
#include "label_nodes/CCLabelAtlas.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

namespace {

using namespace cocos2d;
using campaigntest::CampaignTest;
using wz::gameserver::Reply;

class WzCampaignMapLayerTest : public CampaignTest {
protected:
    WzCampaignMapLayer* openMap(bool hide = false) {
        WzCampaignMapLayer* map = WzCampaignMapLayer::createpassmap(hide);
        map->random = [] { return 0u; };
        RootLayer::getInstance()->addCampainMapLayer(map);
        driver.advanceFrames(1);
        return map;
    }
    // Three chapters: 1 passed with 6 stars (3 + 2 normal, 1 elite), 2 locked inside the list,
    // 3 unlocked.
    void threeChapters(int level = 20) {
        logIn(makePlayer(level, {{PASS_COMMON, {STAR_3, STAR_2, UNLOCK_STAGE}, {STAR_1}},
                                 {LOCK_CHAPTER, {}, {}},
                                 {UNLOCK_CHAPTER, {UNLOCK_STAGE}, {}}}));
    }
    CCSpriteFrame* frame(const char* name) {
        return CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    }
    CCPoint markerPoint(WzCampaignMapLayer* map, int chapter) { return centre(map->getMarker(chapter)); }
    bool mapShown() { return RootLayer::getInstance()->getChildByTag(RootLayer::kCampainMapTag) != nullptr; }
};

TEST_F(WzCampaignMapLayerTest, MarkersStarsAndTheArrowFollowTheCachedChapters) {
    threeChapters();
    WzCampaignMapLayer* map = openMap();
    EXPECT_EQ(map->getMarker(1)->getNormalSpriteFrame(), frame("map_1.png"));
    EXPECT_EQ(map->getMarker(2)->getNormalSpriteFrame(), frame("map_0.png"));
    EXPECT_EQ(map->getMarker(3)->getNormalSpriteFrame(), frame("map_3.png"));
    for (int c = 4; c <= 10; ++c) {
        EXPECT_EQ(map->getMarker(c)->getNormalSpriteFrame(), frame("map_0.png")) << c;
        EXPECT_EQ(map->getMarker(c)->getPass(), kPassLocked);
        EXPECT_EQ(map->getMarker(c)->starLabel(), nullptr) << c;
    }
    ASSERT_NE(map->getMarker(1)->starLabel(), nullptr);
    EXPECT_EQ(std::string(map->getMarker(1)->starLabel()->getString()), "06");
    EXPECT_EQ(std::string(map->getMarker(1)->maxStarLabel()->getString()), "60");
    CCNode* arrow = map->getMapNode()->getChildByTag(WzCampaignMapLayer::kArrowTag);
    ASSERT_NE(arrow, nullptr);
    EXPECT_NEAR(arrow->getPositionX(), 575.2f, 0.01);
    EXPECT_NEAR(map->getMapNode()->getPositionX(), -100, 0.01);
    // ChangeStar on a marker without a badge changes nothing.
    map->getMarker(5)->ChangeStar("09", "60");
    EXPECT_EQ(map->getMarker(5)->starLabel(), nullptr);
}

TEST_F(WzCampaignMapLayerTest, HidingTheNewestChapterLeavesTheArrowOnTheFullStageCount) {
    threeChapters();
    WzCampaignMapLayer* map = openMap(true);
    EXPECT_EQ(map->getMarker(3)->getNormalSpriteFrame(), frame("map_0.png"));
    EXPECT_EQ(map->getMarker(3)->starLabel(), nullptr);
    EXPECT_NE(map->getMarker(1)->starLabel(), nullptr);
    EXPECT_NEAR(map->getMapNode()->getChildByTag(WzCampaignMapLayer::kArrowTag)->getPositionX(), 575.2f,
                0.01);
}

TEST_F(WzCampaignMapLayerTest, AMarkerHitsOnItsEdgesAndALockedChapterAnswersWithTheTip) {
    threeChapters();
    WzCampaignMapLayer* map = openMap();
    WzTouchSprite* marker = map->getMarker(2);
    CCPoint corner = marker->convertToWorldSpace(CCPoint(100, 90));
    EXPECT_TRUE(marker->isEventInSprite(corner));
    EXPECT_FALSE(marker->isEventInSprite(marker->convertToWorldSpace(CCPoint(100.5f, 45))));
    driver.tap(markerPoint(map, 2));
    EXPECT_TRUE(tipShown(WzCampaignMapLayer::kLockedTip));
    // The click animation plays on a locked marker too.
    EXPECT_EQ(marker->getChildrenCount(), 2u);
    driver.advanceSeconds(1);
    EXPECT_TRUE(RootLayer::getInstance()->getDialogStack().empty());
}

TEST_F(WzCampaignMapLayerTest, AnUnlockedChapterOpensItsStageListAfterSixTenthsOfASecond) {
    logIn(makePlayer(20, {{PASS_DIFFICULTY, {STAR_3, STAR_3, STAR_3}, {STAR_1}}}));
    server.on("elite", "fightTimes", Reply::ok(EliteFightTimesResp()));
    WzCampaignMapLayer* map = openMap();
    driver.tap(markerPoint(map, 1));
    driver.advanceSeconds(0.5);
    EXPECT_TRUE(RootLayer::getInstance()->getDialogStack().empty());
    driver.advanceSeconds(0.2);
    auto* list = topDialog<WzPassLayer>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getChapter(), 1);
    EXPECT_EQ(list->getMode(), 3);
    EXPECT_EQ(map->getSelectedMarker(), nullptr);
    settle();
}

TEST_F(WzCampaignMapLayerTest, DraggingStaysInBoundsAndTheCloudsFollowAtAFifth) {
    logIn(makePlayer(20, {{UNLOCK_CHAPTER, {UNLOCK_STAGE}, {}}}));
    WzCampaignMapLayer* map = openMap();
    ASSERT_FLOAT_EQ(map->getMapNode()->getPositionX(), 0);
    driver.drag(CCPoint(300, 300), CCPoint(500, 300), 4);
    EXPECT_FLOAT_EQ(map->getMapNode()->getPositionX(), 0);
    EXPECT_FLOAT_EQ(map->getCloudNode()->getPositionX(), -170);
    for (int i = 0; i < 4; ++i) driver.drag(CCPoint(900, 300), CCPoint(100, 300), 8);
    EXPECT_FLOAT_EQ(map->getMapNode()->getPositionX(), -1320);
    EXPECT_FLOAT_EQ(map->getCloudNode()->getPositionX(), -410);
    driver.drag(CCPoint(300, 300), CCPoint(400, 300), 4);
    EXPECT_FLOAT_EQ(map->getMapNode()->getPositionX(), -1220);
    EXPECT_FLOAT_EQ(map->getCloudNode()->getPositionX(), -390);
}

TEST_F(WzCampaignMapLayerTest, SmallShiftsKeepATapAndGuideStepFourFreezesTheMap) {
    logIn(makePlayer(20, {{UNLOCK_CHAPTER, {UNLOCK_STAGE}, {}}}));
    server.on("elite", "fightTimes", Reply::ok(EliteFightTimesResp()));
    WzCampaignMapLayer* map = openMap();
    CCPoint at = markerPoint(map, 1);
    driver.touchDown(at);
    driver.touchMove(CCPoint(at.x + 0.5f, at.y));
    driver.touchMove(CCPoint(at.x + 1.0f, at.y));
    driver.touchUp(CCPoint(at.x + 1.0f, at.y));
    driver.advanceSeconds(0.7);
    EXPECT_NE(topDialog<WzPassLayer>(), nullptr);
    settle();
    RootLayer::getInstance()->dismissAllDialog();

    // More than half a point turns the touch into a drag: the release flings instead.
    at = markerPoint(map, 1);
    driver.touchDown(at);
    driver.touchMove(CCPoint(at.x - 0.6f, at.y));
    driver.touchUp(CCPoint(at.x - 0.6f, at.y));
    driver.advanceSeconds(0.7);
    EXPECT_TRUE(RootLayer::getInstance()->getDialogStack().empty());

    login()->mutable_characters()->set_guidestatus(4);
    float x = map->getMapNode()->getPositionX();
    driver.drag(CCPoint(600, 300), CCPoint(300, 300), 4);
    EXPECT_FLOAT_EQ(map->getMapNode()->getPositionX(), x);
}

TEST_F(WzCampaignMapLayerTest, AQuickSwipeFlingsTheMapAndSlowsByTwoAFrame) {
    logIn(makePlayer(20, {{UNLOCK_CHAPTER, {UNLOCK_STAGE}, {}}}));
    WzCampaignMapLayer* map = openMap();
    map->getMapNode()->setPositionX(-600);
    // Down, 0.1 s, up 60 points further right: a sixth of 60 per frame.
    driver.touchDown(CCPoint(300, 200));
    driver.advanceFrames(2);
    driver.touchUp(CCPoint(360, 200));
    EXPECT_FLOAT_EQ(map->getFlingSpeed(), 10);
    driver.advanceFrames(6);
    EXPECT_FLOAT_EQ(map->getMapNode()->getPositionX(), -572);
    EXPECT_FALSE(map->isFlinging());
    // A swipe of 400 points is capped at 30 a frame; a touch of 0.3 s does not fling.
    driver.touchDown(CCPoint(100, 200));
    driver.advanceFrames(2);
    driver.touchUp(CCPoint(500, 200));
    EXPECT_FLOAT_EQ(map->getFlingSpeed(), 30);
    driver.advanceFrames(30);
    driver.touchDown(CCPoint(300, 200));
    driver.advanceFrames(6);
    driver.touchUp(CCPoint(360, 200));
    EXPECT_FLOAT_EQ(map->getFlingSpeed(), 0);
    // A press outside the map's rectangle and the special sprites is not the map's.
    map->getMapNode()->setPositionX(0);
    float before = map->getMapNode()->getPositionX();
    driver.drag(CCPoint(500, 20), CCPoint(300, 20), 4);
    EXPECT_FLOAT_EQ(map->getMapNode()->getPositionX(), before);
}

TEST_F(WzCampaignMapLayerTest, CoinsAddGoldAtOnceAndTheAmountIsKeptUntilTheServerConfirmsIt) {
    logIn(makePlayer(20, {{UNLOCK_CHAPTER, {UNLOCK_STAGE}, {}}}));
    login()->set_goldcollectionlimit(5);
    WzCampaignMapLayer* map = openMap();
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(map->getRunner(), nullptr);
        driver.tap(centre(map->getRunner()));
        driver.advanceSeconds(0.9);
    }
    // 5, 3, 1, -1: the odd limit stops below zero and the fourth tap flies no coin.
    EXPECT_EQ(login()->goldcollectionlimit(), -1);
    EXPECT_EQ(login()->characters().gold(), 1006);
    EXPECT_EQ(map->gold().collected(), 6);

    server.on("online", "goldCollect", Reply::failure(500, "服务器忙"));
    // The next tick finds the limit spent: it stops and sends nothing more.
    driver.advanceSeconds(10);
    EXPECT_EQ(requestsFor("online", "goldCollect"), 0u);
    // Back sends the kept amount; on a failed reply the map stays and that batch is given up.
    map->callBack(nullptr, 0);
    settle();
    ASSERT_EQ(requestsFor("online", "goldCollect"), 1u);
    EXPECT_EQ(server.requests().back().param(1).value_or(""), "6");
    EXPECT_TRUE(mapShown());
    EXPECT_EQ(map->gold().collected(), 0);
    EXPECT_EQ(WzLoading::getCount(), 0);
    // The next back press leaves at once: a refusing server never holds the player on the map.
    map->callBack(nullptr, 0);
    EXPECT_FALSE(mapShown());
    settle();
    EXPECT_EQ(requestsFor("online", "goldCollect"), 1u);
    EXPECT_EQ(login()->characters().gold(), 1006);
}

TEST_F(WzCampaignMapLayerTest, AnExitReportThatFailsInAnyWayLetsTheNextBackPressLeave) {
    const std::pair<const char*, Reply> cases[] = {{"refused", Reply::failure(500, "服务器忙")},
                                                   {"empty body", Reply::emptyBody()},
                                                   {"error page", Reply::httpError()}};
    for (const auto& [name, failed] : cases) {
        logIn(makePlayer(20, {{UNLOCK_CHAPTER, {UNLOCK_STAGE}, {}}}));
        WzCampaignMapLayer* map = openMap();
        driver.tap(centre(map->getRunner()));
        driver.advanceSeconds(0.9);
        ASSERT_EQ(map->gold().collected(), 2);
        server.on("online", "goldCollect", failed);
        const std::size_t before = requestsFor("online", "goldCollect");
        map->callBack(nullptr, 0);
        settle();
        RootLayer::getInstance()->removeTip();
        ASSERT_TRUE(mapShown()) << name;
        map->callBack(nullptr, 0);
        EXPECT_FALSE(mapShown()) << name;
        settle();
        EXPECT_EQ(requestsFor("online", "goldCollect"), before + 1) << name;
    }
}

// A slow server never holds the player on the map: the first back press sends the report,
// the second leaves at once, the hub's music starts once, and the reply still counts.
TEST_F(WzCampaignMapLayerTest, WhileTheExitReportIsOutASecondBackPressLeavesAndTheReplyStillCounts) {
    logIn(makePlayer(20, {{UNLOCK_CHAPTER, {UNLOCK_STAGE}, {}}}));
    RootLayer::getInstance()->setSoundStatus(true, true);  // the player has music on
    WzCampaignMapLayer* map = openMap();
    map->retain();
    driver.tap(centre(map->getRunner()));
    driver.advanceSeconds(0.9);
    ASSERT_EQ(login()->characters().gold(), 1002);
    GoldCollectionResp confirmed;
    confirmed.set_numtolimit(40);
    confirmed.set_goldtotal(5000);
    server.on("online", "goldCollect", Reply::ok(confirmed));
    server.holdReplies();
    auto hubMusic = [this] {
        int n = 0;
        for (const std::string& path : played()) n += path.find("bg/map.mp3") != std::string::npos ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(tap(control(map->getUiNode(), WzCampaignMapLayer::kBackTag)));
    driver.advanceSeconds(0.5);
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(server.requests().back().param(1).value_or(""), "2");
    EXPECT_TRUE(mapShown()) << "the first press waits for the report";
    EXPECT_EQ(WzLoading::getCount(), 0) << "the report runs without the waiting overlay";
    ASSERT_TRUE(tap(control(map->getUiNode(), WzCampaignMapLayer::kBackTag)));
    driver.advanceSeconds(0.5);
    EXPECT_FALSE(mapShown()) << "the second press leaves at once";
    EXPECT_EQ(hubMusic(), 1) << "the hub's music starts once";
    EXPECT_EQ(requestsFor("online", "goldCollect"), 1u);
    server.releaseReplies();
    settle();
    driver.advanceSeconds(2);
    EXPECT_EQ(login()->characters().gold(), 5000);
    EXPECT_EQ(login()->goldcollectionlimit(), 40);
    EXPECT_EQ(WzLoading::getCount(), 0);
    map->release();
}

// A refused exit report gives up only its own batch: coins collected afterwards are reported
// by the next back press as usual, and its confirmation closes the map.
TEST_F(WzCampaignMapLayerTest, AfterARefusedExitReportLaterCoinsAreReportedAsUsual) {
    logIn(makePlayer(20, {{UNLOCK_CHAPTER, {UNLOCK_STAGE}, {}}}));
    WzCampaignMapLayer* map = openMap();
    driver.tap(centre(map->getRunner()));
    driver.advanceSeconds(0.9);
    server.on("online", "goldCollect", Reply::failure(500, "服务器忙"));
    ASSERT_TRUE(tap(control(map->getUiNode(), WzCampaignMapLayer::kBackTag)));
    settle();
    driver.advanceSeconds(2);
    ASSERT_TRUE(mapShown());
    ASSERT_EQ(requestsFor("online", "goldCollect"), 1u);

    GoldCollectionResp confirmed;
    confirmed.set_numtolimit(94);
    confirmed.set_goldtotal(1004);
    server.on("online", "goldCollect", Reply::ok(confirmed));
    driver.tap(centre(map->getRunner()));
    driver.advanceSeconds(0.9);
    driver.tap(centre(map->getRunner()));
    driver.advanceSeconds(0.9);
    ASSERT_EQ(map->gold().collected(), 4);
    ASSERT_TRUE(tap(control(map->getUiNode(), WzCampaignMapLayer::kBackTag)));
    settle();
    driver.advanceSeconds(0.5);
    ASSERT_EQ(requestsFor("online", "goldCollect"), 2u) << "the later coins are reported";
    EXPECT_EQ(server.requests().back().param(1).value_or(""), "4");
    EXPECT_FALSE(mapShown()) << "the confirmed report closes the map";
    EXPECT_EQ(login()->characters().gold(), 1004);
}

// Only the server's total confirms the coins: a report answered without it is no confirmation
// (the tip, the map stays, the client's gold and limit stay); a total without the limit keeps
// the client's limit.
TEST_F(WzCampaignMapLayerTest, AReportAnsweredWithoutItsTotalIsNoConfirmation) {
    GoldCollectionResp limitOnly;
    limitOnly.set_numtolimit(40);
    GoldCollectionResp totalOnly;
    totalOnly.set_goldtotal(5000);
    struct Row {
        const char* what;
        GoldCollectionResp reply;
        bool confirmed;
    } table[] = {{"empty", GoldCollectionResp(), false},
                 {"the limit alone", limitOnly, false},
                 {"the total alone", totalOnly, true}};
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        logIn(makePlayer(20, {{UNLOCK_CHAPTER, {UNLOCK_STAGE}, {}}}));
        WzCampaignMapLayer* map = openMap();
        map->retain();
        driver.tap(centre(map->getRunner()));
        driver.advanceSeconds(0.9);
        ASSERT_EQ(login()->characters().gold(), 1002);
        server.clearRequests();
        server.on("online", "goldCollect", Reply::ok(row.reply));
        ASSERT_TRUE(tap(control(map->getUiNode(), WzCampaignMapLayer::kBackTag)));
        settle();
        driver.advanceSeconds(0.5);
        EXPECT_EQ(requestsFor("online", "goldCollect"), 1u);
        EXPECT_EQ(mapShown(), !row.confirmed);
        EXPECT_EQ(tipShown(WzModel::kUnreadableReplyTip), !row.confirmed);
        EXPECT_EQ(login()->characters().gold(), row.confirmed ? 5000 : 1002);
        EXPECT_EQ(login()->goldcollectionlimit(), 98) << "a limit left out, or a reply refused: the client's";
        // An exit report's batch is done with either way, so that the player can leave.
        EXPECT_EQ(map->gold().collected(), 0);
        map->release();
        RootLayer::getInstance()->removeCampainMapLayer();
        settle();
        RootLayer::getInstance()->removeTip();
        driver.advanceSeconds(2);
    }
}

// Coins the player picks up are all reported, however the map is left: one back press whose
// report comes late while more coins are picked up, two presses, the map taken off by another
// screen (as the hub does after a fight), and a coin still flying when the map goes. The server
// answers each report with its running total; in the end it has counted every coin, and the
// stored gold is its total.
TEST_F(WzCampaignMapLayerTest, EveryCoinPickedUpIsReportedWhicheverWayTheMapIsLeft) {
    enum class Leave { OneBack, TwoBacks, TakenOff, Flying };
    struct Row {
        const char* what;
        Leave leave;
        int coinsBefore;  // before the first back press (or the map's removal)
        int coinsAfter;   // while the first report is out
    } table[] = {{"one back press", Leave::OneBack, 1, 3},
                 {"two back presses", Leave::TwoBacks, 1, 3},
                 {"taken off by another screen", Leave::TakenOff, 2, 0},
                 {"a coin still flying", Leave::Flying, 2, 0}};
    for (const Row& row : table) {
        for (double pace : {0.9, 2.0}) {
            SCOPED_TRACE(std::string(row.what) + " at " + std::to_string(pace) + " s");
            logIn(makePlayer(20, {{UNLOCK_CHAPTER, {UNLOCK_STAGE}, {}}}));
            auto counted = std::make_shared<std::atomic<int>>(0);
            server.on("online", "goldCollect", [counted](const wz::gameserver::RecordedRequest& r) {
                const int total = *counted += std::stoi(r.param(1).value_or("0"));
                GoldCollectionResp reply;
                reply.set_goldtotal(1000 + total);
                reply.set_numtolimit(100 - total);
                return Reply::ok(reply);
            });
            server.clearRequests();
            WzCampaignMapLayer* map = openMap();
            map->retain();
            auto pickUp = [&](int coins, double wait) {
                for (int i = 0; i < coins; ++i) {
                    driver.tap(centre(map->getRunner()));
                    driver.advanceSeconds(wait);
                }
            };
            const int coins = row.coinsBefore + row.coinsAfter;
            pickUp(row.coinsBefore, row.leave == Leave::Flying ? 0.1 : std::min(pace, 0.9));
            server.holdReplies();
            if (row.leave == Leave::TakenOff || row.leave == Leave::Flying) {
                // The hub takes the map off once a fight's results are left.
                RootLayer::getInstance()->removeCampainMapLayer();
            } else {
                ASSERT_TRUE(tap(control(map->getUiNode(), WzCampaignMapLayer::kBackTag)));
                driver.advanceSeconds(0.5);
                EXPECT_TRUE(mapShown()) << "the first press waits for the report";
                pickUp(row.coinsAfter, std::min(pace, 0.9));
                if (row.leave == Leave::TwoBacks) {
                    ASSERT_TRUE(tap(control(map->getUiNode(), WzCampaignMapLayer::kBackTag)));
                    driver.advanceSeconds(0.5);
                    EXPECT_FALSE(mapShown()) << "the second press leaves at once";
                }
            }
            driver.advanceSeconds(pace);
            server.releaseReplies();
            settle();
            driver.advanceSeconds(pace);
            settle();
            EXPECT_FALSE(mapShown());
            EXPECT_EQ(counted->load(), 2 * coins) << "the server counted every coin";
            EXPECT_EQ(login()->characters().gold(), 1000 + 2 * coins);
            EXPECT_EQ(login()->goldcollectionlimit(), 100 - 2 * coins);
            EXPECT_EQ(map->gold().collected() + map->gold().reporting(), 0) << "nothing left unreported";
            map->release();
            driver.advanceSeconds(2);
        }
    }
}

TEST_F(WzCampaignMapLayerTest, ALimitOfZeroRunsNoFigure) {
    logIn(makePlayer(20, {{UNLOCK_CHAPTER, {UNLOCK_STAGE}, {}}}));
    login()->set_goldcollectionlimit(0);
    WzCampaignMapLayer* map = openMap();
    EXPECT_EQ(map->getRunner(), nullptr);
    driver.advanceSeconds(11);
    EXPECT_EQ(map->getRunner(), nullptr);
    map->callBack(nullptr, 0);
    EXPECT_FALSE(mapShown());
}

TEST_F(WzCampaignMapLayerTest, EntriesAreGatedByLevelAndTheirFailuresNeverLeaveTheOverlayUp) {
    threeChapters(9);
    WzCampaignMapLayer* map = openMap();
    CCNode* sos = map->getChildByTag(WzCampaignMapLayer::kSosTag);
    CCNode* star = map->getChildByTag(WzCampaignMapLayer::kXingZhanTag);
    driver.tap(centre(sos));
    EXPECT_TRUE(tipShown(WzCampaignMapLayer::kSosLevelTip));
    driver.tap(centre(star));
    EXPECT_TRUE(tipShown(WzCampaignMapLayer::kComingTip));
    login()->mutable_characters()->set_level(11);
    map->daJie(nullptr, 0);
    EXPECT_TRUE(tipShown(WzCampaignMapLayer::kRobLevelTip));
    EXPECT_EQ(server.requestCount(), 0u);

    login()->mutable_characters()->set_level(12);
    GetSosStatusResp sosReply;
    sosReply.set_result(0);
    server.on("sos", "status", Reply::ok(sosReply));
    server.on("social", "robTargets", Reply::emptyBody());
    driver.tap(centre(sos));
    settle();
    EXPECT_EQ(requestsFor("sos", "status"), 1u);
    EXPECT_TRUE(logged("campaign: hand-over to SosLayer"));
    // The challenge screen opens framed over the map; closed, the map takes taps again.
    EXPECT_NE(findIn<SosLayer>(RootLayer::getInstance()), nullptr);
    RootLayer::getInstance()->dismissAllDialog();
    driver.advanceFrames(1);
    // An empty rob reply opens the network-failure dialog, not the raid screen.
    map->daJie(nullptr, 0);
    settle();
    EXPECT_EQ(requestsFor("social", "robTargets"), 1u);
    EXPECT_FALSE(logged("hand-over to CCRobLayer"));
    EXPECT_NE(findIn<CCNetDialogLayer>(RootLayer::getInstance()->getTipContainer()), nullptr);
    EXPECT_EQ(WzLoading::getCount(), 0);
    RootLayer::getInstance()->removeTip();

    // A failed transfer: the waiting overlay goes (the network-failure dialog offers a retry).
    RequestCenter::getSingleton()->baseUrl = "http://127.0.0.1:1";
    driver.tap(centre(sos));
    map->daJie(nullptr, 0);
    EXPECT_EQ(WzLoading::getCount(), 2);
    settle();
    EXPECT_EQ(WzLoading::getCount(), 0);
    EXPECT_EQ(RootLayer::getInstance()->getLoadingContainer()->getChildrenCount(), 0u);
}

TEST_F(WzCampaignMapLayerTest, AfterAFightTheStageListReopensAndANewChapterIsBuilt) {
    threeChapters();
    server.on("elite", "fightTimes", Reply::ok(EliteFightTimesResp()));
    WzCampaignMapLayer* map = openMap();
    RootLayer::getInstance()->addDialog(WzPassLayer::createWith(1, 2, -1), true, true, 2, true);
    login()->mutable_stagesstatuslist(0)->set_commonstatustypes(2, STAR_3);
    CCNotificationCenter::sharedNotificationCenter()->postNotification(WzCampaignMapLayer::kEnterPass,
                                                                       sEnterPass::create(1, 1, 3));
    ASSERT_EQ(RootLayer::getInstance()->getDialogStack().size(), 1u);
    auto* list = topDialog<WzPassLayer>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getSelectedIndex(), 2);
    EXPECT_EQ(std::string(map->getMarker(1)->starLabel()->getString()), "09");

    // A fourth chapter opens: the build animation, then its frame, status and badge.
    ChapterStatus* fourth = login()->add_chapterstatuslist();
    fourth->set_chapterid(4);
    fourth->set_statustype(UNLOCK_CHAPTER);
    login()->add_stagesstatuslist()->add_commonstatustypes(UNLOCK_STAGE);
    CCNotificationCenter::sharedNotificationCenter()->postNotification(WzCampaignMapLayer::kCampainMapLayer,
                                                                       reinterpret_cast<CCObject*>(1));
    EXPECT_TRUE(RootLayer::getInstance()->getDialogStack().empty());
    EXPECT_NEAR(map->getMapNode()->getPositionX(), -300, 0.01);
    EXPECT_EQ(map->getMarker(4)->getNormalSpriteFrame(), frame("map_0.png"));
    driver.advanceSeconds(1.1);
    EXPECT_EQ(map->getMarker(4)->getNormalSpriteFrame(), frame("map_4.png"));
    EXPECT_EQ(map->getMarker(4)->getPass(), kPassUnlocked);
    ASSERT_NE(map->getMarker(4)->starLabel(), nullptr);
    EXPECT_EQ(std::string(map->getMarker(4)->starLabel()->getString()), "00");
    settle();
}

TEST_F(WzCampaignMapLayerTest, BadgesFollowTheReplyHeader) {
    threeChapters();
    WzCampaignMapLayer* map = openMap();
    CCNode* evolve = map->getUiNode()->getChildByTag(WzCampaignMapLayer::kEvolveBadge);
    CCNode* rob = map->getUiNode()->getChildByTag(WzCampaignMapLayer::kRobBadge);
    ASSERT_TRUE(evolve && rob);
    UserInfoParam* param = UserInfoParam::create();
    HeadNum* n = param->head.add_headnumlist();
    n->set_type(ROB_CD_STATUS);
    n->set_num(1);
    CCNotificationCenter::sharedNotificationCenter()->postNotification(WzCampaignMapLayer::kUpdateWarn,
                                                                       param);
    EXPECT_FALSE(evolve->isVisible());
    EXPECT_TRUE(rob->isVisible());
}

TEST_F(WzCampaignMapLayerTest, TheHeroesAndSkillsButtonsOpenTheirScreensFramedOverTheMap) {
    threeChapters();
    WzCampaignMapLayer* map = openMap();
    int tag = WzCampaignMapLayer::kHeroesTag;
    ASSERT_TRUE(tap(control(map->getUiNode(), tag))) << tag;
    ASSERT_EQ(RootLayer::getInstance()->getDialogStack().size(), 1u) << tag;
    std::function<bool(CCNode*)> holdsRoster = [&](CCNode* node) {
        if (dynamic_cast<PersonLayer*>(node)) return true;
        for (unsigned int i = 0; node->getChildren() && i < node->getChildren()->count(); ++i)
            if (holdsRoster(static_cast<CCNode*>(node->getChildren()->objectAtIndex(i)))) return true;
        return false;
    };
    EXPECT_TRUE(holdsRoster(RootLayer::getInstance()->getDialogStack().front())) << "the roster in its frame";
    RootLayer::getInstance()->dismissAllDialog();
    tag = WzCampaignMapLayer::kSkillsTag;
    ASSERT_TRUE(tap(control(map->getUiNode(), tag))) << tag;
    EXPECT_EQ(RootLayer::getInstance()->getDialogStack().size(), 1u) << tag;
    RootLayer::getInstance()->dismissAllDialog();
}

}  // namespace
