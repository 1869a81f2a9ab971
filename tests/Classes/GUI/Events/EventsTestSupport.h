#pragma once
// The event screens' client run: the widget tests' run (engine on the manual clock, root
// layer on stage, local game server, temporary resources, captured logs, the dialogs'
// frames), a game-data database built from rows given by the test, a recording analytics
// reporter and an observer that counts "UPDATE_UIINFO" with its flags.
#include "AnalyticsReporter.h"
#include "DatabaseHelper.h"
#include "GameDataSupport.h"
#include "Settings.h"
#include "UserInfoParam.h"
#include "WidgetTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace eventstest {

// What the screens reported, one line per call.
class RecordingReporter : public wzplatform::AnalyticsReporter {
public:
    explicit RecordingReporter(std::vector<std::string>* lines) : lines(lines) {}
    void start(const std::string&, const std::string&) override {}
    void accountLogin(const std::string&) override {}
    void playerLevel(int) override {}
    void gameServer(const std::string&) override {}
    void coinBalance(std::int64_t, const std::string&) override {}
    void currencyGained(const std::string& reason, std::int64_t amount, std::int64_t balance,
                        const std::string& currency) override {
        lines->push_back("gain " + reason + " " + std::to_string(amount) + " " + std::to_string(balance) +
                         " " + currency);
    }
    void currencySpent(const std::string&, std::int64_t, std::int64_t, const std::string&) override {}
    void itemGained(const std::string& item, const std::string& kind, int count,
                    const std::string& reason) override {
        lines->push_back("item " + item + " " + kind + " " + std::to_string(count) + " " + reason);
    }
    void itemUsed(const std::string&, const std::string&, int, const std::string&) override {}
    void levelBegin(int, const std::string&) override {}
    void levelComplete(const std::string&) override {}
    void levelFail(const std::string&, const std::string&) override {}
    std::vector<std::string>* lines;
};

// Counts "UPDATE_UIINFO" and keeps the flags of the last one.
class UiInfoObserver : public cocos2d::CCObject {
public:
    void seen(cocos2d::CCObject* object) {
        ++count;
        if (auto* p = dynamic_cast<UserInfoParam*>(object)) {
            gold = p->goldChanged;
            lancoin = p->lancoinChanged;
            energy = p->energyChanged;
            robEnergy = p->robEnergyChanged;
        }
    }
    int count = 0;
    bool gold = false, lancoin = false, energy = false, robEnergy = false;
};

class EventsTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        widgettest::WidgetTest::SetUp();
        unsetenv("WZ_DB_KEY");
        wzplatform::AnalyticsReporter::install(std::make_unique<RecordingReporter>(&reports));
        observer = new UiInfoObserver();
        cocos2d::CCNotificationCenter::sharedNotificationCenter()->addObserver(
            observer, callfuncO_selector(UiInfoObserver::seen), "UPDATE_UIINFO", nullptr);
    }
    void TearDown() override {
        cocos2d::CCNotificationCenter::sharedNotificationCenter()->removeObserver(observer, "UPDATE_UIINFO");
        observer->release();
        wzplatform::AnalyticsReporter::install(nullptr);
        widgettest::WidgetTest::TearDown();
    }
    // The game data: the schema's tables with these rows.
    void gameData(const std::string& sql) { clienttest::shipGameData(dir, sql); }
    // A player with gold, premium coin and a level.
    LoginResp& player(int gold = 1000, int lancoin = 50, int level = 15) {
        LoginResp login;
        Characters* c = login.mutable_characters();
        c->set_charid(4321);
        c->set_gold(gold);
        c->set_lancoin(lancoin);
        c->set_level(level);
        c->set_energy(10);
        c->set_maxenergy(50);
        c->set_robenergy(2);
        c->set_maxrobenergy(5);
        logIn(login);
        return *WzModelCenter::getSingleton()->getLoginInfo();
    }
    void settle(double seconds = 1.0) { driver.advanceSeconds(seconds); }
    std::vector<std::string> paramsOf(const std::string& module, const std::string& action) const {
        for (const auto& r : server.requests())
            if (r.module == module && r.action == action) return r.params;
        return {};
    }

    std::vector<std::string> reports;
    UiInfoObserver* observer = nullptr;
};

}  // namespace eventstest
