// The scene-file dialogs: the three premium-coin exchanges end to end against the local game
// server (counters, the VIP hint, the reply applied to the stored state, the notification,
// the tip, analytics), the online-award claim, the generic panels and the decomposition
// result, and what a missing panel does.
#include "WzConfirmDialog.h"

#include "AnalyticsReporter.h"
#include "GameServer.h"
#include "LogAnalyticsReporter.h"
#include "UserInfoParam.h"
#include "WidgetTestSupport.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "network/CCHttpClient.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCNotificationCenter.h"

#include <cstdint>
#include <memory>

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using widgettest::Caller;
using wz::gameserver::Reply;

// Records the spendings reported; everything else goes to the log stand-in.
class SpendRecorder : public wzplatform::LogAnalyticsReporter {
public:
    // One reported spending. The fields stand in the order of currencySpent's parameters, because
    // the braced push_back there fills them by position.
    struct Spend {
        std::string reason;
        std::int64_t amount;
        std::int64_t balance;
        std::string currency;
    };
    // Keeps a borrowed pointer to the caller's vector, which must outlive the reporter. The folder
    // is only handed on to the base class.
    explicit SpendRecorder(std::vector<Spend>* out, const std::string& folder)
        : LogAnalyticsReporter(folder), spends(out) {}
    // Replaces the base version without calling it, so a spending lands in the vector and not in
    // the base class's handling.
    void currencySpent(const std::string& reason, std::int64_t amount, std::int64_t balance,
                       const std::string& currency) override {
        spends->push_back({reason, amount, balance, currency});
    }
    // Not owned. It points at the fixture's spends, so the list can still be read while the
    // reporter itself belongs to AnalyticsReporter.
    std::vector<Spend>* spends;
};

// Hears "UPDATE_UIINFO" and "drawOnLineAward".
class Listener : public CCObject {
public:
    // Subscribes on construction with no object filter. Each handler appends one entry per
    // notification, so the list sizes tell how often each one was posted.
    Listener() {
        CCNotificationCenter* center = CCNotificationCenter::sharedNotificationCenter();
        center->addObserver(this, callfuncO_selector(Listener::onUpdate), WzConfirmDialog::kUpdateUiInfo,
                            nullptr);
        center->addObserver(this, callfuncO_selector(Listener::onAward), WzConfirmDialog::kDrawOnLineAward,
                            nullptr);
    }
    // The center does not retain its observers, so leaving them registered would let a later post
    // call into a destroyed listener.
    ~Listener() override { CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this); }
    // Stores the flags as gold, lancoin, energy, robEnergy, the order the expected vectors in the
    // tests use. A payload of another type fails the assertion and adds no entry.
    void onUpdate(CCObject* object) {
        auto* p = dynamic_cast<UserInfoParam*>(object);
        ASSERT_NE(p, nullptr);
        flags.push_back({p->goldChanged, p->lancoinChanged, p->energyChanged, p->robEnergyChanged});
    }
    // The sender passes a marker number in the object pointer. It is turned back into an integer
    // and must never be dereferenced.
    void onAward(CCObject* object) { awards.push_back(reinterpret_cast<std::intptr_t>(object)); }
    std::vector<std::vector<bool>> flags;
    std::vector<std::intptr_t> awards;
};

// Builds a successful reply with every balance set, so applying it overwrites all four stored
// values. Mind the order: balances(90, 1000, 50, 2) means 90 lancoin, 1000 gold, 50 energy and 2
// rob energy. Tests that need a refusal or a partial reply change the result or fill a message by
// hand.
UserExchangeResp balances(int lan, int gold, int energy, int robEnergy) {
    UserExchangeResp reply;
    reply.set_result(0);
    reply.set_userlan(lan);
    reply.set_usergold(gold);
    reply.set_userenergy(energy);
    reply.set_userrobenergy(robEnergy);
    return reply;
}

// Shared ground for the dialog tests: it installs the window scene and the recording reporter, and
// offers lookups that go through the panel a dialog type uses. Tests that loop over cases must
// reset the recorded lists themselves, since both live as long as the fixture.
class WzMainUIDialogTest : public widgettest::WidgetTest {
protected:
    // The base set-up comes first because the scene installation and the reporter's folder rely on
    // what it prepares.
    void SetUp() override {
        widgettest::WidgetTest::SetUp();
        installScene("window");
        wzplatform::AnalyticsReporter::install(std::make_unique<SpendRecorder>(&spends, dir.str()));
    }
    // Uninstalls the recorder before the base tear-down and while spends still exists, so no later
    // report can write through its pointer.
    void TearDown() override {
        wzplatform::AnalyticsReporter::install(nullptr);
        widgettest::WidgetTest::TearDown();
    }
    // Opens a dialog with the second argument false and no caller, pictures, texts or handlers, so
    // the dialog's own built-in behaviour is what gets tested. The online-award test uses it too.
    WzConfirmDialog* exchange(_MainUIDialogType type) {
        return WzConfirmDialog::createMainUIDialog(type, false, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                   nullptr, nullptr, nullptr);
    }
    // Only the gold exchange has a panel of its own. Energy and rob energy share the energy panel,
    // and any other type passed here would also get that one.
    int panelOf(_MainUIDialogType type) {
        return type == kMainUILanToGold ? WzConfirmDialog::kGoldPanel : WzConfirmDialog::kEnergyPanel;
    }
    // The OK tag is looked up inside the type's own panel.
    CCControl* okOf(WzConfirmDialog* dialog, _MainUIDialogType type) {
        return control(panel(dialog, panelOf(type)), WzConfirmDialog::kOkTag);
    }
    std::string timesOf(WzConfirmDialog* dialog, _MainUIDialogType type) {
        return widgettest::text(panel(dialog, panelOf(type))->getChildByTag(WzConfirmDialog::kTimesTag));
    }
    // The balance and the counter of a type after one exchange.
    int counterValue(int type) {
        // Returns -100 when the player has no counter of the type, a value no test sets up, so a
        // missing counter cannot be mistaken for one that stands at 0.
        const CharDailyCounter* c = WzModelCenter::getSingleton()->getDailyCounter(type);
        return c ? c->value() : -100;
    }

    // Filled by the installed SpendRecorder through its pointer.
    std::vector<SpendRecorder::Spend> spends;
    // Subscribed from the construction of the fixture, thus before SetUp runs.
    Listener listener;
};

// Each counter is given as type, value, maximum, so {COUNTER_BUY_GOLD, 3, 5} reads as 3/5. Energy
// gets no counter on purpose: its label must keep the text and leave the numbers out. A value of 0
// is different and still shows as 0/2.
TEST_F(WzMainUIDialogTest, TheExchangePanelsShowTheirCostGainAndTheDaysCount) {
    player(100, 0, {{COUNTER_BUY_GOLD, 3, 5}, {COUNTER_BUY_ROB_ENERGY, 0, 2}});
    struct Case {
        _MainUIDialogType type;
        int kind;
        const char* times;
    } cases[] = {{kMainUILanToGold, 1001, "(今日可兑换次数:3/5)"},
                 {kMainUILanToEnergy, 1002, "(今日可兑换次数:)"},
                 {kMainUILanToRobEnergy, 1003, "(今日可兑换次数:0/2)"}};
    // Each dialog is removed at the end of its round, so the next type starts without an older
    // dialog on screen.
    for (const Case& c : cases) {
        WzConfirmDialog* dialog = exchange(c.type);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getKindCode(), c.kind);
        CCNode* shown = panel(dialog, panelOf(c.type));
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(timesOf(dialog, c.type), c.times);
        EXPECT_EQ(dialog->getClosePanel(), nullptr) << "only the buttons close it before OK";
        // cocos2d-x serves lower touch priorities first, so this value puts the button ahead of
        // handlers with higher numbers.
        EXPECT_EQ(okOf(dialog, c.type)->getTouchPriority(), -10130);
        // A second registration would run the OK handler twice for a single tap.
        EXPECT_EQ(okOf(dialog, c.type)->handlerCount(CCControlEventTouchUpInside), 1u);
        dialog->removeDialog();
    }
    WzConfirmDialog* gold = exchange(kMainUILanToGold);
    CCNode* goldPanel = panel(gold, WzConfirmDialog::kGoldPanel);
    EXPECT_EQ(widgettest::text(goldPanel->getChildByTag(WzConfirmDialog::kCostTag)), "10");
    EXPECT_EQ(widgettest::text(goldPanel->getChildByTag(WzConfirmDialog::kGainTag)), "10000");
    WzConfirmDialog* rob = exchange(kMainUILanToRobEnergy);
    // The energy panel serves two exchanges, so the picture under tag 2 must be switched to the
    // sugar icon for rob energy.
    auto* icon = dynamic_cast<CCSprite*>(panel(rob, WzConfirmDialog::kEnergyPanel)->getChildByTag(2));
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isFrameDisplayed(
        CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("sugar_icon.png")));
}

// Covers which counter decides when the list holds none, one or two of the same type. With values
// 0 then 2 the exchange goes out; with 4 then 0 it does not, although the first entry still has
// tries left. The label must agree with that decision in each case.
TEST_F(WzMainUIDialogTest, OkReadsOneCounterAndOffersTheVipHintWhenNoneIsLeft) {
    // The last counter of a type counts for reading, showing and lowering alike.
    struct Case {
        const char* what;
        std::vector<std::vector<int>> counters;
        bool sends;
        const char* times;
    } cases[] = {
        {"none of the type", {{COUNTER_BUY_GOLD, 5, 5}}, false, "(今日可兑换次数:)"},
        {"used up", {{COUNTER_BUY_ENERGY, 0, 5}}, false, "(今日可兑换次数:0/5)"},
        {"one left", {{COUNTER_BUY_ENERGY, 1, 5}}, true, "(今日可兑换次数:1/5)"},
        {"first used up, last left",
         {{COUNTER_BUY_ENERGY, 0, 5}, {COUNTER_BUY_ENERGY, 2, 5}},
         true,
         "(今日可兑换次数:2/5)"},
        {"first left, last used up",
         {{COUNTER_BUY_ENERGY, 4, 5}, {COUNTER_BUY_ENERGY, 0, 5}},
         false,
         "(今日可兑换次数:0/5)"},
    };
    server.on("user", "exchange", Reply::ok(balances(90, 1000, 50, 2)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The hint expected below names VIP3, one above the 2 passed here.
        player(100, 2, c.counters);
        // Request counts are checked per case, so those of the previous round must be gone.
        server.clearRequests();
        // played() is compared with a list of exactly one sound, so nothing from an earlier case
        // may remain in it.
        CocosDenshion::SimpleAudioEngine::end();
        WzConfirmDialog* dialog = exchange(kMainUILanToEnergy);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(timesOf(dialog, kMainUILanToEnergy), c.times);
        EXPECT_TRUE(tap(okOf(dialog, kMainUILanToEnergy)));
        if (c.sends) {
            EXPECT_EQ(played(), std::vector<std::string>{"music/ui/buy.aac"});
            EXPECT_TRUE(dialog->isExchangeInFlight());
            deliver();
            ASSERT_EQ(requestsFor("user", "exchange"), 1u);
            // For the counters 0 and 2, back() is the entry with 2, so 1 is expected after the
            // exchange.
            EXPECT_EQ(counterValue(COUNTER_BUY_ENERGY), c.counters.back()[1] - 1)
                << "the counter read is lowered";
            // With two entries of the type, the first must keep its value, here 0. Lowering the
            // first match instead would turn it into -1.
            if (c.counters.size() > 1) {
                EXPECT_EQ(login()->dailycounterlist(0).value(), c.counters[0][1]);
            }
            EXPECT_TRUE(dialogs().empty());
        } else {
            EXPECT_EQ(played(), std::vector<std::string>{"music/ui/error.mp3"});
            ASSERT_EQ(dialogs().size(), 1u) << "the exchange closed, the VIP hint opened";
            WzConfirmDialog* vip = dialogs()[0];
            EXPECT_NE(vip, dialog);
            EXPECT_EQ(widgettest::text(panel(vip, WzConfirmDialog::kVipPanel)->getChildByTag(2)),
                      "达到VIP3 可获得更多次数");
            // The hint would otherwise still be open in the next case and spoil its dialog count.
            vip->removeDialog();
            // Gives a wrongly queued request a frame to leave before the count is taken.
            driver.advanceFrames(1);
            EXPECT_EQ(server.requestCount(), 0u) << "nothing is sent";
        }
    }
}

// Follows one exchange from the tap to the closed dialog. The reply also moves energy to 33 and
// rob energy to 4, values a gold exchange does not buy, to show that the stored state follows the
// whole reply.
TEST_F(WzMainUIDialogTest, AGoldExchangeSetsEveryBalanceNotifiesShowsItsTipLowersTheCounterAndCloses) {
    player(100, 0, {{COUNTER_BUY_GOLD, 3, 5}});
    server.on("user", "exchange", Reply::ok(balances(90, 11000, 33, 4)));
    WzConfirmDialog* dialog = exchange(kMainUILanToGold);
    ASSERT_TRUE(tap(okOf(dialog, kMainUILanToGold)));
    // The waiting display is raised by the tap itself, before the reply is delivered, and must be
    // back at 0 at the end.
    EXPECT_EQ(WzLoading::getCount(), 1);
    deliver();

    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].path, "/meskw/user/exchange");
    // The second parameter selects the exchange: "1" for gold here, "2" for energy and "3" for rob
    // energy in the next test.
    EXPECT_EQ(server.requests()[0].params, (std::vector<std::string>{"4321", "1"}));
    const Characters& c = login()->characters();
    EXPECT_EQ(c.lancoin(), 90);
    EXPECT_EQ(c.gold(), 11000);
    EXPECT_EQ(c.energy(), 33) << "all four balances come from the reply";
    EXPECT_EQ(c.robenergy(), 4);
    ASSERT_EQ(listener.flags.size(), 1u);
    // Gold and lancoin are flagged, energy and rob energy are not, even though the reply set them
    // as well. The flags follow the kind of exchange and not the fields of the reply.
    EXPECT_EQ(listener.flags[0], (std::vector<bool>{true, true, false, false}));
    EXPECT_TRUE(tipShowing(WzConfirmDialog::kGoldTip));
    EXPECT_EQ(counterValue(COUNTER_BUY_GOLD), 2);
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ(WzLoading::getCount(), 0);
    EXPECT_TRUE(spends.empty()) << "the gold exchange reports nothing";

    // The next dialog shows the new count.
    WzConfirmDialog* next = exchange(kMainUILanToGold);
    // The count comes from the stored counter, lowered from 3 to 2, and not from anything the
    // first dialog kept.
    EXPECT_EQ(timesOf(next, kMainUILanToGold), "(今日可兑换次数:2/5)");
}

// Both types run the same steps and differ in counter, request parameter, tip and the flag raised
// beside lancoin. They also report a spending, which the gold exchange does not.
TEST_F(WzMainUIDialogTest, EnergyAndRobEnergyReportTheirSpendingAndFlagTheirValue) {
    struct Case {
        _MainUIDialogType type;
        int counterType;
        const char* exchangeType;
        const char* tip;
        std::vector<bool> flags;
    } cases[] = {
        {kMainUILanToEnergy,
         COUNTER_BUY_ENERGY,
         "2",
         WzConfirmDialog::kEnergyTip,
         {false, true, true, false}},
        {kMainUILanToRobEnergy,
         COUNTER_BUY_ROB_ENERGY,
         "3",
         WzConfirmDialog::kRobEnergyTip,
         {false, true, false, true}},
    };
    server.on("user", "exchange", Reply::ok(balances(70, 1000, 50, 5)));
    for (const Case& c : cases) {
        player(100, 0, {{c.counterType, 2, 2}});
        // The fixture's lists and the server's log carry over between rounds, and the checks below
        // expect exactly one entry in each.
        spends.clear();
        listener.flags.clear();
        server.clearRequests();
        WzConfirmDialog* dialog = exchange(c.type);
        ASSERT_TRUE(tap(okOf(dialog, c.type)));
        deliver();
        ASSERT_EQ(server.requests().size(), 1u);
        EXPECT_EQ(server.requests()[0].param(1), c.exchangeType);
        ASSERT_EQ(spends.size(), 1u);
        EXPECT_EQ(spends[0].reason, WzConfirmDialog::kSpendReason);
        // 30 matches the drop from the 100 lancoin the player starts with to the 70 in the reply.
        EXPECT_EQ(spends[0].amount, 30);
        EXPECT_EQ(spends[0].balance, 100) << "the balance before the exchange";
        EXPECT_EQ(spends[0].currency, "兰钻");
        ASSERT_EQ(listener.flags.size(), 1u);
        EXPECT_EQ(listener.flags[0], c.flags);
        EXPECT_TRUE(tipShowing(c.tip));
        EXPECT_EQ(counterValue(c.counterType), 1);
    }
}

// The reply is held back so that the further taps surely fall between request and answer. Without
// that, a quick reply could close the dialog before they arrive.
TEST_F(WzMainUIDialogTest, ASecondOkWhileTheExchangeIsOnItsWaySendsNothing) {
    player(100, 0, {{COUNTER_BUY_GOLD, 3, 5}});
    server.on("user", "exchange", Reply::ok(balances(90, 11000, 10, 2)));
    server.holdReplies();
    WzConfirmDialog* dialog = exchange(kMainUILanToGold);
    CCControl* ok = okOf(dialog, kMainUILanToGold);
    ASSERT_TRUE(tap(ok));
    // Makes sure the first request has reached the server before the button is tapped again.
    ASSERT_TRUE(server.waitForRequests(1));
    // The extra taps are asserted to go through. If they missed the button, a request count of 1
    // would prove nothing about the dialog's guard.
    ASSERT_TRUE(tap(ok));
    ASSERT_TRUE(tap(ok));
    server.releaseReplies();
    deliver();
    // Leaves room for a late second request or reply to show up before counting.
    driver.advanceFrames(2);
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(counterValue(COUNTER_BUY_GOLD), 2) << "lowered once";
    EXPECT_EQ(WzLoading::getCount(), 0);
}

// The reply must not depend on the dialog that asked for it. The request is held on the server,
// the dialog is taken away, and only then is the answer released.
TEST_F(WzMainUIDialogTest, AReplyAfterTheDialogClosedStillAppliesAndTipsOnTheRoot) {
    player(100, 0, {{COUNTER_BUY_GOLD, 3, 5}});
    server.on("user", "exchange", Reply::ok(balances(90, 11000, 10, 2)));
    server.holdReplies();
    WzConfirmDialog* dialog = exchange(kMainUILanToGold);
    // The point lies outside the panel. No close panel is set yet, so the touch has nothing to
    // close.
    driver.tap(CCPoint(20, 20));
    EXPECT_EQ(dialogs().size(), 1u) << "before OK an outside touch does nothing";
    ASSERT_TRUE(tap(okOf(dialog, kMainUILanToGold)));
    ASSERT_TRUE(server.waitForRequests(1));
    // Tapping OK sets the close panel, which was null until then. From here on only the waiting
    // overlay keeps an outside touch from reaching the dialog.
    EXPECT_NE(dialog->getClosePanel(), nullptr);
    driver.tap(CCPoint(20, 20));
    driver.advanceFrames(1);
    EXPECT_EQ(dialogs().size(), 1u) << "while the exchange is out the waiting overlay above takes the touch";
    // The tip container emptied meanwhile, as a network-failure retry empties it.
    RootLayer::getInstance()->removeTip();
    // Emptying the tip container took the dialog with it, so the dialog pointer must not be used
    // below this point.
    ASSERT_TRUE(dialogs().empty());
    server.releaseReplies();
    deliver();
    EXPECT_EQ(login()->characters().gold(), 11000);
    EXPECT_EQ(counterValue(COUNTER_BUY_GOLD), 2);
    EXPECT_EQ(listener.flags.size(), 1u);
    CCLabelTTF* tip = widgettest::findLabel(RootLayer::getInstance(), WzConfirmDialog::kGoldTip);
    ASSERT_NE(tip, nullptr);
    // The label sits in a tip node, and that node hangs directly from the root layer, so the
    // message appears although the dialog is gone.
    EXPECT_EQ(tip->getParent()->getParent(), RootLayer::getInstance()) << "on the root layer";
}

// The server answers the first request with a failure and the second with success. The retry works
// only if the failure clears the in-flight mark, since a dialog still marked would ignore the
// second tap.
TEST_F(WzMainUIDialogTest, AFailedReplyShowsThePromptKeepsTheDialogAndAllowsARetry) {
    player(100, 0, {{COUNTER_BUY_GOLD, 3, 5}});
    server.onSequence("user", "exchange",
                      {Reply::failure(500, "兰钻不足"), Reply::ok(balances(90, 11000, 10, 2))});
    WzConfirmDialog* dialog = exchange(kMainUILanToGold);
    ASSERT_TRUE(tap(okOf(dialog, kMainUILanToGold)));
    deliver();
    EXPECT_TRUE(tipShowing("兰钻不足"));
    EXPECT_EQ(login()->characters().lancoin(), 100) << "the stored balances change only on a parsed reply";
    EXPECT_EQ(counterValue(COUNTER_BUY_GOLD), 3);
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_FALSE(dialog->isExchangeInFlight());
    EXPECT_EQ(WzLoading::getCount(), 0);
    ASSERT_TRUE(tap(okOf(dialog, kMainUILanToGold)));
    deliver();
    // Two in total: the failed attempt and the retry.
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(login()->characters().lancoin(), 90);
}

// Two replies that parse well but must not be applied in full: one with a non-zero result, then
// one that fills in only lancoin and energy.
TEST_F(WzMainUIDialogTest, AnExchangeRefusedInItsMessageChangesNothingAndOneOfFewBalancesSetsOnlyThose) {
    player(100, 0, {{COUNTER_BUY_ENERGY, 3, 5}});
    // The starting values are not zero, so a balance wrongly overwritten with a default 0 would be
    // noticed.
    login()->mutable_characters()->set_gold(500);
    login()->mutable_characters()->set_energy(12);
    login()->mutable_characters()->set_robenergy(6);
    UserExchangeResp refused = balances(70, 0, 0, 0);
    refused.set_result(7);
    // Result, gold and rob energy stay unset. An unset result has to count as success, and the
    // unset balances must be told apart from balances of 0.
    UserExchangeResp some;
    some.set_userlan(70);
    some.set_userenergy(42);
    server.onSequence("user", "exchange", {Reply::ok(refused), Reply::ok(some)});
    WzConfirmDialog* dialog = exchange(kMainUILanToEnergy);
    // Taken after the dialog is open, so the comparison covers just the refused exchange.
    // Comparing the serialized message catches a change in any field, counters included.
    const std::string before = login()->SerializeAsString();
    ASSERT_TRUE(tap(okOf(dialog, kMainUILanToEnergy)));
    deliver();
    EXPECT_EQ(login()->SerializeAsString(), before);
    EXPECT_TRUE(tipShowing(WzModel::kRefusedTip));
    ASSERT_EQ(dialogs().size(), 1u) << "the dialog stays for another try";
    EXPECT_TRUE(spends.empty());

    ASSERT_TRUE(tap(okOf(dialog, kMainUILanToEnergy)));
    deliver();
    const Characters& c = login()->characters();
    EXPECT_EQ(c.lancoin(), 70);
    EXPECT_EQ(c.energy(), 42);
    EXPECT_EQ(c.gold(), 500) << "balances the reply leaves out stay";
    EXPECT_EQ(c.robenergy(), 6);
    EXPECT_EQ(counterValue(COUNTER_BUY_ENERGY), 2);
    ASSERT_EQ(spends.size(), 1u);
    EXPECT_EQ(spends[0].amount, 30);
}

// Covers a reply without a body and one cut to its first 3 bytes, which can no longer be read as a
// full message. In both cases the waiting display must still come down.
TEST_F(WzMainUIDialogTest, BrokenRepliesAreLoggedAndNeverApplied) {
    struct Case {
        Reply reply;
        const char* logLine;
    } cases[] = {{Reply::emptyBody(), "error  data is null"},
                 {Reply::ok(balances(1, 2, 3, 4)).truncatedTo(3), ""}};
    for (const Case& c : cases) {
        // Each case starts from a fresh player, so the 100 lancoin and the counter of 3 checked
        // below cannot be left over from the other case.
        player(100, 0, {{COUNTER_BUY_GOLD, 3, 5}});
        server.on("user", "exchange", c.reply);
        // Clears away a dialog the previous case may have left open.
        RootLayer::getInstance()->removeTip();
        WzConfirmDialog* dialog = exchange(kMainUILanToGold);
        ASSERT_TRUE(tap(okOf(dialog, kMainUILanToGold)));
        deliver();
        // Only a case that names a log line has it looked for.
        if (*c.logLine) {
            EXPECT_TRUE(logged(c.logLine));
        }
        EXPECT_EQ(login()->characters().lancoin(), 100);
        EXPECT_EQ(counterValue(COUNTER_BUY_GOLD), 3);
        // The list is never cleared in this test, so it also proves that the earlier case posted
        // nothing.
        EXPECT_TRUE(listener.flags.empty());
        EXPECT_EQ(WzLoading::getCount(), 0);
    }
}

// The claim is announced by notification: the marker travels as the object pointer and Listener
// turns it back into a number.
TEST_F(WzMainUIDialogTest, TheOnlineAwardClaimPostsItsMarkerAndCloses) {
    player(100, 0, {});
    WzConfirmDialog* award = exchange(kMainUIOnlineAward);
    ASSERT_NE(award, nullptr);
    EXPECT_EQ(award->getKindCode(), WzConfirmDialog::kKindOnlineAward);
    CCNode* shown = panel(award, WzConfirmDialog::kOnlineAwardPanel);
    ASSERT_TRUE(shown->isVisible());
    ASSERT_TRUE(tap(control(shown, WzConfirmDialog::kClaimButtonTag)));
    EXPECT_EQ(listener.awards, std::vector<std::intptr_t>{WzConfirmDialog::kOnlineAwardMarker});
    EXPECT_TRUE(dialogs().empty());
}

// Shows where the arguments end up: the picture takes the place of the node with tag 1, and the
// three texts go to tags 3, 4 and 30.
TEST_F(WzMainUIDialogTest, AGenericPanelTakesPicturesAndTextsAndClosesOnAnOutsideTouch) {
    Caller caller;
    CCSprite* picture = CCSprite::createWithSpriteFrameName("gold.png");
    WzConfirmDialog* dialog = WzConfirmDialog::createMainUIDialog(
        kMainUIPictureAndTexts, true, &caller, picture, nullptr, "确定要立即进入战斗吗？", "第二行",
        cccontrol_selector(Caller::onOk), nullptr, "第三行");
    ASSERT_NE(dialog, nullptr);
    CCNode* shown = panel(dialog, 9);
    // For this type the panel itself is the close panel from the start, unlike the exchanges,
    // which set it only on OK.
    ASSERT_EQ(dialog->getClosePanel(), shown);
    EXPECT_TRUE(shown->isVisible());
    CCNode* placeholder = shown->getChildByTag(1);
    // The placeholder is hidden but stays in the panel, because its position is where the picture
    // is put.
    EXPECT_FALSE(placeholder->isVisible());
    EXPECT_EQ(picture->getParent(), shown);
    EXPECT_FLOAT_EQ(picture->getPositionX(), placeholder->getPositionX());
    EXPECT_EQ(widgettest::text(shown->getChildByTag(3)), "确定要立即进入战斗吗？");
    EXPECT_EQ(widgettest::text(shown->getChildByTag(4)), "第二行");
    EXPECT_EQ(widgettest::text(shown->getChildByTag(30)), "第三行");
    // A handler given by the caller stands in for the default one, so the tap is counted and the
    // dialog remains open.
    ASSERT_TRUE(tap(control(shown, WzConfirmDialog::kOkTag)));
    EXPECT_EQ(caller.oks, 1);
    EXPECT_EQ(dialogs().size(), 1u) << "the caller's handler decides";
    driver.tap(CCPoint(480, 320));
    EXPECT_EQ(dialogs().size(), 1u) << "a touch on the panel keeps it";
    driver.tap(CCPoint(20, 20));
    EXPECT_TRUE(dialogs().empty());

    // Type 6 without handlers: the default cancel closes it, and only it.
    WzConfirmDialog* other = WzConfirmDialog::createFriendGiftDialog(nullptr, nullptr, "别的", 1, nullptr);
    // Opened while the other dialog is still showing, so the cancel below can be seen to remove
    // its own dialog alone.
    WzConfirmDialog* two = WzConfirmDialog::createMainUIDialog(
        kMainUITwoTexts, true, nullptr, nullptr, nullptr, "一", "二", nullptr, nullptr, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(widgettest::text(panel(two, 4)->getChildByTag(3)), "一");
    ASSERT_TRUE(tap(control(panel(two, 4), WzConfirmDialog::kCancelTag)));
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(dialogs()[0], other);
}

// This type can be left only through its OK button, which closes it without any handler from the
// caller.
TEST_F(WzMainUIDialogTest, TheDecompositionResultIgnoresOutsideTouches) {
    CCSprite* picture = CCSprite::createWithSpriteFrameName("gold.png");
    WzConfirmDialog* dialog =
        WzConfirmDialog::createMainUIDialog(kMainUIDecomposeObtain, true, nullptr, picture, nullptr,
                                            "获得魂石x5", nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    // Passing true as the second argument does not make this type closable, unlike the generic
    // panel above.
    EXPECT_FALSE(dialog->isClosable());
    CCNode* shown = panel(dialog, 8);
    EXPECT_EQ(shown->getChildByTag(2)->getZOrder(), 1) << "the glow above the picture";
    CCNode* label = shown->getChildByTag(3);
    EXPECT_EQ(widgettest::text(label), "获得魂石x5");
    EXPECT_EQ(label->getZOrder(), 1);
    // A horizontal anchor of 0.5 keeps the text centred on its position however long it is.
    EXPECT_FLOAT_EQ(label->getAnchorPoint().x, 0.5f);
    driver.tap(CCPoint(20, 20));
    EXPECT_EQ(dialogs().size(), 1u);
    ASSERT_TRUE(tap(control(shown, WzConfirmDialog::kOkTag)));
    EXPECT_TRUE(dialogs().empty());
}

// Takes away more at each stage: first one panel, then nearly the whole scene, then a readable
// scene file at all. Each time creation must return null, so callers have to check the result
// before using it.
TEST_F(WzMainUIDialogTest, AMissingSceneOrPanelGivesNullAndALogLineNeverADeadEnd) {
    // The demo's file has no panel 11 (panel 12 is the share popup's).
    EXPECT_EQ(WzConfirmDialog::createMainUIDialog(static_cast<_MainUIDialogType>(13), true, nullptr, nullptr,
                                                  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_TRUE(logged("has no panel 11 for type 13"));
    // This scene holds a single node without children, so none of the four types below finds what
    // it needs.
    installScene("window", "<scene><layer size=\"960,640\" anchor=\"0,0\"><node tag=\"3\"/></layer></scene>");
    for (_MainUIDialogType type :
         {kMainUILanToGold, kMainUILanToEnergy, kMainUIOnlineAward, kMainUIDecomposeObtain}) {
        EXPECT_EQ(WzConfirmDialog::createMainUIDialog(type, false, nullptr, nullptr, nullptr, nullptr,
                                                      nullptr, nullptr, nullptr, nullptr),
                  nullptr)
            << type;
    }
    EXPECT_TRUE(logged("has no exchange panel 3"));
    EXPECT_TRUE(logged("has no award panel 1"));
    // A failed creation must not leave a half-built dialog in the tip container.
    EXPECT_EQ(tipCount(), 0u);
    // Overwrites the scene with text that is no scene, so loading itself fails before any panel is
    // looked up.
    dir.write("res/ccb/window.ccbi", "not a scene");
    missingart::forget();
    EXPECT_EQ(exchange(kMainUILanToGold), nullptr);
    EXPECT_TRUE(logged("no scene \"ccb/window.ccbi\""));
    EXPECT_EQ(tipCount(), 0u);
}

}  // namespace
