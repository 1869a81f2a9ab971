// Every action of the login and account screens against the local game server, played on the
// real screens with real touches and the shell's own sharing clients: the server list, the
// log-in, role creation, the microblog binding and account, and the share report. The rows'
// replies are refused, unreadable, about another account, or leave out one field of a record
// they carry. A failure shows its tip and changes nothing stored; a log-in or role creation
// that succeeds stores its whole reply as the new state; a share gives nothing.
#include "AppController.h"
#include "BattleSceneLayer.h"
#include "CampaignScreens.h"
#include "CreateroleLayer.h"
#include "KeychainStore.h"
#include "LocalMicroblogClient.h"
#include "LoginTestSupport.h"
#include "MainLayer.h"
#include "MainUILayer.h"
#include "PlatformSettings.h"
#include "RegistLayer.h"
#include "Scenario.h"
#include "SettingLayer.h"
#include "ShareLayer.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "extensions/GUI/CCEditBox/CCEditBox.h"
#include "testing/WidgetDriver.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/text_format.h>
#include <google/protobuf/util/message_differencer.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace cocos2d;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using wz::gameserver::Reply;

const char kUid[] = "mb-uid-5150";
const char kMicroblogToken[] = "mb-token-5150";
const char kName[] = "阿明";
constexpr int kNewAccount = 20002;

// A reply of the demo's scenario, or of the new account's, as its message.
template <typename M>
M scenarioReply(const std::string& file) {
    std::ifstream in(std::string(WZ_SOURCE_DIR) + "/" + file);
    EXPECT_TRUE(in.is_open()) << file;
    std::stringstream text;
    text << in.rdbuf();
    M message;
    EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(text.str(), &message)) << file;
    return message;
}
LoginResp demoLogin() {
    return scenarioReply<LoginResp>("tools/demo/scenario/user/loginByPPToken.txt");
}
LoginResp newAccountLogin() {
    return scenarioReply<LoginResp>("tests/e2e/newaccount/scenario/user/loginByPPToken.txt");
}
LoginResp createdRole() {
    return scenarioReply<LoginResp>("tests/e2e/newaccount/scenario/user/createByAccountId.txt");
}

// Bodies that cannot be read as a reply.
Reply oneByte() {
    return Reply::raw(std::string(1, '\0'));
}
Reply headerPastTheEnd() {
    return Reply::raw(std::string("\x00\x10\x08", 3));
}
Reply headerThatDoesNotParse() {
    return Reply::raw(std::string("\x00\x03\xff\xff\xff", 5));
}
Reply noHeader() {
    return Reply::raw(std::string(2, '\0'));
}

// Everything the account screens keep, as the row's checks read it.
struct Stored {
    std::string login;  // the stored login reply as text; "(none)"
    LoginResp record;   // the same, as a message
    std::string uid, token, authorised;
    bool deviceAccount = false;
    std::string screens;  // the screen container's screens, bottom first
    std::string dialogs;  // the tip container's dialogs (the registration)
    std::string list;     // the login screen's server list and bar
    bool operator==(const Stored& o) const {
        return login == o.login && uid == o.uid && token == o.token && authorised == o.authorised &&
               deviceAccount == o.deviceAccount && screens == o.screens && dialogs == o.dialogs &&
               list == o.list;
    }
};
std::ostream& operator<<(std::ostream& out, const Stored& s) {
    return out << "screens [" << s.screens << "] dialogs [" << s.dialogs << "] list [" << s.list
               << "] keychain [" << s.uid << "|" << s.token << "|" << s.authorised << "] device account "
               << s.deviceAccount << "\nlogin " << s.login;
}

// A stored login as text, without the two recovery counters: while the hub is up its stamina
// countdowns keep them, second by second.
std::string loginText(LoginResp login) {
    login.clear_energycounter();
    login.clear_robenergycounter();
    return login.DebugString();
}

std::string kinds(CCNode* container) {
    std::string all;
    if (!container || container->getChildrenCount() == 0) return all;
    for (CCObject* child : container->getChildren()->data()) {
        CCNode* node = static_cast<CCNode*>(child);
        if (dynamic_cast<LoginLayer*>(node))
            all += "login ";
        else if (dynamic_cast<CreateroleLayer*>(node))
            all += "role ";
        else if (dynamic_cast<MainLayer*>(node))
            all +=
                node->getTag() == kCCNodeTagInvalid ? "hub " : "hub(" + std::to_string(node->getTag()) + ") ";
        else if (dynamic_cast<RegistLayer*>(node))
            all += "registration ";
        else
            all += "other ";
    }
    return all;
}

// One row: the reply, whether it fails, the tip it shows, and what is checked afterwards
// (for a failure: by default, that nothing stored changed).
struct Row {
    std::string what;
    std::function<Reply()> reply;
    bool fails;
    std::string tip;
    std::function<void(const Stored& before, const Stored& after)> check = nullptr;
    // What happens while the reply is out (a log-out).
    std::function<void()> meanwhile = nullptr;
};

// The rows that leave out each field of the record at `path` below a reply (LoginResp's
// "characters"), starting from `full`. Leaving out a field in `needed` is a failure with the
// tip; any other is accepted and `accepted` checks it with the reply sent.
template <typename M>
std::vector<Row> leaveOutEach(const M& full, const std::string& path, const std::vector<std::string>& needed,
                              const std::function<void(const M&, const Stored&, const Stored&)>& accepted) {
    std::vector<Row> rows;
    const M probe;
    const Message* record = &probe;
    if (!path.empty()) {
        const FieldDescriptor* f = probe.GetDescriptor()->FindFieldByName(path);
        EXPECT_NE(f, nullptr) << path;
        record = &probe.GetReflection()->GetMessage(probe, f);
    }
    const auto* type = record->GetDescriptor();
    for (int i = 0; i < type->field_count(); ++i) {
        const FieldDescriptor* f = type->field(i);
        const Message* carried = &full;
        if (!path.empty())
            carried = &full.GetReflection()->GetMessage(full, full.GetDescriptor()->FindFieldByName(path));
        const bool set = f->is_repeated() ? carried->GetReflection()->FieldSize(*carried, f) > 0
                                          : carried->GetReflection()->HasField(*carried, f);
        if (!set) continue;
        M sent = full;
        Message* m = &sent;
        if (!path.empty())
            m = sent.GetReflection()->MutableMessage(&sent, sent.GetDescriptor()->FindFieldByName(path));
        m->GetReflection()->ClearField(m, f);
        const bool need = std::find(needed.begin(), needed.end(), f->name()) != needed.end();
        Row row{"without " + (path.empty() ? "" : path + ".") + f->name(), [sent] { return Reply::ok(sent); },
                need, need ? WzModel::kUnreadableReplyTip : ""};
        if (!need) row.check = [accepted, sent](const Stored& b, const Stored& a) { accepted(sent, b, a); };
        rows.push_back(row);
    }
    return rows;
}

class AccountRepliesTest : public logintest::LoginTest {
protected:
    void SetUp() override {
        logintest::LoginTest::SetUp();
        for (const char* scene : {"name", "setting", "mainui", "mainui_top", "window"}) installScene(scene);
        sheet("name/creat_front.plist", "name/creat_front.png",
              {{"creat_figure_0.png", CCSize(240, 360)},
               {"creat_figure_1.png", CCSize(240, 360)},
               {"name_create_btn.png", CCSize(160, 70)},
               {"creat_front_1.png", CCSize(200, 200)}});
        // The demo server answers whatever the hub asks; each row answers its own action.
        ASSERT_TRUE(wz::gameserver::Scenario::install(std::string(WZ_SOURCE_DIR) + "/tools/demo/scenario",
                                                      server, server.port()));
        server.on("gate", "servers", Reply::headless(servers));
        wz::Settings& settings = wz::Settings::instance();
        settings.set(wzplatform::setting::kStoreToken, "store-token-77");
        settings.set(wzplatform::setting::kMicroblogAppKey, "1234567890");
        settings.set(wzplatform::setting::kMicroblogUserId, kUid);
        settings.set(wzplatform::setting::kMicroblogAccessToken, kMicroblogToken);
        auto microblog = std::make_unique<wzplatform::LocalMicroblogClient>(dir.str() + "/");
        wzplatform::MicroblogClient::install(std::move(microblog));
        AppController::LaunchOptions options;
        options.screenWidth = CCEGLView::sharedOpenGLView()->getFrameSize().width;
        options.screenHeight = CCEGLView::sharedOpenGLView()->getFrameSize().height;
        controller = std::make_unique<AppController>();
        controller->didFinishLaunching(options);
        settle();
    }
    void TearDown() override {
        reset();
        controller.reset();
        wzplatform::MicroblogClient::install(nullptr);
        logintest::LoginTest::TearDown();
    }

    // Back to a device that has just started: no screen, no login, no microblog account.
    void reset() {
        if (BattleSceneLayer* battle = BattleSceneLayer::existing()) {
            battle->guideEnd(nullptr);
            driver.advanceFrames(3);
        }
        RootLayer* root = RootLayer::getInstance();
        root->dismissAllDialog();
        root->removeTip();
        root->clearLayerContainer();
        driver.advanceSeconds(2);
        WzModelCenter::getSingleton()->DeleteAllData();
        for (const char* key : {KEY_WEIBOUID, KEY_WEIBOTK, KEY_WEIBORT}) KeychainStore::remove(key);
        // The root layer outlives the tests: a fresh start has no account made from the device yet.
        root->setDeviceAccountStatus(true);
        server.on("gate", "servers", Reply::headless(servers));
        server.on("user", "loginByPPToken", Reply::ok(demoLogin()));
        server.clearRequests();
        logs.clear();
    }

    Stored stored() const {
        Stored s;
        const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
        s.login = login ? loginText(*login) : "(none)";
        if (login) s.record = *login;
        s.uid = getweiboUID();
        s.token = KeychainStore::loadText(KEY_WEIBOTK);
        s.authorised = getweiboRT();
        s.deviceAccount = RootLayer::getInstance()->getDeviceAccountStatus();
        s.screens = kinds(RootLayer::getInstance()->getLayerContainer());
        s.dialogs = kinds(RootLayer::getInstance()->getTipContainer());
        if (LoginLayer* screen = loginScreen()) {
            if (const std::vector<Server>* list = screen->getServerList()) {
                for (const Server& server : *list) s.list += std::to_string(server.id()) + " ";
            } else {
                s.list = "(none) ";
            }
            s.list += std::string("| ") + screen->getZoneLabel()->getString() + "|" +
                      screen->getNameLabel()->getString() + "|" + screen->getStatusLabel()->getString();
        }
        return s;
    }
    template <typename T>
    T* screenOf() const {
        CCNode* container = RootLayer::getInstance()->getLayerContainer();
        if (container->getChildrenCount() == 0) return nullptr;
        for (CCObject* child : container->getChildren()->data())
            if (T* s = dynamic_cast<T*>(static_cast<CCNode*>(child))) return s;
        return nullptr;
    }
    LoginLayer* loginScreen() const { return screenOf<LoginLayer>(); }
    int tips(const std::string& text) const {
        return text.empty() ? 0 : countLabels(RootLayer::getInstance(), text);
    }
    static int countLabels(CCNode* node, const std::string& text) {
        if (!node) return 0;
        int n = 0;
        if (auto* label = dynamic_cast<CCLabelTTF*>(node)) n += text == label->getString() ? 1 : 0;
        if (node->getChildrenCount() == 0) return n;
        for (CCObject* child : node->getChildren()->data())
            n += countLabels(static_cast<CCNode*>(child), text);
        return n;
    }
    // A tap at the middle of what the screen shows, and the clock run on as a hand would.
    void tapOn(CCNode* node) {
        ASSERT_NE(node, nullptr);
        driver.tap(headless::worldCentreOf(node));
    }

    // The roads of the player.
    void openLoginScreen() {
        pushLoginScreen();
        settle();
        driver.advanceSeconds(pace);
        ASSERT_NE(loginScreen(), nullptr);
        ASSERT_NE(loginScreen()->getServerList(), nullptr) << "the list arrived";
    }
    void logInThroughTheScreen() {
        ASSERT_NO_FATAL_FAILURE(openLoginScreen());
        ASSERT_NO_FATAL_FAILURE(tapOn(loginScreen()->getLoginButton()));
        settle();
        driver.advanceSeconds(pace);
    }
    void reachTheHub() {
        ASSERT_NO_FATAL_FAILURE(logInThroughTheScreen());
        ASSERT_NE(screenOf<MainLayer>(), nullptr) << allLogs();
    }
    // A new account: the tutorial fight, then role creation with the nickname typed.
    void reachRoleCreation() {
        server.on("user", "loginByPPToken", Reply::ok(newAccountLogin()));
        ASSERT_NO_FATAL_FAILURE(logInThroughTheScreen());
        BattleSceneLayer* battle = BattleSceneLayer::existing();
        ASSERT_NE(battle, nullptr) << "the tutorial fight starts";
        battle->guideEnd(nullptr);  // the fight's end, as its last guide step calls it
        driver.advanceFrames(3);
        CreateroleLayer* role = screenOf<CreateroleLayer>();
        ASSERT_NE(role, nullptr);
        ASSERT_TRUE(headless::typeText(driver, role->getEditBox(), kName, true));
        driver.advanceSeconds(pace);
    }
    void reachTheSettings() {
        ASSERT_NO_FATAL_FAILURE(reachTheHub());
        MainUILayer* hub = screenOf<MainLayer>()->getHub();
        ASSERT_NE(hub, nullptr);
        ASSERT_NO_FATAL_FAILURE(tapOn(hub->getSceneRoot()->getChildByTag(MainUILayer::kSettingsButton)));
        driver.advanceSeconds(pace);
        ASSERT_EQ(RootLayer::getInstance()->getDialogStack().size(), 1u) << "the settings are open";
    }
    // The registration dialog over the login screen, where its opener puts it.
    void reachTheRegistration() {
        ASSERT_NO_FATAL_FAILURE(openLoginScreen());
        RootLayer::getInstance()->addTipDialog(RegistLayer::create(), false, RootLayer::kRegistDialogTag);
        driver.advanceSeconds(pace);
    }
    // The share popup as the sweep's result opens it, over the hub.
    void reachTheSharePopup() {
        ASSERT_NO_FATAL_FAILURE(reachTheHub());
        CampaignScreens::openShare(screenOf<MainLayer>());
        driver.advanceSeconds(pace);
    }
    ShareLayer* sharePopup() const {
        MainLayer* hub = screenOf<MainLayer>();
        if (!hub || hub->getChildrenCount() == 0) return nullptr;
        for (CCObject* child : hub->getChildren()->data())
            if (auto* popup = dynamic_cast<ShareLayer*>(static_cast<CCNode*>(child))) return popup;
        return nullptr;
    }
    // The player logs off in the store's user centre; the game returns to a fresh login screen.
    void logOutAtTheStore() {
        store->logout();
        wzplatform::MainLoop::drain();
    }
    // The microblog app: the player authorises there, and it reopens the game with the outcome.
    void authoriseTheMicroblogAccount() {
        ASSERT_TRUE(wzplatform::MicroblogClient::shared().authorize());
        wzplatform::MainLoop::drain();
    }

    // One action: the road to the moment before the request, and the player's step that sends it.
    struct Action {
        const char* module;
        const char* action;
        std::function<void()> reach;
        std::function<void()> send;
        std::vector<Row> rows;
    };

    void play(const Action& a, const Row& row) {
        SCOPED_TRACE(std::string(a.module) + "/" + a.action + ": " + row.what + " at " +
                     std::to_string(pace) + " s");
        reset();
        ASSERT_NO_FATAL_FAILURE(a.reach());
        server.on(a.module, a.action, row.reply());
        const std::size_t sent = requestsFor(a.module, a.action);
        server.holdReplies();
        // A row that stops early lets the replies go, so the next row's road is answered.
        struct Release {
            wz::gameserver::GameServer& server;
            ~Release() { server.releaseReplies(); }
        } release{server};
        ASSERT_NO_FATAL_FAILURE(a.send());
        // Other screens' requests may come first.
        while (requestsFor(a.module, a.action) < sent + 1)
            ASSERT_TRUE(server.waitForRequests(server.requestCount() + 1)) << "the step sends the action";
        ASSERT_EQ(requestsFor(a.module, a.action), sent + 1) << "the step sends the action once";
        if (row.meanwhile) row.meanwhile();
        const Stored before = stored();
        const int tipsBefore = tips(row.tip);
        const int unreadableBefore = tips(WzModel::kUnreadableReplyTip);
        server.releaseReplies();
        settle();
        const bool tipped = tips(row.tip) > tipsBefore;
        const bool unreadable = tips(WzModel::kUnreadableReplyTip) > unreadableBefore;
        if (row.fails) {
            if (!row.tip.empty()) {
                EXPECT_TRUE(tipped) << "the tip " << row.tip << "\n" << allLogs();
            }
            driver.advanceSeconds(pace);
            const Stored after = stored();
            if (row.check) {
                row.check(before, after);
            } else {
                EXPECT_EQ(after, before) << "nothing stored changes";
            }
        } else {
            EXPECT_FALSE(unreadable) << "no tip\n" << allLogs();
            // What the reply stored, before the screens that follow run their own rules on it.
            if (row.check) row.check(before, stored());
            driver.advanceSeconds(pace);
        }
        EXPECT_EQ(WzLoading::getCount(), 0);
    }
    void playAll(const Action& a) {
        for (double p : {0.5, 2.0}) {
            pace = p;
            for (const Row& row : a.rows) play(a, row);
        }
    }

    std::unique_ptr<AppController> controller;
    double pace = 0.5;
};

// What a log-in or role creation stores when it succeeds: exactly the reply, as the new state.
// Once the hub is up, its stamina countdowns keep the two recovery counters from its first frame.
void expectStoredAsSent(const LoginResp& sent, bool hubUp = true) {
    const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    ASSERT_NE(login, nullptr);
    std::string differences;
    google::protobuf::util::MessageDifferencer d;
    if (hubUp) {
        for (const char* counter : {"energyCounter", "robEnergyCounter"})
            d.IgnoreField(LoginResp::descriptor()->FindFieldByName(counter));
    }
    d.ReportDifferencesToString(&differences);
    EXPECT_TRUE(d.Compare(sent, *login)) << differences;
}

// The list comes from the gate when the screen opens. A list is taken only when it is read and
// its result is 0; an entry without an id or an address is refused when the player logs in
// with it.
TEST_F(AccountRepliesTest, TheServerListIsTakenOnlyWhenItIsRead) {
    GetServersResp refused = servers;
    refused.set_result(3);
    auto listed = [](const std::string& list) {
        return [list](const Stored&, const Stored& after) { EXPECT_EQ(after.list, list); };
    };
    Action a{"gate", "servers", [] {}, [this] { pushLoginScreen(); }, {}};
    a.rows = {
        {"the list", [this] { return Reply::headless(servers); }, false, "", listed("1 2 | 1区|一服|可用")},
        {"the list under a good header", [this] { return Reply::ok(servers); }, false, "",
         listed("1 2 | 1区|一服|可用")},
        {"refused in its message", [refused] { return Reply::headless(refused); }, true,
         WzModel::kRefusedTip},
        {"refused by its header", [] { return Reply::failure(500, "网关维护中"); }, true, "网关维护中"},
        {"a message that does not parse", [] { return Reply::raw(std::string("\x00\x00\xff\xff\xff", 5)); },
         true, WzModel::kUnreadableReplyTip},
        {"one byte", oneByte, true, WzModel::kUnreadableReplyTip},
        {"a header past the end", headerPastTheEnd, true, WzModel::kUnreadableReplyTip}};
    // The first server, the one chosen, without each of its fields: what the bar shows, and
    // whether the login button logs in with it.
    struct Field {
        const char* name;
        const char* bar;
        bool logsIn;
        const char* ids = "1 2 | ";
    };
    const Field fields[] = {{"id", "0区|一服|可用", false, "0 2 | "},
                            {"name", "1区||可用", true},
                            {"ip", "1区|一服|可用", false},
                            {"port", "1区|一服|可用", false},
                            {"status", "1区|一服|", true}};
    for (const Field& f : fields) {
        GetServersResp list = servers;
        Server* first = list.mutable_server(0);
        first->GetReflection()->ClearField(first, first->GetDescriptor()->FindFieldByName(f.name));
        a.rows.push_back(
            {std::string("the first server without ") + f.name, [list] { return Reply::headless(list); },
             false, "",
             [this, f](const Stored&, const Stored& after) {
                 EXPECT_EQ(after.list, std::string(f.ids) + f.bar);
                 const int remembered = CCUserDefault::sharedUserDefault()->getIntegerForKey("ID", 0);
                 const std::string address = RequestCenter::getSingleton()->baseUrl;
                 const int badTips = tips(RequestCenter::kBadServerTip);
                 ASSERT_NO_FATAL_FAILURE(tapOn(loginScreen()->getLoginButton()));
                 settle();
                 EXPECT_EQ(requestsFor("user", "loginByPPToken"), f.logsIn ? 1u : 0u);
                 if (f.logsIn) {
                     EXPECT_EQ(server.requests().back().params[0], "1") << "the server chosen";
                     EXPECT_NE(screenOf<MainLayer>(), nullptr);
                 } else {
                     EXPECT_GT(tips(RequestCenter::kBadServerTip), badTips) << "the tip";
                     EXPECT_EQ(CCUserDefault::sharedUserDefault()->getIntegerForKey("ID", 0), remembered);
                     EXPECT_EQ(RequestCenter::getSingleton()->baseUrl, address);
                     EXPECT_NE(loginScreen(), nullptr);
                 }
                 driver.advanceSeconds(pace);
             }});
    }
    playAll(a);
}

// The log-in stores its whole reply as the new state (the Part's design, nothing stored yet to
// keep): with its character the hub follows; a new account (1005) with its account goes into
// the tutorial fight. Without them, refused or unreadable, nothing is stored and the screen stays.
TEST_F(AccountRepliesTest, TheLogInStoresItsWholeReplyOrNothing) {
    auto toTheHub = [](const LoginResp& sent, const Stored&, const Stored& after) {
        expectStoredAsSent(sent);
        EXPECT_EQ(after.screens, "hub(5) ");
    };
    auto toTheTutorial = [](const LoginResp& sent, const Stored&, const Stored& after) {
        expectStoredAsSent(sent, false);
        EXPECT_NE(BattleSceneLayer::existing(), nullptr) << "the tutorial fight";
        EXPECT_EQ(after.screens, "login ");
    };
    LoginResp otherResult = demoLogin();
    otherResult.set_result(7);
    Action a{"user",
             "loginByPPToken",
             [this] { openLoginScreen(); },
             [this] { tapOn(loginScreen()->getLoginButton()); },
             {}};
    a.rows = {
        {"the demo's reply", [] { return Reply::ok(demoLogin()); }, false, "",
         [toTheHub](const Stored& b, const Stored& after) { toTheHub(demoLogin(), b, after); }},
        {"another result with its character", [otherResult] { return Reply::ok(otherResult); }, false, "",
         [toTheHub, otherResult](const Stored& b, const Stored& after) { toTheHub(otherResult, b, after); }},
        {"refused by its header", [] { return Reply::failure(500, "服务器维护中"); }, true, "服务器维护中"},
        {"one byte", oneByte, true, WzModel::kUnreadableReplyTip},
        {"a header past the end", headerPastTheEnd, true, WzModel::kUnreadableReplyTip},
        {"a header that does not parse", headerThatDoesNotParse, true, WzModel::kUnreadableReplyTip},
        {"no header", noHeader, true, ""},
        {"after a log-out", [] { return Reply::ok(demoLogin()); }, false, "",
         [](const Stored&, const Stored& after) {
             EXPECT_EQ(after.login, "(none)");
             EXPECT_EQ(after.screens, "login ") << "the fresh login screen";
         },
         [this] { logOutAtTheStore(); }}};
    for (const auto& rows :
         {leaveOutEach<LoginResp>(demoLogin(), "", {"characters"}, toTheHub),
          leaveOutEach<LoginResp>(demoLogin(), "characters", {"charId"}, toTheHub),
          leaveOutEach<LoginResp>(newAccountLogin(), "", {"result", "accountId"}, toTheTutorial)})
        a.rows.insert(a.rows.end(), rows.begin(), rows.end());
    playAll(a);
}

// Role creation stores the new character's whole reply as the new state, its balances as the
// server gives them. A reply about another account, without its character, refused or
// unreadable is a failure: the account's login stays and the screen with it.
TEST_F(AccountRepliesTest, RoleCreationStoresTheNewCharactersWholeReplyOrNothing) {
    auto toTheHub = [](const LoginResp& sent, const Stored&, const Stored& after) {
        expectStoredAsSent(sent);
        EXPECT_EQ(after.screens, "hub ");
    };
    LoginResp otherAccount = createdRole();
    otherAccount.set_accountid(kNewAccount + 7);
    LoginResp otherBalances = createdRole();
    otherBalances.mutable_characters()->set_gold(0);
    otherBalances.mutable_characters()->set_lancoin(999);
    otherBalances.mutable_characters()->set_robcoin(5);
    LoginResp taken;
    taken.set_result(CreateroleLayer::kNameRejectedResult);
    LoginResp otherResult = createdRole();
    otherResult.set_result(7);
    Action a{"user",
             "createByAccountId",
             [this] { reachRoleCreation(); },
             [this] { tapOn(screenOf<CreateroleLayer>()->getCreateButton()); },
             {}};
    a.rows = {
        {"the new character", [] { return Reply::ok(createdRole()); }, false, "",
         [toTheHub](const Stored& b, const Stored& after) { toTheHub(createdRole(), b, after); }},
        {"other balances", [otherBalances] { return Reply::ok(otherBalances); }, false, "",
         [toTheHub, otherBalances](const Stored& b, const Stored& after) {
             toTheHub(otherBalances, b, after);
         }},
        {"another account", [otherAccount] { return Reply::ok(otherAccount); }, true,
         WzModel::kUnreadableReplyTip},
        {"the name taken", [taken] { return Reply::ok(taken); }, true, CreateroleLayer::kNameRejectedTip},
        {"another result", [otherResult] { return Reply::ok(otherResult); }, true, WzModel::kRefusedTip},
        {"refused by its header", [] { return Reply::failure(500, "服务器维护中"); }, true, "服务器维护中"},
        {"one byte", oneByte, true, WzModel::kUnreadableReplyTip},
        {"a header that does not parse", headerThatDoesNotParse, true, WzModel::kUnreadableReplyTip},
        {"no header", noHeader, true, ""},
        {"the new character after a log-out", [] { return Reply::ok(createdRole()); }, false, "",
         [](const Stored&, const Stored& after) {
             EXPECT_EQ(after.login, "(none)");
             EXPECT_EQ(after.screens, "login ") << "the fresh login screen";
         },
         [this] { logOutAtTheStore(); }}};
    for (const auto& rows : {leaveOutEach<LoginResp>(createdRole(), "", {"characters"}, toTheHub),
                             leaveOutEach<LoginResp>(createdRole(), "characters", {"charId"}, toTheHub)})
        a.rows.insert(a.rows.end(), rows.begin(), rows.end());
    playAll(a);
}

// The binding of the microblog account the player authorised with the settings open: the login
// takes the id that was sent. Only the server's refusal forgets the authorisation; a reply that
// cannot be read, or one of an earlier login, leaves it.
TEST_F(AccountRepliesTest, TheMicroblogBindingKeepsTheAuthorisationUnlessTheServerRefuses) {
    auto bound = [](const Stored& before, const Stored& after) {
        LoginResp expected = before.record;
        expected.set_weiboid(kUid);
        EXPECT_EQ(after.login, loginText(expected));
        EXPECT_EQ(after.uid + "|" + after.token + "|" + after.authorised,
                  std::string(kUid) + "|" + kMicroblogToken + "|0");
    };
    LoginResp otherAccount;
    otherAccount.set_weiboid("mb-uid-other");
    otherAccount.mutable_characters()->set_gold(1);
    Action a{
        "user", "bindWeibo", [this] { reachTheSettings(); }, [this] { authoriseTheMicroblogAccount(); }, {}};
    a.rows = {
        {"bound", [] { return Reply::headOnly(clienttest::head(200)); }, false, "", bound},
        {"a message after its header",
         [otherAccount] { return Reply::framed(clienttest::head(200), otherAccount); }, false, "", bound},
        {"refused by its header", [] { return Reply::failure(500, "该微博已绑定"); }, true, "该微博已绑定",
         [](const Stored& before, const Stored& after) {
             EXPECT_EQ(after.uid + "|" + after.token + "|" + after.authorised, "||-1") << "disarmed";
             EXPECT_EQ(after.login, before.login);
             EXPECT_EQ(after.screens, before.screens);
         }},
        {"one byte", oneByte, true, WzModel::kUnreadableReplyTip},
        {"a header past the end", headerPastTheEnd, true, WzModel::kUnreadableReplyTip},
        {"a header that does not parse", headerThatDoesNotParse, true, WzModel::kUnreadableReplyTip},
        {"no header", noHeader, true, ""},
        {"refused after a log-out", [] { return Reply::failure(500, "该微博已绑定"); }, false, "",
         [](const Stored&, const Stored& after) {
             EXPECT_EQ(after.login, "(none)");
             EXPECT_EQ(after.uid + "|" + after.token + "|" + after.authorised,
                       std::string(kUid) + "|" + kMicroblogToken + "|0");
         },
         [this] { logOutAtTheStore(); }}};
    playAll(a);
}

// The game account made from the microblog account the player authorised with the registration
// open: only the server's success closes the dialog and counts the device's account as made.
TEST_F(AccountRepliesTest, TheMicroblogAccountIsMadeOnlyWhenTheServerSaysSo) {
    Action a{"user",
             "createAccountByWeiboId",
             [this] { reachTheRegistration(); },
             [this] { authoriseTheMicroblogAccount(); },
             {}};
    a.rows = {{"made", [] { return Reply::headOnly(clienttest::head(200)); }, false, "",
               [](const Stored& before, const Stored& after) {
                   EXPECT_FALSE(after.deviceAccount);
                   EXPECT_EQ(after.dialogs, "") << "the registration closes";
                   EXPECT_EQ(after.login, before.login);
               }},
              {"refused by its header", [] { return Reply::failure(500, "账号已存在"); }, true, "账号已存在"},
              {"one byte", oneByte, true, WzModel::kUnreadableReplyTip},
              {"a header that does not parse", headerThatDoesNotParse, true, WzModel::kUnreadableReplyTip},
              {"no header", noHeader, true, ""},
              {"made after a log-out", [] { return Reply::headOnly(clienttest::head(200)); }, false, "",
               [](const Stored&, const Stored& after) { EXPECT_TRUE(after.deviceAccount); },
               [this] { logOutAtTheStore(); }}};
    playAll(a);
}

// A share that reached the microblog app is reported; whatever the report's reply holds, the
// share gives nothing and changes nothing stored.
TEST_F(AccountRepliesTest, AShareReportGivesNothing) {
    LoginResp reward;
    reward.mutable_characters()->set_charid(10001);
    reward.mutable_characters()->set_gold(99999);
    reward.mutable_characters()->set_lancoin(999);
    auto nothing = [](const Stored& before, const Stored& after) { EXPECT_EQ(after, before); };
    Action a{"user",
             "share",
             [this] { reachTheSharePopup(); },
             [this] {
                 ShareLayer* popup = sharePopup();
                 ASSERT_NE(popup, nullptr);
                 ASSERT_NE(popup->getPanel(), nullptr);
                 tapOn(popup->getPanel()->getChildByTag(ShareLayer::kMicroblogTag));
                 EXPECT_EQ(sharePopup(), nullptr) << "the popup closes";
                 wzplatform::MainLoop::drain();  // the microblog app answers
             },
             {}};
    a.rows = {{"recorded", [] { return Reply::headOnly(clienttest::head(200)); }, false, "", nothing},
              {"a reward in its message", [reward] { return Reply::framed(clienttest::head(200), reward); },
               false, "", nothing},
              {"refused by its header", [] { return Reply::failure(500, "分享失败"); }, true, "分享失败"},
              {"one byte", oneByte, true, WzModel::kUnreadableReplyTip},
              {"a header that does not parse", headerThatDoesNotParse, true, WzModel::kUnreadableReplyTip},
              {"no header", noHeader, true, ""},
              {"refused after a log-out", [] { return Reply::failure(500, "分享失败"); }, false, "",
               [this](const Stored&, const Stored& after) {
                   EXPECT_EQ(after.login, "(none)");
                   EXPECT_EQ(after.screens, "login ");
                   EXPECT_EQ(tips("分享失败"), 0) << "the reply of the login that ended shows nothing";
               },
               [this] { logOutAtTheStore(); }}};
    playAll(a);
}

// Touches that are no press of the login or create button send nothing: beside the button on
// each side, a drag that starts on it and ends beside it, the background. The press itself
// still sends.
TEST_F(AccountRepliesTest, TouchesBesideTheLoginAndCreateButtonsSendNothing) {
    struct Screen {
        const char* name;
        const char* action;
        std::function<void()> reach;
        std::function<CCNode*()> button;
    };
    const Screen screens[] = {
        {"login", "loginByPPToken", [this] { openLoginScreen(); },
         [this] { return static_cast<CCNode*>(loginScreen()->getLoginButton()); }},
        {"role creation", "createByAccountId", [this] { reachRoleCreation(); },
         [this] { return static_cast<CCNode*>(screenOf<CreateroleLayer>()->getCreateButton()); }}};
    for (double p : {0.5, 2.0}) {
        pace = p;
        for (const Screen& screen : screens) {
            SCOPED_TRACE(std::string(screen.name) + " at " + std::to_string(pace) + " s");
            reset();
            server.on("user", "createByAccountId", Reply::failure(500, "稍后再试"));
            ASSERT_NO_FATAL_FAILURE(screen.reach());
            CCNode* button = screen.button();
            ASSERT_NE(button, nullptr);
            const CCPoint low = button->convertToWorldSpace(CCPointZero);
            const CCPoint high = button->convertToWorldSpace(CCPoint(button->getContentSize()));
            const CCPoint centre = headless::worldCentreOf(button);
            const std::size_t sent = requestsFor("user", screen.action);
            for (const CCPoint& beside :
                 {CCPoint(low.x - 3, centre.y), CCPoint(high.x + 3, centre.y), CCPoint(centre.x, low.y - 3),
                  CCPoint(centre.x, high.y + 3), CCPoint(10, 10)}) {
                driver.tap(beside);
                settle();
                driver.advanceSeconds(pace);
            }
            driver.drag(centre, CCPoint(high.x + 20, centre.y));
            settle();
            driver.advanceSeconds(pace);
            EXPECT_EQ(requestsFor("user", screen.action), sent) << "nothing sent";
            driver.tap(headless::worldCentreOf(screen.button()));
            settle();
            EXPECT_EQ(requestsFor("user", screen.action), sent + 1) << "the press sends";
            driver.advanceSeconds(pace);
        }
    }
}

}  // namespace
