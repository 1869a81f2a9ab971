// Summon to decomposition end to end: the client's resource manager on the demo's packed
// resources and game data, the demo player's stored login, the local game server answering
// from this test's own scenario folder. The hub's summon button fetches the offer and opens
// the summon screen; a free summon refreshes it; the first offered hero is bought; the hub's
// hero button opens the roster, which shows the new hero; it is decomposed into souls. And
// the hub's offer and album replies, whole, refused or with a field left out: they open their
// screen with what they carry, or none, and never change the stored login.
#include "CollectionLayer.h"
#include "DatabaseHelper.h"
#include "DemoPackageSupport.h"
#include "HeroModel.h"
#include "MainLayer.h"
#include "MainUILayer.h"
#include "PersonLayer.h"
#include "RootLayer.h"
#include "Scenario.h"
#include "Settings.h"
#include "SummonLayer.h"
#include "WzConfirmDialog.h"
#include "WzHeroSprite.h"
#include "WzLoading.h"
#include "WzModelCenter.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "menu_nodes/CCMenuItemSprite.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "testing/WidgetDriver.h"

#include <google/protobuf/util/message_differencer.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;

// WZ_SOURCE_DIR makes the path independent of the working directory. The ids, list sizes and gold
// balances asserted in the first test depend on the replies kept in this folder, so the two change
// together.
const std::string kScenario = std::string(WZ_SOURCE_DIR) + "/tests/e2e/heroes2/scenario";

// Depth-first search that tests root itself before its children and returns the first match in
// child order. A null root gives nullptr. Hidden nodes are searched too, unlike in visibleOk.
template <typename T>
T* findNode(CCNode* root) {
    if (!root) return nullptr;
    if (auto* found = dynamic_cast<T*>(root)) return found;
    // A cocos2d node creates its child array with its first child, so getChildren() may be null
    // here and the count is checked first.
    if (root->getChildrenCount() == 0) return nullptr;
    for (CCObject* child : root->getChildren()->data())
        if (T* found = findNode<T>(static_cast<CCNode*>(child))) return found;
    return nullptr;
}

class SummonRosterRunTest : public clienttest::DemoPackageTest {
protected:
    void SetUp() override {
        // The base fixture goes first. Each later step is wrapped because a fatal assertion inside
        // a helper returns from that helper alone; without the wrap, SetUp would go on with half a
        // client.
        DemoPackageTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(useDemoClient());
        ASSERT_NO_FATAL_FAILURE(serveScenario(kScenario));
        RootLayer::getInstance()->setChooseRole(0);
        // The shared sheet the login screen leaves loaded (the dialogs' background).
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("public/public.plist");
    }
    // Points at the live stored login, not at a copy: later replies change what it shows. Code
    // that needs the earlier state must copy the message, as the second test does.
    LoginResp* login() { return WzModelCenter::getSingleton()->getLoginInfo(); }
    // Looks for a Screen at or below the front entry of the dialog stack, since a screen may sit
    // inside a frame rather than be the entry itself. It gives nullptr on an empty stack or when
    // the front entry holds no such screen, so older dialogs have to be dismissed before a new
    // screen is looked up.
    template <typename Screen>
    Screen* topScreen() {
        const auto& stack = RootLayer::getInstance()->getDialogStack();
        return stack.empty() ? nullptr : findNode<Screen>(stack.front());
    }
    // The hub as the login screen pushes it.
    MainUILayer* pushHub() {
        MainLayer* main = MainLayer::create();
        if (!main) return nullptr;
        RootLayer::getInstance()->pushLayer(main, 5);
        driver.advanceFrames(1);
        return main->getHub();
    }
    // Fires the button's touch-up action directly, so neither its position nor whatever covers it
    // matters. A tag without a CCControl fails the assertion, which leaves this helper but not the
    // calling test.
    void press(MainUILayer* hub, int tag) {
        auto* control = dynamic_cast<CCControl*>(hub->getSceneRoot()->getChildByTag(tag));
        ASSERT_NE(control, nullptr) << "hub button " << tag;
        control->sendActionsForControlEvents(CCControlEventTouchUpInside);
    }
    // The visible OK of an open dialog.
    static CCControl* visibleOk(CCNode* node) {
        // A hidden node ends the search for its whole subtree. A dialog can hold several panels,
        // and an OK with the same tag on a hidden one must not be returned.
        if (!node || !node->isVisible()) return nullptr;
        if (auto* c = dynamic_cast<CCControl*>(node))
            if (c->getTag() == WzConfirmDialog::kOkTag) return c;
        if (node->getChildrenCount() == 0) return nullptr;
        for (CCObject* child : node->getChildren()->data())
            if (CCControl* found = visibleOk(static_cast<CCNode*>(child))) return found;
        return nullptr;
    }
    // Gives the count of the first entry with this id, or -1 when there is none, which keeps a
    // missing item apart from an entry whose count is 0.
    int bagCount(int itemId) {
        for (const CharBag& b : login()->bagitems())
            if (b.itemid() == itemId) return b.count();
        return -1;
    }
};

TEST_F(SummonRosterRunTest, AHeroSummonedFromTheHubStandsInTheRosterAndIsDecomposed) {
    MainUILayer* hub = pushHub();
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(hub->getSceneRoot(), nullptr) << "the hub's scene comes from the demo package";

    press(hub, 4);
    // The screen opens on the reply, not on the press, so topScreen may only be asked after
    // delivery.
    deliver();
    SummonLayer* summon = topScreen<SummonLayer>();
    ASSERT_NE(summon, nullptr);
    EXPECT_EQ(summon->offeredHeroIds[0], 2);
    EXPECT_TRUE(summon->freeItem->isEnabled());
    summon->freeItem->activate();
    deliver();
    EXPECT_EQ(summon->times, 1);
    EXPECT_EQ(summon->m_iColdTimes, 600);
    EXPECT_EQ(login()->characters().gold(), 12500) << "a free summon costs nothing";
    ASSERT_NE(summon->heroFigures[0], nullptr);
    // The hub's own controls stand beneath and take taps first in this run; the figure's
    // tap is what the screen's touch handler does for slot 0.
    summon->DetailCallBack(0);
    // The purchase works on the selected slot, so the selection is set by hand to slot 0 and the
    // hero offered there.
    summon->selectedHeroId = summon->offeredHeroIds[0];
    summon->selectedIndex = 0;
    ASSERT_NE(summon->detailRoot, nullptr);
    // Buying takes two steps: this call raises buyDialog, and the OK handler below confirms it.
    // The dialog is checked in between so that the confirmation has something to act on.
    summon->BuyHeroButton(nullptr, 0);
    ASSERT_NE(summon->buyDialog, nullptr);
    summon->oKButtonCallBack(nullptr, 0);
    deliver();
    // Fatal, because robotfs(3) is out of range on a shorter list. The new hero is the last of
    // four and carries its own id 21, not the offered id 2; the gold falls by 1200, from 12500 to
    // 11300.
    ASSERT_EQ(login()->robotfs_size(), 4);
    EXPECT_EQ(login()->robotfs(3).robot().id(), 21);
    EXPECT_EQ(login()->characters().gold(), 11300);
    // Clears the summon screen and its dialogs, so that the roster becomes the front entry
    // topScreen searches.
    RootLayer::getInstance()->removeTip();
    RootLayer::getInstance()->dismissAllDialog();
    driver.advanceFrames(2);

    // No delivery follows: the roster opens without a request, which the list of paths below
    // confirms.
    press(hub, 1);
    PersonLayer* roster = topScreen<PersonLayer>();
    ASSERT_NE(roster, nullptr);
    driver.advanceSeconds(1);
    ASSERT_EQ(roster->heroList.size(), 4u);
    EXPECT_EQ(roster->heroList[3]->getRobotNet()->robot().id(), 21);
    // Selects by hero id, not by list position: id 21 stands at index 3.
    roster->initRolePos(21);
    driver.advanceSeconds(1);
    // Decomposition acts on the selected hero, so a wrong selection stops the test before another
    // hero is given up.
    ASSERT_EQ(roster->selectedIndex, 3);
    ASSERT_TRUE(roster->decomposeButton->isEnabled());
    roster->DecomposeBtnCall(roster->decomposeButton, 0);
    ASSERT_NE(roster->decomposeDialog, nullptr);
    roster->oKButtonCallBack(nullptr, 0);
    deliver();

    // The whole list is compared, so an extra, missing or reordered request fails here, and the
    // parameter checks below can index by position.
    std::vector<std::string> paths;
    for (const auto& r : server.requests()) paths.push_back(r.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"/meskw/lab/previousRefresh", "/meskw/lab/refreshHero",
                                               "/meskw/lab/produce", "/meskw/hero/decompose"}));
    EXPECT_EQ(server.requests()[1].params, (std::vector<std::string>{"10001", "1"}));
    EXPECT_EQ(server.requests()[2].params, (std::vector<std::string>{"10001", "0"}));
    EXPECT_EQ(server.requests()[3].params, (std::vector<std::string>{"10001", "21"}));
    // Decomposing costs 800 gold: 11300 becomes 10500. The hero leaves the stored login with the
    // reply, before the result's OK is tapped.
    EXPECT_EQ(login()->characters().gold(), 10500);
    EXPECT_EQ(login()->robotfs_size(), 3);
    for (const RobotF& r : login()->robotfs()) EXPECT_NE(r.robot().id(), 21);
    // The souls reach the bag at the result's OK.
    EXPECT_EQ(bagCount(2102), -1);
    CCNode* tips = RootLayer::getInstance()->getTipContainer();
    ASSERT_EQ(tips->getChildrenCount(), 1u);
    CCControl* ok = visibleOk(static_cast<CCNode*>(tips->getChildren()->objectAtIndex(0)));
    ASSERT_NE(ok, nullptr);
    // A tap through the driver this time, unlike the direct handler calls above, so the OK must
    // really be reachable.
    ASSERT_TRUE(headless::tapControl(driver, ok));
    driver.advanceSeconds(0.5);
    EXPECT_EQ(tips->getChildrenCount(), 0u);
    EXPECT_EQ(bagCount(2102), 6);
    EXPECT_EQ(roster->heroList.size(), 3u);
    // The overlay is counted, so zero means that each request that raised it has also taken it
    // down.
    EXPECT_EQ(WzLoading::getCount(), 0);
}

// Replies that store nothing: the summon offer and the album, read by the screens they open.
TEST_F(SummonRosterRunTest, TheHubsOfferAndAlbumRepliesOpenWithWhatTheyCarryAndStoreNothing) {
    MainUILayer* hub = pushHub();
    ASSERT_NE(hub, nullptr);
    // Both replies start out complete and accepted. Each case below edits a copy, so a case
    // differs from a working reply in one point only.
    PreviousRefreshResp offer;
    offer.set_result(0);
    offer.add_robotxmlids(2);
    offer.add_robotxmlids(3);
    offer.set_times(2);
    offer.set_maxtimes(5);
    offer.set_totalcd(30);
    offer.set_nextstar4(-1);
    GetCollectionResp album;
    album.set_result(0);
    for (const auto& [category, id, target, status] :
         {std::tuple{1, 1, 1, 1}, std::tuple{1, 2, 2, 0}, std::tuple{2, 3, 1001, 1}}) {
        // Category 1 goes to the hero list and the other to the equipment list, which gives two
        // hero entries and one equipment entry. The entry cases below rely on hero entry 0 being
        // there.
        CollectionItemStatus* e = category == 1 ? album.add_robotstatus() : album.add_equipstatus();
        e->set_category(category);
        e->set_collectionid(id);
        e->set_targetid(target);
        e->set_status(status);
    }
    // One altered reply: edit is applied to a fresh copy of the full message, and opens says
    // whether the screen is expected afterwards.
    struct Case {
        std::string what;
        const char* action;
        std::function<void(google::protobuf::Message&)> edit;
        bool opens;
    };
    std::vector<Case> cases;
    const auto* d = PreviousRefreshResp::descriptor();
    // Walking the descriptor gives every field its own case, including fields added to the message
    // later. The case without result also expects the screen to open, since an absent result is
    // not a refusal.
    for (int i = 0; i < d->field_count(); ++i)
        cases.push_back(
            {"offer without " + d->field(i)->name(), "previousRefresh",
             [f = d->field(i)](google::protobuf::Message& m) { m.GetReflection()->ClearField(&m, f); },
             true});
    cases.push_back({"offer refused", "previousRefresh",
                     [](google::protobuf::Message& m) { static_cast<PreviousRefreshResp&>(m).set_result(7); },
                     false});
    for (const char* list : {"robotStatus", "equipStatus"})
        cases.push_back({std::string("album without ") + list, "status",
                         [list](google::protobuf::Message& m) {
                             // The lookup uses the field's name as spelled in the proto file,
                             // capitals included, not the lowercase accessor name. A misspelt name
                             // would yield a null descriptor.
                             m.GetReflection()->ClearField(&m, m.GetDescriptor()->FindFieldByName(list));
                         },
                         true});
    for (const char* field : {"category", "collectionId", "targetId", "status"})
        cases.push_back({std::string("album entry without ") + field, "status",
                         [field](google::protobuf::Message& m) {
                             // Only the first hero entry loses the field; the remaining entries
                             // stay whole.
                             auto* e = static_cast<GetCollectionResp&>(m).mutable_robotstatus(0);
                             e->GetReflection()->ClearField(e, e->GetDescriptor()->FindFieldByName(field));
                         },
                         true});
    cases.push_back({"album refused", "status",
                     [](google::protobuf::Message& m) { static_cast<GetCollectionResp&>(m).set_result(7); },
                     false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool summon = std::string(c.action) == "previousRefresh";
        // A new copy for each case keeps one edit from reaching the next. The cast gives both
        // branches of the conditional a common pointer type.
        std::unique_ptr<google::protobuf::Message> reply(
            summon ? static_cast<google::protobuf::Message*>(new PreviousRefreshResp(offer))
                   : new GetCollectionResp(album));
        c.edit(*reply);
        // The reply has to be in place before the press below sends the request.
        server.on(summon ? "lab" : "collection", c.action, wz::gameserver::Reply::ok(*reply));
        // Copied by value, because login() returns the live record and comparing that with itself
        // would always succeed.
        const LoginResp before = *login();
        press(hub, summon ? MainUILayer::kSummonButton : MainUILayer::kCollectionButton);
        deliver();
        driver.advanceSeconds(0.5);
        google::protobuf::util::MessageDifferencer same;
        // EQUIVALENT treats an unset field and one set to its default as equal, so only a change
        // of value counts as something stored.
        same.set_message_field_comparison(google::protobuf::util::MessageDifferencer::EQUIVALENT);
        // The hub's energy countdown runs on with the clock.
        for (const char* counter : {"energyCounter", "robEnergyCounter"})
            same.IgnoreField(LoginResp::descriptor()->FindFieldByName(counter));
        std::string changed;
        // Has to be set before Compare, which fills the string as it runs; the failure message
        // then names the fields that differ.
        same.ReportDifferencesToString(&changed);
        EXPECT_TRUE(same.Compare(before, *login())) << "nothing stored: " << changed;
        if (summon) {
            SummonLayer* screen = topScreen<SummonLayer>();
            // Covers both directions: a refused reply must leave no screen, any other must open
            // one. A mismatch ends the test at this case, and the trace names it.
            ASSERT_EQ(screen != nullptr, c.opens);
            if (screen) {
                // Expectations come from the edited reply: times is 2 unless cleared, then 0. An
                // empty hero list has no element 0 to read, so its size is checked first and 0 is
                // expected in the slot.
                const auto& r = static_cast<const PreviousRefreshResp&>(*reply);
                EXPECT_EQ(screen->times, r.times()) << "what the reply carries, 0 without it";
                EXPECT_EQ(screen->offeredHeroIds[0], r.robotxmlids_size() ? r.robotxmlids(0) : 0);
            }
        } else {
            CollectionLayer* screen = topScreen<CollectionLayer>();
            ASSERT_EQ(screen != nullptr, c.opens);
        }
        // Without this, a screen left from one case could be found by the next, and a refused
        // reply would seem to have opened it.
        RootLayer::getInstance()->removeTip();
        RootLayer::getInstance()->dismissAllDialog();
        driver.advanceSeconds(0.5);
    }
    EXPECT_EQ(WzLoading::getCount(), 0);
}

}  // namespace
