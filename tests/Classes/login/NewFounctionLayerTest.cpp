/*
 * Tests a popup whose type picks both the panel it shows and the place its Go button leads to:
 * type 1 to the gold shop, types 2 and 3 to the skills screen. The popup is put up as an unframed
 * dialog, Go is triggered, and the node tree below the root layer is searched for the screen that
 * opened. The shop also depends on the character's level, set through atLevel() before the press,
 * and on a shop list from the local server. The popup closes before that list arrives, so several
 * tests hold a reference to it.
 */
#include "NewFounctionLayer.h"

#include "CCNetDialogLayer.h"
#include "LoginTestSupport.h"
#include "ShoppingLayer.h"
#include "WzLoading.h"
#include "WzSkillLayer.h"
#include "cocos2d.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "testing/WidgetDriver.h"

#include <gtest/gtest.h>

using namespace cocos2d;
using wz::gameserver::Reply;

namespace {

// Records what the shop is opened with.
class ShopRecordingPopup : public NewFounctionLayer {
public:
    // Both values stay -1 as long as the shop has not been opened.
    int tab = -1;
    int shops = -1;

protected:
    // Takes its notes and then calls the base class, so the real shop still opens and standIns()
    // can find it.
    void openGoodsShop(GoodsShopResp* reply, int shopTab) override {
        tab = shopTab;
        shops = reply->shoplist_size();
        NewFounctionLayer::openGoodsShop(reply, shopTab);
    }
};

class NewFounctionLayerTest : public logintest::LoginTest {
protected:
    // The base set-up comes first because it prepares the folder these files go into. Scene and
    // sheet must exist before a popup is created, and level 7 is the lowest at which the shop
    // opens.
    void SetUp() override {
        logintest::LoginTest::SetUp();
        installScene("window");
        sheet("newfunction/newfunction.plist", "newfunction/newfunction.png",
              {{"newfunction_bg.png", CCSize(520, 360)},
               {"newfunction_shop.png", CCSize(400, 200)},
               {"newfunction_skill.png", CCSize(400, 200)},
               {"newfunction_prop.png", CCSize(400, 200)},
               {"newfunction_go_btn.png", CCSize(160, 60)}});
        atLevel(7);
    }
    // Logs in afresh, replacing the earlier login. The id 777 is the first parameter expected in
    // the shop request.
    void atLevel(int level) {
        LoginResp login;
        login.mutable_characters()->set_charid(777);
        login.mutable_characters()->set_level(level);
        logIn(login);
    }
    // As the hub shows it: an unframed dialog.
    NewFounctionLayer* show(int type) {
        NewFounctionLayer* popup = NewFounctionLayer::create(type);
        RootLayer::getInstance()->addDialog(popup, false, true, 0, false);
        return popup;
    }
    CCNode* panel(NewFounctionLayer* popup) { return popup->getSceneRoot()->getChildByTag(2); }
    // Only asks for a parent, so the popup must still be alive. A caller that lets it close needs
    // its own reference.
    bool shown(NewFounctionLayer* popup) { return popup->getParent() != nullptr; }
    // The names of the screens the popup opened.
    std::vector<std::string> standIns() {
        std::vector<std::string> names;
        collect(RootLayer::getInstance(), names);
        return names;
    }
    // Walks the tree depth first and adds one name per match, so a screen nested inside a frame is
    // found and one opened twice would show up twice.
    static void collect(CCNode* node, std::vector<std::string>& names) {
        if (!node || node->getChildrenCount() == 0) return;
        for (CCObject* child : node->getChildren()->data()) {
            auto* n = static_cast<CCNode*>(child);
            if (dynamic_cast<ShoppingLayer*>(n)) names.push_back("ShoppingLayer");
            if (dynamic_cast<WzSkillLayer*>(n)) names.push_back("WzSkillLayer");
            collect(n, names);
        }
    }
};

TEST_F(NewFounctionLayerTest, EachTypeShowsItsOwnPanel) {
    struct Case {
        int type;
        int visible;  // the panel child shown; 0: none
    };
    // Panel tags do not follow the type numbers: type 1 shows child 3 and type 3 shows child 4. An
    // unknown type such as 5 gives 0, which leaves all three children hidden.
    const Case cases[] = {{1, 3}, {2, 2}, {3, 4}, {5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(NewFounctionLayer::panelTagFor(c.type), c.visible);
        NewFounctionLayer* popup = show(c.type);
        ASSERT_NE(panel(popup), nullptr);
        EXPECT_TRUE(panel(popup)->isVisible());
        for (int tag : {2, 3, 4})
            EXPECT_EQ(panel(popup)->getChildByTag(tag)->isVisible(), tag == c.visible) << tag;
        ASSERT_NE(popup->getGoButton(), nullptr);
        EXPECT_EQ(popup->getGoButton()->getTouchPriority(), NewFounctionLayer::kButtonPriority);
        EXPECT_EQ(popup->touchPriority, NewFounctionLayer::kTouchPriority);
        // The confirm dialogs' panels of the same file stay hidden.
        EXPECT_FALSE(popup->getSceneRoot()->getChildByTag(1)->isVisible());
        RootLayer::getInstance()->dismissAllDialog();
    }
}

TEST_F(NewFounctionLayerTest, ATouchOutsideTheButtonIsSwallowed) {
    NewFounctionLayer* popup = show(2);
    struct Below : public CCLayer {
        int touches = 0;
        bool ccTouchBegan(CCTouch*, CCEvent*) override { return ++touches, true; }
    };
    Below* below = new Below();
    below->init();
    below->autorelease();
    below->setTouchMode(kCCTouchesOneByOne);
    // cocos2d asks lower priority numbers first, so this layer is early in line and gets the touch
    // unless the popup claims it before.
    below->setTouchPriority(-5);
    below->setTouchEnabled(true);
    RootLayer::getInstance()->addChild(below, -1);
    driver.tap(CCPoint(20, 20));
    EXPECT_EQ(below->touches, 0);
    EXPECT_TRUE(shown(popup));
}

TEST_F(NewFounctionLayerTest, TheSkillTypesCloseThePopupAndOpenTheSkillsScreen) {
    for (int type : {2, 3}) {
        SCOPED_TRACE(type);
        NewFounctionLayer* popup = show(type);
        // Go takes the popup off the stage, and its parent is read afterwards.
        popup->retain();
        ASSERT_TRUE(headless::tapControl(driver, popup->getGoButton()));
        EXPECT_EQ(popup->getParent(), nullptr);
        // The one entry is the skills screen. A popup that failed to close would make it two.
        EXPECT_EQ(RootLayer::getInstance()->getDialogStack().size(), 1u);
        EXPECT_EQ(standIns(), std::vector<std::string>{"WzSkillLayer"});
        EXPECT_EQ(server.requestCount(), 0u);
        RootLayer::getInstance()->dismissAllDialog();
        popup->release();
    }
}

TEST_F(NewFounctionLayerTest, TheGoldShopOpensFromLevelSevenOnly) {
    GoodsShopResp shops;
    shops.add_shoplist();
    shops.add_shoplist();
    server.on("shop", "goodslist", Reply::ok(shops));
    struct Case {
        int level;
        bool sends;
    };
    // Level 6 is just below the limit, 7 is exactly on it, and 24 shows that there is no upper end
    // nearby.
    const Case cases[] = {{6, false}, {7, true}, {24, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        atLevel(c.level);
        server.clearRequests();
        // Not autoreleased: the reference from new belongs to the test and is given back by
        // release() at the end of the case. The popup therefore outlives its closing and can still
        // be read.
        auto* popup = new ShopRecordingPopup();
        ASSERT_TRUE(popup->init(1));
        RootLayer::getInstance()->addDialog(popup, false, true, 0, false);
        popup->GoBtnBack(nullptr, nullptr);
        // Checked before settle(): the popup closes at the press, not when the shop list comes in,
        // so the reply is handled by a popup that is already off the stage.
        EXPECT_EQ(popup->getParent(), nullptr);
        settle();
        ASSERT_EQ(server.requestCount(), c.sends ? 1u : 0u);
        if (c.sends) {
            EXPECT_EQ(server.requests()[0].path, "/meskw/shop/goodslist");
            EXPECT_EQ(server.requests()[0].params, (std::vector<std::string>{"777", "0"}));
            EXPECT_EQ(popup->tab, NewFounctionLayer::kGoldTab);
            EXPECT_EQ(popup->shops, 2);
            EXPECT_EQ(standIns(), std::vector<std::string>{"ShoppingLayer"});
        } else {
            EXPECT_NE(logintest::findLabel(RootLayer::getInstance(), "7级开启"), nullptr);
            EXPECT_TRUE(standIns().empty());
            EXPECT_TRUE(RootLayer::getInstance()->getDialogStack().empty());
        }
        EXPECT_EQ(WzLoading::getCount(), 0);
        RootLayer::getInstance()->dismissAllDialog();
        popup->release();
        // Gives the level tip time to go before the next case.
        driver.advanceSeconds(2);
    }
}

TEST_F(NewFounctionLayerTest, AShopListThatFailsOpensNoShop) {
    // An empty body is a network failure and brings up the retry dialog in the tip container. The
    // refusal further down is an answer from the server and shows only a floating tip.
    server.on("shop", "goodslist", Reply::emptyBody());
    show(1)->GoBtnBack(nullptr, nullptr);
    settle();
    CCArray* tips = RootLayer::getInstance()->getTipContainer()->getChildren();
    ASSERT_EQ(tips->count(), 1u);
    EXPECT_NE(dynamic_cast<CCNetDialogLayer*>(static_cast<CCNode*>(tips->objectAtIndex(0))), nullptr);
    EXPECT_TRUE(standIns().empty());
    RootLayer::getInstance()->removeTip();

    server.on("shop", "goodslist", Reply::failure(500, "商城维护"));
    show(1)->GoBtnBack(nullptr, nullptr);
    settle();
    EXPECT_TRUE(tipShown());
    EXPECT_TRUE(standIns().empty());
    EXPECT_EQ(WzLoading::getCount(), 0);
}

TEST_F(NewFounctionLayerTest, WithoutAGoButtonATouchClosesThePopup) {
    // An empty scene file replaces the one from the set-up, so the popup finds no Go button. As it
    // swallows touches, it could not be left unless a touch closed it.
    dir.write("res/ccb/window.ccbi", "");
    NewFounctionLayer* popup = show(1);
    EXPECT_EQ(popup->getGoButton(), nullptr);
    EXPECT_TRUE(logged("a touch closes it"));
    popup->retain();
    driver.tap(CCPoint(480, 320));
    EXPECT_FALSE(shown(popup));
    EXPECT_TRUE(RootLayer::getInstance()->getDialogStack().empty());
    popup->release();
}

}  // namespace
