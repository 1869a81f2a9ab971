// Every claim and list of the hub, its mail, missions, sign-in, activities and premium-coin
// exchanges, played as a player plays them: the demo's hub on the demo's packed resources and
// game data, real touches on what the screens show, the local game server answering from the
// demo scenario and, for the action under test, with the demo's reply or one that leaves out
// what its success needs, names another record or another balance. A reply that lacks what
// its success needs is refused: the tip, the stored login as it was. One that leaves out only
// what it need not carry is taken, and only what it carries is stored. Each row plays at a
// player's two paces: the clock runs 0.5 s or 2 s after every tap and after the reply.
#include "ActivityCell.h"
#include "ActivityLayer.h"
#include "ActivityTip.h"
#include "BagTestSupport.h"
#include "CheckLayer.h"
#include "DemoRunChecks.h"
#include "FirstRecharge.h"
#include "MainLayer.h"
#include "MainUILayer.h"
#include "NodeSearch.h"
#include "Reply.h"
#include "ShoppingLayer.h"
#include "WzConfirmDialog.h"
#include "WzLoading.h"
#include "WzMissionItemCell.h"
#include "WzMissionLayer.h"
#include "WzModel.h"
#include "WzNoticeDetailLayer.h"
#include "WzSystemMessageLayer.h"
#include "network/CCHttpClient.h"
#include "testing/WidgetDriver.h"

#include <functional>
#include <ostream>
#include <string>
#include <tuple>

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using bagtest::demoWith;
using bagtest::differences;
using wz::gameserver::Reply;

// What the player does; the last tap of each sends the action under test.
enum class Play {
    // The values have no meaning in their order; setUpPlay(), prepare() and claim() each switch on
    // them. A new value needs a case in claim(), and one in prepare() if its action lies more than
    // one tap away from the hub.
    kOnlineReward,
    kMailList,
    kMailRead,
    kMailClaim,
    kMissionList,
    kMissionClaim,
    // Shares the mission screen with kMissionClaim but sends another action, dailyMission/receive,
    // from the daily tab.
    kDailyClaim,
    kSignStatus,
    kSign,
    kEventData,
    kLevelReward,
    kLevelCollect,
    kFirstRecharge,
    kShopOpen,
    // The three exchanges send the same action, user/exchange, and differ in the button that opens
    // the dialog, the dialog's panel and the balance that the reply has to carry.
    kGoldExchange,
    kEnergyExchange,
    kRobEnergyExchange,
};

// Declared ahead because the two types need each other: Row holds a callback on the fixture, and
// the fixture takes a Row as its parameter.
class ClaimRepliesRunTest;

// One case of the table: what is played, what the server answers and what must be true afterwards.
// Rows are written as aggregates, so trailing members left out become empty functions. An empty
// screen is skipped by the test, but stored is called without a check on taken rows, so a row with
// refused false has to supply it, if need be with nothingStored.
struct Row {
    const char* name;
    Play play;
    // Written as module/action with one slash. The test splits it there to register the reply, and
    // puts /meskw/ before it to find the request at the server.
    const char* action;
    // A factory and not a finished reply: the test body calls it once, when the row is played.
    std::function<Reply()> reply;
    // True when the client must show one of its two refusal tips and leave the stored login
    // unchanged; the test then leaves stored uncalled.
    bool refused;
    std::function<void(LoginResp& expected)> stored;   // taken rows: the stored login as it should be
    std::function<void(ClaimRepliesRunTest&)> screen;  // optional: what the screens show after
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in Row's own namespace. Without it a failing row would be shown as raw bytes instead of its
// name.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

using bagtest::counter;
using bagtest::entry;
using bagtest::player;

// The fixture splits a play into three steps that must run in order: setUpPlay() prepares the
// login and opens the hub, prepare() goes as far as the screen before the claim, and claim() makes
// the tap under test. GoogleTest builds a new fixture for each row at each pace, so no row sees
// what another stored. The helpers find screens by their type under the root layer, so no step
// hands the next a pointer to its screen.
class ClaimRepliesRunTest : public bagtest::DemoClientTest,
                            public ::testing::WithParamInterface<std::tuple<Row, double>> {
protected:
    // GoogleTest calls just the most derived SetUp(), so the base fixture's has to be called by
    // hand, and first.
    void SetUp() override {
        bagtest::DemoClientTest::SetUp();
        e2echeck::loadHubSheets();
    }
    const Row& row() const { return std::get<0>(GetParam()); }
    // Seconds of game time, 0.5 or 2.0, as listed where the suite is instantiated.
    double pace() const { return std::get<1>(GetParam()); }

    // This returns a pointer, so the ASSERT macros, which return nothing, can't be used in it.
    // setUpPlay() asserts on the hub it gets back instead.
    MainUILayer* pushHub() {
        MainLayer* screen = MainLayer::create();
        EXPECT_NE(screen, nullptr);
        RootLayer::getInstance()->pushLayer(screen, 5);
        driver.advanceFrames(1);
        return screen ? screen->getHub() : nullptr;
    }
    // A tap on the control where it stands, then the clock runs on.
    void press(CCNode* node) {
        // The cast gives null both for a missing node and for a node that is no control, so
        // callers may pass the result of a tag lookup unchecked. A failed assertion returns from
        // press() alone and the caller runs on; the ASSERT_NO_FATAL_FAILURE around each step in
        // the test body is what ends the test.
        auto* control = dynamic_cast<CCControl*>(node);
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(headless::tapControl(driver, control));
        driver.advanceSeconds(pace());
    }
    // For targets given as a point and not as a control, such as a day of the calendar. The point
    // is in world coordinates.
    void pressAt(const CCPoint& at) {
        driver.tap(at);
        driver.advanceSeconds(pace());
    }
    CCNode* hubNode(int tag) { return hub->getSceneRoot()->getChildByTag(tag); }
    // A missing group gives null like a missing child, and press() reports both.
    CCNode* hubGroupNode(int group, int tag) {
        CCNode* g = hubNode(group);
        return g ? g->getChildByTag(tag) : nullptr;
    }
    // Every request out gets its reply.
    void answer() {
        // Delivers nothing when no request is out. The count is read once, before the replies are
        // handled, so a request sent by a reply's handler is left for the next call; the test body
        // calls this again after the pace for that reason.
        if (const unsigned int out = CCHttpClient::getInstance()->pendingCount()) deliver(out);
    }
    template <typename T>
    T* shown() {
        // Gives null when no such screen is up, which rows also use to check that a screen did not
        // open.
        return clienttest::findNode<T>(RootLayer::getInstance());
    }
    // Null also when the tip on top is of another type, so an assertion on the result checks that
    // the right kind of dialog is open.
    WzConfirmDialog* dialogOnTop() { return dynamic_cast<WzConfirmDialog*>(openTip()); }

    // The login is changed before the hub is pushed, so the hub starts from the changed values.
    // The test takes its snapshot of the login later still, so these changes are on both sides of
    // the comparison and don't show up as differences.
    void setUpPlay() {
        LoginResp& l = *login();
        switch (row().play) {
            case Play::kOnlineReward:
                // Two seconds to the next reward; the countdown's end lights the button.
                l.set_onlinerewardcd(2);
                // Two rewards are left before the claim; onlineGold() expects one after it.
                l.set_onlinerewardlv(2);
                break;
            case Play::kFirstRecharge:
                l.set_firstrecharge(FirstRecharge::kClaimable);
                break;
            case Play::kRobEnergyExchange:
                // The exchange row expects the reply's 7 afterwards, so a balance that was not
                // stored shows up as 5.
                l.mutable_characters()->set_robenergy(5);
                break;
            // The other plays start from the demo's login as it stands.
            default:
                break;
        }
        hub = pushHub();
        ASSERT_NE(hub, nullptr);
        driver.advanceSeconds(pace());
    }
    // The taps before the last; every request they send is answered by the demo's server.
    void prepare() {
        switch (row().play) {
            case Play::kOnlineReward:
                // Longer than the two-second countdown set in setUpPlay(), so the countdown ends
                // at both paces.
                driver.advanceSeconds(3.0);
                ASSERT_NE(hubNode(MainUILayer::kRewardFlash), nullptr) << "lit when the countdown ends";
                break;
            case Play::kMailRead:
                press(hubNode(MainUILayer::kMailButton));
                // The list has to be delivered before a cell can be tapped: the press sends the
                // request, this brings the reply, and the pace that follows gives the screen its
                // time.
                answer();
                driver.advanceSeconds(pace());
                ASSERT_NE(shown<WzSystemMessageLayer>(), nullptr);
                break;
            case Play::kMailClaim: {
                press(hubNode(MainUILayer::kMailButton));
                answer();
                driver.advanceSeconds(pace());
                auto* box = shown<WzSystemMessageLayer>();
                ASSERT_NE(box, nullptr);
                // The same tap is the one under test for kMailRead. Here it is mere preparation:
                // its gm/read goes to the demo's own answer, while the row's reply is registered
                // for gm/receive, so the check that the action has not been sent yet still holds.
                ASSERT_TRUE(headless::tapTableCell(driver, box->getTableView(), 0));
                driver.advanceSeconds(pace());
                answer();  // the mail read
                ASSERT_NE(shown<WzNoticeDetailLayer>(), nullptr);
                break;
            }
            case Play::kMissionClaim:
            case Play::kDailyClaim: {
                press(hubNode(MainUILayer::kMissionsButton));
                answer();
                driver.advanceSeconds(pace());
                auto* missions = shown<WzMissionLayer>();
                ASSERT_NE(missions, nullptr);
                // The story mission is claimed from the tab that the screen opens on; a daily
                // mission needs its own tab first.
                if (row().play == Play::kDailyClaim)
                    press(missions->getSceneRoot()->getChildByTag(WzMissionLayer::kDailyTab));
                break;
            }
            case Play::kSign:
                press(hubNode(MainUILayer::kSignInButton));
                answer();
                // A fixed second at both paces, not pace(): claim() works out the tap from where
                // today's row stands, so the calendar must have come to its place.
                driver.advanceSeconds(1.0);  // the calendar drops in
                ASSERT_NE(shown<CheckLayer>(), nullptr);
                break;
            // All three start on the activities page. kLevelReward stops there, because its action
            // goes with the first row's left button. kLevelCollect presses that button here and
            // waits for the popup its reply opens, and kFirstRecharge opens its own page with the
            // right button.
            case Play::kLevelReward:
            case Play::kLevelCollect:
            case Play::kFirstRecharge:
                press(hubNode(MainUILayer::kActivitiesButton));
                answer();
                driver.advanceSeconds(pace());
                ASSERT_NE(shown<ActivityLayer>(), nullptr);
                if (row().play == Play::kLevelCollect) {
                    press(activityRow(0)->button(ActivityCell::kLeftTag));
                    answer();
                    driver.advanceSeconds(pace());
                    ASSERT_NE(shown<ActivityTip>(), nullptr);
                }
                if (row().play == Play::kFirstRecharge) {
                    // No answer() comes between this tap and the check: the page has to open
                    // without waiting for a reply.
                    press(activityRow(0)->button(ActivityCell::kRightTag));
                    ASSERT_NE(shown<FirstRecharge>(), nullptr);
                }
                break;
            case Play::kGoldExchange:
                // The dialog must be open straight after the tap, with no reply delivered. The
                // request goes out with the dialog's OK, in claim().
                press(hubGroupNode(MainUILayer::kCurrencyGroup, MainUILayer::kGoldAddA));
                ASSERT_NE(dialogOnTop(), nullptr);
                break;
            case Play::kEnergyExchange:
                press(hubGroupNode(MainUILayer::kEnergyGroup, MainUILayer::kEnergyAddA));
                ASSERT_NE(dialogOnTop(), nullptr);
                break;
            case Play::kRobEnergyExchange:
                press(hubGroupNode(MainUILayer::kEnergyGroup, MainUILayer::kRobEnergyAddA));
                ASSERT_NE(dialogOnTop(), nullptr);
                break;
            // The mail list, mission list, sign status, event data and shop plays have nothing to
            // prepare: their action goes with the first tap on the hub.
            default:
                break;
        }
    }
    ActivityCell* activityRow(unsigned index) {
        auto* page = shown<ActivityLayer>();
        // The table returns a cell just for a row that is currently in view. The result is null
        // without the page, without the cell, or when the cell is of another class.
        return page ? dynamic_cast<ActivityCell*>(page->getTableView()->cellAtIndex(index)) : nullptr;
    }
    // The last tap: it sends the action under test.
    void claim() {
        // The screens used here have been asserted by prepare(), so they are not checked again.
        // The switch has no default, which lets a compiler warn about a Play that has no case. A
        // case must send its action exactly once, since the test body counts the requests.
        switch (row().play) {
            case Play::kOnlineReward:
                press(hubNode(MainUILayer::kOnlineRewardButton));
                break;
            case Play::kMailList:
                press(hubNode(MainUILayer::kMailButton));
                break;
            case Play::kMailRead:
                // The unread mail opens, and is marked read at the server.
                ASSERT_TRUE(headless::tapTableCell(driver, shown<WzSystemMessageLayer>()->getTableView(), 0));
                // tapTableCell() is called directly and not through press(), so the clock has to
                // be moved on here.
                driver.advanceSeconds(pace());
                break;
            case Play::kMailClaim: {
                CCNode* group = shown<WzNoticeDetailLayer>()->getSceneRoot()->getChildByTag(
                    WzNoticeDetailLayer::kMailGroup);
                press(group->getChildByTag(WzNoticeDetailLayer::kClaimButton));
                break;
            }
            case Play::kMissionList:
                press(hubNode(MainUILayer::kMissionsButton));
                break;
            case Play::kMissionClaim:
            case Play::kDailyClaim: {
                auto* missions = shown<WzMissionLayer>();
                const bool daily = row().play == Play::kDailyClaim;
                // The story mission of stage 1-1, and the second daily mission: both done.
                auto* cell =
                    dynamic_cast<WzMissionItemCell*>(missions->getTableView()->cellAtIndex(daily ? 1 : 0));
                // The cell is null when its row is out of view or is no mission cell.
                ASSERT_NE(cell, nullptr);
                // Both panels are looked up for the same button tag, so the panel has to match the
                // kind of mission played.
                CCNode* panel =
                    cell->panel(daily ? WzMissionItemCell::kDailyPanel : WzMissionItemCell::kStoryPanel);
                ASSERT_NE(panel, nullptr);
                press(panel->getChildByTag(WzMissionLayer::kButton));
                break;
            }
            case Play::kSignStatus:
                press(hubNode(MainUILayer::kSignInButton));
                break;
            case Play::kSign: {
                auto* calendar = shown<CheckLayer>();
                // Days count from 1, hence the subtraction before the division. If a row held 5
                // days, day 8 would give row 7 / 5 = 1 and column 7 % 5 = 2, the third day of the
                // second row. Without the subtraction the last day of a row would land in the next
                // one.
                const int today = calendar->getToday();
                CCTableViewCell* todayRow = calendar->getTableView()->cellAtIndex(
                    static_cast<unsigned>((today - 1) / CheckLayer::kDaysPerRow));
                ASSERT_NE(todayRow, nullptr);
                // The left edge of today's column plus an offset that falls inside the day; the
                // point is still relative to the row.
                const float x = CheckLayer::kDayWidth * ((today - 1) % CheckLayer::kDaysPerRow) + 57;
                // The conversion takes in the row's place in the table and the table's scroll
                // position, so the tap lands on the day wherever the row stands.
                pressAt(todayRow->convertToWorldSpace(CCPoint(x, 80)));
                break;
            }
            case Play::kEventData:
                press(hubNode(MainUILayer::kActivitiesButton));
                break;
            case Play::kLevelReward:
                // For kLevelCollect this same tap belongs to prepare(), where the demo's server
                // answers it.
                press(activityRow(0)->button(ActivityCell::kLeftTag));
                break;
            case Play::kLevelCollect:
                press(shown<ActivityTip>()->getPanel()->getChildByTag(ActivityTip::kCollectButton));
                break;
            case Play::kFirstRecharge:
                press(shown<FirstRecharge>()->getClaimButton());
                break;
            case Play::kShopOpen:
                press(hubNode(MainUILayer::kShopButton));
                break;
            case Play::kGoldExchange:
                press(dialogOnTop()
                          ->getSceneRoot()
                          ->getChildByTag(WzConfirmDialog::kGoldPanel)
                          ->getChildByTag(WzConfirmDialog::kOkTag));
                break;
            case Play::kEnergyExchange:
            case Play::kRobEnergyExchange:
                // Energy and rob energy share this panel. Which of the two is bought was settled
                // by the hub button that opened the dialog.
                press(dialogOnTop()
                          ->getSceneRoot()
                          ->getChildByTag(WzConfirmDialog::kEnergyPanel)
                          ->getChildByTag(WzConfirmDialog::kOkTag));
                break;
        }
    }

public:
    // Public because the rows' screen checks are free functions and lambdas, not members, and read
    // the hub through a reference to the fixture.
    MainUILayer* hub = nullptr;
};

// The row's reply is registered before the hub is built, so it is in place whenever the action is
// sent. The login is copied after the preparation and before the claim, and at the end the whole
// stored login is compared with that copy, changed by the row's stored function if the reply was
// to be taken. A value that changed without being expected therefore fails the row just as a
// missing one does.
TEST_P(ClaimRepliesRunTest, TheReplyIsTakenOnlyWithWhatItsSuccessNeeds) {
    const Row& r = row();
    const std::string action = r.action;
    const std::size_t slash = action.find('/');
    // For user/sign this registers module user and action sign. The reply is built once, in the
    // capture, and the handler returns it for every request to that action; other actions keep the
    // demo's answers.
    server.on(action.substr(0, slash), action.substr(slash + 1),
              [reply = r.reply()](const wz::gameserver::RecordedRequest&) { return reply; });
    const std::string path = "/meskw/" + action;
    // An ASSERT inside a helper leaves just that helper. This wrapper carries the failure up, so
    // the later steps don't run on screens that never opened.
    ASSERT_NO_FATAL_FAILURE(setUpPlay());
    ASSERT_NO_FATAL_FAILURE(prepare());
    ASSERT_TRUE(requestsTo(path).empty()) << "the action goes with the last tap";
    // A copy, not a reference: it must not follow what the claim stores.
    LoginResp expected = *login();

    const std::size_t sentBefore = server.requestCount();
    // With the replies held back, the request is counted while it is still unanswered, so the
    // count shows what the tap alone sent and not what a handled reply may have sent after it.
    server.holdReplies();
    ASSERT_NO_FATAL_FAILURE(claim());
    ASSERT_TRUE(server.waitForRequests(sentBefore + 1));
    ASSERT_EQ(requestsTo(path).size(), 1u) << allLogs();
    server.releaseReplies();
    // Runs after the release, as there is nothing to deliver while the server holds the replies.
    // The refusal tip is looked for right after this, before the clock moves on.
    answer();
    if (r.refused)
        EXPECT_TRUE(tipShown(WzModel::kUnreadableReplyTip) || tipShown(WzModel::kRefusedTip)) << allLogs();
    driver.advanceSeconds(pace());
    // Answers what the first reply's handler or the elapsed time may have sent. The two seconds
    // that follow let late effects show before the login is compared.
    answer();
    driver.advanceSeconds(2.0);

    // For a refused row the expected login stays the untouched copy, so a reply that was stored in
    // part fails the comparison.
    if (!r.refused) r.stored(expected);
    // An empty text means no differences; otherwise the failure message lists them.
    EXPECT_EQ(differences(expected, *login()), "");
    if (r.screen) r.screen(*this);
    // Counted again after the clock has run, to catch a repeat of the action sent by a handler or
    // a timer.
    EXPECT_EQ(requestsTo(path).size(), 1u) << "nothing more was sent";
    // Holds for refused replies too: a refusal must take down its loading indicator like a success
    // does.
    EXPECT_EQ(WzLoading::getCount(), 0);
}

// For taken rows whose reply belongs to the screen alone. It can't be replaced by nullptr, because
// the test calls stored on every taken row.
void nothingStored(LoginResp&) {}

Award gold(int amount) {
    Award a;
    a.set_awardtype(AWARD_GOLD);
    a.set_awardnum(amount);
    return a;
}
// Says two pieces but leaves out the item, so nothing tells which bag entry should grow.
Award materialWithoutItsItem() {
    Award a;
    a.set_awardtype(AWARD_ENHANCE_MATERIAL);
    a.set_awardnum(2);
    return a;
}
// Carries an id, 502, that the stored login already uses, so taking it would give two pieces the
// same id.
Award equipmentOfAStoredPiece() {
    Award a;
    a.set_awardtype(AWARD_EQUIP);
    a.mutable_equipaward()->set_id(502);
    a.mutable_equipaward()->set_equipid(1002);
    return a;
}

// The online reward: the demo's 500 gold, one of the two left today, the next in 600 s.
void onlineGold(LoginResp& l) {
    // Gold is written relative to the balance in the copy, while the count and the wait are
    // absolute, as the reply sets them.
    player(l).set_gold(player(l).gold() + 500);
    l.set_onlinerewardlv(1);
    l.set_onlinerewardcd(600);
}
// After a refusal the hub must not offer the reward again: the button is disabled, the flash is
// removed from the scene and not merely hidden, and no new countdown runs.
void offUntilTheHubIsBuiltAgain(ClaimRepliesRunTest& t) {
    auto* button =
        dynamic_cast<CCControl*>(t.hub->getSceneRoot()->getChildByTag(MainUILayer::kOnlineRewardButton));
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(t.hub->getSceneRoot()->getChildByTag(MainUILayer::kRewardFlash), nullptr);
    EXPECT_EQ(t.hub->getOnlineRewardCountdown(), 0);
}
// The demo's mail 301: 100 gold, 5 energy and 2 potions.
void mailClaimed(LoginResp& l) {
    player(l).set_gold(player(l).gold() + 100);
    player(l).set_energy(player(l).energy() + 5);
    // The potions join the existing bag entry, found by category 2 and item 2001; no new entry is
    // expected.
    entry(l, 2, 2001)->set_count(entry(l, 2, 2001)->count() + 2);
}
// The check that goes with a refused mail claim: the awards were not stored, so the mail must not
// be used up either.
void mailKept(ClaimRepliesRunTest&) {
    auto* box = clienttest::findNode<WzSystemMessageLayer>(RootLayer::getInstance());
    ASSERT_NE(box, nullptr);
    bool kept = false;
    // Asks for both at once: mail 301 is still in the list and is not marked as received. Being
    // listed alone would not be enough.
    for (const MailF& m : box->getShownList()) kept = kept || (m.id() == 301 && !m.freceive());
    EXPECT_TRUE(kept) << "the mail stays to be claimed";
}
void storyClaimed(LoginResp& l) {
    player(l).set_gold(player(l).gold() + 1000);
}
void dailyClaimed(LoginResp& l) {
    // Both awards must be stored together. DailyClaimOfAStoredPiece replaces the second with one
    // that can't be taken, and then the 300 gold must not be stored either.
    player(l).set_gold(player(l).gold() + 300);
    player(l).set_lancoin(player(l).lancoin() + 10);
}
void signed500(LoginResp& l) {
    player(l).set_gold(player(l).gold() + 500);
}
void collected(LoginResp& l) {
    // Set and not added, since this reply carries the new balance: 130 is the total after the
    // collection.
    player(l).set_lancoin(130);
}
// The demo's first-recharge reward: 100 premium coin and the awards the page stores.
void firstRechargeClaimed(LoginResp& l) {
    player(l).set_lancoin(player(l).lancoin() + 100);
    player(l).set_gold(player(l).gold() + 5000);
    // Moves on from kClaimable, which setUpPlay() stored for this play.
    l.set_firstrecharge(FirstRecharge::kClaimed);
}
// The demo's exchange replies carry the premium coin and the balance exchanged: each is stored
// as carried, and the others stay.
std::function<void(LoginResp&)> exchanged(int counterType) {
    // The type is captured by value because the function returned is kept in the table and called
    // long after this one has ended.
    return [counterType](LoginResp& l) {
        // Balances after the exchange, not amounts: buying gold must leave 70 premium coin and
        // 22500 gold, whatever they were before.
        player(l).set_lancoin(70);
        if (counterType == COUNTER_BUY_GOLD) player(l).set_gold(22500);
        if (counterType == COUNTER_BUY_ENERGY) player(l).set_energy(58);
        if (counterType == COUNTER_BUY_ROB_ENERGY) player(l).set_robenergy(7);
        CharDailyCounter* c = counter(l, counterType);
        // The counter holds the purchases left, so one exchange takes one off: 3 would become 2.
        c->set_value(c->value() - 1);
    };
}

// The first field becomes part of the GoogleTest name, so it has to be unique and made of letters,
// digits and underscores. Most refused rows start from the demo's good reply and spoil one thing
// in it, so that a refusal can be put down to that one thing.
const Row kRows[] = {
    // online/timereward
    {"OnlineReward", Play::kOnlineReward, "online/timereward", demoWith<OnlineTimeReward>("online/timereward"),
     false, onlineGold},
    {"OnlineRewardWithoutItsNextPeriod", Play::kOnlineReward, "online/timereward",
     demoWith<OnlineTimeReward>("online/timereward", [](OnlineTimeReward& m) { m.clear_time(); }), false,
     [](LoginResp& l) {
         // Without the next period the reward is still taken and the count still drops to 1, but
         // onlinerewardcd is not touched: the stored wait must stay as the copy has it.
         player(l).set_gold(player(l).gold() + 500);
         l.set_onlinerewardlv(1);
     }},
    {"OnlineRewardWithoutItsAward", Play::kOnlineReward, "online/timereward",
     demoWith<OnlineTimeReward>("online/timereward", [](OnlineTimeReward& m) { m.clear_award(); }), true, nullptr,
     offUntilTheHubIsBuiltAgain},
    {"OnlineRewardWithoutItsAmount", Play::kOnlineReward, "online/timereward",
     demoWith<OnlineTimeReward>("online/timereward", [](OnlineTimeReward& m) { m.mutable_award(0)->clear_awardnum(); }),
     true, nullptr, offUntilTheHubIsBuiltAgain},
    {"OnlineRewardOfAMaterialWithoutItsItem", Play::kOnlineReward, "online/timereward",
     demoWith<OnlineTimeReward>("online/timereward",
                                [](OnlineTimeReward& m) { *m.mutable_award(0) = materialWithoutItsItem(); }),
     true, nullptr, offUntilTheHubIsBuiltAgain},
    {"OnlineRewardOfAStoredPiece", Play::kOnlineReward, "online/timereward",
     demoWith<OnlineTimeReward>("online/timereward",
                                [](OnlineTimeReward& m) { *m.mutable_award(0) = equipmentOfAStoredPiece(); }),
     true, nullptr, offUntilTheHubIsBuiltAgain},
    {"OnlineRewardOfAPieceTheGameDataLacks", Play::kOnlineReward, "online/timereward",
     demoWith<OnlineTimeReward>("online/timereward",
                                [](OnlineTimeReward& m) {
                                    *m.mutable_award(0) = equipmentOfAStoredPiece();
                                    // Both ids are changed. With the stored piece's id left in,
                                    // the reply could be refused for the clash that the row above
                                    // tests, and the unknown equipid would go untested.
                                    m.mutable_award(0)->mutable_equipaward()->set_id(900502);
                                    m.mutable_award(0)->mutable_equipaward()->set_equipid(901002);
                                }),
     true, nullptr, offUntilTheHubIsBuiltAgain},
    {"OnlineRewardEmpty", Play::kOnlineReward, "online/timereward", [] { return Reply::ok(OnlineTimeReward()); },
     true, nullptr, offUntilTheHubIsBuiltAgain},
    {"OnlineRewardRefused", Play::kOnlineReward, "online/timereward",
     [] { return Reply::failure(500, WzModel::kRefusedTip); }, true, nullptr, offUntilTheHubIsBuiltAgain},
    // gm/notices: the mailbox's list, the screen's own
    {"MailList", Play::kMailList, "gm/notices", demoWith<GmNoticesResp>("gm/notices"), false, nothingStored,
     [](ClaimRepliesRunTest&) {
         auto* box = clienttest::findNode<WzSystemMessageLayer>(RootLayer::getInstance());
         ASSERT_NE(box, nullptr);
         // The list lives in the screen, so its size is checked there while the login is expected
         // to stay the same.
         EXPECT_EQ(box->getShownList().size(), 3u);
     }},
    {"MailListRefused", Play::kMailList, "gm/notices", [] { return Reply::failure(500, WzModel::kRefusedTip); },
     true, nullptr,
     [](ClaimRepliesRunTest&) {
         // The mailbox itself still opens when the list is refused; it just has nothing to show.
         auto* box = clienttest::findNode<WzSystemMessageLayer>(RootLayer::getInstance());
         ASSERT_NE(box, nullptr);
         EXPECT_TRUE(box->getShownList().empty());
     }},
    // gm/read: its reply is not read; whatever it says, nothing is stored
    {"MailRead", Play::kMailRead, "gm/read", [] {
         // A good head with no message behind it. The row is taken all the same, which shows that
         // the client doesn't ask this reply for a body.
         RespHead head;
         head.set_result(WzModel::kResultOk);
         return Reply::headOnly(head);
     }, false, nothingStored},
    {"MailReadRefused", Play::kMailRead, "gm/read", [] { return Reply::failure(500, WzModel::kRefusedTip); }, false,
     nothingStored},
    // gm/receive: what the mail carries
    {"MailClaim", Play::kMailClaim, "gm/receive", demoWith<GmReceiveResp>("gm/receive.compensation"), false, mailClaimed,
     [](ClaimRepliesRunTest&) {
         auto* box = clienttest::findNode<WzSystemMessageLayer>(RootLayer::getInstance());
         ASSERT_NE(box, nullptr);
         for (const MailF& m : box->getShownList()) EXPECT_NE(m.id(), 301) << "the claimed mail leaves the list";
     }},
    {"MailClaimWithoutItsAwards", Play::kMailClaim, "gm/receive",
     demoWith<GmReceiveResp>("gm/receive.compensation", [](GmReceiveResp& m) { m.clear_awards(); }), true, nullptr, mailKept},
    {"MailClaimOfAnAwardTheMailDoesNotCarry", Play::kMailClaim, "gm/receive",
     demoWith<GmReceiveResp>("gm/receive.compensation", [](GmReceiveResp& m) { m.mutable_awards(0)->set_awardtype(AWARD_LAN); }),
     true, nullptr, mailKept},
    {"MailClaimOfAMaterialWithoutItsItem", Play::kMailClaim, "gm/receive",
     demoWith<GmReceiveResp>("gm/receive.compensation", [](GmReceiveResp& m) { m.mutable_awards(2)->clear_itemaward(); }), true,
     nullptr, mailKept},
    {"MailClaimOfAnItemTheGameDataLacks", Play::kMailClaim, "gm/receive",
     demoWith<GmReceiveResp>("gm/receive.compensation",
                             [](GmReceiveResp& m) { m.mutable_awards(2)->mutable_itemaward()->set_itemid(902001); }),
     true, nullptr, mailKept},
    {"MailClaimOfAnotherPlayersItem", Play::kMailClaim, "gm/receive",
     demoWith<GmReceiveResp>("gm/receive.compensation",
                             [](GmReceiveResp& m) { m.mutable_awards(2)->mutable_itemaward()->set_charid(10002); }),
     true, nullptr, mailKept},
    {"MailClaimIntoAnEntryOfAnotherItem", Play::kMailClaim, "gm/receive",
     demoWith<GmReceiveResp>("gm/receive.compensation",
                             [](GmReceiveResp& m) { m.mutable_awards(2)->mutable_itemaward()->set_id(4); }),
     true, nullptr, mailKept},
    {"MailClaimOfGoldWithoutItsAmount", Play::kMailClaim, "gm/receive",
     demoWith<GmReceiveResp>("gm/receive.compensation", [](GmReceiveResp& m) { m.mutable_awards(0)->clear_awardnum(); }), true,
     nullptr, mailKept},
    {"MailClaimRefused", Play::kMailClaim, "gm/receive", [] { return Reply::failure(500, WzModel::kRefusedTip); },
     true, nullptr, mailKept},
    // mission/list: the screen's own rows
    {"MissionList", Play::kMissionList, "mission/list", demoWith<MissionListResp>("mission/list"), false,
     nothingStored},
    {"MissionListRefusedInItsMessage", Play::kMissionList, "mission/list",
     demoWith<MissionListResp>("mission/list", [](MissionListResp& m) { m.set_result(7); }), true, nullptr,
     [](ClaimRepliesRunTest&) {
         // The refusal here is in the message's own result field, inside a reply that is otherwise
         // the demo's good one, so the client has to check that field as well. The screen stays
         // open without rows.
         auto* missions = clienttest::findNode<WzMissionLayer>(RootLayer::getInstance());
         ASSERT_NE(missions, nullptr);
         EXPECT_TRUE(missions->getMissionList().empty());
     }},
    // mission/receive and dailyMission/receive: what the mission gives
    {"MissionClaim", Play::kMissionClaim, "mission/receive", demoWith<MissionReceiveResp>("mission/receive.firstSteps"), false,
     storyClaimed},
    {"MissionClaimWithoutItsAwards", Play::kMissionClaim, "mission/receive",
     demoWith<MissionReceiveResp>("mission/receive.firstSteps", [](MissionReceiveResp& m) { m.clear_awards(); }), true},
    {"MissionClaimOfGoldWithoutItsAmount", Play::kMissionClaim, "mission/receive",
     demoWith<MissionReceiveResp>("mission/receive.firstSteps",
                                  [](MissionReceiveResp& m) { m.mutable_awards(0)->clear_awardnum(); }),
     true},
    {"MissionClaimOfAMaterialWithoutItsItem", Play::kMissionClaim, "mission/receive",
     demoWith<MissionReceiveResp>("mission/receive.firstSteps",
                                  [](MissionReceiveResp& m) { *m.add_awards() = materialWithoutItsItem(); }),
     true},
    {"DailyClaim", Play::kDailyClaim, "dailyMission/receive",
     demoWith<MissionReceiveResp>("dailyMission/receive.upgrade"), false, dailyClaimed},
    {"DailyClaimWithoutItsAwards", Play::kDailyClaim, "dailyMission/receive",
     demoWith<MissionReceiveResp>("dailyMission/receive.upgrade", [](MissionReceiveResp& m) { m.clear_awards(); }), true},
    {"DailyClaimOfAStoredPiece", Play::kDailyClaim, "dailyMission/receive",
     demoWith<MissionReceiveResp>("dailyMission/receive.upgrade",
                                  [](MissionReceiveResp& m) { *m.mutable_awards(1) = equipmentOfAStoredPiece(); }),
     true},
    // user/signStatus: the calendar opens on a good status only
    {"SignStatus", Play::kSignStatus, "user/signStatus", demoWith<GetSignStatusResp>("user/signStatus"), false,
     nothingStored,
     [](ClaimRepliesRunTest&) { EXPECT_NE(clienttest::findNode<CheckLayer>(RootLayer::getInstance()), nullptr); }},
    {"SignStatusRefusedInItsMessage", Play::kSignStatus, "user/signStatus",
     demoWith<GetSignStatusResp>("user/signStatus", [](GetSignStatusResp& m) { m.set_result(7); }), true, nullptr,
     [](ClaimRepliesRunTest&) { EXPECT_EQ(clienttest::findNode<CheckLayer>(RootLayer::getInstance()), nullptr); }},
    // user/sign: today's reward
    {"Sign", Play::kSign, "user/sign", demoWith<UserSignResp>("user/sign"), false, signed500},
    {"SignWithoutItsAward", Play::kSign, "user/sign",
     demoWith<UserSignResp>("user/sign", [](UserSignResp& m) { m.clear_award(); }), true},
    {"SignOfGoldWithoutItsAmount", Play::kSign, "user/sign",
     demoWith<UserSignResp>("user/sign", [](UserSignResp& m) { m.mutable_award()->clear_awardnum(); }), true},
    {"SignOfAMaterialWithoutItsItem", Play::kSign, "user/sign",
     demoWith<UserSignResp>("user/sign", [](UserSignResp& m) { *m.mutable_award() = materialWithoutItsItem(); }),
     true},
    // event/data: the next VIP level's count, kept as it was when left out
    {"EventData", Play::kEventData, "event/data", demoWith<EventDataResp>("event/data"), false, nothingStored,
     [](ClaimRepliesRunTest&) { EXPECT_EQ(g_iNextLvNum, 3); }},
    // event/showUpgradeLv: the amount the level reward's popup offers
    {"LevelReward", Play::kLevelReward, "event/showUpgradeLv", demoWith<EventUpgradeResp>("event/showUpgradeLv"),
     false, nothingStored,
     [](ClaimRepliesRunTest&) { EXPECT_NE(clienttest::findNode<ActivityTip>(RootLayer::getInstance()), nullptr); }},
    {"LevelRewardWithoutItsAmount", Play::kLevelReward, "event/showUpgradeLv",
     demoWith<EventUpgradeResp>("event/showUpgradeLv", [](EventUpgradeResp& m) { m.clear_lanaward(); }), true,
     nullptr,
     [](ClaimRepliesRunTest&) { EXPECT_EQ(clienttest::findNode<ActivityTip>(RootLayer::getInstance()), nullptr); }},
    // event/gainUpgradeLv: the new premium-coin balance
    {"LevelCollect", Play::kLevelCollect, "event/gainUpgradeLv", demoWith<EventUpgradeResp>("event/gainUpgradeLv"),
     false, collected},
    {"LevelCollectWithoutTheBalance", Play::kLevelCollect, "event/gainUpgradeLv",
     demoWith<EventUpgradeResp>("event/gainUpgradeLv", [](EventUpgradeResp& m) { m.clear_userlan(); }), true},
    // firstevent/reward
    {"FirstRecharge", Play::kFirstRecharge, "firstevent/reward", demoWith<FirstPayEventResp>("firstevent/reward"),
     false, firstRechargeClaimed},
    {"FirstRechargeWithNothingGiven", Play::kFirstRecharge, "firstevent/reward",
     [] { return Reply::ok(FirstPayEventResp()); }, true},
    {"FirstRechargeOfAStoredPiece", Play::kFirstRecharge, "firstevent/reward",
     demoWith<FirstPayEventResp>("firstevent/reward",
                                 [](FirstPayEventResp& m) { *m.add_award() = equipmentOfAStoredPiece(); }),
     true},
    {"FirstRechargeOfAHeroWithAStoredHeroesId", Play::kFirstRecharge, "firstevent/reward",
     demoWith<FirstPayEventResp>("firstevent/reward",
                                 [](FirstPayEventResp& m) {
                                     // The hero is added behind the demo's good awards. As the row
                                     // expects an unchanged login, the good awards before it must
                                     // not be stored either: the client has to check the whole
                                     // list before it stores the first one.
                                     Award* hero = m.add_award();
                                     hero->set_awardtype(AWARD_ROBOT);
                                     hero->mutable_robotf()->mutable_robot()->set_id(11);
                                 }),
     true},
    {"FirstRechargeOfAHeroWithoutTheHero", Play::kFirstRecharge, "firstevent/reward",
     demoWith<FirstPayEventResp>("firstevent/reward",
                                 [](FirstPayEventResp& m) { m.add_award()->set_awardtype(AWARD_ROBOT); }),
     true},
    // shop/goodslist from the hub: the shop opens; a list that says it was paid for charges nothing
    {"ShopOpen", Play::kShopOpen, "shop/goodslist", demoWith<GoodsShopResp>("shop/goodslist"), false,
     nothingStored,
     [](ClaimRepliesRunTest&) { EXPECT_NE(clienttest::findNode<ShoppingLayer>(RootLayer::getInstance()), nullptr); }},
    {"ShopOpenSaidToBePaid", Play::kShopOpen, "shop/goodslist",
     demoWith<GoodsShopResp>("shop/goodslist", [](GoodsShopResp& m) { m.set_iscost(true); }), false, nothingStored},
    // user/exchange: the premium coin spent and the balance bought, both carried
    {"GoldExchange", Play::kGoldExchange, "user/exchange", demoWith<UserExchangeResp>("user/exchange.gold"), false,
     exchanged(COUNTER_BUY_GOLD)},
    {"GoldExchangeWithoutTheGold", Play::kGoldExchange, "user/exchange",
     demoWith<UserExchangeResp>("user/exchange.gold", [](UserExchangeResp& m) { m.clear_usergold(); }), true},
    {"GoldExchangeWithOnlyThePremiumCoin", Play::kGoldExchange, "user/exchange",
     demoWith<UserExchangeResp>("user/exchange.gold",
                                [](UserExchangeResp& m) {
                                    // Leaves the premium coin as the only balance, so the reply
                                    // tells what was spent but not what was bought. Taking it
                                    // would charge the player with nothing to show for it.
                                    m.clear_usergold(), m.clear_userenergy(), m.clear_userrobenergy();
                                }),
     true},
    {"GoldExchangeWithoutThePremiumCoin", Play::kGoldExchange, "user/exchange",
     demoWith<UserExchangeResp>("user/exchange.gold", [](UserExchangeResp& m) { m.clear_userlan(); }), true},
    {"GoldExchangeEmpty", Play::kGoldExchange, "user/exchange", [] { return Reply::ok(UserExchangeResp()); }, true},
    {"EnergyExchange", Play::kEnergyExchange, "user/exchange", demoWith<UserExchangeResp>("user/exchange.energy"), false,
     exchanged(COUNTER_BUY_ENERGY)},
    {"EnergyExchangeWithoutTheEnergy", Play::kEnergyExchange, "user/exchange",
     demoWith<UserExchangeResp>("user/exchange.energy", [](UserExchangeResp& m) { m.clear_userenergy(); }), true},
    {"RobEnergyExchange", Play::kRobEnergyExchange, "user/exchange", demoWith<UserExchangeResp>("user/exchange.robEnergy"),
     false, exchanged(COUNTER_BUY_ROB_ENERGY)},
    {"RobEnergyExchangeWithoutTheRobEnergy", Play::kRobEnergyExchange, "user/exchange",
     demoWith<UserExchangeResp>("user/exchange.robEnergy", [](UserExchangeResp& m) { m.clear_userrobenergy(); }), true},
};

// Combine pairs every row with both paces, so each row gives two tests. ValuesIn copies the rows
// out of the table.
INSTANTIATE_TEST_SUITE_P(Claims, ClaimRepliesRunTest,
                         ::testing::Combine(::testing::ValuesIn(kRows), ::testing::Values(0.5, 2.0)),
                         [](const ::testing::TestParamInfo<std::tuple<Row, double>>& info) {
                             // MailClaim gives MailClaim_Quick at 0.5 s and MailClaim_Slow at 2 s.
                             // The limit of 1 just has to lie between the two paces; another pace
                             // on the same side of it would produce duplicate names, which
                             // GoogleTest rejects.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) < 1 ? "_Quick" : "_Slow");
                         });

}  // namespace
