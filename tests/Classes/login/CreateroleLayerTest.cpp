/*
 * Drives the role creation screen through taps, typed text and button calls against a scripted
 * server, then checks what was sent, stored, logged and shown. The fixture logs in a new account
 * before a test pushes its screen onto RootLayer, because the create request carries the stored
 * account id. Server answers are registered before the press, and settle() has to run before the
 * outcome is checked. Where a test must look at a request under way, it holds the replies, waits
 * for the request to arrive and then releases them. The last two tests start one step earlier, at
 * the login screen that hands over to role creation.
 */
#include "CreateroleLayer.h"

#include "BattleSceneLayer.h"

#include "LoginTestSupport.h"
#include "testing/WidgetDriver.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "cocos2d.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "sprite_nodes/CCSprite.h"

#include <gtest/gtest.h>

using namespace cocos2d;
using wz::gameserver::Reply;

namespace {

// Turns a point into a string so that EXPECT_EQ can compare it and print both coordinates on
// failure. std::to_string keeps six decimals: CCPoint(0, 64) becomes "0.000000,64.000000", so
// smaller differences pass as equal.
std::string text(const CCPoint& p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

constexpr int kServerId = 2;
constexpr int kAccountId = 20001;

// Records the hand-over to the hub instead of logging it.
class HubRecordingCreateroleLayer : public CreateroleLayer {
public:
    // Counts hand-overs: 0 proves the screen stayed in charge, 1 that a success opened the hub
    // exactly once.
    int hubs = 0;

protected:
    // A plain layer is enough here, because something must still take the screen's place in the
    // layer container for the tests to count.
    CCLayer* createMainHub() override {
        ++hubs;
        return CCLayer::create();
    }
};

class CreateroleLayerTest : public logintest::LoginTest {
protected:
    // The base set-up must come first, as the scene, the sheet and the login build on it.
    void SetUp() override {
        logintest::LoginTest::SetUp();
        installScene("name");
        // The figures' images are what a touch chooses: they need a size.
        sheet("name/creat_front.plist", "name/creat_front.png",
              {{"creat_figure_0.png", CCSize(240, 360)},
               {"creat_figure_1.png", CCSize(240, 360)},
               {"name_create_btn.png", CCSize(160, 70)},
               {"name_random_btn.png", CCSize(70, 70)},
               {"creat_front_1.png", CCSize(200, 200)},
               {"creat_front_2.png", CCSize(200, 200)}});
        // The login has no characters set, so characters().charid() reads 0 until a create reply
        // is stored. Several tests below take that 0 as proof that nothing was stored.
        LoginResp login;
        login.set_result(LoginLayer::kNewAccountResult);
        login.set_accountid(kAccountId);
        logIn(login);
    }
    // The layer container's reference keeps the screen alive. A test that reads the screen after
    // it may have left the container has to retain it first.
    CreateroleLayer* pushScreen() {
        CreateroleLayer* screen = CreateroleLayer::create(kServerId);
        RootLayer::getInstance()->pushLayer(screen, 0);
        return screen;
    }
    // The inherited create() would build the base class, so the subclass is allocated and
    // initialised by hand. The expectation is not fatal because the ASSERT macros cannot be used
    // in a function that returns a value.
    HubRecordingCreateroleLayer* pushRecordingScreen() {
        auto* screen = new HubRecordingCreateroleLayer();
        EXPECT_TRUE(screen->initInfo(kServerId));
        screen->autorelease();
        RootLayer::getInstance()->pushLayer(screen, 0);
        return screen;
    }
    // A failed ASSERT here leaves this helper but not the calling test, which then carries on
    // without the name.
    void typeName(CreateroleLayer* screen, const std::string& name) {
        ASSERT_TRUE(headless::typeText(driver, screen->getEditBox(), name, true));
    }
    // Calls the button's handler directly, so neither touch dispatch nor the button's own state
    // plays a part. Tests that want the whole path tap the button's centre instead.
    void pressCreate(CreateroleLayer* screen) { screen->CreateBtnCall(nullptr, nullptr); }
    // Takes the middle in the node's own space, (120, 180) for a 240 by 360 figure, and converts
    // it through its parents, so a screen offset or scale is already included in the tap position.
    CCPoint worldCentre(CCNode* node) {
        const CCSize size = node->getContentSize();
        return node->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
    }
    // Builds a successful create reply. Passing 0 gives a characters part that is present but
    // names no character, which the failure cases below rely on.
    static LoginResp created(int charId) {
        LoginResp login;
        login.set_result(0);
        login.mutable_characters()->set_charid(charId);
        login.mutable_characters()->set_nickname("新人");
        login.set_accountid(kAccountId);
        return login;
    }
};

TEST_F(CreateroleLayerTest, TheScreenOpensWithFigureZeroChosen) {
    CreateroleLayer* screen = pushScreen();
    EXPECT_EQ(screen->getChosenFigure(), 0);
    EXPECT_EQ(screen->getServerId(), kServerId);
    EXPECT_TRUE(screen->getFemaleMarker()->isVisible());
    EXPECT_FALSE(screen->getMaleMarker()->isVisible());
    // Plate and image are opposites: the chosen figure shows its plate and hides its image, while
    // the other one shows its image.
    EXPECT_TRUE(screen->getPlate(0)->isVisible());
    EXPECT_FALSE(screen->getPlate(1)->isVisible());
    EXPECT_FALSE(screen->getFigureImage(0)->isVisible());
    EXPECT_TRUE(screen->getFigureImage(1)->isVisible());
    // The glow stands over figure 0's plate: back 2, front, back 1, plate.
    const CCPoint glow = screen->plateHome(0) + CCPoint(0, 31);
    ASSERT_NE(screen->getGlowFront(), nullptr);
    EXPECT_EQ(text(screen->getGlowFront()->getPosition()), text(glow));
    EXPECT_EQ(screen->getGlowFront()->getZOrder(), CreateroleLayer::kGlowFrontZ);
    for (int back : {1, 2}) {
        EXPECT_TRUE(screen->getGlowBack(back)->isVisible());
        EXPECT_EQ(text(screen->getGlowBack(back)->getPosition()), text(glow));
    }
    // The plate bobs 20 up and back in 0.8 s each way.
    driver.advanceSeconds(0.8);
    EXPECT_NEAR(screen->getPlate(0)->getPositionY(), screen->plateHome(0).y + 20, 2);
    // The times add up: 0.8 s reaches the top of the bob, and 1.6 s is back at the plate's home
    // height.
    driver.advanceSeconds(0.8);
    EXPECT_NEAR(screen->getPlate(0)->getPositionY(), screen->plateHome(0).y, 2);

    EXPECT_STREQ(screen->getEditBox()->getPlaceHolder(), "请输入您的昵称");
    EXPECT_EQ(screen->getEditBox()->getMaxLength(), 7);
    CCNode* random = screen->getSceneRoot()->getChildByTag(CreateroleLayer::kRandomNameButtonTag);
    ASSERT_NE(random, nullptr);
    EXPECT_FALSE(random->isVisible());
    EXPECT_FALSE(static_cast<extension::CCControlButton*>(random)->isEnabled());
}

TEST_F(CreateroleLayerTest, TouchingAFigureChoosesItAndTheRequestSendsItsNumber) {
    // A refused request leaves the screen open and ready for another press, so one screen can
    // serve all three rounds.
    server.on("user", "createByAccountId", Reply::failure(500, "稍后再试"));
    CreateroleLayer* screen = pushScreen();
    typeName(screen, "阿明");
    struct Case {
        int touched;
        int chosen;
        bool male;
    };
    // The screen opens with figure 0, so starting with 1 makes each of the three touches a real
    // change, there, back and there again.
    const Case cases[] = {{1, 1, true}, {0, 0, false}, {1, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.touched);
        driver.tap(worldCentre(screen->getFigureImage(c.touched)));
        EXPECT_EQ(screen->getChosenFigure(), c.chosen);
        EXPECT_EQ(screen->getMaleMarker()->isVisible(), c.male);
        EXPECT_EQ(screen->getFemaleMarker()->isVisible(), !c.male);
        EXPECT_TRUE(screen->getPlate(c.chosen)->isVisible());
        EXPECT_FALSE(screen->getFigureImage(c.chosen)->isVisible());
        // The glow's height depends on the figure: 31 above plate 0 but 36 above plate 1.
        EXPECT_EQ(text(screen->getGlowFront()->getPosition()),
                  text(screen->plateHome(c.chosen) + CCPoint(0, c.chosen == 0 ? 31 : 36)));
        // Without clearing, the earlier rounds' requests would be counted too and requests()[0]
        // would still be the first round's.
        server.clearRequests();
        pressCreate(screen);
        settle();
        ASSERT_EQ(server.requestCount(), 1u);
        // The order is server, account, figure, name. The first round sends "2", "20001", "1" and
        // the typed name.
        EXPECT_EQ(server.requests()[0].params, (std::vector<std::string>{"2", std::to_string(kAccountId),
                                                                         std::to_string(c.chosen), "阿明"}));
    }
    // A touch away from both figures changes nothing.
    driver.tap(CCPoint(40, 600));
    // The last round left figure 1 chosen, so a stray touch that fell back to figure 0 would show
    // here.
    EXPECT_EQ(screen->getChosenFigure(), 1);
}

TEST_F(CreateroleLayerTest, ATouchInsideBothImagesEndsWithFigureZero) {
    CreateroleLayer* screen = pushScreen();
    // Starts from figure 1, so that ending on 0 can only come from the tap below.
    screen->chooseAt(worldCentre(screen->getFigureImage(1)));
    ASSERT_EQ(screen->getChosenFigure(), 1);
    // Lays figure 0's image over figure 1's, so that one point lies inside both.
    screen->getFigureImage(0)->setPosition(screen->getFigureImage(1)->getPosition());
    driver.tap(worldCentre(screen->getFigureImage(1)));
    EXPECT_EQ(screen->getChosenFigure(), 0);
    EXPECT_TRUE(screen->getFemaleMarker()->isVisible());
}

TEST_F(CreateroleLayerTest, TheFigureTouchFollowsTheScreenOffsetOnBothAxes) {
    // A taller screen than the design: the visible centre stands 64 above the design's.
    CCEGLView::sharedOpenGLView()->setFrameSize(960, 768);
    CCEGLView::sharedOpenGLView()->setDesignResolutionSize(960, 640, kResolutionFixedWidth);
    CreateroleLayer* screen = pushScreen();
    ASSERT_EQ(text(screen->designOffset), text(CCPoint(0, 64)));
    CCNode* figure1 = screen->getFigureImage(1);
    // Near figure 1's top edge on screen: inside it only when y is offset too.
    driver.tap(figure1->convertToWorldSpace(CCPoint(120, 355)));
    EXPECT_EQ(screen->getChosenFigure(), 1);
    // Just under its lower edge on screen: not figure 1, though it would be without the y offset.
    driver.tap(worldCentre(screen->getFigureImage(0)));
    ASSERT_EQ(screen->getChosenFigure(), 0);
    // The height -20 lies outside 0 to 360 but inside the unshifted -64 to 296, so a missing
    // offset would choose figure 1 here.
    driver.tap(figure1->convertToWorldSpace(CCPoint(120, -20)));
    EXPECT_EQ(screen->getChosenFigure(), 0);
}

TEST_F(CreateroleLayerTest, AnEmptyNameShowsATipAndSendsNothing) {
    CreateroleLayer* screen = pushScreen();
    // Makes the count of 0 below speak for these presses alone.
    server.clearRequests();
    pressCreate(screen);
    settle();
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_NE(logintest::findLabel(screen->getSceneRoot(), "请输入昵称"), nullptr);
    // A name typed but never finished is no name yet either.
    driver.tap(worldCentre(screen->getCreateButton()));
    settle();
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(CreateroleLayerTest, TheNameArrivesByteForByteAndASecondPressSendsNothing) {
    server.on("user", "createByAccountId", Reply::ok(created(30001)));
    HubRecordingCreateroleLayer* screen = pushRecordingScreen();
    screen->retain();                      // it leaves the screens on success
    // Fills the box to its limit of 7 characters, yet takes 11 bytes in UTF-8, as the first two
    // characters need three each.
    const std::string name = "小明&p4=1";  // seven characters that would break a raw form
    typeName(screen, name);
    EXPECT_EQ(screen->getNickname(), name);
    // Holding the reply keeps the first request in flight while the second press is made.
    // Otherwise the answer might arrive first and the second press would test nothing.
    server.holdReplies();
    driver.tap(worldCentre(screen->getCreateButton()));
    EXPECT_TRUE(screen->isRequestInFlight());
    pressCreate(screen);
    // The request has to reach the server before the replies are released, so that the press is
    // known to have been sent.
    ASSERT_TRUE(server.waitForRequests(1));
    server.releaseReplies();
    settle();
    EXPECT_EQ(requestsFor("user", "createByAccountId"), 1u);
    const std::vector<wz::gameserver::RecordedRequest> requests = server.requests();
    // Counts requests of every kind, so a success must not trigger another call either.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/meskw/user/createByAccountId");
    EXPECT_EQ(requests[0].params, (std::vector<std::string>{"2", std::to_string(kAccountId), "0", name}));
    EXPECT_TRUE(logged("a create request is already on its way"));

    // The new character is stored and the hub takes the screen's place.
    ASSERT_NE(WzModelCenter::getSingleton()->getLoginInfo(), nullptr);
    EXPECT_EQ(WzModelCenter::getSingleton()->getLoginInfo()->characters().charid(), 30001);
    EXPECT_EQ(screen->hubs, 1);
    // A count of 1 means the hub replaced the screen; stacked on top of it, there would be two
    // layers.
    EXPECT_EQ(RootLayer::getInstance()->getLayerContainerCount(), 1);
    EXPECT_EQ(screen->getParent(), nullptr);
    // Each loading indicator shown must be taken down again; a count left above 0 means one is
    // still up.
    EXPECT_EQ(WzLoading::getCount(), 0);
    screen->release();
}

TEST_F(CreateroleLayerTest, ARejectedNameKeepsTheScreenAndTheNameAndSaysSo) {
    struct Case {
        const char* prompt;  // the header's prompt with result 1006
        const char* tip;
    };
    // A prompt in the reply's header is shown as it is; an empty one falls back to the screen's
    // own tip.
    const Case cases[] = {{"昵称已存在", "昵称已存在"}, {"", CreateroleLayer::kNameRejectedTip}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        LoginResp rejected;
        rejected.set_result(CreateroleLayer::kNameRejectedResult);
        // The header reports 200 and the rejection sits in the message's result, so the screen has
        // to look at both.
        server.on("user", "createByAccountId", Reply::framed(clienttest::head(200, c.prompt), rejected));
        CreateroleLayer* screen = pushScreen();
        typeName(screen, "重名");
        pressCreate(screen);
        settle();
        EXPECT_EQ(screen->getParent(), RootLayer::getInstance()->getLayerContainer());
        EXPECT_STREQ(screen->getEditBox()->getText(), "重名");
        EXPECT_EQ(screen->getNickname(), "重名");
        EXPECT_NE(logintest::findLabel(screen->getSceneRoot(), c.tip), nullptr);
        EXPECT_FALSE(screen->isRequestInFlight());
        EXPECT_EQ(WzLoading::getCount(), 0);
        // The player may press again.
        server.clearRequests();
        // Pressing again without retyping shows that the name was kept and that the in-flight mark
        // was cleared.
        pressCreate(screen);
        settle();
        EXPECT_EQ(server.requestCount(), 1u);
        screen->removeFromParent();
    }
}

TEST_F(CreateroleLayerTest, FailuresKeepTheScreen) {
    struct Case {
        const char* name;
        Reply reply;
        bool dialog;
    };
    // The last field tells whether the failure leaves something in the tip container; of these
    // three, just the empty body does.
    const Case cases[] = {{"refused", Reply::failure(500, "服务器维护中"), false},
                          {"empty body", Reply::emptyBody(), true},
                          {"one byte", Reply::raw(std::string(1, '\0')), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("user", "createByAccountId", c.reply);
        CreateroleLayer* screen = pushScreen();
        typeName(screen, "名字");
        pressCreate(screen);
        settle();
        EXPECT_EQ(screen->getParent(), RootLayer::getInstance()->getLayerContainer());
        EXPECT_EQ(WzModelCenter::getSingleton()->getLoginInfo()->accountid(), kAccountId);
        EXPECT_EQ(RootLayer::getInstance()->getTipContainer()->getChildrenCount() > 0, c.dialog);
        EXPECT_EQ(WzLoading::getCount(), 0);
        // Clears the dialog, or the next case would count it as its own.
        RootLayer::getInstance()->removeTip();
        screen->removeFromParent();
    }
}

// The reply lands after the screen has gone: after a log-out nothing changes; otherwise the
// character exists on the server and the login keeps it, but the screens are left alone.
TEST_F(CreateroleLayerTest, AReplyAfterTheScreenHasGoneChangesNoScreenAndOnlyALogOutDropsIt) {
    struct Case {
        const char* name;
        bool logOut;
    } cases[] = {{"a log-out meanwhile", true}, {"the screen removed", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoginResp before;
        before.set_result(LoginLayer::kNewAccountResult);
        before.set_accountid(kAccountId);
        // Logs in again for each case, because the log-out case deletes the stored account.
        logIn(before);
        server.on("user", "createByAccountId", Reply::ok(created(30001)));
        HubRecordingCreateroleLayer* screen = pushRecordingScreen();
        typeName(screen, "晚到");
        server.holdReplies();
        pressCreate(screen);
        ASSERT_TRUE(server.waitForRequests(1));
        // The test still reads hubs after the screen has been removed, so it needs a reference of
        // its own before the removal.
        screen->retain();
        RootLayer::getInstance()->removeLayChild();
        if (c.logOut) WzModelCenter::getSingleton()->DeleteAllData();
        // Stands for whatever screen came next. A late reply that still opened the hub would show
        // in hubs or push this layer out.
        CCLayer* fresh = CCLayer::create();
        RootLayer::getInstance()->pushLayer(fresh, 0);
        server.releaseReplies();
        settle();
        EXPECT_EQ(screen->hubs, 0);
        EXPECT_EQ(fresh->getParent(), RootLayer::getInstance()->getLayerContainer());
        const LoginResp* stored = WzModelCenter::getSingleton()->getLoginInfo();
        if (c.logOut) {
            EXPECT_EQ(stored, nullptr);
        } else {
            ASSERT_NE(stored, nullptr);
            EXPECT_EQ(stored->characters().charid(), 30001);
        }
        EXPECT_EQ(WzLoading::getCount(), 0);
        screen->release();
        RootLayer::getInstance()->clearLayerContainer();
        server.clearRequests();
    }
}

TEST_F(CreateroleLayerTest, AResultOtherThanTheNamesOwnIsARefusal) {
    // The reply carries a complete character, so result 7 is the one thing that makes it a
    // refusal. If the screen ignored the result, 30001 would be stored and the hub opened.
    LoginResp refused = created(30001);
    refused.set_result(7);
    server.on("user", "createByAccountId", Reply::framed(clienttest::head(200, "角色创建失败"), refused));
    HubRecordingCreateroleLayer* screen = pushRecordingScreen();
    screen->retain();
    typeName(screen, "名字");
    pressCreate(screen);
    settle();
    EXPECT_EQ(screen->hubs, 0);
    EXPECT_EQ(screen->getParent(), RootLayer::getInstance()->getLayerContainer());
    EXPECT_EQ(WzModelCenter::getSingleton()->getLoginInfo()->characters().charid(), 0) << "nothing stored";
    EXPECT_NE(logintest::findLabel(screen->getSceneRoot(), "角色创建失败"), nullptr);
    EXPECT_EQ(WzLoading::getCount(), 0);
    screen->release();
}

// A create reply without the new character would open the hub for character 0: it is a
// failure, the screen stays with the stored account, and the player may press again.
TEST_F(CreateroleLayerTest, ACreateReplyWithoutItsCharacterIsAFailure) {
    LoginResp noCharacter;
    noCharacter.set_result(0);
    noCharacter.set_accountid(kAccountId);
    LoginResp characterZero = created(0);
    GoldCollectionResp otherType;
    otherType.set_numtolimit(40);
    // Four ways to arrive without a usable character: nothing set, an account without characters,
    // characters with id 0, and bytes of another message. All are expected to end in the same tip
    // and the same log line.
    const std::pair<const char*, Reply> cases[] = {{"an empty message", Reply::ok(LoginResp())},
                                                   {"no characters", Reply::ok(noCharacter)},
                                                   {"a character without id", Reply::ok(characterZero)},
                                                   {"a message of another type", Reply::ok(otherType)}};
    for (const auto& [name, reply] : cases) {
        SCOPED_TRACE(name);
        server.on("user", "createByAccountId", reply);
        HubRecordingCreateroleLayer* screen = pushRecordingScreen();
        screen->retain();
        typeName(screen, "名字");
        // Counting starts here, so the totals at the end of the case cover the two taps and
        // whatever they set off.
        server.clearRequests();
        driver.tap(worldCentre(screen->getCreateButton()));
        settle();
        // Gives a hub opened with a delay the time to show before hubs is checked.
        driver.advanceSeconds(0.5);
        EXPECT_EQ(screen->hubs, 0);
        EXPECT_EQ(screen->getParent(), RootLayer::getInstance()->getLayerContainer());
        const LoginResp* stored = WzModelCenter::getSingleton()->getLoginInfo();
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->accountid(), kAccountId) << "the new account's login stays";
        EXPECT_EQ(stored->characters().charid(), 0);
        EXPECT_NE(logintest::findLabel(screen->getSceneRoot(), WzModel::kUnreadableReplyTip), nullptr);
        EXPECT_TRUE(logged("carries no characters"));
        EXPECT_FALSE(screen->isRequestInFlight());
        EXPECT_EQ(WzLoading::getCount(), 0);
        driver.advanceSeconds(2);
        driver.tap(worldCentre(screen->getCreateButton()));
        settle();
        // Two creates and two requests in total: both taps were sent, and nothing else went out
        // between them.
        EXPECT_EQ(requestsFor("user", "createByAccountId"), 2u);
        EXPECT_EQ(server.requestCount(), 2u) << "nothing is sent for character 0";
        screen->removeFromParent();
        screen->release();
        // Otherwise this case's log line would satisfy the next case's check.
        logs.clear();
    }
}

TEST_F(CreateroleLayerTest, WithoutItsSceneFileTheScreenStillBuilds) {
    // Overwrites the scene file with an empty one after the set-up, before the screen is built
    // from it.
    dir.write("res/ccb/name.ccbi", "");
    CreateroleLayer* screen = pushScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getCreateButton(), nullptr);
    EXPECT_EQ(screen->getChosenFigure(), 0);
    // With no scene there are no figures to hit, so this call just has to return without touching
    // a missing node.
    screen->chooseAt(CCPoint(480, 320));
    EXPECT_TRUE(logged("has no create button"));
}

TEST_F(CreateroleLayerTest, TheLoginScreenHandsANewAccountToRoleCreationAfterTheTutorial) {
    // Drops the account the fixture logged in, so that this test gets its login from the server's
    // reply to the token instead.
    WzModelCenter::getSingleton()->DeleteAllData();
    WzModelCenter::getSingleton()->setLoginInfo("token");
    LoginResp login;
    login.set_result(LoginLayer::kNewAccountResult);
    login.set_accountid(kAccountId);
    server.on("user", "loginByPPToken", Reply::ok(login));
    LoginLayer* loginScreen = pushLoginScreen();
    settle();
    // The argument is not the server id: choosing 1 here ends as server 2 on the role screen
    // below.
    loginScreen->chooseServer(1);
    loginScreen->menuLoginCallback(nullptr, nullptr);
    settle();
    BattleSceneLayer* battle = BattleSceneLayer::existing();
    ASSERT_NE(battle, nullptr) << "the tutorial fight starts";
    EXPECT_EQ(battle->getBattleType(), 4);
    driver.advanceFrames(2);
    battle->guideEnd(nullptr);  // the fight's end, as its last guide step calls it
    driver.advanceFrames(3);
    EXPECT_EQ(BattleSceneLayer::existing(), nullptr);
    ASSERT_EQ(RootLayer::getInstance()->getLayerContainerCount(), 1);
    CCNode* next =
        static_cast<CCNode*>(RootLayer::getInstance()->getLayerContainer()->getChildren()->objectAtIndex(0));
    // The container hands out plain objects, so the dynamic cast is what proves that the next
    // layer really is the role screen.
    auto* role = dynamic_cast<CreateroleLayer*>(next);
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->getServerId(), 2);
    EXPECT_EQ(WzLoading::getCount(), 0);
}

// A role screen that cannot be built.
class NoRoleLoginLayer : public LoginLayer {
public:
    NoRoleLoginLayer() : LoginLayer(false) {}

protected:
    // A null return plays the failed build that the login screen has to survive.
    CCLayer* createRoleScreen(int) override { return nullptr; }
    // Does nothing, so no fight runs and the test can announce its end itself.
    void startTutorialFight() override {}
};

TEST_F(CreateroleLayerTest, WithoutARoleScreenTheLoginScreenStays) {
    auto* login = new NoRoleLoginLayer();
    ASSERT_TRUE(login->init());
    login->autorelease();
    RootLayer::getInstance()->pushLayer(login, 0);
    // A new account's login starts the tutorial fight, whose end asks for role creation.
    WzModelCenter::getSingleton()->setLoginInfo("token");
    LoginResp account;
    account.set_result(LoginLayer::kNewAccountResult);
    account.set_accountid(20001);
    server.on("user", "loginByPPToken", wz::gameserver::Reply::ok(account));
    settle();
    login->menuLoginCallback(nullptr, nullptr);
    settle();
    // Announces the fight's end by hand. Observers run before postNotification returns, so the
    // result can be checked at once without settling.
    CCNotificationCenter::sharedNotificationCenter()->postNotification("CreateRole", nullptr);
    EXPECT_EQ(login->getParent(), RootLayer::getInstance()->getLayerContainer());
    // One layer, and it is the login screen: it must not be removed before its replacement is
    // known to exist, or the player would face an empty container.
    EXPECT_EQ(RootLayer::getInstance()->getLayerContainerCount(), 1);
    EXPECT_TRUE(logged("role creation could not be built"));
}

}  // namespace
