#pragma once
// The guide tests' client run: the shared one (engine on the manual clock, root layer in a
// running scene, local game server, temporary resource folder, captured logs) with a shipped
// game-data database of guide lines and evolution recipes, the overlay's art, and a logged-in
// player. Helpers drive the overlay the way the screens do: by posting its notifications and
// by taps through the touch dispatcher.
#include "ClientTestSupport.h"
#include "DatabaseHelper.h"
#include "GameDataSupport.h"
#include "NewbieguideLayer.h"
#include "RootLayer.h"
#include "Settings.h"
#include "WzModelCenter.h"
#include "cocos2d.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCSprite.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace guidetest {

// Lines of the guides: guide g, line i is "g<g>l<i>". Groups as the scripts' talks need them.
inline std::string guideRows() {
    struct Talk {
        int guide;
        std::vector<int> groups;  // the group of each line, in order
    };
    const Talk talks[] = {
        {1, {1, 1, 2}},     // three lines: sub-step 5 asks for a fifth
        {2, {1, 1, 1, 2}},  // the start, then step 11
        {3, {1}},           // step 2
        {4, {1, 2}},        // the start, then step 5
        {6, {1, 2}},       {7, {1, 2}},  {9, {1, 2}},
        {11, {1, 2}},  // the start, then the delayed talk of step 8
        {12, {1}},         {13, {1, 2}}, {14, {1}},
    };
    std::string sql = "insert into guideSays_guideSays values\n";
    int id = 1;
    bool first = true;
    for (const Talk& t : talks) {
        for (size_t i = 0; i < t.groups.size(); ++i) {
            sql += first ? "" : ",\n";
            first = false;
            sql += "(" + std::to_string(id++) + ", " + std::to_string(t.guide) + ", " +
                   std::to_string(t.groups[i]) + ", 1, 'g" + std::to_string(t.guide) + "l" +
                   std::to_string(i) + "', 'girl.png', 'name.png', '')";
        }
    }
    // Guide 10: lines that name no portrait. Guide 8: the player's own figure and a listener.
    sql += ",\n(100, 10, 1, 1, 'bare0', '', '', ''), (101, 10, 1, 1, 'bare1', '', '', '')";
    sql += ",\n(102, 8, 1, 2, 'me', 'boot_persong', 'name.png', 'hero')";
    sql += ";\n";
    // Evolution recipes: the id's last digit is the material count (100: none, 109: nine).
    sql +=
        "insert into heroEvolves_heroEvolves (id, robot_id, robot_name, need_gold, item_types) values\n"
        "(100, 1, 'a', 1, 0), (101, 1, 'a', 1, 1), (105, 1, 'a', 1, 5), (106, 1, 'a', 1, 6), "
        "(109, 1, 'a', 1, 9);\n";
    return sql;
}

class GuideTest : public clienttest::ClientTest {
protected:
    static constexpr int kCharId = 777;
    static constexpr int kSex = 2;

    void SetUp() override {
        clienttest::ClientTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(clienttest::shipGameData(dir, guideRows(), {"--layout", "plain-header"}));
        ASSERT_TRUE(DatabaseHelper::getSingleton()->isUsable());

        std::vector<std::pair<std::string, cocos2d::CCSize>> frames;
        for (int i = 1; i <= 10; ++i) frames.push_back({"ydgx_" + std::to_string(i) + ".png", {120, 120}});
        sheet(NewbieguideLayer::kSheet, "boot/yindao.png", frames);
        png(NewbieguideLayer::kHandImage, 80, 100);
        png(NewbieguideLayer::kTalkBoxImage, 960, 180);
        for (const char* name :
             {"boot/girl.png", "boot/name.png", "boot/boot_persong2.png", "boot/hero2.png"})
            png(name, 200, 300);

        LoginResp login;
        login.mutable_characters()->set_charid(kCharId);
        login.mutable_characters()->set_sex(kSex);
        login.mutable_characters()->set_guidestatus(2);
        logIn(login);
    }

    void TearDown() override {
        // The root layer outlives the test: its guide slot must not carry an overlay over.
        RootLayer::getInstance()->removeGuide();
        RootLayer::getInstance()->removeLayChild();
        for (NewbieguideLayer* layer : started) layer->release();
        started.clear();
        driver.advanceFrames(1);
        clienttest::ClientTest::TearDown();
    }

    int progress() { return WzModelCenter::getSingleton()->getLoginInfo()->characters().guidestatus(); }
    bool active() { return WzModelCenter::getSingleton()->guideEnabled; }
    // The overlay in the root layer's guide slot, or null.
    NewbieguideLayer* slot() {
        return dynamic_cast<NewbieguideLayer*>(RootLayer::getInstance()->getChildByTag(RootLayer::kGuideTag));
    }
    // A hub guide as the hub starts it, with a frame run so it is on stage. The test holds
    // it to the end, so it can be read after its guide has ended.
    NewbieguideLayer* start(int guide, int subStep = 0) {
        NewbieguideLayer* layer = NewbieguideLayer::create(guide, true, subStep);
        layer->retain();
        started.push_back(layer);
        driver.advanceFrames(1);
        return layer;
    }
    void post(const char* name, cocos2d::CCObject* object = nullptr) {
        cocos2d::CCNotificationCenter::sharedNotificationCenter()->postNotification(name, object);
    }
    // Time for the polls to show what they wait for.
    void settlePolls() { driver.advanceSeconds(0.35); }
    // A tap where no control is (the middle of the window's top edge).
    void tapAside() { driver.tap(cocos2d::CCPoint(480, 630)); }
    // Touches until the talk ends (at most `limit` touches).
    void finishTalk(NewbieguideLayer* layer, int limit = 10) {
        for (int i = 0; i < limit && layer->isConversationMode(); ++i) {
            settlePolls();
            tapAside();
        }
        settlePolls();
    }
    // What a screen does when the pointed control is used: the next screen lets the guide
    // show (WzLayer::init), the ring comes, and the control posts "ClickGuideBack".
    void useControl() {
        WzModelCenter::getSingleton()->SetGuideShow();
        settlePolls();
        post(NewbieguideLayer::kClickGuideBack);
    }
    // Clicks until the step is `step` (at most 30).
    void clickTo(NewbieguideLayer* layer, int step) {
        for (int i = 0; i < 30 && layer->getStep() < step; ++i) {
            if (layer->isConversationMode())
                finishTalk(layer);
            else
                useControl();
        }
        ASSERT_EQ(layer->getStep(), step);
    }
    std::string shownText(NewbieguideLayer* layer) {
        cocos2d::CCLabelTTF* label = layer->getTextLabel();
        if (!label || !label->isVisible() || !layer->getTalkBox()->isVisible()) return "<hidden>";
        return label->getString();
    }
    // Where the guide points: the ring's place (the hand bobs around it).
    cocos2d::CCPoint hand(NewbieguideLayer* layer) { return layer->getRing()->getPosition(); }
    bool ringShown(NewbieguideLayer* layer) { return layer->getRing()->isVisible(); }

    std::vector<NewbieguideLayer*> started;  // retained
};

// A callback target that counts its calls and its end.
class Target : public cocos2d::CCObject {
public:
    explicit Target(int* ends) : ends(ends) {}
    ~Target() override { ++*ends; }
    void onGuide(cocos2d::CCObject* overlay) {
        ++calls;
        seen = overlay;
    }
    void onOther(cocos2d::CCObject*) { ++others; }
    int* ends;
    int calls = 0;
    int others = 0;
    cocos2d::CCObject* seen = nullptr;
};

}  // namespace guidetest
