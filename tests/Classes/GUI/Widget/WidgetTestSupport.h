#pragma once
// The widget tests' client run: the shared one (engine on the manual clock, root layer in a
// running scene, local game server, temporary resource folder, captured logs) with effects
// on, the dialogs' sprite frames in the frame cache and, on request, the demo's panel scene
// "ccb/window.ccbi" compiled into the resource folder. Helpers read what a dialog shows and
// tap its buttons through the touch dispatcher.
#include "ClientTestSupport.h"
#include "DemoScenes.h"
#include "NodeSearch.h"
#include "missingart.h"
#include "RootLayer.h"
#include "SimpleAudioEngine.h"
#include "WzConfirmDialog.h"
#include "WzModelCenter.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"
#include "label_nodes/CCLabelTTF.h"
#include "testing/WidgetDriver.h"

#include <string>
#include <vector>

namespace widgettest {

using clienttest::findLabel;
using clienttest::text;

class WidgetTest : public clienttest::ClientTest {
protected:
    static constexpr const char* kSheet = "window/window.plist";

    WidgetTest() = default;
    // A run on another window.
    explicit WidgetTest(const cocos2d::headless::TestDriver::Options& window) : ClientTest(window) {}

    void SetUp() override {
        clienttest::ClientTest::SetUp();
        cocos2d::CCUserDefault::sharedUserDefault()->setBoolForKey("SoundEffect", true);
        using cocos2d::CCSize;
        sheet(kSheet, "window/window.png",
              {{"window_panel.png", CCSize(520, 340)},
               {"window_ok_btn.png", CCSize(148, 75)},
               {"window_cancel_btn.png", CCSize(148, 75)},
               {"window_lan.png", CCSize(40, 40)},
               {"window_gold.png", CCSize(40, 40)},
               {"window_energy.png", CCSize(40, 40)},
               {"window_placeholder.png", CCSize(96, 96)},
               {"window_glow.png", CCSize(120, 120)},
               {"sugar_icon.png", CCSize(40, 40)},
               {"sell_bg.png", CCSize(520, 340)},
               {"yes_btn.png", CCSize(148, 75)},
               {"cancel_btn.png", CCSize(148, 75)},
               {"receive_btn.png", CCSize(148, 75)},
               {"gold.png", CCSize(48, 48)}});
        png("main/gold.png", 40, 40);
        cocos2d::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kSheet);
        CocosDenshion::SimpleAudioEngine::end();
    }

    // A scene description of tools/demo/scenes compiled into the resource folder.
    void installScene(const std::string& name, const std::string& xmlOverride = "") {
        if (xmlOverride.empty())
            clienttest::installDemoScene(dir, name);
        else
            clienttest::installSceneText(dir, name, xmlOverride);
    }

    // A player with premium coin, balances and daily counters (type, value, max).
    void player(int lancoin, int vipLevel, const std::vector<std::vector<int>>& counters) {
        LoginResp login;
        Characters* c = login.mutable_characters();
        c->set_charid(4321);
        c->set_gold(1000);
        c->set_lancoin(lancoin);
        c->set_energy(10);
        c->set_maxenergy(50);
        c->set_robenergy(2);
        c->set_maxrobenergy(5);
        c->set_viplevel(vipLevel);
        int id = 1;
        for (const std::vector<int>& k : counters) {
            CharDailyCounter* counter = login.add_dailycounterlist();
            counter->set_id(id++);
            counter->set_type(k[0]);
            counter->set_value(k[1]);
            counter->set_maxvalue(k[2]);
        }
        logIn(login);
    }
    LoginResp* login() { return WzModelCenter::getSingleton()->getLoginInfo(); }

    cocos2d::CCNode* tips() { return RootLayer::getInstance()->getTipContainer(); }
    unsigned int tipCount() { return tips()->getChildrenCount(); }
    // The dialogs in the tip container, in order.
    std::vector<WzConfirmDialog*> dialogs() {
        std::vector<WzConfirmDialog*> found;
        if (tips()->getChildrenCount() == 0) return found;
        for (cocos2d::CCObject* child : tips()->getChildren()->data())
            if (auto* d = dynamic_cast<WzConfirmDialog*>(child)) found.push_back(d);
        return found;
    }
    cocos2d::CCNode* panel(WzConfirmDialog* dialog, int tag) {
        return dialog->getSceneRoot() ? dialog->getSceneRoot()->getChildByTag(tag) : nullptr;
    }
    cocos2d::extension::CCControl* control(cocos2d::CCNode* parent, int tag) {
        return parent ? dynamic_cast<cocos2d::extension::CCControl*>(parent->getChildByTag(tag)) : nullptr;
    }
    // Controls that are direct children of the node, in order.
    std::vector<cocos2d::extension::CCControl*> controls(cocos2d::CCNode* parent) {
        std::vector<cocos2d::extension::CCControl*> found;
        if (!parent || parent->getChildrenCount() == 0) return found;
        for (cocos2d::CCObject* child : parent->getChildren()->data())
            if (auto* c = dynamic_cast<cocos2d::extension::CCControl*>(child)) found.push_back(c);
        return found;
    }
    bool tap(cocos2d::extension::CCControl* button) {
        if (!button) return false;
        return cocos2d::headless::tapControl(driver, button);
    }
    // A floating tip showing the text somewhere under the root layer.
    bool tipShowing(const std::string& tipText) {
        return findLabel(RootLayer::getInstance(), tipText) != nullptr;
    }
};

// A target whose handlers count their calls.
class Caller : public cocos2d::CCObject {
public:
    void onOk(cocos2d::CCObject*, unsigned int) { ++oks; }
    void onCancel(cocos2d::CCObject*, unsigned int) { ++cancels; }
    int oks = 0;
    int cancels = 0;
};

}  // namespace widgettest
