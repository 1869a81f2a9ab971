// Every social and challenge action, by a table of the replies a server may send it: replies
// about another record, replies without the charge or gain their success needs, and records
// that leave out their fields. Each row plays the action as a player does (real taps on the real
// screens, the local game server's reply, the clock run on at the hand's pace) and shows either
// the tip with nothing stored, charged or given, or the reply rightly taken for what it carries.
#include "FriendsTestSupport.h"

#include "BagTestSupport.h"
#include "CCRobLayer.h"
#include "FrendLayer.h"
#include "FriendFight.h"
#include "FriendHomeLayer.h"
#include "FriendHomeTipsLayer.h"
#include "FriendItemCell.h"
#include "HubScreens.h"
#include "MainUILayer.h"
#include "UserInfoParam.h"
#include "SosLayer.h"
#include "WzConfirmDialog.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "support/CCNotificationCenter.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using friendtest::FriendsTest;
using friendtest::person;
using wz::gameserver::Reply;

// What a row's reply comes to.
enum class Outcome {
    kUnreadable,  // the tip of a reply that does not fit its request; nothing stored
    kRefused,     // refused in its message: its tip; nothing stored
    kTaken,       // taken, for what it carries
};

// Declared ahead of its definition because Row's callables take the fixture by reference, while
// the fixture's own rows() returns a vector of Row.
class SocialRepliesTest;

// One row: the action, what its reply does, how the player comes to send it (the screen
// brought up and the taps before the last; the last control is returned), the reply, what it
// comes to and what else holds afterwards.
struct Row {
    // The module and action together key the local server's canned reply and its request count.
    // The reply text beside them goes nowhere but into the failure trace.
    const char* module;
    const char* action;
    const char* reply;
    // Brings up the screen and returns the control that the test then taps. A null return fails
    // the test unless the row also sets fire, so a play that ends in no tap needs a fire.
    std::function<CCNode*(SocialRepliesTest&, double pace)> play;
    // Called afresh for every pace, after play has finished, so that whatever play fetched on the
    // way was answered by the replies play registered itself.
    std::function<Reply()> answer;
    Outcome outcome;
    // May be null when the shared checks of the test body say enough, as for the unreadable
    // resets. It runs after those checks and may send requests of its own.
    std::function<void(SocialRepliesTest&)> holds;
    // What sends the action when no tap does (a fight's end); null: the tap on play's control.
    std::function<void(SocialRepliesTest&)> fire = nullptr;
};

// The end of a fight, as the battle scene reports it to the screen below.
std::function<void(SocialRepliesTest&)> fightEnds(const char* note, CCObject* object) {
    // The object is passed on as a bare pointer and is neither retained nor read here, so a caller
    // may hand over null or a plain marker value.
    return [note, object](SocialRepliesTest&) {
        CCNotificationCenter::sharedNotificationCenter()->postNotification(note, object);
    };
}

class SocialRepliesTest : public FriendsTest {
protected:
    // The base fixture is set up first, then the rows of game data, then the scenes the rob,
    // challenge and window screens load. A fatal failure inside gameData would leave just that
    // helper, so the assertion around it stops the setup as well.
    void SetUp() override {
        FriendsTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(gameData({friendtest::kFriendRows, friendtest::kSosRows,
                                          "update userLevels_userLevels set friends_max = 10;"}));
        for (const char* scene : {"rob", "sos", "window"}) installScene(scene);
    }

    // A level-12 player with a lineup, rob energy to rob, one challenge reset of three left and
    // two robs left today.
    static LoginResp robber() {
        // Several expectations in the table count from this login: lancoin starts at 50 (see
        // resetDone), counter 8 stands at 1 and has to reach 0 after a reset. Changing a figure
        // here means changing those rows too.
        LoginResp login = player();
        login.mutable_characters()->set_level(12);
        login.mutable_characters()->set_robenergy(7);
        login.mutable_characters()->set_maxrobenergy(10);
        login.set_robenergycounter(600);
        login.add_fightqarr(100);
        // Each triple is a counter's type, its value and its maximum. {8, 1, 3} is the challenge
        // reset, 1 of 3, and {11, 2, 3} the robs, 2 of 3. The type doubles as the counter's id.
        for (auto [type, value, max] : {std::tuple{8, 1, 3}, {11, 2, 3}}) {
            CharDailyCounter* counter = login.add_dailycounterlist();
            counter->set_id(type);
            counter->set_type(type);
            counter->set_value(value);
            counter->set_maxvalue(max);
        }
        return login;
    }

    // The screens as their openers hand them over with the server's reply.
    FrendLayer* friendList() {
        // The ranking is handed over directly, so opening the list sends no "friends" request. One
        // frame runs before the tree is searched for the layer, and the result is null if it did
        // not open.
        HubScreens::openFriends(ranking());
        driver.advanceFrames(1);
        list = find<FrendLayer>(RootLayer::getInstance());
        return list;
    }
    // A tab of the friend list, by its button, with the server's list for it.
    CCTableView* tab(int tab, int button, double pace) {
        // The caller has to register the tab's reply before this call, since the tap sends the
        // request and settle() waits for the answer. Returns null if the list did not open.
        if (!friendList()) return nullptr;
        tapOn(list->button(button), pace);
        settle();
        return list->table(tab);
    }
    // The home of friend 601, visited from its row's portrait.
    FriendHomeLayer* friendHome(double pace) {
        // This registers a plain visit of 601 with no cool-down. A row that tests the "visit"
        // action itself replaces the reply after play, so the first visit opens the home and the
        // row's reply meets the refresh.
        server.on("social", "visit", Reply::ok(visitOf(601)));
        if (!friendList()) return nullptr;
        tapOn(portrait(row(FrendLayer::kFriendsTab, 1)), pace);
        settle();
        home = find<FriendHomeLayer>(RootLayer::getInstance());
        return home;
    }
    // The hub with the friend requests its fetch brought (a reply header reports them pending).
    MainUILayer* hubWithRequests(const FriendRequestsResp& requests) {
        // The reply has to be in place before the pending count is reported, because that report
        // is what makes the hub fetch the requests.
        server.on("social", "reqList", Reply::ok(requests));
        hub = pushHub(robber());
        if (hub) reportPending();
        settle();
        return hub;
    }
    // Posts a reply header that succeeded (200) and counts one pending friend request, under the
    // notification the hub listens to. It serves as a step of hubWithRequests and, through
    // pendingReported, as the sender of the "reqList" rows.
    void reportPending() {
        UserInfoParam* param = UserInfoParam::create();
        param->head.set_result(200);
        HeadNum* pending = param->head.add_headnumlist();
        pending->set_type(FRIENDS_REQ_NUM);
        pending->set_num(1);
        CCNotificationCenter::sharedNotificationCenter()->postNotification("UPDATE_WARN", param);
    }
    // Looks the button up through hub, window and panel, and gives null as soon as one of them is
    // absent. The test then fails on a missing control instead of crashing.
    CCNode* requestButton(int tag) {
        CCNode* window = hub ? hub->getFriendWindow() : nullptr;
        CCNode* panel = window ? window->getChildByTag(MainUILayer::kWindowPanel) : nullptr;
        return panel ? panel->getChildByTag(tag) : nullptr;
    }
    // The ids of the requests the hub holds, in its order. No hub or no list gives an empty
    // vector, which is also what a refused fetch is expected to leave.
    std::vector<int> askers() {
        std::vector<int> ids;
        if (hub && hub->getFriendRequests())
            for (const FriendRequestInfo& asker : *hub->getFriendRequests()) ids.push_back(asker.charId);
        return ids;
    }

    // Opens the rob screen straight from a built reply, without a request. The argument is the
    // cool-down in seconds: 0 lets the player rob at once, 600 brings the skip into play.
    CCRobLayer* robScreen(int cd = 0) {
        rob = CCRobLayer::show(targets(cd));
        driver.advanceFrames(1);
        return rob;
    }
    SosLayer* challenge(const GetSosStatusResp& reply) {
        sos = SosLayer::show(reply);
        driver.advanceFrames(1);
        return sos;
    }

    // Finds a cell by its index in the table. CCTableView gives null for a row that has no cell at
    // the moment, and dynamic_cast passes the null on, so at() and portrait() both accept a null
    // cell.
    FriendItemCell* row(int tab, unsigned int index) {
        return list ? dynamic_cast<FriendItemCell*>(list->table(tab)->cellAtIndex(index)) : nullptr;
    }
    static CCNode* at(FriendItemCell* cell, int tag) {
        return cell && cell->getPanel() ? cell->getPanel()->getChildByTag(tag) : nullptr;
    }
    // The portrait is the first child of the cell's hero menu. The count is tested first because a
    // CCNode without children may have no child array at all.
    static CCNode* portrait(FriendItemCell* cell) {
        CCNode* menu = cell ? cell->getHeroMenu() : nullptr;
        return menu && menu->getChildrenCount() > 0
                   ? static_cast<CCNode*>(menu->getChildren()->objectAtIndex(0))
                   : nullptr;
    }
    // Depth-first search that tests a node before its children and returns the first match. A null
    // start gives null, so lookups can be chained without checks in between.
    template <typename T>
    static T* find(CCNode* node) {
        if (auto* found = dynamic_cast<T*>(node)) return found;
        if (!node || node->getChildrenCount() == 0) return nullptr;
        for (CCObject* child : node->getChildren()->data())
            if (T* found = find<T>(static_cast<CCNode*>(child))) return found;
        return nullptr;
    }
    // The one button of a dialog built in code (the gift's receive).
    static CCNode* buttonOf(CCNode* node) {
        // Hidden nodes are passed over together with everything beneath them, so a control the
        // player could not see is not returned. Among the visible ones the first in depth-first
        // order wins.
        if (!node || !node->isVisible()) return nullptr;
        if (dynamic_cast<CCControl*>(node)) return node;
        if (node->getChildrenCount() == 0) return nullptr;
        for (CCObject* child : node->getChildren()->data())
            if (CCNode* found = buttonOf(static_cast<CCNode*>(child))) return found;
        return nullptr;
    }
    CCNode* homeButton(int tag) { return home ? home->getSceneRoot()->getChildByTag(tag) : nullptr; }
    // Searches the tip container, not the whole tree. It is looked up anew on every call, so no
    // pointer is left over once the panel closes.
    FriendHomeTipsLayer* panel() {
        return find<FriendHomeTipsLayer>(RootLayer::getInstance()->getTipContainer());
    }
    CCNode* panelOk() {
        return panel() ? panel()->modePanel()->getChildByTag(FriendHomeTipsLayer::kOk) : nullptr;
    }
    // Needs an open rob screen: robFrom calls robScreen() and gives up on null before it comes
    // here.
    CCNode* robButton(int i) { return rob->card(i)->getChildByTag(CCRobLayer::kCardRobButton); }

    // Replies of the server.
    static GetRankingResp ranking() {
        // The player, 10001, comes first, so index 1 is friend 601. That is why row(kFriendsTab,
        // 1) and friends()[1] both mean 601 throughout the table. A result of 0 marks the reply as
        // accepted.
        GetRankingResp reply;
        reply.set_result(0);
        for (int id : {10001, 601, 602}) {
            Rank* rank = reply.add_rank();
            *rank->mutable_friend_() = person(id, "F" + std::to_string(id));
            rank->set_score(50);
        }
        return reply;
    }
    // The order matters to the answer rows: a request accepted or refused from the window is the
    // last one, 703, so that 701 and 702 remain.
    static FriendRequestsResp requests() {
        FriendRequestsResp reply;
        reply.set_result(0);
        for (int id : {701, 702, 703}) {
            FriendBasic* asker = reply.add_friends();
            asker->set_charid(id);
            asker->set_nickname("A" + std::to_string(id));
            asker->set_level(9);
            asker->set_leaderxmlid(1);
        }
        return reply;
    }
    // Each gift's visit id and its sender's id differ: gift 71 comes from player 871, 72 from 872,
    // 73 from 873. The list checks compare the sender ids, so {872, 873} means gift 71 is gone.
    static VisitsResp giftList() {
        VisitsResp reply;
        reply.set_result(0);
        for (auto [id, type, amount] : {std::tuple{71, 8, 300}, {72, 9, 6}, {73, 5, 4}}) {
            Friend* f = reply.add_friends();
            *f = person(800 + id, "G" + std::to_string(id));
            f->set_visitid(id);
            f->set_itemtype(static_cast<ItemType>(type));
            f->set_amount(amount);
        }
        return reply;
    }
    // Visitors share the message type of the gifts, but carry no item and no visit id. A visitor's
    // row needs nothing beyond its player's id.
    static VisitsResp visitorList() {
        VisitsResp reply;
        reply.set_result(0);
        for (int id : {901, 902, 903}) {
            Friend* f = reply.add_friends();
            *f = person(id, "V" + std::to_string(id));
            f->set_itemtype(NULL_ITEM);
        }
        return reply;
    }
    static GetSearchResp playerList() {
        GetSearchResp reply;
        reply.set_result(0);
        for (int id : {951, 952, 953}) {
            Friend* f = reply.add_players();
            *f = person(id, "P" + std::to_string(id));
            f->set_status(NOT_FRIEND);
        }
        return reply;
    }
    // The id is a parameter so that a row can answer a visit to 601 with the home of 602. The
    // friend starts as a friend and the cool-down at 0, which the home rows rely on for their
    // state before the reply.
    static VisitResp visitOf(int charId) {
        VisitResp reply;
        reply.set_result(0);
        reply.set_mapid(1001);
        reply.set_robcount(2);
        reply.set_totalrobcount(3);
        reply.set_isfriend(true);
        reply.set_robcd(0);
        *reply.mutable_friend_() = person(charId, "Home", 12);
        for (int i = 0; i < 3; ++i) {
            RobotF* r = reply.mutable_friend_()->add_robotfs();
            r->mutable_robot()->set_id(300 + i);
            r->mutable_robot()->set_robotid(i + 1);
        }
        return reply;
    }
    // Targets are 500, 501 and 502, so card 1 is player 501. Two of three robs are left, shown as
    // "2/3", and skipping the cool-down costs 20 lancoin.
    static SocialFindRobTargetResp targets(int cd = 0) {
        SocialFindRobTargetResp reply;
        for (int i = 0; i < 3; ++i) {
            RobbedUser* u = reply.add_robtargets();
            u->set_charid(500 + i);
            u->set_nickname("T" + std::to_string(i));
            u->set_level(10);
            u->set_leaderxmlid(1);
            u->set_awardtype(static_cast<AwardType>(4));
        }
        reply.set_roblefttimes(2);
        reply.set_robtotaltimes(3);
        reply.set_robcd(cd);
        reply.set_resetneedlancoin(20);
        return reply;
    }
    // Kind 2 in four difficulties, `fought` of its three fights done today; kinds 1 and 3.
    static GetSosStatusResp status(int fought = 0) {
        // Twelve entries, four to a kind, with kind 2 in front: entry 0 is its first difficulty
        // (201) and entry 1 its second (202). The fights done and the cool-down stand on a kind's
        // first entry alone, so the rows that clear them edit entry 0.
        GetSosStatusResp reply;
        reply.set_result(0);
        for (auto [type, base] : {std::pair{2, 201}, {1, 101}, {3, 301}}) {
            for (int d = 0; d < 4; ++d) {
                StageStatus* s = reply.add_status();
                s->set_sostype(type);
                s->set_sosid(base + d);
                if (d == 0) {
                    s->set_fightedtimes(type == 2 ? fought : 0);
                    s->set_cd(0);
                }
            }
        }
        return reply;
    }
    // The smallest fight reply: one opponent and the challenge it belongs to. The id is what gets
    // compared with the one asked for.
    static GetNpcResp npcs(int sosId) {
        GetNpcResp reply;
        reply.set_result(0);
        reply.add_robotxmlid(4);
        reply.set_sosid(sosId);
        return reply;
    }

    // The table.
    static std::vector<Row> rows();

    // These are plain pointers into the scene tree, set by the openers above. The test clears them
    // after every round, once the layers have been removed, so that a helper called too early
    // meets null and not a stale layer.
    MainUILayer* hub = nullptr;
    FrendLayer* list = nullptr;
    FriendHomeLayer* home = nullptr;
    CCRobLayer* rob = nullptr;
    SosLayer* sos = nullptr;
};

// Makes a row's answer from a whole message and an optional edit. M has to be deduced from the
// message alone: a bare lambda as second argument would fail deduction against std::function,
// which is why the callers wrap theirs in braces. The braces take that parameter out of deduction.
template <typename M>
std::function<Reply()> ok(M message, std::function<void(M&)> change = nullptr) {
    return [message, change]() mutable {
        // The edit works on a copy, so the captured message stays whole and the second pace gets
        // the same reply as the first.
        M m = message;
        if (change) change(m);
        return Reply::ok(m);
    };
}

// Takes the message by value and sets a result other than 0, leaving its other fields filled in. A
// screen that read the data of a refused reply would therefore show it in the row's checks.
template <typename M>
M refused(M message) {
    message.set_result(7);
    return message;
}

using Self = SocialRepliesTest;

// A member of the fixture because its lambdas reach the fixture's protected helpers and pointers
// through t. What they capture is held by value, since the rows outlive this call.
std::vector<Row> SocialRepliesTest::rows() {
    // Built once and copied into the rows that use them, with ok() making the edits on copies of
    // its own.
    const auto gifts = Self::giftList();
    const auto visitors = Self::visitorList();
    const auto players = Self::playerList();
    // Opens the list and returns the tab's button untouched. The tap on it is the action under
    // test, so no reply is registered here.
    auto tabRow = [](int button) {
        return [button](Self& t, double) -> CCNode* {
            if (!t.friendList()) return nullptr;
            return t.list->button(button);
        };
    };
    // Back from the search view to the friends tab, which asks for the friends again.
    auto friendsAgain = [](Self& t, double pace) -> CCNode* {
        // The add button fetches the suggested players on the way to the search view. That request
        // is not the one under test and needs an answer of its own before the tap.
        t.server.on("social", "references", Reply::ok(Self::playerList()));
        if (!t.friendList()) return nullptr;
        t.tapOn(t.list->button(FrendLayer::kAddButton), pace);
        t.settle();
        return t.list->button(FrendLayer::kReturnButton);
    };
    auto searchFor = [](Self& t, double pace) -> CCNode* {
        t.server.on("social", "references", Reply::ok(Self::playerList()));
        if (!t.friendList()) return nullptr;
        t.tapOn(t.list->button(FrendLayer::kAddButton), pace);
        t.settle();
        // Typing comes after the view has settled. When the text cannot be entered the result is
        // null, and the test reports the screen as not reached. Before the search is sent the view
        // shows 951 to 953, which a refused search has to leave in place.
        if (!headless::typeText(t.driver, t.list->editBox(), "951")) return nullptr;
        return t.list->button(FrendLayer::kSearchButton);
    };
    // Checks a tab twice: the records the layer holds, in order, and the cells its table has
    // drawn.
    auto listRows = [](int tab, std::vector<int> ids) {
        return [tab, ids](Self& t) {
            std::vector<int> shown;
            switch (tab) {
                case FrendLayer::kFriendsTab:
                    for (const sFriendInfo& r : t.list->friends()) shown.push_back(r.iCharId);
                    break;
                case FrendLayer::kGiftsTab:
                    for (const sGiftInfo& r : t.list->gifts()) shown.push_back(r.iCharId);
                    break;
                case FrendLayer::kVisitorsTab:
                    for (const sVisitorInfo& r : t.list->visitors()) shown.push_back(r.iCharId);
                    break;
                // Any other tab number is taken as the search tab.
                default:
                    for (const sSearchInfo& r : t.list->players()) shown.push_back(r.iCharId);
                    break;
            }
            EXPECT_EQ(shown, ids);
            // A CCTableView keeps cells for the rows in view, so this count equals the number of
            // records as long as all of them fit on the screen. The lists here have three rows at
            // most.
            EXPECT_EQ(t.list->table(tab)->getContainer()->getChildrenCount(), ids.size());
        };
    };
    // Expects the log line for a record that was dropped, for example "without charId; left out".
    // The wording has to match the log exactly, so a change there needs one here.
    auto leftOut = [](const char* field) {
        return [field](Self& t) {
            EXPECT_TRUE(t.logged(std::string("without ") + field + "; left out")) << field;
        };
    };
    // Runs two checks in turn. A fatal assertion in the first leaves that lambda alone, so the
    // second still runs.
    auto both = [](std::function<void(Self&)> a, std::function<void(Self&)> b) {
        return [a, b](Self& t) {
            a(t);
            b(t);
        };
    };
    // Opens the gifts tab with its list already answered and returns the accept button of the
    // first gift, 71.
    auto giftTab = [](Self& t, double pace) -> CCNode* {
        t.server.on("social", "listGifts", Reply::ok(Self::giftList()));
        if (!t.tab(FrendLayer::kGiftsTab, FrendLayer::kGiftsButton, pace)) return nullptr;
        return t.at(t.row(FrendLayer::kGiftsTab, 0), FriendItemCell::kGiftAccept);
    };
    // The first gift (300 gold) accepted: its row's button, then the dialog's.
    auto receive = [giftTab](Self& t, double pace) -> CCNode* {
        CCNode* accept = giftTab(t, pace);
        if (!accept) return nullptr;
        // This tap sends nothing yet: it brings up the dialog, and the button returned below is
        // the one that sends "receive".
        t.tapOn(accept, pace);
        return Self::buttonOf(Self::find<WzConfirmDialog>(RootLayer::getInstance()->getTipContainer()));
    };
    // Row 1 is friend 601. The tag picks which of the row's two gifts is sent, energy or rob
    // energy.
    auto sendGift = [](int tag) {
        return [tag](Self& t, double) -> CCNode* {
            if (!t.friendList()) return nullptr;
            return t.at(t.row(FrendLayer::kFriendsTab, 1), tag);
        };
    };
    // The button and the record have to agree: a gift that went out leaves the button disabled and
    // its flag set, a refused one the button enabled and the flag clear. The tag decides which of
    // the two flags is read.
    auto giftButton = [](int tag, bool enabled) {
        return [tag, enabled](Self& t) {
            auto* button = dynamic_cast<CCControl*>(t.at(t.row(FrendLayer::kFriendsTab, 1), tag));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->isEnabled(), enabled);
            const sFriendInfo& record = t.list->friends()[1];
            EXPECT_EQ(tag == FriendItemCell::kEnergyButton ? record.bSendEnergy : record.bSendRobEnergy,
                      !enabled);
        };
    };
    // Ends at the add button of the first suggested player, 951. The suggestions come from the add
    // view itself, so no search is typed.
    auto addFromSearch = [](Self& t, double pace) -> CCNode* {
        t.server.on("social", "references", Reply::ok(Self::playerList()));
        if (!t.friendList()) return nullptr;
        t.tapOn(t.list->button(FrendLayer::kAddButton), pace);
        t.settle();
        return t.at(t.row(FrendLayer::kSearchTab, 0), FriendItemCell::kSearchAdd);
    };
    auto addButtonOn = [](bool enabled) {
        return [enabled](Self& t) {
            auto* add =
                dynamic_cast<CCControl*>(t.at(t.row(FrendLayer::kSearchTab, 0), FriendItemCell::kSearchAdd));
            ASSERT_NE(add, nullptr);
            EXPECT_EQ(add->isEnabled(), enabled);
        };
    };
    // Registers no visit reply, unlike friendHome(), because the visit is what these rows test.
    auto visitRow = [](Self& t, double) -> CCNode* {
        if (!t.friendList()) return nullptr;
        return Self::portrait(t.row(FrendLayer::kFriendsTab, 1));
    };
    // Searches the tree anew because visitRow does not go through friendHome(), so the home
    // pointer is still null here.
    auto homeOpen = [](bool open) {
        return [open](Self& t) {
            EXPECT_EQ(Self::find<FriendHomeLayer>(RootLayer::getInstance()) != nullptr, open);
        };
    };
    // The home's refresh when the rob fight it started has ended at the results screen.
    auto refresh = [](Self& t, double pace) -> CCNode* {
        // The home opens with a cool-down of 0. The null return makes the row depend on its fire,
        // and a home that failed to open is caught later by homeCooldown.
        t.friendHome(pace);
        return nullptr;
    };
    // The 1 is a marker in a pointer's place, not an object, so nothing may dereference or retain
    // it.
    const auto robEnds = fightEnds(friendnote::kEnterFriendHome, reinterpret_cast<CCObject*>(1));
    const auto sosEnds = fightEnds("EnterSos", nullptr);
    // The home's cool-down as the refresh left it, counted down since by the clock.
    auto homeCooldown = [](int cd) {
        return [cd](Self& t) {
            // Time has run since the reply, so a range is accepted: a figure of 90 passes from 87
            // to 90. For 0 both bounds meet, and the value has to be exactly 0. Slower paces would
            // need a wider margin than 3 s.
            ASSERT_NE(t.home, nullptr);
            EXPECT_LE(t.home->robCD(), cd);
            EXPECT_GE(t.home->robCD(), cd > 0 ? cd - 3 : 0);
        };
    };
    // Goes through friendHome() and returns a button of the home untouched, so the row's tap is
    // what sends the action.
    auto homeButton = [](int tag) {
        return [tag](Self& t, double pace) -> CCNode* {
            if (!t.friendHome(pace)) return nullptr;
            return t.homeButton(tag);
        };
    };
    auto stillFriend = [](bool yes) { return [yes](Self& t) { EXPECT_EQ(t.home->isFriend(), yes); }; };
    // The heart and "shit" buttons are hidden: their panel, as the home would open it.
    auto panelOf = [](int mode) {
        return [mode](Self& t, double pace) -> CCNode* {
            if (!t.friendHome(pace)) return nullptr;
            // The result of create is not kept, because panelOk() finds the panel in the tip
            // container. The 601 is the friend whose home is open.
            FriendHomeTipsLayer::create(mode, 2, 3, 10, 601, 0);
            return t.panelOk();
        };
    };
    auto homeRob = [](Self& t, double pace) -> CCNode* {
        if (!t.friendHome(pace)) return nullptr;
        // The rob button opens a panel first, and the OK of that panel sends "startRob". The row's
        // reply is therefore not needed until after play returns.
        t.tapOn(t.homeButton(FriendHomeLayer::kRobButton), pace);
        return t.panelOk();
    };
    // The index is that of the card: 1 stands for player 501, the one the row's fight reply names.
    auto robFrom = [](int target) {
        return [target](Self& t, double) -> CCNode* {
            if (!t.robScreen()) return nullptr;
            return t.robButton(target);
        };
    };
    auto fought = [](bool yes) {
        return [yes](Self& t) {
            // A battle scene exists exactly when the reply was accepted. The fight is left in both
            // cases and the test body does so again, so leaveFight() is also called when no fight
            // is running.
            EXPECT_EQ(BattleSceneLayer::existing() != nullptr, yes);
            t.leaveFight();
        };
    };
    auto skip = [](Self& t, double pace) -> CCNode* {
        // The cool-down of 600 s gives the player something to skip. The skip button opens a
        // dialog, and its OK sends "resetRobCD".
        if (!t.robScreen(600)) return nullptr;
        t.tapOn(t.rob->getSceneRoot()->getChildByTag(CCRobLayer::kSkipButton), pace);
        return Self::okOf(t.rob->skipDialog());
    };
    // The change button asks for new targets directly, with no dialog between the tap and the
    // request.
    auto newTargets = [](Self& t, double) -> CCNode* {
        if (!t.robScreen()) return nullptr;
        return t.rob->getSceneRoot()->getChildByTag(CCRobLayer::kChangeButton);
    };
    // The first target tells whether the new list was taken, 510 against the 500 that robScreen()
    // shows. Robs are compared as displayed, left over total, and the cool-down gets the same 3 s
    // margin as the home's.
    auto robTargetsHeld = [](int first, const char* robs, int cd) {
        return [first, robs, cd](Self& t) {
            EXPECT_EQ(t.rob->target(0).iCharId, first);
            EXPECT_EQ(hubtest::text(t.rob->getSceneRoot()->getChildByTag(CCRobLayer::kRobs)), robs);
            EXPECT_LE(t.rob->robCD(), cd);
            EXPECT_GE(t.rob->robCD(), cd > 0 ? cd - 3 : 0);
        };
    };
    // The challenge after a fight: "EnterSos" fetches the status again.
    // The gold kind chosen, one of its fights done and 40 s of cool-down.
    auto statusAgain = [](Self& t, double pace) -> CCNode* {
        // The starting state differs from the reply's in both figures: 1 fight against 2, and 40 s
        // against 0. What kindHeld finds afterwards shows for each figure whether it came from the
        // reply or was kept.
        GetSosStatusResp first = Self::status(1);
        first.mutable_status(0)->set_cd(40);
        if (!t.challenge(first)) return nullptr;
        t.tapOn(t.sos->kindPanel()->getChildByTag(1), pace);
        return nullptr;
    };
    // Kind 2's fights done and whether its cool-down was kept (from the first status).
    auto kindHeld = [](int fought, bool cooldownKept) {
        return [fought, cooldownKept](Self& t) {
            ASSERT_NE(t.sos, nullptr);
            EXPECT_EQ(t.sos->kind(0).iSosType, 2);
            EXPECT_EQ(t.sos->kind(0).iFightedTimes, fought);
            EXPECT_EQ(t.sos->kind(0).iColdTime > 0, cooldownKept);
            EXPECT_EQ(t.sos->kind(0).iunLockid, 3);
        };
    };
    auto fightGold = [](Self& t, double pace) -> CCNode* {
        if (!t.challenge(Self::status(0))) return nullptr;
        t.tapOn(t.sos->kindPanel()->getChildByTag(1), pace);
        // The first button of the hard panel is the first difficulty, challenge 201. A reply that
        // names 202 is thus for another fight.
        return t.sos->hardPanel()->getChildByTag(SosLayer::kHardButtons[0]);
    };
    auto resetGold = [](Self& t, double pace) -> CCNode* {
        // All three fights of the day are used up, which is the state the reset is meant for. The
        // reset button opens a dialog, and its OK sends the request.
        if (!t.challenge(Self::status(3))) return nullptr;
        t.tapOn(t.sos->kindPanel()->getChildByTag(1), pace);
        t.tapOn(t.sos->hardPanel()->getChildByTag(SosLayer::kResetButton), pace);
        return Self::okOf(t.sos->resetDialog());
    };
    // Takes what the reply charged: 30 leaves 20 of the 50 lancoin, 45 leaves 5. The one reset
    // left is used up and the kind's fights start over from 0.
    auto resetDone = [](int charged) {
        return [charged](Self& t) {
            EXPECT_EQ(t.login()->characters().lancoin(), 50 - charged);
            EXPECT_EQ(WzModelCenter::getSingleton()->getDailyCounter(8)->value(), 0);
            EXPECT_EQ(t.sos->kind(0).iFightedTimes, 0);
        };
    };
    auto sosFought = [](bool yes) {
        return [yes](Self& t) {
            EXPECT_EQ(BattleSceneLayer::existing() != nullptr, yes);
            t.leaveFight();
        };
    };

    SocialFindRobTargetResp robsNamed = Self::targets(120);
    // The first target is changed to 510 so that the new list can be told from the 500, 501 and
    // 502 already on the screen.
    robsNamed.mutable_robtargets(0)->set_charid(510);
    SosResetCounterResp reset;
    reset.set_sostype(2);
    // The reply's own charge. The row with 45 in its place shows that the amount taken follows the
    // reply and is not a fixed price.
    reset.set_costlan(30);
    // Two fights for the two ways into a rob: target 501 from the rob screen and friend 601 from
    // the home. Each names the player its play asks for, and the mismatch rows alter that id.
    StartRobResp fight = friendtest::robOf(501);
    StartRobResp homeFight = friendtest::robOf(601);
    GetRankingResp friendsFresh = Self::ranking();

    // The hub up; a reply header then reports friend requests pending.
    auto hubUp = [](Self& t, double) -> CCNode* {
        // Brings up the hub without registering or asking for the requests. The row's reply is set
        // after this, and the fetch starts when its fire reports them pending.
        t.hub = t.pushHub(Self::robber());
        return nullptr;
    };
    auto pendingReported = [](Self& t) { t.reportPending(); };
    auto askersHeld = [](std::vector<int> ids) { return [ids](Self& t) { EXPECT_EQ(t.askers(), ids); }; };
    // Puts three requests into the hub first, then returns the accept or refuse button of the
    // window that shows them.
    auto answer = [](int tag) {
        return [tag](Self& t, double) -> CCNode* {
            if (!t.hubWithRequests(Self::requests())) return nullptr;
            return t.requestButton(tag);
        };
    };
    const auto askerList = Self::requests();

    // Every row starts from a new login and its own screen, so rows do not depend on each other's
    // order. A row without a last entry is sent by the tap on play's control.
    return {
        // The hub's friend requests: every asker names a player; an answer keeps the request
        // it answered until the server accepts it.
        {"social", "reqList", "an asker without charId", hubUp,
         ok(askerList, {[](FriendRequestsResp& r) { r.mutable_friends(1)->clear_charid(); }}),
         Outcome::kTaken, both(askersHeld({701, 703}), leftOut("charId")), pendingReported},
        {"social", "reqList", "refused", hubUp, ok(refused(askerList)), Outcome::kRefused, askersHeld({}),
         pendingReported},
        {"social", "addFriend", "taken", answer(MainUILayer::kWindowAccept), ok(AddFriendResp()),
         Outcome::kTaken, askersHeld({701, 702})},
        {"social", "addFriend", "refused", answer(MainUILayer::kWindowAccept), ok(refused(AddFriendResp())),
         Outcome::kRefused, askersHeld({701, 702, 703})},
        {"social", "refuseFriend", "taken", answer(MainUILayer::kWindowRefuse), ok(AddFriendResp()),
         Outcome::kTaken, askersHeld({701, 702})},
        {"social", "refuseFriend", "refused", answer(MainUILayer::kWindowRefuse),
         ok(refused(AddFriendResp())), Outcome::kRefused, askersHeld({701, 702, 703})},
        // The friend list's lists: every row names its player, a gift its id, kind and amount.
        {"social", "friends", "a rank whose friend has no charId", friendsAgain,
         ok(friendsFresh, {[](GetRankingResp& r) { r.mutable_rank(1)->mutable_friend_()->clear_charid(); }}),
         Outcome::kTaken, both(listRows(FrendLayer::kFriendsTab, {10001, 602}), leftOut("charId"))},
        {"social", "friends", "refused", friendsAgain, ok(refused(friendsFresh)), Outcome::kRefused,
         listRows(FrendLayer::kFriendsTab, {10001, 601, 602})},
        {"social", "listGifts", "a gift without visitId", tabRow(FrendLayer::kGiftsButton),
         ok(gifts, {[](VisitsResp& r) { r.mutable_friends(1)->clear_visitid(); }}), Outcome::kTaken,
         both(listRows(FrendLayer::kGiftsTab, {871, 873}), leftOut("visitId"))},
        {"social", "listGifts", "a gift without itemType", tabRow(FrendLayer::kGiftsButton),
         ok(gifts, {[](VisitsResp& r) { r.mutable_friends(0)->clear_itemtype(); }}), Outcome::kTaken,
         both(listRows(FrendLayer::kGiftsTab, {872, 873}), leftOut("itemType"))},
        {"social", "listGifts", "a gift without amount", tabRow(FrendLayer::kGiftsButton),
         ok(gifts, {[](VisitsResp& r) { r.mutable_friends(2)->clear_amount(); }}), Outcome::kTaken,
         both(listRows(FrendLayer::kGiftsTab, {871, 872}), leftOut("amount"))},
        {"social", "listGifts", "a gift without charId", tabRow(FrendLayer::kGiftsButton),
         ok(gifts, {[](VisitsResp& r) { r.mutable_friends(2)->clear_charid(); }}), Outcome::kTaken,
         both(listRows(FrendLayer::kGiftsTab, {871, 872}), leftOut("charId"))},
        {"social", "listGifts", "refused", tabRow(FrendLayer::kGiftsButton), ok(refused(gifts)),
         Outcome::kRefused, listRows(FrendLayer::kGiftsTab, {})},
        {"social", "listVisits", "a visit without charId", tabRow(FrendLayer::kVisitorsButton),
         ok(visitors, {[](VisitsResp& r) { r.mutable_friends(0)->clear_charid(); }}), Outcome::kTaken,
         both(listRows(FrendLayer::kVisitorsTab, {902, 903}), leftOut("charId"))},
        {"social", "listVisits", "refused", tabRow(FrendLayer::kVisitorsButton), ok(refused(visitors)),
         Outcome::kRefused, listRows(FrendLayer::kVisitorsTab, {})},
        {"social", "references", "a player without charId", tabRow(FrendLayer::kAddButton),
         ok(players, {[](GetSearchResp& r) { r.mutable_players(1)->clear_charid(); }}), Outcome::kTaken,
         both(listRows(FrendLayer::kSearchTab, {951, 953}), leftOut("charId"))},
        {"social", "references", "refused", tabRow(FrendLayer::kAddButton), ok(refused(players)),
         Outcome::kRefused, listRows(FrendLayer::kSearchTab, {})},
        {"social", "search", "a player without charId", searchFor,
         ok(players, {[](GetSearchResp& r) { r.mutable_players(0)->clear_charid(); }}), Outcome::kTaken,
         both(listRows(FrendLayer::kSearchTab, {952, 953}), leftOut("charId"))},
        {"social", "search", "refused", searchFor, ok(refused(players)), Outcome::kRefused,
         listRows(FrendLayer::kSearchTab, {951, 952, 953})},
        // A gift received gives what its row shows, only when the server accepts.
        {"social", "receive", "taken", receive, ok(ReceiveGiftResp()), Outcome::kTaken,
         [listRows](Self& t) {
             // The gift's 300 gold on top of the 1000 the player logs in with.
             EXPECT_EQ(t.login()->characters().gold(), 1300);
             // The row of the received gift, from player 871, has left the list, and the two
             // others keep their order.
             listRows(FrendLayer::kGiftsTab, {872, 873})(t);
         }},
        {"social", "receive", "refused", receive, ok(refused(ReceiveGiftResp())), Outcome::kRefused,
         listRows(FrendLayer::kGiftsTab, {871, 872, 873})},
        // Gifts sent, friendship asked: nothing stored but the row's own mark.
        {"social", "gift", "taken", sendGift(FriendItemCell::kEnergyButton), ok(SendGiftResp()),
         Outcome::kTaken, giftButton(FriendItemCell::kEnergyButton, false)},
        {"social", "gift", "refused", sendGift(FriendItemCell::kRobEnergyButton), ok(refused(SendGiftResp())),
         Outcome::kRefused, giftButton(FriendItemCell::kRobEnergyButton, true)},
        {"social", "applyFriend", "refused", addFromSearch, ok(refused(AddFriendResp())), Outcome::kRefused,
         addButtonOn(true)},
        {"social", "applyFriend", "taken", addFromSearch, ok(AddFriendResp()), Outcome::kTaken,
         addButtonOn(false)},
        // A visit opens the home of the player asked for, and only that.
        {"social", "visit", "the friend asked", visitRow, ok(Self::visitOf(601)), Outcome::kTaken,
         homeOpen(true)},
        {"social", "visit", "another friend", visitRow, ok(Self::visitOf(602)), Outcome::kUnreadable,
         homeOpen(false)},
        {"social", "visit", "no friend", visitRow,
         ok(Self::visitOf(601), {[](VisitResp& r) { r.clear_friend_(); }}), Outcome::kUnreadable,
         homeOpen(false)},
        {"social", "visit", "the home's refresh: its cool-down", refresh,
         ok(Self::visitOf(601), {[](VisitResp& r) { r.set_robcd(90); }}), Outcome::kTaken, homeCooldown(90),
         robEnds},
        {"social", "visit", "the home's refresh: another friend", refresh,
         ok(Self::visitOf(602), {[](VisitResp& r) { r.set_robcd(90); }}), Outcome::kUnreadable,
         homeCooldown(0), robEnds},
        {"social", "visit", "the home's refresh: no friend", refresh,
         ok(Self::visitOf(601), {[](VisitResp& r) {
                // The friend is removed but a cool-down of 90 is put in, so a refresh that stored
                // the figure before checking the friend would show 90 where 0 is expected.
                r.clear_friend_();
                r.set_robcd(90);
            }}),
         Outcome::kUnreadable, homeCooldown(0), robEnds},
        {"social", "visit", "the home's refresh: no cool-down", refresh,
         ok(Self::visitOf(601), {[](VisitResp& r) { r.clear_robcd(); }}), Outcome::kTaken, homeCooldown(0),
         robEnds},
        {"social", "break", "refused", homeButton(FriendHomeLayer::kEndButton), ok(refused(BreakResp())),
         Outcome::kRefused, stillFriend(true)},
        {"social", "break", "taken", homeButton(FriendHomeLayer::kEndButton), ok(BreakResp()),
         Outcome::kTaken, stillFriend(false)},
        // A heart gives one energy below the maximum, only when the server sent it.
        {"social", "heart", "taken", panelOf(FriendHomeTipsLayer::kHeart), ok(SendGiftResp()),
         Outcome::kTaken, [](Self& t) { EXPECT_EQ(t.login()->characters().energy(), 49); }},
        {"social", "heart", "refused", panelOf(FriendHomeTipsLayer::kHeart), ok(refused(SendGiftResp())),
         Outcome::kRefused, [](Self& t) { EXPECT_EQ(t.home->hearts(), 0); }},
        {"social", "shit", "refused", panelOf(FriendHomeTipsLayer::kShit), ok(refused(SendGiftResp())),
         Outcome::kRefused, [](Self& t) { EXPECT_EQ(t.home->shits(), 0); }},
        // A rob fights the player asked for, with defenders on the grid.
        {"social", "startRob", "the home's player", homeRob, ok(homeFight), Outcome::kTaken, fought(true)},
        {"social", "startRob", "the home: another player", homeRob,
         ok(homeFight, {[](StartRobResp& r) { r.set_friendcharid(930001); }}), Outcome::kUnreadable,
         fought(false)},
        {"social", "startRob", "the home: no player", homeRob,
         ok(homeFight, {[](StartRobResp& r) { r.clear_friendcharid(); }}), Outcome::kUnreadable,
         fought(false)},
        {"social", "startRob", "the home: an empty message", homeRob, ok(StartRobResp()),
         Outcome::kUnreadable, fought(false)},
        {"social", "startRob", "the target", robFrom(1), ok(fight), Outcome::kTaken, fought(true)},
        {"social", "startRob", "another target", robFrom(1),
         ok(fight, {[](StartRobResp& r) { r.set_friendcharid(502); }}), Outcome::kUnreadable, fought(false)},
        {"social", "startRob", "no defenders", robFrom(1),
         ok(fight, {[](StartRobResp& r) { r.clear_robots(); }}), Outcome::kUnreadable, fought(false)},
        // The rob screen's targets and its skip.
        {"social", "robTargets", "targets without their counts", newTargets,
         ok(robsNamed, {[](SocialFindRobTargetResp& r) {
                // With all three figures gone the screen keeps those it opened with, "2/3" and no
                // cool-down, while the targets themselves are replaced. The 120 s in robsNamed is
                // cleared here as well.
                r.clear_roblefttimes();
                r.clear_robtotaltimes();
                r.clear_robcd();
            }}),
         Outcome::kTaken, robTargetsHeld(510, "2/3", 0)},
        {"social", "robTargets", "targets and counts", newTargets,
         ok(robsNamed, {[](SocialFindRobTargetResp& r) { r.set_roblefttimes(1); }}), Outcome::kTaken,
         robTargetsHeld(510, "1/3", 120)},
        {"social", "resetRobCD", "the server's figure", skip, ok(Self::targets(0)), Outcome::kTaken,
         [](Self& t) {
             // The skip costs the 20 named in the reply, so 50 lancoin become 30, and the 600 s of
             // cool-down end at once.
             EXPECT_EQ(t.login()->characters().lancoin(), 30);
             EXPECT_EQ(t.rob->robCD(), 0);
         }},
        {"social", "resetRobCD", "an empty message", skip, ok(SocialFindRobTargetResp()),
         Outcome::kUnreadable, [](Self& t) { EXPECT_GT(t.rob->robCD(), 590); }},
        {"social", "resetRobCD", "no figure", skip,
         ok(Self::targets(0), {[](SocialFindRobTargetResp& r) { r.clear_resetneedlancoin(); }}),
         Outcome::kUnreadable, [](Self& t) { EXPECT_GT(t.rob->robCD(), 590); }},
        // The challenge's status: each kind takes the fields its entries carry.
        {"sos", "status", "the counts", statusAgain, ok(Self::status(2)), Outcome::kTaken, kindHeld(2, false),
         sosEnds},
        {"sos", "status", "a kind without its fights done", statusAgain,
         ok(Self::status(2), {[](GetSosStatusResp& r) { r.mutable_status(0)->clear_fightedtimes(); }}),
         Outcome::kTaken, kindHeld(1, false), sosEnds},
        {"sos", "status", "a kind without its cool-down", statusAgain,
         ok(Self::status(2), {[](GetSosStatusResp& r) { r.mutable_status(0)->clear_cd(); }}), Outcome::kTaken,
         kindHeld(2, true), sosEnds},
        {"sos", "status", "a kind without its sosType", statusAgain,
         ok(Self::status(2), {[](GetSosStatusResp& r) { r.mutable_status(0)->clear_sostype(); }}),
         Outcome::kTaken, kindHeld(1, true), sosEnds},
        {"sos", "status", "a difficulty without its sosId", statusAgain,
         ok(Self::status(2), {[](GetSosStatusResp& r) { r.mutable_status(1)->clear_sosid(); }}),
         Outcome::kTaken,
         [kindHeld](Self& t) {
             // The entry without its id is the second difficulty, which carries no counts, so the
             // kind's figures are still taken in full.
             kindHeld(2, false)(t);
             // Registered before the tap, because the second difficulty is fought here to show
             // which challenge id its button sends.
             t.server.on("sos", "getNpc", Reply::ok(Self::npcs(202)));
             // A check is not given the round's pace, so this tap uses a fixed one. Replies are no
             // longer held by now, so settle() is enough to bring the answer.
             t.tapOn(t.sos->hardPanel()->getChildByTag(SosLayer::kHardButtons[1]), 0.5);
             t.settle();
             // Has to be fatal, since the next line reads through this pointer.
             ASSERT_NE(t.lastRequest("getNpc"), nullptr);
             // The id 202 was absent from the refreshed status, so the request can hold it only if
             // the one from the first status was kept. 10001 is the player.
             EXPECT_EQ(t.lastRequest("getNpc")->params, (std::vector<std::string>{"10001", "202"}));
             t.leaveFight();
         },
         sosEnds},
        {"sos", "status", "refused", statusAgain, ok(refused(Self::status(2))), Outcome::kRefused,
         [](Self& t) {
             EXPECT_EQ(Self::find<SosLayer>(RootLayer::getInstance()), nullptr) << "the screen closes";
         },
         sosEnds},
        // A challenge fight is the one asked for.
        {"sos", "getNpc", "the challenge asked", fightGold, ok(Self::npcs(201)), Outcome::kTaken,
         sosFought(true)},
        {"sos", "getNpc", "another challenge", fightGold, ok(Self::npcs(202)), Outcome::kUnreadable,
         sosFought(false)},
        {"sos", "getNpc", "no challenge named", fightGold,
         ok(Self::npcs(201), {[](GetNpcResp& r) { r.clear_sosid(); }}), Outcome::kTaken, sosFought(true)},
        {"sos", "getNpc", "refused", fightGold, ok(refused(Self::npcs(201))), Outcome::kRefused,
         sosFought(false)},
        // A reset charges the figure its reply names, for the kind sent.
        {"sos", "reset", "the server's figure", resetGold, ok(reset), Outcome::kTaken, resetDone(30)},
        {"sos", "reset", "another figure", resetGold,
         ok(reset, {[](SosResetCounterResp& r) { r.set_costlan(45); }}), Outcome::kTaken, resetDone(45)},
        {"sos", "reset", "no figure", resetGold,
         ok(reset, {[](SosResetCounterResp& r) { r.clear_costlan(); }}), Outcome::kUnreadable, nullptr},
        {"sos", "reset", "no kind", resetGold, ok(reset, {[](SosResetCounterResp& r) { r.clear_sostype(); }}),
         Outcome::kUnreadable, nullptr},
        {"sos", "reset", "another kind", resetGold,
         ok(reset, {[](SosResetCounterResp& r) { r.set_sostype(3); }}), Outcome::kUnreadable, nullptr},
    };
}

// Plays every row at every pace in one test. A fatal assertion in this body ends the whole run,
// whereas one inside a row's holds leaves that check alone and the loop goes on.
TEST_F(SocialRepliesTest, EveryActionTakesOnlyTheReplyThatFitsItsRequest) {
    for (const Row& r : SocialRepliesTest::rows()) {
        for (double pace : friendtest::kPaces) {
            SCOPED_TRACE(std::string(r.module) + "/" + r.action + ", " + r.reply + ", at " +
                         std::to_string(pace) + " s");
            // A new login for each round restores the coins, counters and gold that the round
            // before may have changed.
            logIn(robber());
            // Play comes before the row's reply is registered. In the refresh rows it sends the
            // same action itself, and would otherwise be answered with the reply under test.
            CCNode* control = r.play(*this, pace);
            // A null control is a failure of the setup unless the row has a fire, which needs no
            // control.
            ASSERT_TRUE(control || r.fire) << "the screen the player sends it from";
            server.on(r.module, r.action, r.answer());
            // Counted after play, which may have sent this action already: a home refresh follows
            // a first visit. The check below looks for one more than this, not for a total of one.
            const std::size_t sentBefore = requestsFor(r.module, r.action);
            // Taken after play too, so that changes made on the way to the screen do not count
            // against the reply.
            const std::string before = stored();
            // Both kinds of fight go into one sum, so a refused or unreadable reply that started
            // either kind is noticed.
            const int fights = FriendFight::robFightsStarted() + FriendFight::sosFightsStarted();
            // The reply lands after the player's hand has waited.
            server.holdReplies();
            if (r.fire) {
                r.fire(*this);
                // Without a tap nothing moves the clock, so the wait that tapOn gives the other
                // rows is made here while the reply is still held.
                driver.advanceSeconds(pace);
            } else {
                tapOn(control, pace);
            }
            // The screen has now been waiting for its answer for the length of the pace. Releasing
            // and settling delivers the reply and lets what it sets off finish.
            server.releaseReplies();
            settle();
            EXPECT_EQ(requestsFor(r.module, r.action), sentBefore + 1) << "the action was sent once";
            // Both tips are checked for every outcome, so a reply that is taken must show neither,
            // and a refused one must not pass for unreadable.
            EXPECT_EQ(tipShown(WzModel::kUnreadableReplyTip), r.outcome == Outcome::kUnreadable);
            EXPECT_EQ(tipShown(WzModel::kRefusedTip), r.outcome == Outcome::kRefused);
            // Lets the clock run on after the reply, so that a late effect shows up in the checks
            // below. It is also part of the time the cool-down margins allow for.
            driver.advanceSeconds(pace);
            if (r.outcome != Outcome::kTaken) {
                EXPECT_EQ(stored(), before) << "nothing stored, charged or given";
                EXPECT_EQ(FriendFight::robFightsStarted() + FriendFight::sosFightsStarted(), fights);
            }
            // Comes after the shared checks, because some of these leave the fight or send a
            // further request, which would change what those checks read.
            if (r.holds) r.holds(*this);
            // Every loading display that was put up has been taken down again, also on the refused
            // and unreadable paths. A count above 0 would mean the player is left waiting.
            EXPECT_EQ(WzLoading::getCount(), 0);
            // Clears the stage for the next round: the fight first, then dialogs, the tip and the
            // layers. Anything left over could be found by the next round's searches, which start
            // at the same root layer.
            leaveFight();
            RootLayer::getInstance()->dismissAllDialog();
            RootLayer::getInstance()->removeTip();
            RootLayer::getInstance()->clearLayerContainer();
            driver.advanceFrames(1);
            // The layers behind these pointers were removed just above. Reset to null, they cannot
            // be mistaken for screens of the next round.
            hub = nullptr;
            list = nullptr;
            home = nullptr;
            rob = nullptr;
            sos = nullptr;
        }
    }
}

}  // namespace
