// The hub's friend requests: the fetch a reply header starts, one at a time; the window
// that shows the last request; answers that remove the request they answered.
#include "HubTestSupport.h"

#include "GameServer.h"
#include "Reply.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"
#include "testing/WidgetDriver.h"
#include "support/CCNotificationCenter.h"

#include <functional>

namespace {

using namespace cocos2d;
using hubtest::HubTest;
using hubtest::text;
using wz::gameserver::RecordedRequest;
using wz::gameserver::Reply;

// The panel is written with visible="false", so the visibility check in the first test passes only
// if the hub itself turned the panel on.
const char* const kWindow = R"xml(<scene>
  <layer size="960,640" anchor="0,0">
    <node tag="7" position="480,320" visible="false">
      <node tag="1" position="-150,0"/>
      <label tag="3" text="" font="FZLTHJW--GB1-0" fontSize="24" position="0,40"/>
      <button tag="20" title="同意" font="FZLTHJW--GB1-0" fontSize="24" preferredSize="120,60" position="-80,-80"/>
      <button tag="19" title="拒绝" font="FZLTHJW--GB1-0" fontSize="24" preferredSize="120,60" position="80,-80"/>
    </node>
  </layer>
</scene>)xml";

// Keeps the askers in the order given, which matters because the window shows the last one: {501,
// A}, {502, B} shows B first. An empty list still gives a valid reply with result 0 and no
// friends; a test that wants a refusal overwrites the result afterwards.
FriendRequestsResp requests(const std::vector<std::pair<int, std::string>>& askers) {
    FriendRequestsResp reply;
    reply.set_result(0);
    for (const auto& [id, name] : askers) {
        FriendBasic* asker = reply.add_friends();
        asker->set_charid(id);
        asker->set_nickname(name);
        asker->set_level(9);
        asker->set_leaderxmlid(1);
    }
    return reply;
}

// A reply header that reports pending friend requests.
RespHead pendingHead() {
    // The same header serves two ways: posted by hand in reportPending, and framed around server
    // replies to make every answer report pending requests again.
    RespHead head;
    head.set_result(200);
    HeadNum* entry = head.add_headnumlist();
    entry->set_type(FRIENDS_REQ_NUM);
    entry->set_num(1);
    return head;
}

// Runs the hub with the window scene above. A test sets the server's replies, pushes the hub,
// calls reportPending to start the fetch, then settle to let the replies arrive before it looks at
// the window.
class FriendRequestTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        // Comes after the base set-up, which prepares the resource folder this scene is installed
        // into.
        installSceneText("window", kWindow);
    }
    void reportPending() {
        // The header is posted straight to the notification centre instead of arriving with a
        // reply. No request is spent on it, so the server's list holds just what the hub sends by
        // itself.
        UserInfoParam* param = UserInfoParam::create();
        param->head = pendingHead();
        CCNotificationCenter::sharedNotificationCenter()->postNotification("UPDATE_WARN", param);
    }
    // Null while no window is open, so a caller that goes on to use the panel must know that a
    // window is there.
    CCNode* panel(MainUILayer* hub) {
        return hub->getFriendWindow() ? hub->getFriendWindow()->getChildByTag(MainUILayer::kWindowPanel)
                                      : nullptr;
    }
    // The placeholder turns a missing window into a readable mismatch instead of a crash on a null
    // panel.
    std::string shownName(MainUILayer* hub) {
        CCNode* p = panel(hub);
        return p ? text(p->getChildByTag(MainUILayer::kWindowNickname)) : "<no window>";
    }
    // Fires the control's touch-up event directly, past the touch dispatcher. It therefore works
    // even on a button that something covers; a test about covering has to use driver.tap instead.
    // A failed assertion leaves only this helper, not the test that called it.
    void press(CCNode* parent, int tag) {
        auto* button = dynamic_cast<extension::CCControl*>(parent->getChildByTag(tag));
        ASSERT_NE(button, nullptr);
        button->sendActionsForControlEvents(extension::CCControlEventTouchUpInside);
    }
    // Needs an open window, since the panel is used without a null check.
    void press(MainUILayer* hub, int tag) {
        auto* button = dynamic_cast<extension::CCControl*>(panel(hub)->getChildByTag(tag));
        ASSERT_NE(button, nullptr);
        button->sendActionsForControlEvents(extension::CCControlEventTouchUpInside);
    }
    // Counts the hub's direct children at the window's z order. getFriendWindow returns a single
    // window, so a second one stacked over it would show up only here.
    int windows(MainUILayer* hub) {
        int n = 0;
        for (CCObject* child : hub->getChildren()->data())
            n += static_cast<CCNode*>(child)->getZOrder() == MainUILayer::kFriendWindowZ ? 1 : 0;
        return n;
    }
};

// Walks the list from its end: B (502) is accepted, then A (501) is refused, and each answer must
// carry the id of the request shown at that moment.
TEST_F(FriendRequestTest, RequestsAThenBShowBThenAThenNone) {
    server.on("social", "reqList", Reply::ok(requests({{501, "A"}, {502, "B"}})));
    server.on("social", "addFriend", Reply::ok(AddFriendResp()));
    server.on("social", "refuseFriend", Reply::ok(AddFriendResp()));
    MainUILayer* hub = pushHub();
    reportPending();
    settle();
    ASSERT_NE(hub->getFriendWindow(), nullptr);
    EXPECT_TRUE(panel(hub)->isVisible());
    EXPECT_EQ(shownName(hub), "B");
    // The buttons are served before the hub's own handler.
    EXPECT_EQ(dynamic_cast<extension::CCControl*>(panel(hub)->getChildByTag(20))->getTouchPriority(), 0);

    press(hub, MainUILayer::kWindowAccept);
    settle();
    EXPECT_EQ(shownName(hub), "A");
    EXPECT_EQ(windows(hub), 1);
    press(hub, MainUILayer::kWindowRefuse);
    settle();
    EXPECT_EQ(hub->getFriendWindow(), nullptr);
    // After the last answer the list itself is gone, not merely empty, so code that reads it must
    // expect null.
    EXPECT_EQ(hub->getFriendRequests(), nullptr);

    std::vector<RecordedRequest> seen = server.requests();
    // The three are the list fetch at index 0 and the two answers. In the answers' parameters
    // 10001 is the player's own id from HubTest::player(), followed by the asker's id.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].action, "addFriend");
    EXPECT_EQ(seen[1].params, (std::vector<std::string>{"10001", "502"}));
    EXPECT_EQ(seen[2].action, "refuseFriend");
    EXPECT_EQ(seen[2].params, (std::vector<std::string>{"10001", "501"}));
    EXPECT_EQ(WzLoading::getCount(), 0);
}

TEST_F(FriendRequestTest, OneFetchAtATimeEvenWhenEveryHeaderReportsPendingRequests) {
    // Every reply, the list's own included, reports the pending requests again.
    server.on("social", "reqList", Reply::framed(pendingHead(), requests({{501, "A"}})));
    server.on("social", "addFriend", Reply::framed(pendingHead(), AddFriendResp()));
    MainUILayer* hub = pushHub();
    reportPending();
    reportPending();
    reportPending();
    // Checked before settle runs a frame, while the first fetch is still unanswered; the two later
    // posts must find it in flight and start nothing.
    EXPECT_TRUE(hub->isFriendFetchInFlight());
    settle();
    EXPECT_EQ(requestsFor("social", "reqList"), 1u) << "the list reply's own header starts no second fetch";
    EXPECT_FALSE(hub->isFriendFetchInFlight());
    EXPECT_EQ(WzLoading::getCount(), 0) << "the overlay comes down, so the player can answer";
    EXPECT_EQ(shownName(hub), "A");

    // The answer's header reports pending requests: that starts one new fetch, no storm.
    press(hub, MainUILayer::kWindowAccept);
    settle();
    // One fetch from the posts and one from the answer's header. The second list reply reports
    // pending requests as well, and the count of 2 shows that it started no third.
    EXPECT_EQ(requestsFor("social", "reqList"), 2u);
    EXPECT_EQ(WzLoading::getCount(), 0);
}

TEST_F(FriendRequestTest, ANewListReplacesTheOldOneAndAnAnswerRemovesTheRequestItAnswered) {
    server.on("social", "reqList", Reply::ok(requests({{501, "A"}, {502, "B"}})));
    MainUILayer* hub = pushHub();
    reportPending();
    settle();
    ASSERT_EQ(shownName(hub), "B");

    // A new list (B, C) is fetched and B is answered from the old window; the list arrives
    // first (requests go out and come back in order), then the answer.
    server.on("social", "addFriend", Reply::ok(AddFriendResp()));
    // Replaces the earlier reply for the next fetch, so the list changes from A, B to B, C while
    // the window still shows B.
    server.on("social", "reqList", Reply::ok(requests({{502, "B"}, {503, "C"}})));
    reportPending();
    press(hub, MainUILayer::kWindowAccept);
    settle();
    EXPECT_EQ(server.requests().back().params, (std::vector<std::string>{"10001", "502"}));
    ASSERT_NE(hub->getFriendRequests(), nullptr);
    ASSERT_EQ(hub->getFriendRequests()->size(), 1u);
    // The answer to 502 arrives when the list is already B, C. Removal has to go by id: dropping
    // the last entry would lose C (503) and leave the answered B.
    EXPECT_EQ(hub->getFriendRequests()->front().charId, 503) << "B was answered, C waits";
    EXPECT_EQ(shownName(hub), "C");
    EXPECT_EQ(windows(hub), 1) << "only one window is ever open";
}

TEST_F(FriendRequestTest, AFailedAnswerKeepsTheRequestAndItsWindow) {
    // An answer can fail at two levels: by the header's result, or by this result in the message
    // under a header of 200. Both must keep the request.
    AddFriendResp refused;
    refused.set_result(7);
    struct Case {
        const char* name;
        Reply reply;
        const char* tip;
    } cases[] = {{"refused header", Reply::failure(500, "对方好友已满"), "对方好友已满"},
                 {"refused in the message", Reply::framed(clienttest::head(200, "好友已达上限"), refused),
                  "好友已达上限"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("social", "reqList", Reply::ok(requests({{501, "A"}})));
        server.on("social", "addFriend", c.reply);
        MainUILayer* hub = pushHub();
        reportPending();
        settle();
        press(hub, MainUILayer::kWindowAccept);
        settle();
        EXPECT_EQ(shownName(hub), "A");
        ASSERT_NE(hub->getFriendRequests(), nullptr);
        EXPECT_EQ(hub->getFriendRequests()->size(), 1u);
        // The two cases use different words, so a tip left over from the first cannot satisfy the
        // second.
        EXPECT_TRUE(tipShown(c.tip));
        EXPECT_EQ(WzLoading::getCount(), 0);
        // Takes this case's hub away before the next pushes its own; otherwise two hubs could
        // react to the same notification.
        RootLayer::getInstance()->clearLayerContainer();
        driver.advanceFrames(3);
    }
}

// A tap where the window's accept button lies, through the touch dispatcher.
TEST_F(FriendRequestTest, TheWindowTakesTouchesOnlyWhileNothingCoversTheHub) {
    server.on("social", "reqList", Reply::ok(requests({{501, "A"}})));
    server.on("social", "addFriend", Reply::ok(AddFriendResp()));
    server.on("gm", "notices", Reply::ok(GmNoticesResp()));
    MainUILayer* hub = pushHub();
    reportPending();
    settle();
    auto* accept = dynamic_cast<extension::CCControl*>(panel(hub)->getChildByTag(MainUILayer::kWindowAccept));
    ASSERT_NE(accept, nullptr);
    // Copied before anything covers the hub, so each tap below lands on the same point.
    const CCPoint at = headless::worldCentreOf(accept);
    struct Cover {
        const char* name;
        std::function<void()> open;
    } covers[] = {
        {"the mailbox", [&] { press(hub->getSceneRoot(), MainUILayer::kMailButton); }},
        {"a tip dialog", [&] { RootLayer::getInstance()->addTipDialog(CCLayer::create(), true, 0); }},
        {"the campaign map", [&] { RootLayer::getInstance()->addCampainMapLayer(CCLayer::create()); }},
    };
    for (const Cover& c : covers) {
        SCOPED_TRACE(c.name);
        c.open();
        settle();
        EXPECT_FALSE(hub->isUncovered());
        driver.tap(at);
        settle();
        EXPECT_EQ(requestsFor("social", "addFriend"), 0u) << "a request the player never saw";
        EXPECT_EQ(shownName(hub), "A");
        // All three closers run whichever cover was opened, so the loop need not know which one
        // belongs to the case.
        RootLayer::getInstance()->dismissAllDialog();
        RootLayer::getInstance()->removeTip();
        RootLayer::getInstance()->removeCampainMapLayer();
        driver.advanceFrames(1);
    }
    EXPECT_TRUE(hub->isUncovered());
    // The counterpart of the taps above: the same point now reaches the button, which proves that
    // those taps failed because of the cover and not because they missed.
    driver.tap(at);
    settle();
    EXPECT_EQ(requestsFor("social", "addFriend"), 1u) << "uncovered, the window answers";
    EXPECT_EQ(hub->getFriendWindow(), nullptr);
}

TEST_F(FriendRequestTest, AFailedOrEmptyListChangesNothing) {
    // This list does hold an asker, so only its result of 7 can keep the window from opening; the
    // empty list tests the opposite, a good result with nobody in it.
    FriendRequestsResp refused = requests({{501, "A"}});
    refused.set_result(7);
    for (Reply reply : {Reply::failure(500, "忙"), Reply::ok(requests({})), Reply::ok(refused)}) {
        server.on("social", "reqList", reply);
        MainUILayer* hub = pushHub();
        reportPending();
        settle();
        EXPECT_EQ(hub->getFriendWindow(), nullptr);
        EXPECT_EQ(hub->getFriendRequests(), nullptr);
        // The flag must drop after a failure too, or it would block the fetches that later headers
        // ask for.
        EXPECT_FALSE(hub->isFriendFetchInFlight());
        RootLayer::getInstance()->clearLayerContainer();
    }
}

}  // namespace
