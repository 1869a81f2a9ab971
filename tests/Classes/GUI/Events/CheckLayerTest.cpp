// The sign-in calendar: the days it takes from the status reply, today's row and tap band
// where the list really shows them, and what each kind of sign reply changes, only once
// the server has granted it.
#include "CheckLayer.h"

#include "EventsCommon.h"
#include "EventsTestSupport.h"
#include "WzModel.h"

#include <functional>

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using widgettest::findLabel;
using widgettest::text;
using wz::gameserver::Reply;

const char* const kRows = R"sql(
insert into items_items (id, name, type) values (501, 'Soul', 1), (502, 'Ore', 2);
insert into equips_equips (id, name) values (601, 'Sword');
)sql";

// A status reply of `days` days: days before `today` signed, `today` with status 2.
GetSignStatusResp statusReply(int days, int today, int kind = 4) {
    GetSignStatusResp reply;
    reply.set_result(0);
    for (int d = 1; d <= days; ++d) {
        SignStatus* s = reply.add_status();
        s->set_day(d);
        s->set_category(kind);
        s->set_itemid(0);
        s->set_count(100 * d);
        s->set_status(d < today ? 1 : d == today ? 2 : 0);
    }
    return reply;
}

UserSignResp signReply(AwardType kind, int amount, int itemId = 0) {
    UserSignResp reply;
    Award* award = reply.mutable_award();
    award->set_awardtype(kind);
    award->set_awardnum(amount);
    if (kind == AWARD_ROBOT_FRAGMENT || kind == AWARD_ENHANCE_MATERIAL) {
        CharBag* item = award->mutable_itemaward();
        item->set_id(9000 + itemId);
        item->set_itemid(itemId);
        item->set_count(amount);
    }
    if (kind == AWARD_EQUIP) {
        Equip* equip = award->mutable_equipaward();
        equip->set_id(77);
        equip->set_equipid(itemId);
    }
    return reply;
}

class CheckLayerTest : public eventstest::EventsTest {
protected:
    CheckLayer* open(const GetSignStatusResp& reply) {
        CheckLayer* calendar = CheckLayer::openWithStatus(reply);
        settle();  // the background drops in and the list scrolls to today
        return calendar;
    }
    // The window point in the middle of day index u (its column of its row, as shown now).
    CCPoint dayPoint(CheckLayer* calendar, int u, float dx = 0, float dy = 0) {
        CCTableViewCell* cell = calendar->getTableView()->cellAtIndex(u / CheckLayer::kDaysPerRow);
        EXPECT_NE(cell, nullptr) << "row of day " << u + 1 << " is not in view";
        if (!cell) return CCPointZero;
        return cell->convertToWorldSpace(
            CCPoint(CheckLayer::kDayWidth * (u % CheckLayer::kDaysPerRow) + 57 + dx, 80 + dy));
    }
    bool isCalendarOpen(CheckLayer* calendar) { return EventsCommon::inDialogs(calendar); }
    // Claims day 1 with a sign reply of 4 of item 502 (the entry's count or the award's
    // number left out) into an empty bag, and checks the one entry it makes.
    void claimNewItem(bool withCount, bool withNumber) {
        gameData(kRows);
        ASSERT_EQ(player().bagitems_size(), 0);
        UserSignResp reply = signReply(AWARD_ENHANCE_MATERIAL, 4, 502);
        if (!withCount) reply.mutable_award()->mutable_itemaward()->clear_count();
        if (!withNumber) reply.mutable_award()->clear_awardnum();
        server.on("user", "sign", Reply::ok(reply));
        CheckLayer* calendar = open(statusReply(30, 2, AWARD_ENHANCE_MATERIAL));
        driver.tap(dayPoint(calendar, 1));
        deliver();
        settle(0.5);
        ASSERT_EQ(login()->bagitems_size(), 1);
        EXPECT_EQ(login()->bagitems(0).itemid(), 502);
        EXPECT_EQ(login()->bagitems(0).count(), 4);
    }
};

TEST_F(CheckLayerTest, DaysRowsAndTodayComeFromTheStatusListWithinTheCalendarsBounds) {
    player();
    struct Case {
        int days;
        int todayDay;  // the day field of the status-2 entry
        int dayCount;
        unsigned rows;
        int today;
    } cases[] = {
        {30, 6, 30, 5, 6},   {31, 31, 31, 6, 31}, {12, 12, 12, 2, 12},
        {36, 3, 31, 6, 3},   // more than the calendar holds: the first 31 days
        {10, 0, 10, 2, -1},  // a day that is not in the cycle signs nothing
        {10, -4, 10, 2, -1}, {10, 11, 10, 2, -1}, {31, 32, 31, 6, -1},
    };
    for (const Case& c : cases) {
        GetSignStatusResp reply = statusReply(c.days, 1);
        reply.mutable_status(0)->set_status(1);
        reply.mutable_status(1)->set_status(2);
        reply.mutable_status(1)->set_day(c.todayDay);
        CheckLayer* calendar = CheckLayer::create(&reply);
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->getDayCount(), c.dayCount) << c.days;
        EXPECT_EQ(calendar->numberOfCellsInTableView(calendar->getTableView()), c.rows) << c.days;
        EXPECT_EQ(calendar->getToday(), c.today) << c.days << " " << c.todayDay;
    }
    // Several status-2 entries: the last one is today.
    GetSignStatusResp reply = statusReply(12, 3);
    reply.mutable_status(7)->set_status(2);
    EXPECT_EQ(CheckLayer::create(&reply)->getToday(), 8);
}

TEST_F(CheckLayerTest, OnlyAStatusOfResultZeroOpensTheCalendarAndTodayIsInColour) {
    player();
    GetSignStatusResp refused = statusReply(30, 6);
    refused.set_result(3);
    EXPECT_EQ(CheckLayer::openWithStatus(refused), nullptr);
    EXPECT_TRUE(RootLayer::getInstance()->getDialogStack().empty());

    CheckLayer* calendar = open(statusReply(30, 6));
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(RootLayer::getInstance()->getDialogStack().front(), calendar);
    EXPECT_EQ(played().back(), "music/ui/open.mp3");
    // Today's row (row 0) is on top of the list; today in colour, the signed days ticked.
    EXPECT_NE(calendar->getTableView()->cellAtIndex(0), nullptr);
    EXPECT_EQ(calendar->getCountLabel(5)->getColor().r, 255);
    EXPECT_EQ(calendar->getCountLabel(4)->getColor().r, 166);
    EXPECT_NE(calendar->getTick(4), nullptr);
    EXPECT_EQ(calendar->getTick(5), nullptr);
    EXPECT_EQ(calendar->getTick(6), nullptr);
    EXPECT_EQ(text(calendar->getCountLabel(5)), "600");
    const CCPoint bg = calendar->getBackground()->getPosition();
    EXPECT_FLOAT_EQ(bg.x, calendar->winSize.width / 2 + 21);
    EXPECT_NEAR(bg.y, calendar->winSize.height - 613, 1);

    // The hub's and the guide's entry: they have checked the result and played the sound.
    RootLayer::getInstance()->dismissAllDialog();
    CocosDenshion::SimpleAudioEngine::end();
    CheckLayer* shown = CheckLayer::show(statusReply(30, 6));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(RootLayer::getInstance()->getDialogStack().front(), shown);
    EXPECT_TRUE(played().empty());
}

TEST_F(CheckLayerTest, OnlyATapOnTodaysDayWhereTheListShowsItSigns) {
    player();
    server.on("user", "sign", Reply::failure(301, "明天再来"));
    CheckLayer* calendar = open(statusReply(30, 8));  // today: row 1, column 1
    ASSERT_NE(calendar, nullptr);
    const int u = 7;
    const float W = calendar->winSize.width;
    const float bgWidth = calendar->getBackground()->getContentSize().width;
    struct Case {
        const char* what;
        CCPoint point;
        bool signs;
    } cases[] = {
        {"today's column", dayPoint(calendar, u), true},
        {"the next column of today's row", dayPoint(calendar, u, CheckLayer::kDayWidth), false},
        {"the column before", dayPoint(calendar, u, -CheckLayer::kDayWidth), false},
        {"today's column in the row below", dayPoint(calendar, u + 6), false},
        // The band without the background's shift: its first 21 points lie on the day before.
        {"left of the shifted band", CCPoint((W - bgWidth) / 2 + 40 + 114 * 1 + 10, dayPoint(calendar, u).y),
         false},
    };
    for (const Case& c : cases) {
        const int before = loggedCount("request: user/sign");
        driver.tap(c.point);
        EXPECT_EQ(loggedCount("request: user/sign") - before, c.signs ? 1 : 0) << c.what;
        if (c.signs) deliver();
    }
    // A tap outside the list in today's column, after today's row was touched: no sign.
    driver.tap(dayPoint(calendar, u));
    deliver();
    const int before = loggedCount("request: user/sign");
    const CCPoint onRow = dayPoint(calendar, u);
    driver.tap(CCPoint(onRow.x, calendar->winSize.height - 5));
    driver.tap(CCPoint(onRow.x, 5));
    EXPECT_EQ(loggedCount("request: user/sign"), before);
    EXPECT_EQ(calendar->getTouchedRow(), 1);
    // A refused sign changes nothing and leaves the calendar open.
    EXPECT_EQ(login()->characters().gold(), 1000);
    EXPECT_TRUE(isCalendarOpen(calendar));
    EXPECT_TRUE(tipShowing("明天再来"));
}

TEST_F(CheckLayerTest, ACycleWithoutTodayIsAllGreyAndSignsNothing) {
    player();
    GetSignStatusResp reply = statusReply(10, 4);
    reply.mutable_status(3)->set_status(0);
    CheckLayer* calendar = open(reply);
    ASSERT_EQ(calendar->getToday(), -1);
    for (int u = 0; u < 10; ++u) {
        EXPECT_EQ(calendar->getCountLabel(u)->getColor().r, 166) << u;
        EXPECT_EQ(calendar->getTick(u) != nullptr, u < 3) << u;
    }
    for (int u : {0, 3, 5}) driver.tap(dayPoint(calendar, u));
    EXPECT_FALSE(logged("request: user/sign"));
}

TEST_F(CheckLayerTest, GoldAndPremiumCoinClaimsTellTheBarsOnlyAtTheRewardDialogsOk) {
    struct Case {
        AwardType kind;
        int gold;
        int lancoin;
        std::vector<std::string> reports;
    } cases[] = {
        {AWARD_GOLD, 1500, 50, {}},
        {AWARD_LAN, 1000, 70, {"gain 签到奖励 20 50 兰钻"}},
    };
    for (const Case& c : cases) {
        player();
        reports.clear();
        observer->count = 0;
        server.on("user", "sign", Reply::ok(signReply(c.kind, c.kind == AWARD_GOLD ? 500 : 20)));
        CheckLayer* calendar = open(statusReply(30, 6));
        calendar->retain();
        driver.tap(dayPoint(calendar, 5));
        deliver();
        EXPECT_EQ(login()->characters().gold(), c.gold);
        EXPECT_EQ(login()->characters().lancoin(), c.lancoin);
        EXPECT_EQ(reports, c.reports);
        EXPECT_FALSE(isCalendarOpen(calendar)) << "the claim closes the calendar";
        EXPECT_NE(calendar->getTick(5), nullptr);
        EXPECT_EQ(calendar->getClaimedKind(), c.kind);
        EXPECT_EQ(observer->count, 0) << "nothing is posted before the OK";
        ASSERT_EQ(dialogs().size(), 1u);
        EXPECT_TRUE(findLabel(dialogs()[0], CheckLayer::kRewardText));
        calendar->release();  // the reward dialog keeps the calendar alive on its own

        // The OK button is the dialog's only control, under its background.
        std::vector<CCControl*> buttons;
        std::function<void(CCNode*)> collect = [&](CCNode* n) {
            if (auto* b = dynamic_cast<CCControl*>(n)) buttons.push_back(b);
            if (n->getChildrenCount())
                for (CCObject* child : n->getChildren()->data()) collect(static_cast<CCNode*>(child));
        };
        if (!dialogs().empty()) collect(dialogs()[0]);
        ASSERT_FALSE(buttons.empty());
        ASSERT_TRUE(tap(buttons.front()));
        EXPECT_EQ(observer->count, 1);
        EXPECT_EQ(observer->gold, c.kind == AWARD_GOLD);
        EXPECT_EQ(observer->lancoin, c.kind == AWARD_LAN);
        EXPECT_TRUE(dialogs().empty());
        EXPECT_TRUE(tipShowing(CheckLayer::kRewardTakenTip));
        settle(2);
        RootLayer::getInstance()->dismissAllDialog();
    }
}

TEST_F(CheckLayerTest, ItemAndEquipmentClaimsMergeIntoTheBagAndPostNothing) {
    gameData(kRows);
    struct Case {
        AwardType kind;
        int itemId;
        int bagEntries;
        int countOf501;
        int equips;
        std::vector<std::string> reports;
    } cases[] = {
        {AWARD_ROBOT_FRAGMENT, 501, 1, 7, 0, {"item 灵魂石 合成与召唤 4 签到获得"}},  // already in the bag
        {AWARD_ENHANCE_MATERIAL, 502, 2, 3, 0, {}},                                   // a new item: appended
        {AWARD_EQUIP, 601, 1, 3, 1, {}},
        {AWARD_ROBOT, 0, 1, 3, 0, {}},  // a hero reward changes nothing
    };
    for (const Case& c : cases) {
        LoginResp& stored = player();
        CharBag* held = stored.add_bagitems();
        held->set_id(1);
        held->set_itemid(501);
        held->set_count(3);
        reports.clear();
        observer->count = 0;
        server.on("user", "sign", Reply::ok(signReply(c.kind, 4, c.itemId)));
        CheckLayer* calendar = open(statusReply(30, 2, c.kind));
        driver.tap(dayPoint(calendar, 1));
        deliver();
        EXPECT_EQ(login()->bagitems_size(), c.bagEntries) << c.kind;
        EXPECT_EQ(login()->bagitems(0).count(), c.countOf501) << c.kind;
        if (c.bagEntries == 2) {
            EXPECT_EQ(login()->bagitems(1).itemid(), 502);
        }
        EXPECT_EQ(login()->equips_size(), c.equips) << c.kind;
        EXPECT_EQ(reports, c.reports);
        ASSERT_EQ(dialogs().size(), 1u);
        dialogs()[0]->removeDialog();
        EXPECT_EQ(observer->count, 0);
        RootLayer::getInstance()->removeTip();
        settle(0.1);
    }
}

// A new entry holds the award's number; an award without its number keeps the entry's count.
// Claims day 1 with a sign reply of 4 of item 502, the entry's count or the award's number
// left out, and checks the bag's one entry.
TEST_F(CheckLayerTest, AnItemNotYetInTheBagIsStoredWithTheAwardsNumber) {
    claimNewItem(false, true);  // the entry comes as it is kept
}

TEST_F(CheckLayerTest, AnItemAwardWithoutItsNumberKeepsTheEntrysCount) {
    claimNewItem(true, false);
}

TEST_F(CheckLayerTest, TheCloseButtonClosesTheCalendarAndALateRewardIsStillStored) {
    player();
    server.on("user", "sign", Reply::ok(signReply(AWARD_GOLD, 500)));
    server.holdReplies();
    CheckLayer* calendar = open(statusReply(30, 6));
    calendar->retain();
    driver.tap(dayPoint(calendar, 5));
    ASSERT_TRUE(server.waitForRequests(1));
    calendar->CloseBtn(nullptr, 0);
    EXPECT_FALSE(isCalendarOpen(calendar));
    server.releaseReplies();
    deliver();
    EXPECT_EQ(login()->characters().gold(), 1500) << "the server has signed the day";
    EXPECT_EQ(observer->count, 1) << "no reward dialog to confirm: the bars hear of it at once";
    EXPECT_TRUE(observer->gold);
    EXPECT_TRUE(dialogs().empty()) << "no reward dialog of a closed calendar";
    calendar->release();
}

TEST_F(CheckLayerTest, ASignReplyThatLeavesOutWhatItGrantsStoresNothing) {
    UserSignResp withoutItem;
    withoutItem.mutable_award()->set_awardtype(AWARD_ENHANCE_MATERIAL);
    withoutItem.mutable_award()->set_awardnum(3);
    UserSignResp withoutEquipment;
    withoutEquipment.mutable_award()->set_awardtype(AWARD_EQUIP);
    struct Case {
        const char* name;
        UserSignResp reply;
        bool stays;  // the calendar stays open, nothing signed
    } cases[] = {{"no award at all", UserSignResp(), true},
                 {"a material without its item", withoutItem, true},
                 {"equipment without its piece", withoutEquipment, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player();
        server.on("user", "sign", Reply::ok(c.reply));
        CheckLayer* calendar = open(statusReply(30, 6));
        driver.tap(dayPoint(calendar, 5));
        deliver();
        EXPECT_EQ(login()->bagitems_size(), 0);
        EXPECT_EQ(login()->equips_size(), 0);
        EXPECT_EQ(login()->characters().gold(), 1000);
        EXPECT_EQ(isCalendarOpen(calendar), c.stays);
        if (c.stays) EXPECT_TRUE(tipShowing(WzModel::kUnreadableReplyTip));
        RootLayer::getInstance()->dismissAllDialog();
        RootLayer::getInstance()->removeTip();
        settle(2.0);
    }
}

}  // namespace
