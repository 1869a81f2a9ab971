// The bag and the goods shop end to end: the client's resource manager on the demo's packed
// resources and game data, the demo player's stored login, the local game server answering
// from the demo scenario. The bag opened as the hub opens it sells, buys and composes; the
// gold shop opened from a fetched goods list buys; the stored login reply shows it all.
#include "BagTestSupport.h"
#include "CCNewHeroAniLayer.h"
#include "DemoRunChecks.h"
#include "RequestCenter.h"
#include "ShoppingLayer.h"
#include "WzBagLayer.h"
#include "WzConfirmDialog.h"
#include "testing/WidgetDriver.h"

#include <string>
#include <vector>

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using bagtest::button;
using bagtest::text;

class BagShopRunTest : public bagtest::DemoClientTest {
protected:
    void SetUp() override {
        bagtest::DemoClientTest::SetUp();
        e2echeck::loadHubSheets();
    }
    void TearDown() override {
        checks.finish(server, [this] { return allLogs(); });
        bagtest::DemoClientTest::TearDown();
    }
    void tap(CCNode* panel, int tag) { ASSERT_TRUE(headless::tapControl(driver, button(panel, tag))) << tag; }
    void selectItem(WzBagLayer* bag, int itemId) {
        const std::vector<CharBag>& list = bag->model().all();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].category() != BagModel::kEquipment && list[i].itemid() == itemId) {
                bag->GridScrollViewDidSelectedItem(bag->grid(), static_cast<int>(i),
                                                   DCGirdScrollViewActionClick);
                return;
            }
        FAIL() << "no item " << itemId;
    }
    const CharBag* stored(int category, int itemId) {
        for (const CharBag& e : login()->bagitems())
            if (e.category() == category && e.itemid() == itemId) return &e;
        return nullptr;
    }

    e2echeck::InProcessChecks checks;
};

TEST_F(BagShopRunTest, TheBagSellsBuysAndComposesAndTheGoldShopBuysAtTheServer) {
    // Three purchases left today.
    addCounter(5, 3, 5);

    WzBagLayer* bag = WzBagLayer::openFromHub();
    ASSERT_NE(bag, nullptr);
    driver.advanceFrames(1);
    ASSERT_EQ(RootLayer::getInstance()->getDialogStack().size(), 1u);

    // Sell three of the five potions.
    selectItem(bag, 2001);
    tap(bag->panel(WzBagLayer::kMaterialPanel), 6);
    CCNode* sell = bag->panel(WzBagLayer::kSellPanel);
    tap(sell, 9);
    tap(sell, 9);
    tap(sell, 10);
    deliver();
    EXPECT_EQ(stored(2, 2001)->count(), 2);
    EXPECT_EQ(player()->gold(), 12560);

    // Buy one swordsman fragment (7 of his 20), then compose the archer, of whose ten
    // fragments the demo's bag holds twelve.
    selectItem(bag, 2101);
    CCNode* soul = bag->panel(WzBagLayer::kSoulPanel);
    tap(soul, 7);
    tap(bag->panel(WzBagLayer::kBuyPanel), 10);
    deliver();
    EXPECT_EQ(stored(1, 2101)->count(), 8);
    EXPECT_EQ(player()->gold(), 12460);
    EXPECT_EQ(WzModelCenter::getSingleton()->getDailyCounter(5)->value(), 2);
    tap(bag->panel(WzBagLayer::kBuyPanel), 11);
    selectItem(bag, 2102);
    tap(bag->panel(WzBagLayer::kSoulPanel), 6);
    tap(bag->panel(WzBagLayer::kComposePanel), 10);
    deliver();
    EXPECT_EQ(stored(1, 2102)->count(), 12) << "the pieces go at the end of the show";
    EXPECT_EQ(player()->gold(), 11460);
    ASSERT_EQ(login()->robotfs_size(), 4);
    EXPECT_EQ(login()->robotfs(3).robot().id(), 14);
    EXPECT_EQ(login()->robotfs(3).robot().robotid(), 2) << "the archer";
    driver.advanceSeconds(0.5);
    driver.advanceSeconds(2.0);  // the compose show to its end
    EXPECT_EQ(stored(1, 2102)->count(), 2);
    EXPECT_EQ(stored(1, 2101)->count(), 8);
    EXPECT_TRUE(logged("bag: new hero 2 revealed"));
    ASSERT_NE(dynamic_cast<CCNewHeroAniLayer*>(openTip()), nullptr) << "the new hero's reveal";
    driver.tap(CCPoint(480, 630));  // a touch anywhere closes the reveal
    EXPECT_EQ(openTip(), nullptr);
    EXPECT_EQ(text(bag->panel(WzBagLayer::kComposePanel), 5), "2/10");

    tap(bag->sceneRoot(), WzBagLayer::kExitButton);
    EXPECT_TRUE(RootLayer::getInstance()->getDialogStack().empty());

    // The gold shop, opened from the goods list the opener fetches.
    GoodsShopResp goods;
    recorder->reply = &goods;
    RequestCenter::getSingleton()->sendoneIntLabelInfo(
        recorder, httpresponse_selector(clienttest::Recorder::onHandled), "shop", "goodslist", 0);
    deliver();
    ASSERT_EQ(recorder->decoded, std::vector<bool>{true});
    ShoppingLayer* shop = ShoppingLayer::open(&goods, 1);
    ASSERT_NE(shop, nullptr);
    driver.advanceFrames(1);
    CCNode* first = shop->sceneRoot()->getChildByTag(ShoppingLayer::kFirstCell);
    EXPECT_EQ(text(first, 4), "经验药水 x2");
    EXPECT_EQ(text(shop->sceneRoot(), 17), "01:01:01");
    const CCRect box = first->boundingBox();
    driver.tap(CCPoint(box.origin.x + shop->designOffset.x + 50, box.origin.y + 50));
    auto* confirm = dynamic_cast<WzConfirmDialog*>(openTip());
    ASSERT_NE(confirm, nullptr);
    shop->oKButtonCallBack(nullptr, 0);
    deliver();

    const std::vector<wz::gameserver::RecordedRequest> requests = server.requests();
    std::vector<std::string> paths;
    for (const auto& r : requests) paths.push_back(r.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"/meskw/bag/sell", "/meskw/bag/buy", "/meskw/bag/compose",
                                               "/meskw/shop/goodslist", "/meskw/shop/buy"}));
    EXPECT_EQ(requests[0].params, (std::vector<std::string>{"10001", "2", "2001", "0", "3"}));
    EXPECT_EQ(requests[1].params, (std::vector<std::string>{"10001", "1", "2101", "1"}));
    EXPECT_EQ(requests[2].params, (std::vector<std::string>{"10001", "1", "2102"}));
    EXPECT_EQ(requests[3].params, (std::vector<std::string>{"10001", "0"}));
    EXPECT_EQ(requests[4].params, (std::vector<std::string>{"10001", "101"}));
    EXPECT_EQ(requests[0].header("version"), "1.1");

    // The stored login reply after it all.
    EXPECT_EQ(player()->gold(), 11160);
    EXPECT_EQ(stored(2, 2001)->count(), 4);
    EXPECT_TRUE(shop->state().shop(1).goods[0].isBuy);
    EXPECT_TRUE(tipShown("购买成功"));
    EXPECT_TRUE(logged("request: shop/buy"));
}

}  // namespace
