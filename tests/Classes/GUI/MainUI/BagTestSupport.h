#pragma once
// The bag and shop tests' client run: the shared one (manual clock, root layer, local game
// server, captured logs) on the demo's packaged resources, game data and scenes through the
// resource manager, with the demo player's stored login and the demo scenario's replies.
#include "ClientTestSupport.h"
#include "DatabaseHelper.h"
#include "RootLayer.h"
#include "RpResourceManager.h"
#include "Scenario.h"
#include "Settings.h"
#include "WzConfirmDialog.h"
#include "WzModelCenter.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCNotificationCenter.h"

#include <google/protobuf/text_format.h>
#include <google/protobuf/util/message_differencer.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace bagtest {

const std::string kDemoFolder = std::string(WZ_BINARY_DIR) + "/demo";
const std::string kScenario = std::string(WZ_SOURCE_DIR) + "/tools/demo/scenario";

inline std::string text(cocos2d::CCNode* parent, int tag) {
    auto* label = parent ? dynamic_cast<cocos2d::CCLabelTTF*>(parent->getChildByTag(tag)) : nullptr;
    return label ? label->getString() : "<no label>";
}

inline cocos2d::extension::CCControlButton* button(cocos2d::CCNode* parent, int tag) {
    return parent ? dynamic_cast<cocos2d::extension::CCControlButton*>(parent->getChildByTag(tag)) : nullptr;
}

// Whether a label with the text stands anywhere below the node (floating tips included).
inline bool shows(cocos2d::CCNode* root, const std::string& wanted) {
    if (auto* label = dynamic_cast<cocos2d::CCLabelTTF*>(root))
        if (wanted == label->getString()) return true;
    if (!root || root->getChildrenCount() == 0) return false;
    for (cocos2d::CCObject* child : root->getChildren()->data())
        if (shows(static_cast<cocos2d::CCNode*>(child), wanted)) return true;
    return false;
}

// The demo scenario's reply of an action ("bag/sell", or a case: "bag/compose.archer") as its
// message, for a test to change.
template <typename Message>
Message demoReply(const std::string& action) {
    std::ifstream in(kScenario + "/" + action + ".txt");
    EXPECT_TRUE(in.is_open()) << "no demo reply file " << action;
    std::stringstream text;
    text << in.rdbuf();
    Message m;
    EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(text.str(), &m)) << action;
    return m;
}

// The demo's reply of an action with a change, as a server answers it.
template <typename Message>
std::function<wz::gameserver::Reply()> demoWith(const char* action,
                                                std::function<void(Message&)> edit = nullptr) {
    return [action, edit] {
        Message m = demoReply<Message>(action);
        if (edit) edit(m);
        return wz::gameserver::Reply::ok(m);
    };
}

// The stored login without what the clock changes (the stamina countdowns the hub and the
// top bar keep).
inline LoginResp withoutTheClock(LoginResp l) {
    l.clear_energycounter();
    l.clear_robenergycounter();
    return l;
}
// "" when the two logins agree but for the clock, else what differs.
inline std::string differences(const LoginResp& expected, const LoginResp& actual) {
    std::string report;
    google::protobuf::util::MessageDifferencer differ;
    differ.ReportDifferencesToString(&report);
    differ.Compare(withoutTheClock(expected), withoutTheClock(actual));
    return report;
}

// The OK of a buy confirmation: the right one of its two buttons.
inline cocos2d::extension::CCControl* rightButton(WzConfirmDialog* dialog) {
    cocos2d::extension::CCControl* ok = nullptr;
    if (!dialog || !dialog->getBackground()) return nullptr;
    for (cocos2d::CCObject* child : dialog->getBackground()->getChildren()->data()) {
        auto* control = dynamic_cast<cocos2d::extension::CCControl*>(child);
        if (control && (!ok || control->getPositionX() > ok->getPositionX())) ok = control;
    }
    return ok;
}

// Rows of a login, for a table's expected login to edit.
inline Characters& player(LoginResp& l) {
    return *l.mutable_characters();
}
inline CharBag* entry(LoginResp& l, int category, int itemId) {
    for (CharBag& e : *l.mutable_bagitems())
        if (e.category() == category && e.itemid() == itemId) return &e;
    return nullptr;
}
inline Equip* piece(LoginResp& l, int id) {
    for (Equip& e : *l.mutable_equips())
        if (e.id() == id) return &e;
    return nullptr;
}
// The last counter of the type, as the client reads it.
inline CharDailyCounter* counter(LoginResp& l, int type) {
    CharDailyCounter* found = nullptr;
    for (CharDailyCounter& c : *l.mutable_dailycounterlist())
        if (c.type() == type) found = &c;
    return found;
}

// A compose reply for the fragment the request names (p2): the demo's, with that fragment's
// hero and a new id at each call (from 901).
inline wz::gameserver::GameServer::Handler composeForTheFragmentAsked() {
    auto next = std::make_shared<std::atomic<int>>(901);
    return [next](const wz::gameserver::RecordedRequest& r) {
        ComposeResp reply = demoReply<ComposeResp>("bag/compose.archer");
        const int item = r.params.size() > 2 ? std::atoi(r.params[2].c_str()) : 0;
        Robot* hero = reply.mutable_newrobot()->mutable_robot();
        hero->set_id((*next)++);
        hero->set_robotid(item == 2101 ? 1 : 2);
        return wz::gameserver::Reply::ok(reply);
    };
}

// Counts the posts of a notification and holds what they carried.
class PostCounter : public cocos2d::CCObject {
public:
    explicit PostCounter(const char* name) : name(name) {
        cocos2d::CCNotificationCenter::sharedNotificationCenter()->addObserver(
            this, callfuncO_selector(PostCounter::onPost), name, nullptr);
    }
    ~PostCounter() override {
        cocos2d::CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, name);
        for (cocos2d::CCObject* object : objects)
            if (object) object->release();
    }
    // Kept beyond the frame that posted them.
    void onPost(cocos2d::CCObject* object) {
        if (object) object->retain();
        objects.push_back(object);
    }
    const char* name;
    std::vector<cocos2d::CCObject*> objects;
};

class DemoClientTest : public clienttest::ClientTest {
protected:
    void SetUp() override {
        clienttest::ClientTest::SetUp();
        unsetenv("WZ_DB_KEY");
        wz::Settings& settings = wz::Settings::instance();
        ASSERT_TRUE(settings.loadFile(kDemoFolder + "/demo.ini"));
        settings.set("paths.resources", kDemoFolder + "/Resources");
        settings.set("paths.writable", dir.str() + "/writable/");
        cocos2d::CCFileUtils::sharedFileUtils()->setSearchPaths({"Wz"});
        cocos2d::RpResourceManager* resources =
            cocos2d::CCSingleton<cocos2d::RpResourceManager>::getSingleton();
        resources->setResourceScale(0.5f);
        resources->initialize();
        DatabaseHelper::getSingleton()->reopen();
        ASSERT_TRUE(DatabaseHelper::getSingleton()->isUsable());
        // The shared frames the start screen leaves in the cache.
        cocos2d::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("public/public.plist");

        ASSERT_TRUE(wz::gameserver::Scenario::install(kScenario, server, server.port()));
        wz::gameserver::Reply reply = wz::gameserver::Reply::emptyBody();
        std::string error;
        ASSERT_TRUE(wz::gameserver::Scenario::parseReply(
            wztest::readFile(kScenario + "/user/loginByPPToken.txt"), server.port(), &reply, &error))
            << error;
        std::vector<char> body(reply.body().begin(), reply.body().end());
        WzModelCenter::getSingleton()->initLoginInfo(&body);
        ASSERT_NE(login(), nullptr);
    }
    void TearDown() override {
        RootLayer::getInstance()->removeTip();
        RootLayer::getInstance()->dismissAllDialog();
        driver.advanceFrames(1);
        cocos2d::CCFileUtils::sharedFileUtils()->setFileSource(nullptr);
        clienttest::ClientTest::TearDown();
    }
    bool tipShown(const std::string& text) { return bagtest::shows(RootLayer::getInstance(), text); }
    LoginResp* login() { return WzModelCenter::getSingleton()->getLoginInfo(); }
    Characters* player() { return login()->mutable_characters(); }
    cocos2d::CCNode* openTip() {
        cocos2d::CCNode* tips = RootLayer::getInstance()->getTipContainer();
        if (tips->getChildrenCount() == 0) return nullptr;
        return static_cast<cocos2d::CCNode*>(tips->getChildren()->lastObject());
    }
    // The requests of one action the server has seen.
    std::vector<wz::gameserver::RecordedRequest> requestsTo(const std::string& path) {
        std::vector<wz::gameserver::RecordedRequest> found;
        for (const auto& r : server.requests())
            if (r.path == path) found.push_back(r);
        return found;
    }
    void addCounter(int type, int value, int maxValue) {
        CharDailyCounter* c = login()->add_dailycounterlist();
        c->set_id(100 + login()->dailycounterlist_size());
        c->set_type(type);
        c->set_value(value);
        c->set_maxvalue(maxValue);
    }
};

}  // namespace bagtest
