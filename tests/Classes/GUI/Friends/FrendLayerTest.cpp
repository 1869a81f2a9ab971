// The friend list: the friend limit, the tabs, gifts of every kind, the search text on the
// wire, search mode's rows under its swallowing handler, rows scrolled out of view, and replies
// refused in their message.
#include "FriendsTestSupport.h"

#include "CellTouchGuard.h"
#include "FrendLayer.h"
#include "FriendItemCell.h"
#include "HubScreens.h"
#include "WzConfirmDialog.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "extensions/GUI/CCEditBox/CCEditBox.h"
#include "support/CCNotificationCenter.h"
#include "testing/WidgetDriver.h"

#include <functional>
#include <map>
#include <regex>

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using friendtest::FriendsTest;
using friendtest::person;
using wz::gameserver::Reply;

// Builds an accepted friends reply whose entry 0 carries id 10001, the id the requests in these
// tests send as their first parameter. The others get 600 + i, so ranking(3) holds 10001, 601 and
// 602 with scores 100, 99 and 98. Entry 1 alone is marked as already sent energy; tests that send
// from a row therefore use row 2.
GetRankingResp ranking(int entries) {
    GetRankingResp reply;
    reply.set_result(0);
    for (int i = 0; i < entries; ++i) {
        Rank* rank = reply.add_rank();
        *rank->mutable_friend_() = person(i == 0 ? 10001 : 600 + i, "F" + std::to_string(i));
        rank->set_score(100 - i);
        rank->mutable_friend_()->set_sendenergy(i == 1);
    }
    return reply;
}

// Builds one visit for each item type the gift tests need, with visit ids 70 to 74 in list order.
// Type 5 is energy, 7 rob energy and 8 gold; type 3 is the one the screen has no gift kind for.
// Tests pick gifts by row, so the order of this list matters.
VisitsResp gifts() {
    VisitsResp reply;
    reply.set_result(0);
    const std::vector<std::pair<int, int>> kinds = {{5, 20}, {7, 2}, {8, 300}, {9, 6}, {3, 1}};
    int id = 70;
    for (auto [type, amount] : kinds) {
        Friend* f = reply.add_friends();
        *f = person(800 + id, "G" + std::to_string(id));
        // The id steps on here, after the name and person id above were made from it, so gift G70
        // has person id 870 and visit id 70.
        f->set_visitid(id++);
        f->set_itemtype(static_cast<ItemType>(type));
        f->set_amount(amount);
    }
    return reply;
}

// Builds an accepted search reply with person ids from 900 up. Player 0 is NEVER_HIRED, whose row
// hides the add button, while the others are NOT_FRIEND and can be added, so tests use row 1 for
// adding. With a count of 0 the reply is still accepted but empty, which brings up the no-result
// label.
GetSearchResp players(int count) {
    GetSearchResp reply;
    reply.set_result(0);
    for (int i = 0; i < count; ++i) {
        Friend* f = reply.add_players();
        *f = person(900 + i, "P" + std::to_string(i));
        f->set_status(i == 0 ? NEVER_HIRED : NOT_FRIEND);
    }
    return reply;
}

// Opens the friend screen from a prepared reply and reaches into its rows, buttons and gift
// dialog. The lookups return null when nothing matches, which some tests rely on to show that a
// dialog or a row is absent.
class FrendLayerTest : public FriendsTest {
protected:
    // Hands the reply straight to the screen, so opening sends no friends request; tests that
    // count those requests start from zero. One frame is run before the screen is looked up.
    FrendLayer* openFriends(const GetRankingResp& reply) {
        logIn(player());
        HubScreens::openFriends(reply);
        driver.advanceFrames(1);
        return top();
    }
    // Searches the dialog at the front of the stack alone. Tests compare the result with a screen
    // they hold to show that no other dialog has come before it.
    FrendLayer* top() {
        const auto& stack = RootLayer::getInstance()->getDialogStack();
        if (stack.empty()) return nullptr;
        return findScreen(stack.front());
    }
    // Depth-first search through the node and its descendants, returning the first match. A null
    // node or one without children ends the branch before its child array is read.
    static FrendLayer* findScreen(CCNode* node) {
        if (auto* screen = dynamic_cast<FrendLayer*>(node)) return screen;
        if (!node || node->getChildrenCount() == 0) return nullptr;
        for (CCObject* child : node->getChildren()->data())
            if (FrendLayer* found = findScreen(static_cast<CCNode*>(child))) return found;
        return nullptr;
    }
    // Gives null when the table has no cell for the index at the moment, as for a row scrolled out
    // of view; the cast passes the null on.
    static FriendItemCell* row(FrendLayer* screen, int tab, unsigned int index) {
        return dynamic_cast<FriendItemCell*>(screen->table(tab)->cellAtIndex(index));
    }
    // Finds a button by its tag among the direct children of the row's panel, and gives null if
    // the row has no cell or no panel.
    static CCNode* rowButton(FrendLayer* screen, int tab, unsigned int index, int tag) {
        FriendItemCell* cell = row(screen, tab, index);
        return cell && cell->getPanel() ? cell->getPanel()->getChildByTag(tag) : nullptr;
    }
    // The confirm dialog is looked for among the tips, not in the dialog stack, and children of
    // other types are passed over.
    WzConfirmDialog* giftDialog() {
        CCNode* tips = RootLayer::getInstance()->getTipContainer();
        if (tips->getChildrenCount() == 0) return nullptr;
        for (CCObject* child : tips->getChildren()->data())
            if (auto* d = dynamic_cast<WzConfirmDialog*>(child)) return d;
        return nullptr;
    }
};

// The limit is 3 and the player's own row counts towards it. A reply with 5 entries is cut to 3
// rows and shows 3/3, while 2 entries stay below the limit and show 2/3.
TEST_F(FrendLayerTest, TheFriendLimitCutsTheRankingAndMarksTheListFull) {
    struct Case {
        int entries;
        std::size_t rows;
        bool full;
        const char* counter;
    };
    for (const Case& c : {Case{2, 2, false, "2/3"}, Case{3, 3, true, "3/3"}, Case{5, 3, true, "3/3"}}) {
        FrendLayer* screen = openFriends(ranking(c.entries));
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->friends().size(), c.rows) << c.entries;
        EXPECT_EQ(screen->friendFull(), c.full) << c.entries;
        EXPECT_EQ(screen->counterLabel()->getString(), std::string(c.counter)) << c.entries;
        EXPECT_EQ(screen->numberOfCellsInTableView(screen->table(FrendLayer::kFriendsTab)), c.rows);
        // The screen of this case must be gone before the next openFriends, whose lookup takes
        // whatever stands at the front of the stack.
        RootLayer::getInstance()->dismissAllDialog();
        driver.advanceFrames(1);
    }
}

TEST_F(FrendLayerTest, RowsShowMedalsRanksAndNoSendButtonsOnThePlayersOwnRow) {
    FrendLayer* screen = openFriends(ranking(3));
    ASSERT_NE(screen, nullptr);
    // Row 0 is the player: no send buttons.
    for (int tag : {FriendItemCell::kRobEnergyButton, FriendItemCell::kEnergyButton})
        EXPECT_FALSE(rowButton(screen, 1, 0, tag)->isVisible());
    EXPECT_TRUE(row(screen, 1, 0)->getPanel()->getChildByTag(21)->isVisible());
    EXPECT_TRUE(row(screen, 1, 1)->getPanel()->getChildByTag(22)->isVisible());
    // Row 1 already had energy sent; rob energy not.
    EXPECT_FALSE(
        dynamic_cast<CCControl*>(rowButton(screen, 1, 1, FriendItemCell::kEnergyButton))->isEnabled());
    // The two kinds of energy are tracked apart: the reply marks row 1 for energy, and that must
    // not disable its rob energy button.
    EXPECT_TRUE(
        dynamic_cast<CCControl*>(rowButton(screen, 1, 1, FriendItemCell::kRobEnergyButton))->isEnabled());
}

TEST_F(FrendLayerTest, AFriendsReplyRefreshesTheOpenScreenInPlace) {
    // The server's answer differs in length from the reply the screen is opened with, 2 entries
    // against 3, so the refresh can be seen in the row count and in the counter going from 3/3 to
    // 2/3.
    server.on("social", "friends", Reply::ok(ranking(2)));
    FrendLayer* screen = openFriends(ranking(3));
    ASSERT_NE(screen, nullptr);
    CCNotificationCenter::sharedNotificationCenter()->postNotification("FriendReload");
    settle();
    // The same pointer and a stack of one dialog show that the open screen took the new list, with
    // no second screen laid over it.
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(screen->friends().size(), 2u);
    EXPECT_EQ(screen->counterLabel()->getString(), std::string("2/3"));
    EXPECT_EQ(RootLayer::getInstance()->getDialogStack().size(), 1u);
}

TEST_F(FrendLayerTest, GiftsOfEveryKindAndOneOfItsOwnKind) {
    server.on("social", "listGifts", Reply::ok(gifts()));
    server.on("social", "receive", Reply::ok(ReceiveGiftResp()));
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("main/icon_remind.plist");
    FrendLayer* screen = openFriends(ranking(2));
    ASSERT_NE(screen, nullptr);
    press(screen->button(FrendLayer::kGiftsButton));
    settle();
    ASSERT_EQ(screen->gifts().size(), 5u);
    EXPECT_EQ(screen->gifts()[4].iType, 0);  // equipment is no gift kind
    int posts = 0;
    std::vector<bool> energyFlags;
    // Counts the UPDATE_UIINFO posts and notes for each whether it names a changed currency. A
    // post whose object is no UserInfoParam is noted as false.
    struct Observer : CCObject {
        int* posts;
        std::vector<bool>* flags;
        void seen(CCObject* o) {
            ++*posts;
            auto* p = dynamic_cast<UserInfoParam*>(o);
            flags->push_back(
                p && (p->energyChanged || p->goldChanged || p->lancoinChanged || p->robEnergyChanged));
        }
    } observer;
    observer.posts = &posts;
    observer.flags = &energyFlags;
    // The observer lives on this test's stack and the notification center does not retain its
    // targets, so it has to be removed again before the test ends.
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        &observer, callfuncO_selector(Observer::seen), "UPDATE_UIINFO", nullptr);
    // Takes one gift as a player would: the row's accept button opens the dialog, the confirm
    // handler sends the request, and settle lets the reply arrive. The index is that of the
    // current row; each gift taken moves the rows below it up by one. A failed ASSERT leaves the
    // lambda, not the test.
    auto accept = [&](unsigned int index) {
        press(rowButton(screen, 2, index, FriendItemCell::kGiftAccept));
        WzConfirmDialog* dialog = giftDialog();
        ASSERT_NE(dialog, nullptr) << index;
        // Every gift shows a picture in the dialog, one of its own kind too.
        EXPECT_GE(dialog->getBackground()->getChildrenCount(), 3u) << index;
        // The confirm handler is called directly with the dialog's background as its sender, in
        // place of a press on the dialog's button.
        screen->oKButtonCallBack(dialog->getBackground(), 0);
        settle();
    };
    // A copy, not a reference, so that the later changes to the logged-in character can be
    // measured against it.
    const Characters before = login()->characters();
    accept(4);  // the unknown kind: no currency changes, the row goes, a redraw without flags
    EXPECT_EQ(login()->characters().gold(), before.gold());
    EXPECT_EQ(login()->characters().lancoin(), before.lancoin());
    EXPECT_EQ(screen->gifts().size(), 4u);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(energyFlags.back(), false);
    // The request names the player and the visit id, not the row: row 4 holds visit 70 + 4 = 74.
    EXPECT_EQ(lastRequest("receive")->params, (std::vector<std::string>{"10001", "74"}));
    accept(0);  // energy 48 of 58 and 20 more: above the maximum by at most the gift
    EXPECT_EQ(login()->characters().energy(), 68);
    // With rows 4 and 0 gone, the list is rob energy, gold and type 9, so row 1 is now the gold
    // gift that began as row 2.
    accept(1);  // gold 300
    EXPECT_EQ(login()->characters().gold(), before.gold() + 300);
    EXPECT_EQ(screen->gifts().size(), 2u);
    // One post for each gift taken, the one without a currency included.
    EXPECT_EQ(posts, 3);
    CCNotificationCenter::sharedNotificationCenter()->removeObserver(&observer, "UPDATE_UIINFO");

    // A stale gift id opens nothing.
    CCNotificationCenter::sharedNotificationCenter()->postNotification("GiftlistID", sGiftlistID::create(70));
    // Visit 70 was the energy gift taken above; its id is no longer in the list, so the
    // notification finds no gift to show.
    EXPECT_EQ(giftDialog(), nullptr);
}

TEST_F(FrendLayerTest, AcceptingAGiftClearsTheTipContainer) {
    server.on("social", "listGifts", Reply::ok(gifts()));
    server.on("social", "receive", Reply::ok(ReceiveGiftResp()));
    FrendLayer* screen = openFriends(ranking(2));
    press(screen->button(FrendLayer::kGiftsButton));
    settle();
    // Row 2 is the gold gift with visit id 72 and an amount of 300, which takes the gold from 1000
    // to the 1300 checked below.
    press(rowButton(screen, 2, 2, FriendItemCell::kGiftAccept));
    WzConfirmDialog* dialog = giftDialog();
    ASSERT_NE(dialog, nullptr);
    // Another popup stands in the container while the gift is out.
    RootLayer::getInstance()->addTipDialog(CCNode::create(), false, 0);
    screen->oKButtonCallBack(dialog->getBackground(), 0);
    settle();
    EXPECT_EQ(lastRequest("receive")->params, (std::vector<std::string>{"10001", "72"}));
    EXPECT_EQ(login()->characters().gold(), 1300);
    // Accepting empties the whole container: the unrelated popup goes together with the gift
    // dialog.
    EXPECT_EQ(RootLayer::getInstance()->getTipContainer()->getChildrenCount(), 0u);
}

// Each reply here succeeds as a transport and carries its refusal in the message's result field.
// The screen has to check that field before it takes over lists or pays out a gift.
TEST_F(FrendLayerTest, RefusalsInTheMessageChangeNoListAndNoCurrency) {
    server.on("social", "listGifts", Reply::ok(gifts()));
    FrendLayer* screen = openFriends(ranking(2));
    press(screen->button(FrendLayer::kGiftsButton));
    settle();
    ASSERT_EQ(screen->gifts().size(), 5u);
    // The refused replies still carry entries, and 3 friends where the screen shows 2. A screen
    // that used the contents despite the result would be caught by the size checks in the loop.
    GetRankingResp friends = ranking(3);
    friends.set_result(7);
    VisitsResp lists = gifts();
    lists.set_result(7);
    GetSearchResp found = players(2);
    found.set_result(7);
    ReceiveGiftResp receive;
    receive.set_result(7);
    server.on("social", "friends", Reply::ok(friends));
    server.on("social", "listGifts", Reply::ok(lists));
    server.on("social", "listVisits", Reply::ok(lists));
    server.on("social", "references", Reply::ok(found));
    server.on("social", "receive", Reply::ok(receive));
    const Characters before = login()->characters();
    struct Case {
        const char* action;
        std::function<void()> send;
    } cases[] = {
        {"friends", [&] { press(screen->button(FrendLayer::kFriendsButton)); }},
        {"listGifts", [&] { press(screen->button(FrendLayer::kGiftsButton)); }},
        {"listVisits", [&] { press(screen->button(FrendLayer::kVisitorsButton)); }},
        {"receive",
         [&] {
             // The case before this one pressed the visitors button, so the gifts tab is brought
             // back first. Its list request is refused again, but the five gifts loaded at the
             // start remain and row 2 can still be accepted.
             press(screen->button(FrendLayer::kGiftsButton));
             settle();
             press(rowButton(screen, 2, 2, FriendItemCell::kGiftAccept));
             ASSERT_NE(giftDialog(), nullptr);
             screen->oKButtonCallBack(giftDialog()->getBackground(), 0);
         }},
        {"references", [&] { press(screen->button(FrendLayer::kAddButton)); }},
    };
    for (const Case& c : cases) {
        // The tip of the previous case has to go first, or it would satisfy this case's tip check.
        RootLayer::getInstance()->removeTip();
        c.send();
        settle();
        // The gift list was also asked for once before the loop, so its own case makes two
        // requests; each other action has made one by the time it is checked. The std::string
        // makes the comparison one of text, not of pointers.
        EXPECT_EQ(requestsFor("social", c.action), c.action == std::string("listGifts") ? 2u : 1u)
            << c.action;
        EXPECT_TRUE(tipShown(WzModel::kRefusedTip)) << c.action;
        EXPECT_EQ(screen->friends().size(), 2u) << c.action;
        EXPECT_EQ(screen->gifts().size(), 5u) << c.action;
        EXPECT_TRUE(screen->visitors().empty()) << c.action;
        EXPECT_TRUE(screen->players().empty()) << c.action;
        EXPECT_EQ(login()->characters().gold(), before.gold()) << c.action;
        // The refused path has to give back its loading indicator as well; a count left above zero
        // would mean that one is still up.
        EXPECT_EQ(WzLoading::getCount(), 0) << c.action;
    }
}

// Covers the three requests a row sends itself: gift, visit and friend application. After a
// refusal the button stays enabled, so the player can try again.
TEST_F(FrendLayerTest, RowRepliesRefusedInTheMessageChangeNothingOnTheRow) {
    FrendLayer* screen = openFriends(ranking(3));
    VisitResp visit;
    visit.set_result(7);
    SendGiftResp gift;
    gift.set_result(7);
    AddFriendResp add;
    add.set_result(7);
    server.on("social", "visit", Reply::ok(visit));
    server.on("social", "gift", Reply::ok(gift));
    server.on("social", "applyFriend", Reply::ok(add));
    // Row 2 is used because row 1 starts with its energy already sent and its button disabled.
    press(rowButton(screen, 1, 2, FriendItemCell::kEnergyButton));
    settle();
    EXPECT_TRUE(tipShown(WzModel::kRefusedTip));
    EXPECT_TRUE(
        dynamic_cast<CCControl*>(rowButton(screen, 1, 2, FriendItemCell::kEnergyButton))->isEnabled());
    EXPECT_FALSE(tipShown(FriendItemCell::kEnergySentTip));
    RootLayer::getInstance()->removeTip();
    row(screen, 1, 2)->PlayerHomeBtn(nullptr, 0);
    settle();
    EXPECT_TRUE(tipShown(WzModel::kRefusedTip));
    EXPECT_EQ(top(), screen) << "no home opens";
    RootLayer::getInstance()->removeTip();
    GetSearchResp reply = players(2);
    // Made from a search reply, the screen starts in search mode. It is laid over the friends
    // screen, which is why its rows are reached through this pointer.
    FrendLayer* search = FrendLayer::create(&reply);
    RootLayer::getInstance()->addDialog(search, true, true, 0, true);
    driver.advanceFrames(1);
    press(rowButton(search, 4, 1, FriendItemCell::kSearchAdd));
    settle();
    EXPECT_TRUE(tipShown(WzModel::kRefusedTip));
    EXPECT_TRUE(dynamic_cast<CCControl*>(rowButton(search, 4, 1, FriendItemCell::kSearchAdd))->isEnabled());
    EXPECT_EQ(WzLoading::getCount(), 0);
}

// Rob energy is handled more strictly than energy: an energy gift may lift the value above its
// maximum, but at 7 of 7 a rob energy gift is stopped at the row, with a tip and before a dialog
// opens.
TEST_F(FrendLayerTest, RobEnergyGiftWithFullRobEnergyIsRefused) {
    server.on("social", "listGifts", Reply::ok(gifts()));
    FrendLayer* screen = openFriends(ranking(2));
    press(screen->button(FrendLayer::kGiftsButton));
    settle();
    // The row order is kept: 0 energy, 1 rob energy (full at 7 of 7).
    FriendItemCell* cell = row(screen, 2, 1);
    press(rowButton(screen, 2, 1, FriendItemCell::kGiftAccept));
    EXPECT_TRUE(tipShown(FriendItemCell::kRobEnergyFullTip, cell));
    EXPECT_EQ(giftDialog(), nullptr);
}

TEST_F(FrendLayerTest, SearchTextsReachTheServerEncodedAndTrimmed) {
    server.on("social", "references", Reply::ok(players(2)));
    // An accepted reply without players, so that each search that is sent ends with the no-result
    // label showing.
    server.on("social", "search", Reply::ok(players(0)));
    FrendLayer* screen = openFriends(ranking(2));
    press(screen->button(FrendLayer::kAddButton));
    settle();
    EXPECT_EQ(screen->currentTab(), FrendLayer::kSearchTab);
    EXPECT_EQ(screen->players().size(), 2u);
    EXPECT_FALSE(screen->noResultLabel()->isVisible());
    struct Case {
        const char* typed;
        const char* sent;  // null: nothing sent
    };
    std::size_t searches = 0;
    // Blanks and tabs before the text are cut, so the first case sends a&b=c. A text of blanks
    // alone goes out unchanged, and an empty one sends nothing. The last case looks like form
    // fields itself and must still arrive as one value.
    for (const Case& c :
         {Case{"  \ta&b=c", "a&b=c"}, Case{"   ", "   "}, Case{"", nullptr}, Case{"1=1&p1=x", "1=1&p1=x"}}) {
        screen->editBox()->setText(c.typed);
        press(screen->button(FrendLayer::kSearchButton));
        settle();
        if (!c.sent) {
            // The count must stand where the earlier cases left it. The next case adds to it
            // again, so the empty text leaves no trace.
            EXPECT_EQ(requestsFor("social", "search"), searches) << c.typed;
            continue;
        }
        ++searches;
        const auto* sent = lastRequest("search");
        ASSERT_NE(sent, nullptr);
        EXPECT_EQ(sent->params, (std::vector<std::string>{"10001", c.sent})) << c.typed;
        // The text is the last field of the body. A raw ampersand after p1= would therefore come
        // from the typed text and split it into a further field; for a&b=c it has to travel
        // encoded.
        EXPECT_EQ(sent->body.find('&', sent->body.find("p1=")), std::string::npos) << sent->body;
        EXPECT_TRUE(screen->noResultLabel()->isVisible());
    }
    // Back to the friends tab: the label hides and the friends are asked again.
    press(screen->button(FrendLayer::kReturnButton));
    settle();
    EXPECT_FALSE(screen->noResultLabel()->isVisible());
    EXPECT_EQ(screen->currentTab(), FrendLayer::kFriendsTab);
    // The screen was opened from a ready reply, so this single request is the one the return
    // button caused.
    EXPECT_EQ(requestsFor("social", "friends"), 1u);
}

// Sends real touches instead of calling button handlers, so touch order decides what is reached:
// the rows must get their taps although the screen swallows touches, and must not get them outside
// the table's view.
TEST_F(FrendLayerTest, SearchModeRowsTakeTapsAboveTheScreensSwallowingHandler) {
    logIn(player());
    // Six players are more than the view can hold, which leaves row 4 partly below its edge for
    // the check further down.
    GetSearchResp reply = players(6);
    FrendLayer* screen = FrendLayer::create(&reply);
    ASSERT_NE(screen, nullptr);
    RootLayer::getInstance()->addDialog(screen, true, true, 0, true);
    driver.advanceFrames(1);
    server.on("social", "applyFriend", Reply::ok(AddFriendResp()));
    VisitResp visit;
    // The reply has to name player 901, the one row 1 stands for; a visit answered without a
    // player or with another one opens no home.
    visit.set_result(0);
    *visit.mutable_friend_() = person(901, "P1");
    server.on("social", "visit", Reply::ok(visit));

    // Row 1 is no friend yet: its add button is shown and takes a real tap.
    auto* add = dynamic_cast<CCControl*>(rowButton(screen, 4, 1, FriendItemCell::kSearchAdd));
    ASSERT_NE(add, nullptr);
    EXPECT_FALSE(rowButton(screen, 4, 0, FriendItemCell::kSearchAdd)->isVisible());
    ASSERT_TRUE(headless::tapControl(driver, add));
    settle();
    EXPECT_EQ(requestsFor("social", "applyFriend"), 1u);
    EXPECT_FALSE(add->isEnabled());

    // Row 4 lies partly below the table's view: its buttons there take no touch.
    auto* hidden = dynamic_cast<CCControl*>(rowButton(screen, 4, 4, FriendItemCell::kSearchVisit));
    ASSERT_NE(hidden, nullptr);
    // The button exists and is enabled as a node; what keeps it from the touch is the guard, which
    // judges the point touched, here the button's centre in world coordinates.
    EXPECT_FALSE(screen->guard()->reachesRows(headless::worldCentreOf(hidden)));
    // The result of the tap is left unread, since the touch is meant to miss the button; the visit
    // count below decides.
    headless::tapControl(driver, hidden);
    settle();
    EXPECT_EQ(requestsFor("social", "visit"), 0u);

    // A visible row's visit button opens the home.
    ASSERT_TRUE(headless::tapControl(
        driver, dynamic_cast<CCControl*>(rowButton(screen, 4, 1, FriendItemCell::kSearchVisit))));
    settle();
    EXPECT_EQ(requestsFor("social", "visit"), 1u);
    EXPECT_EQ(lastRequest("visit")->params, (std::vector<std::string>{"10001", "901"}));

    // In search mode the return button closes the screen, which outlives its own handler.
    RootLayer::getInstance()->dismissDialog(nullptr, true);  // the home
    driver.advanceFrames(1);
    // The press takes the screen off its parent, which may drop the last reference to it. This
    // extra one keeps the pointer valid for the check after the press, and is given back below.
    screen->retain();
    press(screen->button(FrendLayer::kReturnButton));
    EXPECT_EQ(screen->getParent(), nullptr);
    screen->release();
    driver.advanceFrames(1);
}

// A visit answered without the visited player, or with another one: no home opens (its
// actions would name character 0 or the wrong player).
TEST_F(FrendLayerTest, AVisitReplyWithoutThePlayerVisitedOpensNoHome) {
    VisitResp nobody;
    nobody.set_result(0);
    // The map id is filled in, so the visited player is the one thing that sets these replies
    // apart from a usable one.
    nobody.set_mapid(1001);
    VisitResp someoneElse = nobody;
    *someoneElse.mutable_friend_() = person(902, "P2");
    struct Case {
        const char* what;
        VisitResp reply;
    } cases[] = {{"no friend", nobody}, {"another player", someoneElse}};
    logIn(player());
    GetSearchResp reply = players(6);
    FrendLayer* screen = FrendLayer::create(&reply);
    ASSERT_NE(screen, nullptr);
    RootLayer::getInstance()->addDialog(screen, true, true, 0, true);
    driver.advanceFrames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.on("social", "visit", Reply::ok(c.reply));
        ASSERT_TRUE(headless::tapControl(
            driver, dynamic_cast<CCControl*>(rowButton(screen, 4, 1, FriendItemCell::kSearchVisit))));
        settle();
        // The request named the right player, 901, in both cases, so it is the reply alone that is
        // turned down: once for having no player and once for naming 902.
        EXPECT_EQ(lastRequest("visit")->params, (std::vector<std::string>{"10001", "901"}));
        EXPECT_EQ(top(), screen) << "no home opens";
        EXPECT_TRUE(tipShown(WzModel::kUnreadableReplyTip));
        RootLayer::getInstance()->removeTip();
    }
    EXPECT_EQ(WzLoading::getCount(), 0);
}

// Result 17 is answered differently from other refusals: the row tells the player that the friend
// exists and disables the button, since asking again would be pointless.
TEST_F(FrendLayerTest, AddingWithAFullListSendsNothingAndAnExistingFriendIsTipped) {
    server.on("social", "applyFriend", Reply::ok([] {
                  AddFriendResp r;
                  r.set_result(17);
                  return r;
              }()));
    logIn(player());
    GetSearchResp reply = players(2);
    FrendLayer* screen = FrendLayer::create(&reply);
    RootLayer::getInstance()->addDialog(screen, true, true, 0, true);
    driver.advanceFrames(1);
    press(rowButton(screen, 4, 1, FriendItemCell::kSearchAdd));
    settle();
    EXPECT_TRUE(tipShown(FriendItemCell::kExistsTip, row(screen, 4, 1)));
    EXPECT_FALSE(dynamic_cast<CCControl*>(rowButton(screen, 4, 1, FriendItemCell::kSearchAdd))->isEnabled());

    // This cell stands on its own, without a screen or a table, and is filled by hand for the
    // full-list case.
    FriendItemCell* full = FriendItemCell::create(0);
    full->initSearchCell(1, "Q", 3, 950, false, true, 1);
    press(full->getPanel()->getChildByTag(FriendItemCell::kSearchAdd));
    EXPECT_TRUE(tipShown(FriendItemCell::kFullTip, full));
    // The one application counted is the one from the row above; the full cell showed its tip
    // without sending.
    EXPECT_EQ(requestsFor("social", "applyFriend"), 1u);
}

// A longer list: friend limit 10, so rows scroll out of view and are built again.
class LongFriendListTest : public FrendLayerTest {
protected:
    void SetUp() override {
        FrendLayerTest::SetUp();
        // The update has no where clause, so the limit of 10 holds at whatever level the player
        // is. ASSERT_NO_FATAL_FAILURE stops the set-up if loading the data fails.
        ASSERT_NO_FATAL_FAILURE(
            gameData({friendtest::kFriendRows, "update userLevels_userLevels set friends_max = 10;"}));
    }
};

TEST_F(LongFriendListTest, AGiftSentFromARowStaysSentWhenTheRowIsBuiltAgain) {
    server.on("social", "gift", Reply::ok(SendGiftResp()));
    // Eight entries stay below the limit of 10, so none is cut and there are enough rows to scroll
    // row 2 out of view.
    FrendLayer* screen = openFriends(ranking(8));
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->friends().size(), 8u);
    struct Case {
        int tag;
        const char* sentTip;
    } cases[] = {{FriendItemCell::kEnergyButton, FriendItemCell::kEnergySentTip},
                 {FriendItemCell::kRobEnergyButton, FriendItemCell::kRobEnergySentTip}};
    // Both kinds are sent from the same row, one after the other, so the second pass also starts
    // from a row that was built again after the first gift.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        auto* send = dynamic_cast<CCControl*>(rowButton(screen, 1, 2, c.tag));
        ASSERT_NE(send, nullptr);
        ASSERT_TRUE(send->isEnabled());
        ASSERT_TRUE(headless::tapControl(driver, send));
        deliver();
        driver.advanceSeconds(0.5);
        EXPECT_TRUE(tipShown(c.sentTip));
        EXPECT_FALSE(send->isEnabled());
        // Scrolled away and back: the row is built anew from its record.
        CCTableView* table = screen->table(FrendLayer::kFriendsTab);
        // The table's position is given in its parent's coordinates, hence the conversion through
        // the parent. The point lies 10 above the lower edge of the view and halfway across; the
        // upper point lies 10 below the top edge.
        const CCPoint bottom = table->getParent()->convertToWorldSpace(table->getPosition()) +
                               CCPoint(table->getViewSize().width / 2, 10);
        const CCPoint top = bottom + CCPoint(0, table->getViewSize().height - 20);
        // Dragging upwards moves the content up, so the first rows leave at the top; the second
        // drag brings them back. The pause after each lets the table come to rest before its cells
        // are asked for.
        driver.drag(bottom, bottom + CCPoint(0, 420), 30);
        driver.advanceSeconds(2.0);
        EXPECT_EQ(row(screen, 1, 2), nullptr) << "row 2 is out of view";
        driver.drag(top, top - CCPoint(0, 420), 30);
        driver.advanceSeconds(2.0);
        FriendItemCell* again = row(screen, 1, 2);
        ASSERT_NE(again, nullptr);
        auto* rebuilt = dynamic_cast<CCControl*>(again->getPanel()->getChildByTag(c.tag));
        ASSERT_NE(rebuilt, nullptr);
        EXPECT_NE(rebuilt, send) << "a new row";
        EXPECT_FALSE(rebuilt->isEnabled());
        RootLayer::getInstance()->removeTip();
    }
    // The flags in the screen's record are what a rebuilt row is drawn from; a button disabled on
    // the old row alone would come back enabled.
    EXPECT_TRUE(screen->friends()[2].bSendEnergy);
    EXPECT_TRUE(screen->friends()[2].bSendRobEnergy);
    EXPECT_FALSE(screen->friends()[3].bSendEnergy) << "only the row the gift went from";
}

// Twenty rows of each kind: visits of every item type, players friends or not.
VisitsResp manyGifts() {
    VisitsResp reply;
    reply.set_result(0);
    // Five types taken in turn, so neighbouring rows differ in kind, and rows 5 apart share the
    // kind but not the amount: rows 0 and 5 are both type 5, with amounts 1 and 6.
    const int kinds[] = {5, 7, 8, 9, 3};
    for (int i = 0; i < 20; ++i) {
        Friend* f = reply.add_friends();
        *f = person(1000 + i, "G" + std::to_string(i));
        f->set_visitid(100 + i);
        f->set_itemtype(static_cast<ItemType>(kinds[i % 5]));
        f->set_amount(i + 1);
        f->set_ismale(i % 2 == 0);
    }
    return reply;
}

VisitsResp manyVisits() {
    VisitsResp reply;
    reply.set_result(0);
    // Six types in turn, with an item id that differs for type 3, so that a cell passing from one
    // row to another has to change more than its name.
    const int kinds[] = {5, 0, 1, 3, 4, 6};
    for (int i = 0; i < 20; ++i) {
        Friend* f = reply.add_friends();
        *f = person(1100 + i, "V" + std::to_string(i));
        f->set_itemtype(static_cast<ItemType>(kinds[i % 6]));
        f->set_itemid(kinds[i % 6] == 3 ? 1001 : 2001);
    }
    return reply;
}

GetSearchResp manyPlayers() {
    GetSearchResp reply = players(20);
    // Replaces the statuses set by players(): rows 0, 3, 6 and so on are NEVER_HIRED. The add
    // button thus has to appear and vanish as cells move between rows.
    for (int i = 0; i < 20; ++i) reply.mutable_players(i)->set_status(i % 3 == 0 ? NEVER_HIRED : NOT_FRIEND);
    return reply;
}

// A row as it looks wherever it is scrolled: its dump without the places on the screen.
std::string looks(CCTableViewCell* cell) {
    const std::string dump = headless::TestDriver::dumpNode(cell);
    // The first alternative matches the head of the cell's dump and keeps its name, tag, z order
    // and visibility through $1, dropping the position. The second has no group, so $1 is empty
    // and the world position vanishes. The pattern is static because it is used for many cells and
    // needs building once.
    static const std::regex places(R"(^(\S+ tag=-?\d+ z=-?\d+ visible=\d) pos=\([^)]*\)| world=\([^)]*\))");
    return std::regex_replace(dump, places, "$1");
}

// Rows dragged out of view and back are filled again, each from its own record, in the cells
// the table keeps for reuse: a reused row looks exactly as the row first built for it.
TEST_F(LongFriendListTest, RowsDraggedAwayAndBackReuseTheirCellsAndShowOnlyTheirOwnRecords) {
    server.on("social", "friends", Reply::ok(ranking(10)));
    server.on("social", "listGifts", Reply::ok(manyGifts()));
    server.on("social", "listVisits", Reply::ok(manyVisits()));
    server.on("social", "references", Reply::ok(manyPlayers()));
    struct Case {
        int tab;
        int button;
    } cases[] = {{FrendLayer::kFriendsTab, FrendLayer::kFriendsButton},
                 {FrendLayer::kGiftsTab, FrendLayer::kGiftsButton},
                 {FrendLayer::kVisitorsTab, FrendLayer::kVisitorsButton},
                 {FrendLayer::kSearchTab, FrendLayer::kAddButton}};
    // Each pace opens the screen anew and visits all four tabs, so the waits between drags differ
    // while the expected looks stay the same.
    for (double pace : friendtest::kPaces) {
        FrendLayer* screen = openFriends(ranking(10));
        ASSERT_NE(screen, nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE("tab " + std::to_string(c.tab) + " at " + std::to_string(pace) + " s");
            // The friends tab is up first; another tab button shows its tab.
            if (c.tab != FrendLayer::kFriendsTab) tapOn(screen->button(c.button), pace);
            settle();
            driver.advanceSeconds(pace);
            CCTableView* table = screen->table(c.tab);
            ASSERT_TRUE(table->isVisible());
            const CCPoint bottom = table->getParent()->convertToWorldSpace(table->getPosition()) +
                                   CCPoint(table->getViewSize().width / 2, 20);
            const CCPoint top = bottom + CCPoint(0, table->getViewSize().height - 40);
            // How each row looked in a cell that had shown no other row; every later look of
            // the row, in whichever cell, is the same.
            std::map<unsigned int, std::string> fresh;
            // Remembers for each cell the row it showed at the last look, which is how a change of
            // row is noticed.
            std::map<CCTableViewCell*, unsigned int> shownBy;
            int compared = 0;
            // Walks the cells now in the table and compares those that have changed rows. If a
            // cell shows row 0 and later row 7, row 7 is compared only if it was once seen in an
            // unused cell; when row 0 comes back in a cell that last held another row, it must
            // match its first look.
            auto look = [&] {
                for (CCObject* child : table->getContainer()->getChildren()->data()) {
                    auto* cell = static_cast<CCTableViewCell*>(child);
                    const unsigned int row = cell->getIdx();
                    auto before = shownBy.find(cell);
                    const bool reused = before != shownBy.end() && before->second != row;
                    // A look counts as fresh only in a cell not met before. Taking it from a
                    // reused cell could make leftovers of another row the standard.
                    if (before == shownBy.end() && !fresh.count(row)) fresh[row] = looks(cell);
                    shownBy[cell] = row;
                    if (reused && fresh.count(row)) {
                        EXPECT_EQ(looks(cell), fresh[row]) << "row " << row;
                        ++compared;
                    }
                }
            };
            look();
            for (int d = 0; d < 40; ++d) {
                // Ten drags up and ten down, twice over. The upward drags vary from 260 to 320, so
                // the rows stop at different places and cells pair up with different rows.
                const bool up = d % 20 < 10;
                driver.drag(up ? bottom : top,
                            up ? bottom + CCPoint(0, 260 + 10 * (d % 7)) : top - CCPoint(0, 300), 12);
                driver.advanceSeconds(pace);
                look();
            }
            const unsigned int shown = table->getContainer()->getChildrenCount();
            // Cells in view and cells waiting for reuse stay at 8 or fewer although the tabs hold
            // 10 or 20 records, which shows that scrolling does not keep making new cells.
            EXPECT_LE(shown + table->freeCellCount(), 8u)
                << shown << " shown, " << table->freeCellCount() << " free";
            // Without enough comparisons the equality checks above would pass without having
            // tested anything.
            EXPECT_GT(compared, 10) << "rows came back in reused cells ";
        }
        nextCase();
    }
}

}  // namespace
