#pragma once
// The demo's screens as the player opens them, on a window 960 or 1136 wide: the client's resource
// manager on the demo's packed resources and game data, the demo player's stored login, the local
// game server answering from the demo scenario, and the main hub on screen. Each screen opens by
// taps on the hub and on the screens (or the screen's own hand-over with the server's reply), the
// clock running on after each tap as a player's hand lets it.
#include "BattleGuideLayer.h"
#include "BattlePauseLayer.h"
#include "BattleSceneLayer.h"
#include "BattleSkillLayer.h"
#include "CampaignScreens.h"
#include "CheckLayer.h"
#include "DemoPackageSupport.h"
#include "FormationLayer.h"
#include "FrendLayer.h"
#include "FriendHomeLayer.h"
#include "FriendItemCell.h"
#include "LoginLayer.h"
#include "MainLayer.h"
#include "MainLoop.h"
#include "MainUILayer.h"
#include "NodeSearch.h"
#include "PersonLayer.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "ShoppingLayer.h"
#include "SosLayer.h"
#include "CCRobLayer.h"
#include "FriendHomeTipsLayer.h"
#include "PersonDetailLayer.h"
#include "SummonLayer.h"
#include "WzBagDialog.h"
#include "WzCampaignMapLayer.h"
#include "WzSkillCell.h"
#include "WzHeroSprite.h"
#include "WzSkillLayer.h"
#include "CCNewHeroAniLayer.h"
#include "WzCommonUI.h"
#include "WzConfirmDialog.h"
#include "WzInviteFriendLayer.h"
#include "WzLoading.h"
#include "WzNoticeDetailLayer.h"
#include "WzPassLayer.h"
#include "WzSweepLayer.h"
#include "WzSystemMessageLayer.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "extensions/GUI/CCScrollView/CCTableView.h"
#include "network/CCHttpClient.h"
#include "testing/WidgetDriver.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace demoscreens {

using namespace cocos2d;
using namespace cocos2d::extension;

inline const std::string kScenario = std::string(WZ_SOURCE_DIR) + "/tools/demo/scenario";

using clienttest::window;

using clienttest::shown;

template <typename T>
inline T* find(CCNode* node) {
    return clienttest::findNode<T>(node);
}

inline CCNode* child(CCNode* parent, int tag) {
    return parent ? parent->getChildByTag(tag) : nullptr;
}

// The first control with the tag below `node`, depth first.
inline CCNode* controlTagged(CCNode* node, int tag) {
    if (!node) return nullptr;
    if (dynamic_cast<CCControl*>(node) && node->getTag() == tag) return node;
    if (node->getChildrenCount() == 0) return nullptr;
    for (CCObject* c : node->getChildren()->data())
        if (CCNode* found = controlTagged(static_cast<CCNode*>(c), tag)) return found;
    return nullptr;
}

// The first shown button with the title below `node`, depth first.
inline CCNode* buttonTitled(CCNode* node, const char* title) {
    if (!node || !node->isVisible()) return nullptr;
    if (auto* button = dynamic_cast<CCControlButton*>(node)) {
        CCString* t = button->getTitleForState(CCControlStateNormal);
        if (t && t->m_sString == title) return node;
    }
    if (node->getChildrenCount() == 0) return nullptr;
    for (CCObject* c : node->getChildren()->data())
        if (CCNode* found = buttonTitled(static_cast<CCNode*>(c), title)) return found;
    return nullptr;
}

// The node's box in world space.
inline CCRect worldBox(CCNode* node) {
    const CCRect r = node->boundingBox();
    CCNode* parent = node->getParent();
    if (!parent) return r;
    const CCPoint a = parent->convertToWorldSpace(r.origin);
    const CCPoint b = parent->convertToWorldSpace(CCPoint(r.getMaxX(), r.getMaxY()));
    return CCRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// A screen at a window's width: what the tests that play every screen take as their parameter.
struct ScreenAt {
    int width;
    std::string screen;
};
inline void PrintTo(const ScreenAt& p, std::ostream* os) {
    *os << p.screen << " at " << p.width;
}
inline std::string nameOf(const ::testing::TestParamInfo<ScreenAt>& info) {
    return info.param.screen + "At" + std::to_string(info.param.width);
}
// Each screen at 960 and 1136 wide.
inline std::vector<ScreenAt> atBothWidths(const std::vector<std::string>& screens) {
    std::vector<ScreenAt> all;
    for (int width : {960, 1136})
        for (const std::string& screen : screens) all.push_back({width, screen});
    return all;
}

class DemoScreensTest : public clienttest::DemoPackageTest {
protected:
    explicit DemoScreensTest(int width) : DemoPackageTest(window(width)), width_(width) {}

    void SetUp() override {
        DemoPackageTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(useDemoClient());
        ASSERT_NO_FATAL_FAILURE(serveScenario(kScenario));
        main = MainLayer::create();
        ASSERT_NE(main, nullptr);
        RootLayer::getInstance()->pushLayer(main, 5);
        driver.advanceFrames(1);
    }
    void TearDown() override {
        RootLayer::getInstance()->removeTip();
        RootLayer::getInstance()->dismissAllDialog();
        RootLayer::getInstance()->removeCampainMapLayer();
        RootLayer::getInstance()->removeLayChild();
        driver.advanceFrames(1);
        DemoPackageTest::TearDown();
    }

    float width() const { return static_cast<float>(width_); }

    // Until no request is in flight; while the server holds its replies, one frame.
    void settle() {
        CCHttpClient* http = CCHttpClient::getInstance();
        if (repliesHeld) {
            driver.advanceFrames(1);
            return;
        }
        for (int i = 0; i < 50 && http->pendingCount() > 0; ++i) {
            ASSERT_TRUE(http->waitForReady(http->pendingCount(), clienttest::kCap));
            driver.advanceFrames(1);
        }
    }
    // The clock runs on after a tap as a player's hand would let it.
    void letRun() {
        driver.advanceSeconds(0.5);
        ASSERT_NO_FATAL_FAILURE(settle());
        driver.advanceSeconds(2.0);
        ASSERT_NO_FATAL_FAILURE(settle());
    }
    // A tap at the middle of what the screen shows, then the clock.
    void tapOn(CCNode* node, const std::string& what) {
        ASSERT_NE(node, nullptr) << what << " is not on the screen";
        ASSERT_TRUE(shown(node)) << what << " is not shown";
        driver.tap(headless::worldCentreOf(node));
        ASSERT_NO_FATAL_FAILURE(letRun());
    }
    void tapHub(int tag) {
        ASSERT_NO_FATAL_FAILURE(
            tapOn(child(main->getHub()->getSceneRoot(), tag), "hub button " + std::to_string(tag)));
    }
    // The front dialog of the screen list, or null.
    CCNode* frontDialog() {
        const auto& stack = RootLayer::getInstance()->getDialogStack();
        return stack.empty() ? nullptr : stack.front();
    }
    template <typename T>
    T* front() {
        return find<T>(frontDialog());
    }
    template <typename T>
    T* onStage() {
        return find<T>(CCDirector::sharedDirector()->getRunningScene());
    }
    // A reply of the demo server, fetched as the screen's opener fetches it.
    template <typename Reply>
    void fetch(Reply* reply, const char* module, const char* action) {
        recorder->reply = reply;
        RequestCenter::getSingleton()->sendOnlyLabelInfo(
            recorder, httpresponse_selector(clienttest::Recorder::onHandled), module, action);
        ASSERT_NO_FATAL_FAILURE(settle());
        ASSERT_FALSE(recorder->decoded.empty());
        ASSERT_TRUE(recorder->decoded.back()) << module << "/" << action;
    }

    // The screens, each opened from the hub as the player opens it.
    void openMailbox() {
        ASSERT_NO_FATAL_FAILURE(tapHub(MainUILayer::kMailButton));
        ASSERT_NE(front<WzSystemMessageLayer>(), nullptr);
    }
    void openMail() {
        ASSERT_NO_FATAL_FAILURE(openMailbox());
        ASSERT_TRUE(headless::tapTableCell(driver, front<WzSystemMessageLayer>()->getTableView(), 0));
        ASSERT_NO_FATAL_FAILURE(letRun());
        ASSERT_NE(front<WzNoticeDetailLayer>(), nullptr);
    }
    void openMap() {
        ASSERT_NO_FATAL_FAILURE(tapHub(MainUILayer::kMapButton));
        ASSERT_NE(onStage<WzCampaignMapLayer>(), nullptr);
    }
    void openStageList() {
        ASSERT_NO_FATAL_FAILURE(openMap());
        ASSERT_NO_FATAL_FAILURE(tapOn(child(onStage<WzCampaignMapLayer>()->getMapNode(), 1), "chapter 1"));
        ASSERT_NE(front<WzPassLayer>(), nullptr);
    }
    void openPicker() {
        ASSERT_NO_FATAL_FAILURE(openStageList());
        WzPassLayer* list = front<WzPassLayer>();
        ASSERT_TRUE(headless::tapTableCell(driver, list->getTableView(), 0));
        ASSERT_NO_FATAL_FAILURE(letRun());
        ASSERT_GE(list->getSelectedIndex(), 0);
        CCTableViewCell* cell =
            list->getTableView()->cellAtIndex(static_cast<unsigned>(list->getSelectedIndex()));
        CCNode* root = cell && cell->getChildrenCount() > 0
                           ? static_cast<CCNode*>(cell->getChildren()->objectAtIndex(0))
                           : nullptr;
        ASSERT_NO_FATAL_FAILURE(tapOn(child(child(root, 1), 16), "the stage's start"));
        ASSERT_NE(front<WzInviteFriendLayer>(), nullptr);
    }
    void openChallenge() {
        GetSosStatusResp reply;
        ASSERT_NO_FATAL_FAILURE(fetch(&reply, "sos", "status"));
        CampaignScreens::openDailyChallenge(reply);
        ASSERT_NO_FATAL_FAILURE(letRun());
        ASSERT_NE(front<SosLayer>(), nullptr);
    }
    void openRob() {
        SocialFindRobTargetResp reply;
        ASSERT_NO_FATAL_FAILURE(fetch(&reply, "social", "robTargets"));
        CampaignScreens::openRobScreen(reply);
        ASSERT_NO_FATAL_FAILURE(letRun());
        ASSERT_NE(front<CCRobLayer>(), nullptr);
    }
    void openFriends() {
        ASSERT_NO_FATAL_FAILURE(tapHub(MainUILayer::kFriendsButton));
        ASSERT_NE(front<FrendLayer>(), nullptr);
    }
    // A tab of the friend screen, by its title.
    void openFriendsTab(const char* title) {
        ASSERT_NO_FATAL_FAILURE(openFriends());
        ASSERT_NO_FATAL_FAILURE(tapOn(buttonTitled(front<FrendLayer>(), title), title));
    }
    void openFriendHome() {
        ASSERT_NO_FATAL_FAILURE(openFriends());
        CCTableView* table = front<FrendLayer>()->table(FrendLayer::kFriendsTab);
        ASSERT_NE(table, nullptr);
        auto* row = dynamic_cast<FriendItemCell*>(table->cellAtIndex(0));
        ASSERT_NE(row, nullptr) << "the demo's first friend";
        CCNode* menu = row->getHeroMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_NO_FATAL_FAILURE(tapOn(
            menu->getChildrenCount() > 0 ? static_cast<CCNode*>(menu->getChildren()->objectAtIndex(0)) : menu,
            "the friend's icon"));
        ASSERT_NE(front<FriendHomeLayer>(), nullptr);
    }

    // A screen the hub's button opens: a dialog or a tip stands after the tap.
    void openFromHub(int tag) {
        ASSERT_NO_FATAL_FAILURE(tapHub(tag));
        ASSERT_TRUE(frontDialog() || RootLayer::getInstance()->getTipContainer()->getChildrenCount() > 0)
            << "hub button " << tag << " opened nothing";
    }
    void openFormation() {
        ASSERT_NO_FATAL_FAILURE(openPicker());
        ASSERT_NO_FATAL_FAILURE(
            tapOn(child(front<WzInviteFriendLayer>()->getRootNode(), WzInviteFriendLayer::kSkipTag), "skip"));
        ASSERT_NE(onStage<FormationLayer>(), nullptr);
    }

    // The stage list with the first stage's detail panel, as its cell's tap opens it.
    void openStage() {
        ASSERT_NO_FATAL_FAILURE(openStageList());
        ASSERT_TRUE(headless::tapTableCell(driver, front<WzPassLayer>()->getTableView(), 0));
        ASSERT_NO_FATAL_FAILURE(letRun());
        ASSERT_GE(front<WzPassLayer>()->getSelectedIndex(), 0);
    }
    // The fight from the formation's start, a few seconds in.
    void openFight() {
        ASSERT_NO_FATAL_FAILURE(openFormation());
        ASSERT_NO_FATAL_FAILURE(
            tapOn(child(onStage<FormationLayer>()->getSceneRoot(), FormationLayer::kStartTag),
                  "the formation's start"));
        ASSERT_NE(BattleSceneLayer::existing(), nullptr);
        ASSERT_NE(BattleSceneLayer::existing()->getSkillLayer(), nullptr) << "the fight is on";
        // The stage's opening talk waits for a touch anywhere.
        if (onStage<BattleGuideLayer>()) {
            driver.tap(CCPoint(width() / 2, 320));
            ASSERT_NO_FATAL_FAILURE(letRun());
        }
    }
    // The results screen at the fight's end.
    void openResults() {
        ASSERT_NO_FATAL_FAILURE(openFight());
        BattleSceneLayer* battle = BattleSceneLayer::existing();
        // The stage's talks each wait for a touch anywhere.
        for (int i = 0; i < 240 && !battle->isFightClosed(); ++i) {
            if (onStage<BattleGuideLayer>()) driver.tap(CCPoint(width() / 2, 320));
            driver.advanceSeconds(1.0);
        }
        ASSERT_TRUE(battle->isFightClosed());
        ASSERT_NO_FATAL_FAILURE(letRun());
        ASSERT_NE(battle->getFinishLayer(), nullptr);
    }
    // The sweep result from the cleared first stage's sweep button.
    void openSweep() {
        ASSERT_NO_FATAL_FAILURE(openStage());
        ASSERT_NO_FATAL_FAILURE(
            tapOn(child(front<WzPassLayer>()->getPanel(), WzPassLayer::kSweepTag), "the stage's sweep"));
        ASSERT_NE(find<WzSweepLayer>(RootLayer::getInstance()->getTipContainer()), nullptr);
    }
    // The pause dialog from the fight's pause button.
    void openPause() {
        ASSERT_NO_FATAL_FAILURE(openFight());
        ASSERT_NO_FATAL_FAILURE(
            tapOn(controlTagged(BattleSceneLayer::existing()->getSkillLayer(), BattleSkillLayer::kPauseTag),
                  "the fight's pause"));
        ASSERT_NE(onStage<BattlePauseLayer>(), nullptr);
    }
    // A hero screen from the roster's button.
    void openFromRoster(CCControlButton* PersonLayer::*button) {
        ASSERT_NO_FATAL_FAILURE(openFromHub(MainUILayer::kHeroesButton));
        PersonLayer* roster = find<PersonLayer>(RootLayer::getInstance());
        ASSERT_NE(roster, nullptr);
        CCNode* before = frontDialog();
        ASSERT_NO_FATAL_FAILURE(tapOn(roster->*button, "the roster's button"));
        ASSERT_NE(frontDialog(), before) << "the roster's button opened nothing";
    }
    // The login screen as the client starts on it, with the server list from the gate.
    void openLogin() {
        RootLayer::getInstance()->removeLayChild();
        main = nullptr;
        LoginLayer* screen = LoginLayer::create(false);
        ASSERT_NE(screen, nullptr);
        RootLayer::getInstance()->pushLayer(screen, 0);
        ASSERT_NO_FATAL_FAILURE(letRun());
        wzplatform::MainLoop::drain();
        ASSERT_NO_FATAL_FAILURE(letRun());
        ASSERT_NE(find<LoginLayer>(RootLayer::getInstance()), nullptr);
    }
    // The online reward's dialog, once the hub's countdown has run out.
    void openOnlineReward() {
        driver.advanceSeconds(MainUILayer::kOnlineRewardStart + 1);
        ASSERT_NO_FATAL_FAILURE(settle());
        ASSERT_NO_FATAL_FAILURE(tapHub(MainUILayer::kOnlineRewardButton));
        ASSERT_GT(RootLayer::getInstance()->getTipContainer()->getChildrenCount(), 0u) << "no reward dialog";
    }
    // The goods shop from the rob screen's shop button.
    void openRobShop() {
        ASSERT_NO_FATAL_FAILURE(openRob());
        ASSERT_NO_FATAL_FAILURE(tapOn(child(front<CCRobLayer>()->getSceneRoot(), CCRobLayer::kShopButton),
                                      "the rob screen's shop"));
        ASSERT_NE(front<ShoppingLayer>(), nullptr);
    }
    // The top bar's premium-coin exchange over the mailbox.
    void openExchange() {
        ASSERT_NO_FATAL_FAILURE(openMailbox());
        CCNode* bar = static_cast<WzCommonUI*>(frontDialog())->getSceneRoot();
        ASSERT_NO_FATAL_FAILURE(
            tapOn(child(child(bar, WzCommonUI::kCurrencyGroupTag), WzCommonUI::kGoldAddTagA),
                  "the top bar's gold \"+\""));
        ASSERT_NE(find<WzConfirmDialog>(RootLayer::getInstance()->getTipContainer()), nullptr);
    }

    // The campaign map's entries, its frame standing below what they open.
    WzCampaignMapLayer* map() { return onStage<WzCampaignMapLayer>(); }
    void openMapChallenge() {
        ASSERT_NO_FATAL_FAILURE(openMap());
        ASSERT_NO_FATAL_FAILURE(
            tapOn(map()->getChildByTag(WzCampaignMapLayer::kSosTag), "the map's challenge"));
        ASSERT_NE(front<SosLayer>(), nullptr);
    }
    void openMapRob() {
        ASSERT_NO_FATAL_FAILURE(openMap());
        ASSERT_NO_FATAL_FAILURE(
            tapOn(child(map()->getUiNode(), WzCampaignMapLayer::kRobTag), "the map's raid"));
        ASSERT_NE(front<CCRobLayer>(), nullptr);
    }
    void openMapRobShop() {
        ASSERT_NO_FATAL_FAILURE(openMapRob());
        ASSERT_NO_FATAL_FAILURE(tapOn(child(front<CCRobLayer>()->getSceneRoot(), CCRobLayer::kShopButton),
                                      "the rob screen's shop"));
        ASSERT_NE(front<ShoppingLayer>(), nullptr);
    }
    // The exchange of the map frame's own gold "+".
    void openMapExchange() {
        ASSERT_NO_FATAL_FAILURE(openMap());
        auto* frame =
            dynamic_cast<WzCommonUI*>(RootLayer::getInstance()->getChildByTag(RootLayer::kCampainMapTag));
        ASSERT_NE(frame, nullptr);
        ASSERT_NO_FATAL_FAILURE(tapOn(
            child(child(frame->getSceneRoot(), WzCommonUI::kCurrencyGroupTag), WzCommonUI::kGoldAddTagA),
            "the map frame's gold \"+\""));
        ASSERT_NE(find<WzConfirmDialog>(RootLayer::getInstance()->getTipContainer()), nullptr);
    }
    // The item popup over the skills screen, from the first card's material button.
    void openItemPopup() {
        ASSERT_NO_FATAL_FAILURE(openFromHub(MainUILayer::kSkillsButton));
        WzSkillLayer* skills = front<WzSkillLayer>();
        ASSERT_NE(skills, nullptr);
        auto* card =
            skills->propTable ? dynamic_cast<WzSkillCell*>(skills->propTable->cellAtIndex(0)) : nullptr;
        ASSERT_NE(card, nullptr);
        ASSERT_NO_FATAL_FAILURE(tapOn(card->node(WzSkillCell::kMaterialButton), "the first card's material"));
        ASSERT_NE(find<WzBagDialog>(RootLayer::getInstance()->getTipContainer()), nullptr);
    }
    // The hero card over the roster, from a tap on the lit hero.
    void openRosterCard() {
        ASSERT_NO_FATAL_FAILURE(openFromHub(MainUILayer::kHeroesButton));
        PersonLayer* roster = front<PersonLayer>();
        ASSERT_NE(roster, nullptr);
        CCNode* lit = nullptr;
        CCNode* cells = roster->heroTable ? roster->heroTable->getContainer() : nullptr;
        if (cells && cells->getChildrenCount() > 0)
            for (CCObject* c : cells->getChildren()->data())
                if (static_cast<CCNode*>(c)->getChildByTag(PersonLayer::kLightTag))
                    lit = static_cast<CCNode*>(c);
        ASSERT_NE(lit, nullptr) << "the roster lights a hero";
        ASSERT_NO_FATAL_FAILURE(tapOn(lit->getChildByTag(PersonLayer::kLightTag), "the lit hero"));
        ASSERT_NE(find<PersonDetailLayer>(RootLayer::getInstance()->getTipContainer()), nullptr);
    }
    // The hero card over the hub, from a tap on the first standing hero.
    void openHubCard() {
        const CCRect box = MainUILayer::touchBox(0, CCDirector::sharedDirector()->getWinSize());
        driver.tap(CCPoint(box.getMidX(), box.getMidY()));
        ASSERT_NO_FATAL_FAILURE(letRun());
        ASSERT_NE(find<PersonDetailLayer>(RootLayer::getInstance()->getTipContainer()), nullptr);
    }
    // The new hero's reveal over the summon screen: the free summon, the hero's card, buy, OK.
    void openReveal() {
        ASSERT_NO_FATAL_FAILURE(openFromHub(MainUILayer::kSummonButton));
        SummonLayer* summon = front<SummonLayer>();
        ASSERT_NE(summon, nullptr);
        ASSERT_NO_FATAL_FAILURE(tapOn(summon->freeItem, "the free summon"));
        ASSERT_NO_FATAL_FAILURE(tapOn(summon->heroFigures[0], "the summoned hero"));
        ASSERT_NE(summon->detailRoot, nullptr) << "the hero's card";
        ASSERT_NO_FATAL_FAILURE(tapOn(summon->detailRoot->getChildByTag(SummonLayer::kBuyTag), "buy"));
        WzConfirmDialog* confirm = find<WzConfirmDialog>(RootLayer::getInstance()->getTipContainer());
        ASSERT_NE(confirm, nullptr);
        // Its two buttons: cancel on the left, OK on the right.
        CCNode* ok = nullptr;
        std::function<void(CCNode*)> look = [&](CCNode* n) {
            if (!n || !n->isVisible()) return;
            if (dynamic_cast<CCControlButton*>(n) &&
                (!ok || headless::worldCentreOf(n).x > headless::worldCentreOf(ok).x))
                ok = n;
            if (n->getChildrenCount() > 0)
                for (CCObject* c : n->getChildren()->data()) look(static_cast<CCNode*>(c));
        };
        look(confirm);
        ASSERT_NO_FATAL_FAILURE(tapOn(ok, "OK"));
        ASSERT_NE(find<CCNewHeroAniLayer>(RootLayer::getInstance()->getTipContainer()), nullptr);
    }
    // The rob panel over the friend's home, from the home's rob button.
    void openHomeRobPanel() {
        ASSERT_NO_FATAL_FAILURE(openFriendHome());
        ASSERT_NO_FATAL_FAILURE(tapOn(
            child(front<FriendHomeLayer>()->getSceneRoot(), FriendHomeLayer::kRobButton), "the home's rob"));
        ASSERT_NE(find<FriendHomeTipsLayer>(RootLayer::getInstance()->getTipContainer()), nullptr);
    }

    // The exchange over the mailbox with its request out: the loading overlay above the dialog.
    void openExchangeInFlight() {
        ASSERT_NO_FATAL_FAILURE(openExchange());
        WzConfirmDialog* dialog = find<WzConfirmDialog>(RootLayer::getInstance()->getTipContainer());
        CCNode* ok = nullptr;
        std::function<void(CCNode*)> look = [&](CCNode* n) {
            if (!n || !n->isVisible() || ok) return;
            if (dynamic_cast<CCControl*>(n) && n->getTag() == WzConfirmDialog::kOkTag) ok = n;
            if (n->getChildrenCount() > 0)
                for (CCObject* c : n->getChildren()->data()) look(static_cast<CCNode*>(c));
        };
        look(dialog);
        ASSERT_NE(ok, nullptr) << "the exchange's OK";
        server.holdReplies();
        repliesHeld = true;
        driver.tap(headless::worldCentreOf(ok));
        driver.advanceFrames(1);
        ASSERT_GT(WzLoading::getCount(), 0) << "the exchange is out";
        ASSERT_EQ(find<WzConfirmDialog>(RootLayer::getInstance()->getTipContainer()), dialog);
    }

    void open(const std::string& screen) {
        static const std::map<std::string, int> hubScreens = {
            {"heroes", MainUILayer::kHeroesButton},        {"skills", MainUILayer::kSkillsButton},
            {"summon", MainUILayer::kSummonButton},        {"bag", MainUILayer::kBagButton},
            {"missions", MainUILayer::kMissionsButton},    {"album", MainUILayer::kCollectionButton},
            {"settings", MainUILayer::kSettingsButton},    {"signin", MainUILayer::kSignInButton},
            {"activities", MainUILayer::kActivitiesButton}};
        if (hubScreens.count(screen)) return openFromHub(hubScreens.at(screen));
        if (screen == "formation") return openFormation();
        if (screen == "stage") return openStage();
        if (screen == "fight") return openFight();
        if (screen == "results") return openResults();
        if (screen == "sweep") return openSweep();
        if (screen == "pause") return openPause();
        if (screen == "login") return openLogin();
        if (screen == "reward") return openOnlineReward();
        if (screen == "gifts") return openFriendsTab("礼物");
        if (screen == "visitors") return openFriendsTab("访客");
        if (screen == "upgrade") return openFromRoster(&PersonLayer::upgradeButton);
        if (screen == "evolution") return openFromRoster(&PersonLayer::evolutionButton);
        if (screen == "equipment") return openFromRoster(&PersonLayer::equipmentButton);
        if (screen == "robshop") return openRobShop();
        if (screen == "exchange") return openExchange();
        if (screen == "mailbox") return openMailbox();
        if (screen == "mail") return openMail();
        if (screen == "map") return openMap();
        if (screen == "stages") return openStageList();
        if (screen == "picker") return openPicker();
        if (screen == "challenge") return openChallenge();
        if (screen == "rob") return openRob();
        if (screen == "friends") return openFriends();
        if (screen == "home") return openFriendHome();
        if (screen == "mapchallenge") return openMapChallenge();
        if (screen == "maprob") return openMapRob();
        if (screen == "maprobshop") return openMapRobShop();
        if (screen == "mapexchange") return openMapExchange();
        if (screen == "itempopup") return openItemPopup();
        if (screen == "rostercard") return openRosterCard();
        if (screen == "hubcard") return openHubCard();
        if (screen == "reveal") return openReveal();
        if (screen == "robpanel") return openHomeRobPanel();
        if (screen == "exchangeinflight") return openExchangeInFlight();
        FAIL() << "no road to " << screen;
    }
    // The exit the screen's player taps, and whether the screen is gone after.
    CCNode* exitOf(const std::string& screen) {
        if (screen == "mailbox") return child(front<WzSystemMessageLayer>()->getSceneRoot(), 999);
        if (screen == "mail") return child(front<WzNoticeDetailLayer>()->getSceneRoot(), 999);
        if (screen == "picker") return child(front<WzInviteFriendLayer>()->getRootNode(), 999);
        if (screen == "stages") return child(front<WzPassLayer>()->getRootNode(), WzPassLayer::kCloseTag);
        if (screen == "challenge") return child(front<SosLayer>()->getSceneRoot(), SosLayer::kCloseButton);
        if (screen == "rob") return child(front<CCRobLayer>()->getSceneRoot(), CCRobLayer::kCloseButton);
        if (screen == "home")
            return child(front<FriendHomeLayer>()->getSceneRoot(), FriendHomeLayer::kCloseButton);
        return nullptr;
    }

    MainLayer* main = nullptr;
    // The server holds its replies (a request kept in flight): settle waits for none.
    bool repliesHeld = false;

private:
    int width_;
};

}  // namespace demoscreens
