/*
 * Runs the login screen against a local game server, from fetching the server list to handing over
 * to the hub, the tutorial or role creation. The screen asks the gate for its list once it is
 * pushed, so a scripted list reply or a remembered server id has to be in place before that.
 * settle() then runs frames until the network and the platform have nothing left to deliver, and
 * only after it do the checks read the screen, the stored defaults, the recorded requests and the
 * logs. The token in WzModelCenter decides whether a press sends a login or opens the store's
 * view. Where cases run in a loop on one fixture, stored ids, tips and screens outlive a case
 * unless the loop clears them.
 */
#include "LoginTestSupport.h"
#include "MainLayer.h"

#include "Accessplatform.h"
#include "CustomTableViewCell.h"
#include "WzLoading.h"
#include "cocos2d.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "sprite_nodes/CCSprite.h"

#include <gtest/gtest.h>

using namespace cocos2d;
using logintest::addServer;
using wz::gameserver::Reply;

namespace {

class LoginLayerTest : public logintest::LoginTest {
protected:
    // A screen that has received the server list.
    LoginLayer* screenWithList() {
        // A freshly pushed screen has no list yet: the gate's reply is delivered only while
        // settle() runs frames.
        LoginLayer* screen = pushLoginScreen();
        settle();
        return screen;
    }
    // Calls the button's callback directly, so the result does not depend on layout or touch
    // priorities. Tests that need the real touch path tap the button through the driver instead.
    void press(LoginLayer* screen) { screen->menuLoginCallback(nullptr, nullptr); }
    // Joins zone, name and status into one string, so that a single comparison covers all three
    // labels. A cleared bar reads "||".
    std::string bar(LoginLayer* screen) {
        return std::string(screen->getZoneLabel()->getString()) + "|" + screen->getNameLabel()->getString() +
               "|" + screen->getStatusLabel()->getString();
    }
};

TEST_F(LoginLayerTest, TheFirstStartSeedsTheSoundSwitchesAndLaterStartsKeepThem) {
    CCUserDefault* defaults = CCUserDefault::sharedUserDefault();
    EXPECT_FALSE(defaults->getBoolForKey("SoundBG", false));
    pushLoginScreen();
    // The default passed is the opposite of the expected value, so a key that was never written
    // fails the check instead of passing by accident.
    EXPECT_TRUE(defaults->getBoolForKey("SoundBG", false));
    EXPECT_TRUE(defaults->getBoolForKey("SoundEffect", false));
    EXPECT_TRUE(defaults->getBoolForKey("IsExistSound", false));

    defaults->setBoolForKey("SoundBG", false);  // the settings screen switched the music off
    // The second start runs on the same stored defaults. Seeding again would turn SoundBG back on,
    // and the read below, with its default of true, would also catch a key that had been removed.
    pushLoginScreen(true);
    EXPECT_FALSE(defaults->getBoolForKey("SoundBG", true));
    EXPECT_TRUE(defaults->getBoolForKey("SoundEffect", false));
}

TEST_F(LoginLayerTest, TheListComesFromTheGateAndTheRememberedServerIsChosen) {
    struct Case {
        int remembered;  // 0: never logged in
        int selected;
        const char* bar;
    };
    // The stored ID is a server id, while the selection is a row counted from 0: ID 2 selects row
    // 1. ID 9 is in no entry, so the choice falls back to row 0, as it does with nothing stored.
    const Case cases[] = {{0, 0, "1区|一服|可用"}, {2, 1, "2区|二服|爆满"}, {9, 0, "1区|一服|可用"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remembered);
        // The cases share one store and the key is not removed between them, so the case without a
        // remembered server has to come first.
        if (c.remembered) CCUserDefault::sharedUserDefault()->setIntegerForKey("ID", c.remembered);
        // Leaves only this screen's own request to be counted below; the previous case's list
        // request would make it two.
        server.clearRequests();
        LoginLayer* screen = screenWithList();
        ASSERT_EQ(server.requestCount(), 1u);
        EXPECT_EQ(server.requests()[0].path, "/meskw/gate/servers");
        EXPECT_TRUE(server.requests()[0].params.empty());
        ASSERT_NE(screen->getServerList(), nullptr);
        EXPECT_EQ(screen->getServerList()->size(), 2u);
        EXPECT_EQ(screen->getSelectedIndex(), c.selected);
        EXPECT_EQ(bar(screen), c.bar);
        EXPECT_EQ(screen->numberOfCellsInTableView(nullptr), 2u);
        EXPECT_EQ(WzLoading::getCount(), 0);
        screen->removeFromParent();
    }
}

TEST_F(LoginLayerTest, StatusTextsAndAnUnknownStatusKeepsTheBarsText) {
    EXPECT_STREQ(LoginLayer::statusText(-1), "停用");
    EXPECT_STREQ(LoginLayer::statusText(0), "维护");
    EXPECT_STREQ(LoginLayer::statusText(1), "可用");
    EXPECT_STREQ(LoginLayer::statusText(2), "爆满");
    // An unknown status gives nullptr rather than an empty text, so callers must test the result
    // before using it. The bar does so by leaving its status label alone.
    EXPECT_EQ(LoginLayer::statusText(5), nullptr);

    addServer(servers, 3, "新服", wz::gameserver::kLoopbackHost, server.port(), 5);
    // The fixture registered its reply with two entries, so the list is registered again with the
    // third before a screen asks for it.
    server.on("gate", "servers", Reply::headless(servers));
    LoginLayer* screen = screenWithList();
    EXPECT_EQ(bar(screen), "1区|一服|可用");
    screen->chooseServer(2);
    EXPECT_EQ(bar(screen), "3区|新服|可用");  // the status text of server 1 stays
    // A known status replaces the text that was left standing, so the bar is not stuck after an
    // unknown one.
    screen->chooseServer(1);
    EXPECT_EQ(bar(screen), "2区|二服|爆满");
}

TEST_F(LoginLayerTest, AServerListThatFailsLeavesNoListAndTheButtonDoesNothing) {
    struct Case {
        const char* name;
        Reply reply;
        bool dialog;  // the network-failure dialog offers a retry
    };
    // The refused reply carries a well-formed server entry on purpose: a screen that looked at the
    // entries without checking the result first would show a list here.
    GetServersResp refused;
    refused.set_result(3);
    addServer(refused, 1, "一服", wz::gameserver::kLoopbackHost, server.port(), 1);
    // A reply with a non-zero result is an answer, so no retry is offered. An empty body and an
    // HTTP 502 count as network failures and bring up the dialog.
    const Case cases[] = {{"result not 0", Reply::headless(refused), false},
                          {"empty body", Reply::emptyBody(), true},
                          {"error page", Reply::httpError(502), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("gate", "servers", c.reply);
        server.clearRequests();
        LoginLayer* screen = screenWithList();
        EXPECT_EQ(screen->getServerList(), nullptr);
        EXPECT_EQ(screen->getSelectedIndex(), -1);
        // The retry dialog lives in the tip container. Floating tips are children of the root
        // layer itself and are not counted here.
        EXPECT_EQ(RootLayer::getInstance()->getTipContainer()->getChildrenCount() > 0, c.dialog);
        press(screen);
        settle();
        // The one request is the list. A press that sent anything would make it two.
        EXPECT_EQ(server.requestCount(), 1u);
        // No token is set in this test, so a press that got past the missing list would have
        // opened the store's view.
        EXPECT_EQ(store->loginViewsShown(), 0);
        EXPECT_EQ(WzLoading::getCount(), 0);
        // A dialog left in the tip container would be counted in the next case as well.
        RootLayer::getInstance()->removeTip();
        screen->removeFromParent();
    }
}

TEST_F(LoginLayerTest, ALaterEmptyListChoosesNothing) {
    LoginLayer* screen = screenWithList();
    screen->chooseServer(1);
    GetServersResp empty;
    empty.set_result(0);
    // Hands the list over directly, without a request, to replace one that already has a selected
    // row.
    screen->initServerData(&empty);
    EXPECT_EQ(screen->numberOfCellsInTableView(nullptr), 0u);
    EXPECT_EQ(screen->getSelectedIndex(), -1);
    EXPECT_EQ(bar(screen), "||");
    // Row 1 was valid a moment ago. The index is checked against the current list, so a late touch
    // on an old row cannot bring a selection back.
    screen->chooseServer(1);  // a row of the old list
    EXPECT_EQ(screen->getSelectedIndex(), -1);
    server.clearRequests();
    press(screen);
    EXPECT_EQ(store->loginViewsShown(), 0);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(LoginLayerTest, WithoutATokenTheButtonOpensTheStoreLogInViewAndSendsNothing) {
    Accessplatform::InitPlatformInfo();  // its log-in fails: the stand-in has no token to give
    LoginLayer* screen = screenWithList();
    // The view has been shown once before any press, so the check after the press expects 2 and
    // not 1.
    ASSERT_EQ(store->loginViewsShown(), 1);
    screen->chooseServer(1);
    server.clearRequests();
    press(screen);
    settle();
    EXPECT_EQ(store->loginViewsShown(), 2);
    EXPECT_EQ(server.requestCount(), 0u);
    // The choice is kept although no login went out, and it is kept by server id: row 1 is stored
    // as 2. The base address likewise already names the chosen server.
    EXPECT_EQ(CCUserDefault::sharedUserDefault()->getIntegerForKey("ID", 0), 2);
    EXPECT_EQ(RequestCenter::getSingleton()->baseUrl,
              std::string(wz::gameserver::kLoopbackHost) + ":" + std::to_string(server.port()) + "/meskw");
}

TEST_F(LoginLayerTest, AnExistingAccountLogsInAndTheScreenMakesWayForTheHub) {
    // The token holds the port, for example "tok-5000" for port 5000, which makes it distinctive
    // enough for the log search at the end.
    const std::string token = "tok-" + std::to_string(server.port());
    WzModelCenter::getSingleton()->setLoginInfo(token.c_str());
    LoginResp login;
    login.set_result(0);
    // The id must not be 0, because a reply whose character has no id counts as a failed login.
    login.mutable_characters()->set_charid(4242);
    login.set_accountname("acct");
    server.on("user", "loginByPPToken", Reply::ok(login));
    LoginLayer* screen = screenWithList();
    screen->chooseServer(1);
    press(screen);
    // Checked before any frame has run: the press itself marks the login as in flight, not the
    // arrival of a reply.
    EXPECT_TRUE(screen->isLoginInFlight());
    settle();

    // The screen pointer is not used from here on. The hand-over takes the screen out of the
    // container and the test holds no reference to it.
    ASSERT_EQ(requestsFor("user", "loginByPPToken"), 1u);
    // The reference below points into this local vector, so the vector has to live as long as the
    // checks do.
    const std::vector<wz::gameserver::RecordedRequest> requests = server.requests();
    const wz::gameserver::RecordedRequest& request = requests.back();
    // The server id goes first, as text, and the token second. Row 1 of the list is the server
    // with id 2.
    EXPECT_EQ(request.params, (std::vector<std::string>{"2", token}));
    EXPECT_EQ(request.header("version"), "1.1");
    ASSERT_NE(WzModelCenter::getSingleton()->getLoginInfo(), nullptr);
    EXPECT_EQ(WzModelCenter::getSingleton()->getLoginInfo()->characters().charid(), 4242);
    // The hub is the only screen, with the tag of the login screen's hand-over.
    EXPECT_EQ(RootLayer::getInstance()->getLayerContainerCount(), 1);
    EXPECT_NE(dynamic_cast<MainLayer*>(RootLayer::getInstance()->getLayerContainer()->getChildByTag(5)),
              nullptr);
    EXPECT_FALSE(logged("acct")) << "the account name is not logged";
    EXPECT_EQ(WzLoading::getCount(), 0);
    EXPECT_FALSE(logged(token)) << allLogs();
}

TEST_F(LoginLayerTest, ASecondPressWhileTheLoginIsOnItsWaySendsNothing) {
    WzModelCenter::getSingleton()->setLoginInfo("token");
    LoginResp login;
    login.mutable_characters()->set_charid(1);
    server.on("user", "loginByPPToken", Reply::ok(login));
    LoginLayer* screen = screenWithList();
    // Set only after the list has arrived; from here on replies are held back, so both presses
    // fall within the same unanswered login.
    server.holdReplies();
    press(screen);
    press(screen);
    ASSERT_TRUE(server.waitForRequests(2));  // the list, then one login
    server.releaseReplies();
    settle();
    // Counted after settle(), so that a second login that was merely slow to leave would still be
    // seen.
    EXPECT_EQ(requestsFor("user", "loginByPPToken"), 1u);
}

TEST_F(LoginLayerTest, AServerEntryThatIsNoAddressIsRefusedWithATip) {
    struct Case {
        const char* ip;
        int port;
    };
    // Each entry breaks one part of the address: characters no host name has, a path and query
    // behind the host, no host at all, and ports on either side of the valid range 1 to 65535.
    const Case cases[] = {
        {"bad host!", 8100}, {"127.0.0.1/x?y", 8100}, {"", 8100}, {"127.0.0.1", 0}, {"127.0.0.1", 70000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ip);
        GetServersResp list;
        list.set_result(0);
        addServer(list, 7, "坏服", c.ip, c.port, 1);
        // With a token set, the address is the one thing left that can stop the login.
        WzModelCenter::getSingleton()->setLoginInfo("token");
        // A known earlier choice makes an unwanted write visible: the ID must still be 1
        // afterwards and not 7, the id of the refused entry.
        CCUserDefault::sharedUserDefault()->setIntegerForKey("ID", 1);
        LoginLayer* screen = pushLoginScreen();
        settle();
        // Must come after settle(). The gate's own reply would otherwise arrive later and replace
        // this list with the usual two servers.
        screen->initServerData(&list);
        server.clearRequests();
        press(screen);
        settle();
        EXPECT_EQ(server.requestCount(), 0u);
        EXPECT_EQ(CCUserDefault::sharedUserDefault()->getIntegerForKey("ID", 0), 1);
        EXPECT_EQ(RequestCenter::getSingleton()->baseUrl, server.baseUrl());
        EXPECT_TRUE(tipShown());
        EXPECT_TRUE(logged("server 7 has no usable address"));
        // Without the wait, tipShown() in the next case could be satisfied by the tip of this one.
        driver.advanceSeconds(2);  // the tip goes by itself
        screen->removeFromParent();
    }
}

TEST_F(LoginLayerTest, AFailedLoginShowsTheServersPromptAndTheScreenStays) {
    WzModelCenter::getSingleton()->setLoginInfo("token");
    server.on("user", "loginByPPToken", Reply::failure(500, "服务器维护中"));
    LoginLayer* screen = screenWithList();
    press(screen);
    settle();
    EXPECT_TRUE(tipShown());
    EXPECT_EQ(RootLayer::getInstance()->getLayerContainerCount(), 1);
    EXPECT_EQ(WzModelCenter::getSingleton()->getLoginInfo(), nullptr);
    // The flag has to drop on failure too. If it stayed set, later presses would be ignored like a
    // second press during a login.
    EXPECT_FALSE(screen->isLoginInFlight());
    EXPECT_EQ(WzLoading::getCount(), 0);
}

// Records the hand-overs instead of logging them.
class HandOverLoginLayer : public LoginLayer {
public:
    HandOverLoginLayer() : LoginLayer(false) {}
    int tutorials = 0;
    // Stays -1 until role creation is asked for, which tells "never called" from any server id in
    // the list.
    int roleServer = -1;

protected:
    // Does not call the base class, so no fight runs and nothing announces its end. The tests post
    // "CreateRole" themselves.
    void startTutorialFight() override { ++tutorials; }
    // An empty layer stands in for role creation. It is autoreleased, so it lives on only if the
    // caller adds it to the scene.
    cocos2d::CCLayer* createRoleScreen(int serverId) override {
        roleServer = serverId;
        return CCLayer::create();
    }
};

TEST_F(LoginLayerTest, ANewAccountPlaysTheTutorialThenRoleCreationGetsTheChosenServer) {
    WzModelCenter::getSingleton()->setLoginInfo("token");
    LoginResp login;
    login.set_result(LoginLayer::kNewAccountResult);
    // A new account has no character yet, so the account id is what makes this reply valid.
    // Without it the login is treated as failed.
    login.set_accountid(20001);
    server.on("user", "loginByPPToken", Reply::ok(login));
    // Built by hand because LoginLayer::create() would make the base class. autorelease() gives up
    // the reference from new, and the root layer then keeps the screen alive.
    HandOverLoginLayer* screen = new HandOverLoginLayer();
    ASSERT_TRUE(screen->init());
    screen->autorelease();
    RootLayer::getInstance()->pushLayer(screen, 0);
    settle();
    screen->chooseServer(1);
    // "CreateRole" takes the screen out of the root layer, yet its fields are read afterwards. The
    // extra reference keeps it alive until release() at the end.
    screen->retain();
    press(screen);
    settle();
    EXPECT_EQ(screen->tutorials, 1);
    EXPECT_EQ(requestsFor("user", "loginByPPToken"), 1u);
    EXPECT_EQ(server.requestCount(), 2u);  // the tutorial fight asks the server nothing
    // The screen stays in place during the tutorial, because it is the one that reacts to the
    // notification below.
    EXPECT_EQ(screen->getParent(), RootLayer::getInstance()->getLayerContainer());
    ASSERT_NE(WzModelCenter::getSingleton()->getLoginInfo(), nullptr);

    // Observers run inside postNotification(), so the results can be checked at once without
    // settle().
    CCNotificationCenter::sharedNotificationCenter()->postNotification("CreateRole", nullptr);
    EXPECT_EQ(screen->roleServer, 2);
    EXPECT_EQ(screen->getParent(), nullptr);
    EXPECT_EQ(RootLayer::getInstance()->getLayerContainerCount(), 1);  // role creation
    screen->release();
}

// The end of a tutorial fight this screen did not start (the fight of a login that a log-out
// ended) opens no role creation: the screen stays.
TEST_F(LoginLayerTest, TheEndOfAnotherScreensTutorialLeavesTheScreen) {
    HandOverLoginLayer* screen = new HandOverLoginLayer();
    ASSERT_TRUE(screen->init());
    screen->autorelease();
    RootLayer::getInstance()->pushLayer(screen, 0);
    settle();
    // Nobody pressed the button on this screen, so it has started no tutorial and must not take
    // the notification as its own.
    CCNotificationCenter::sharedNotificationCenter()->postNotification("CreateRole", nullptr);
    EXPECT_EQ(screen->roleServer, -1);
    EXPECT_EQ(screen->getParent(), RootLayer::getInstance()->getLayerContainer());
    EXPECT_TRUE(logged("a tutorial fight of an earlier login ended"));
}

// A login whose reply lacks its character (or, for a new account, the account that role
// creation names) is no login: the tip, the screen stays, nothing is stored, and the next
// press tries again.
TEST_F(LoginLayerTest, ALoginReplyWithoutItsCharacterIsAFailure) {
    WzModelCenter::getSingleton()->setLoginInfo("token");
    // Everything a login needs except the character: result 0, an account name and an account id
    // do not make up for it.
    LoginResp noCharacter;
    noCharacter.set_result(0);
    noCharacter.set_accountname("acct");
    noCharacter.set_accountid(20001);
    noCharacter.add_formationarr(11);
    LoginResp characterZero;
    // Setting only the level makes the character present while its id stays 0, so testing for
    // presence alone would let this reply through.
    characterZero.mutable_characters()->set_level(3);
    LoginResp newWithoutAccount;
    newWithoutAccount.set_result(LoginLayer::kNewAccountResult);
    newWithoutAccount.set_accountname("new");
    // Protobuf's wire format carries field numbers but no type name, so bytes of another message
    // may still parse. The missing character is what gives them away.
    GoldCollectionResp otherType;
    otherType.set_numtolimit(40);
    otherType.set_goldtotal(900);
    struct Case {
        const char* name;
        Reply reply;
    };
    const Case cases[] = {{"an empty message", Reply::ok(LoginResp())},
                          {"no characters", Reply::ok(noCharacter)},
                          {"a character without id", Reply::ok(characterZero)},
                          {"a message of another type", Reply::ok(otherType)},
                          {"a new account without accountId", Reply::ok(newWithoutAccount)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("user", "loginByPPToken", c.reply);
        HandOverLoginLayer* screen = new HandOverLoginLayer();
        ASSERT_TRUE(screen->init());
        screen->autorelease();
        RootLayer::getInstance()->pushLayer(screen, 0);
        settle();
        server.clearRequests();
        // Taps the real button instead of calling press(), so this also shows that the button
        // still takes touches after a failure.
        driver.tap(screen->getLoginButton()->getPosition());
        settle();
        driver.advanceSeconds(0.5);
        EXPECT_EQ(requestsFor("user", "loginByPPToken"), 1u);
        EXPECT_TRUE(tipShown());
        EXPECT_TRUE(logged("carries no")) << allLogs();
        EXPECT_EQ(WzModelCenter::getSingleton()->getLoginInfo(), nullptr);
        EXPECT_EQ(screen->tutorials, 0);
        EXPECT_EQ(screen->getParent(), RootLayer::getInstance()->getLayerContainer());
        EXPECT_EQ(RootLayer::getInstance()->getLayerContainerCount(), 1);
        EXPECT_EQ(WzLoading::getCount(), 0);
        driver.advanceSeconds(2);
        // The player may press again.
        driver.tap(screen->getLoginButton()->getPosition());
        settle();
        // The second request proves that the failed reply ended the login in flight. Otherwise the
        // count would stay at 1.
        EXPECT_EQ(requestsFor("user", "loginByPPToken"), 2u);
        EXPECT_EQ(server.requestCount(), 2u) << "nothing is sent for character 0";
        driver.advanceSeconds(2);
        // The search for "carries no" covers all captured logs, so the lines of this case must go
        // before the next one looks for its own.
        logs.clear();
        screen->removeFromParent();
    }
}

TEST_F(LoginLayerTest, TheBarOpensAndClosesTheListAndChoosingARowClosesIt) {
    LoginLayer* screen = screenWithList();
    // The touch point lies 31 above the bar's own position, which is enough to land on the bar.
    const CCPoint onBar(screen->getBar()->getPositionX(), screen->getBar()->getPositionY() + 31);
    // The closed list is squeezed flat by its vertical scale, not hidden, so the scale is what
    // tells open (1) from closed (0).
    EXPECT_EQ(screen->getListPanel()->getScaleY(), 0);
    EXPECT_EQ(screen->getArrow()->getRotation(), 180);

    driver.tap(onBar);
    // The panel opens and closes over time. The exact comparison with 0 or 1 holds only once the
    // movement has ended.
    driver.advanceSeconds(0.5);
    EXPECT_EQ(screen->getListPanel()->getScaleY(), 1);
    EXPECT_EQ(screen->getArrow()->getRotation(), 180);  // the first open leaves it turned

    driver.tap(onBar);
    driver.advanceSeconds(0.5);
    EXPECT_EQ(screen->getListPanel()->getScaleY(), 0);
    EXPECT_EQ(screen->getArrow()->getRotation(), 0);

    driver.tap(CCPoint(10, 600));  // away from the bar: nothing
    driver.advanceSeconds(0.5);
    EXPECT_EQ(screen->getListPanel()->getScaleY(), 0);

    driver.tap(onBar);
    driver.advanceSeconds(0.5);
    // Choosing from code closes the list as a touched row does, and leaves the arrow as a closing
    // tap on the bar would.
    screen->chooseServer(1);
    driver.advanceSeconds(0.5);
    EXPECT_EQ(screen->getListPanel()->getScaleY(), 0);
    EXPECT_EQ(screen->getArrow()->getRotation(), 0);
    EXPECT_EQ(screen->tableCellSizeForIndex(nullptr, 0).width, LoginLayer::kRowWidth);
    EXPECT_EQ(screen->tableCellSizeForIndex(nullptr, 1).height, LoginLayer::kRowHeight);
}

TEST_F(LoginLayerTest, RowsShowZoneNameAndStatusAndATouchedRowIsChosen) {
    addServer(servers, 3, "新服", wz::gameserver::kLoopbackHost, server.port(), 5);
    server.on("gate", "servers", Reply::headless(servers));
    LoginLayer* screen = screenWithList();
    struct Case {
        unsigned int index;
        const char* zone;
        const char* name;
        const char* status;
    };
    // Rows write the zone with a space, "1 区", where the bar has "1区". Row 2 has the unknown
    // status 5 and still reads "可用".
    const Case cases[] = {
        {0, "1 区", "一服", "可用"}, {1, "2 区", "二服", "爆满"}, {2, "3 区", "新服", "可用"}};
    for (const Case& c : cases) {
        extension::CCTableViewCell* cell = screen->tableCellAtIndex(screen->getTableView(), c.index);
        EXPECT_EQ(cell->getTag(), static_cast<int>(c.index));
        EXPECT_NE(dynamic_cast<CustomTableViewCell*>(cell), nullptr) << "the game's plain cell";
        EXPECT_NE(logintest::findLabel(cell, c.zone), nullptr) << c.zone;
        EXPECT_NE(logintest::findLabel(cell, c.name), nullptr) << c.name;
        EXPECT_NE(logintest::findLabel(cell, c.status), nullptr) << c.status;
    }
    // Past the list: an empty row, still tagged.
    EXPECT_EQ(screen->tableCellAtIndex(screen->getTableView(), 9)->getChildrenCount(), 0u);
    EXPECT_EQ(screen->tableCellAtIndex(screen->getTableView(), 9)->getTag(), 9);

    // Open the list and touch the second row (rows fill the table from its top).
    const float x = screen->getBar()->getPositionX();
    driver.tap(CCPoint(x, screen->getBar()->getPositionY() + 31));
    driver.advanceSeconds(0.5);
    // The y is 290: 380 less a first row of 60 and half of the second, which puts the touch in the
    // middle of row 1.
    driver.tap(CCPoint(x, 120 + 60 + 200 - 60 - 30));
    driver.advanceSeconds(0.5);
    EXPECT_EQ(screen->getSelectedIndex(), 1);
    EXPECT_EQ(bar(screen), "2区|二服|爆满");
    EXPECT_EQ(screen->getListPanel()->getScaleY(), 0);
}

TEST_F(LoginLayerTest, TheLoginButtonTakesATouchBeforeTheScreen) {
    WzModelCenter::getSingleton()->setLoginInfo("token");
    LoginResp login;
    login.mutable_characters()->set_charid(1);
    server.on("user", "loginByPPToken", Reply::ok(login));
    LoginLayer* screen = screenWithList();
    ASSERT_NE(screen->getLoginButton(), nullptr);
    EXPECT_EQ(screen->getLoginButton()->getTag(), LoginLayer::kLoginButtonTag);
    // Goes through touch dispatch. If the screen, which claims touches everywhere, were asked
    // before the button, no login would be sent.
    driver.tap(screen->getLoginButton()->getPosition());
    settle();
    EXPECT_EQ(requestsFor("user", "loginByPPToken"), 1u);
}

TEST_F(LoginLayerTest, TheScreenClaimsEveryTouchSoNothingBelowGetsOne) {
    screenWithList();
    // A layer under the screen container at the same default priority.
    struct Below : public CCLayer {
        int touches = 0;
        // Counts the touch and claims it, so a single touch that gets past the screen is enough to
        // fail the test.
        bool ccTouchBegan(CCTouch*, CCEvent*) override { return ++touches, true; }
    };
    Below* below = new Below();
    below->init();
    below->autorelease();
    below->setTouchMode(kCCTouchesOneByOne);
    below->setTouchPriority(5);
    below->setTouchEnabled(true);
    RootLayer::getInstance()->addChild(below, -1);
    driver.tap(CCPoint(100, 500));
    EXPECT_EQ(below->touches, 0);
}

TEST_F(LoginLayerTest, MissingArtLeavesAWorkingScreen) {
    // No sheet or picture is in the writable folder: every sprite is missing.
    LoginLayer* screen = screenWithList();
    EXPECT_TRUE(logged("start_bg1.png missing"));
    // The bar has a size of its own that does not come from its picture. Touches on the bar keep
    // working without art for that reason.
    EXPECT_EQ(screen->getBar()->getContentSize().width, 374);
    EXPECT_EQ(bar(screen), "1区|一服|可用");
}

}  // namespace
