// The dialog object and the dialogs built in code: where they live, what they swallow, what
// they show, their default handlers, the VIP hint, and what a missing background does.
#include "WzConfirmDialog.h"

#include "WidgetTestSupport.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "sprite_nodes/CCScale9Sprite.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

#include <functional>

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using widgettest::Caller;
using widgettest::findLabel;

// Checks the confirm dialogs from creation to closing: a factory puts the dialog in the tip
// container and returns it, or returns null and leaves the container empty. Most tests then find
// labels and buttons under the dialog's background, while the VIP hint is read from a panel of the
// "window" scene, which has to be installed first. Buttons are tapped through the real dispatcher,
// so touch priorities and stacking order affect the results. Passing a null handler selects the
// default one, which closes the dialog; a caller's handler closes nothing by itself.
class WzConfirmDialogTest : public widgettest::WidgetTest {
protected:
    // Makes a new sprite on every call, because a node can have only one parent and some factories
    // take two icons.
    CCSprite* icon() { return CCSprite::createWithSpriteFrameName("window_placeholder.png"); }
    // The dialog's buttons: children of its background, OK first when there are two.
    std::vector<CCControl*> buttons(WzConfirmDialog* dialog) { return controls(dialog->getBackground()); }
};

TEST_F(WzConfirmDialogTest, EveryDialogBuiltInCodeSwallowsTouchesBesideItsButtonsAndStays) {
    Caller caller, screenTarget;
    // A screen below with a button wherever a stray touch lands.
    CCLayer* screen = CCLayer::create();
    // The background sprite has no image, so the button gets its touch area from the preferred
    // size set next.
    CCControlButton* below = CCControlButton::create(CCScale9Sprite::create());
    below->setPreferredSize(CCSize(200, 200));
    // This is also the first tap point below, so a touch that got past the dialog would be counted
    // by screenTarget.
    below->setPosition(CCPoint(60, 60));
    below->addTargetWithActionForControlEvents(&screenTarget, cccontrol_selector(Caller::onOk),
                                               CCControlEventTouchUpInside);
    screen->addChild(below);
    RootLayer::getInstance()->pushLayer(screen, 0);

    // Wrapped in functions so that each dialog is built in its own pass; built together, all four
    // would be in the container and the count could not drop to 0 after one removal.
    const std::function<WzConfirmDialog*()> makers[] = {
        [&] {
            return WzConfirmDialog::createSureBuyItemDialog(&caller, icon(), icon(), "药水", 30, nullptr,
                                                            nullptr);
        },
        [&] {
            return WzConfirmDialog::createBuyHeroDialog(&caller, icon(), "英雄", "需要", 300, nullptr,
                                                        nullptr);
        },
        [&] { return WzConfirmDialog::createCheckRewardDialog(&caller, nullptr, "奖励", 5, nullptr); },
        [&] { return WzConfirmDialog::createFriendGiftDialog(&caller, icon(), "礼物", 2, nullptr); },
    };
    for (const auto& make : makers) {
        WzConfirmDialog* dialog = make();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getParent(), tips());
        EXPECT_EQ(dialog->getTouchPriority(), WzConfirmDialog::kTouchPriority);
        // The kind code tells the exchange dialogs apart; the ones built in code keep 0.
        EXPECT_EQ(dialog->getKindCode(), 0);
        ASSERT_NE(dialog->getBackground(), nullptr);
        EXPECT_FLOAT_EQ(dialog->getBackground()->getPositionX(), 480);
        for (CCControl* button : buttons(dialog)) {
            // The dispatcher serves lower numbers first, so the buttons must sit one below the
            // dialog; at a higher number the dialog would swallow their touches.
            EXPECT_EQ(button->getTouchPriority(), WzConfirmDialog::kTouchPriority - 1);
            EXPECT_FLOAT_EQ(button->getContentSize().width, WzConfirmDialog::kButtonWidth);
        }
        // The first tap lies over the button underneath. The second is well outside it, which ends
        // near 160 on both axes, and tests only that a touch beside the dialog does not close it.
        driver.tap(CCPoint(60, 60));
        driver.tap(CCPoint(900, 600));
        EXPECT_EQ(screenTarget.oks, 0) << "the dialog swallows what its buttons leave";
        EXPECT_EQ(dialog->getParent(), tips()) << "and has no outside-touch close";
        dialog->removeDialog();
        EXPECT_EQ(tipCount(), 0u);
    }
    EXPECT_TRUE(logged("WzConfirmDialog "));
}

TEST_F(WzConfirmDialogTest, PurchaseDialogsShowNamePriceAndCallTheCallersHandlers) {
    Caller caller;
    struct Case {
        int price;
        const char* shown;
    } cases[] = {{0, "0"}, {123456, "123456"}};
    for (const Case& c : cases) {
        // Real handlers are passed because both buttons of one dialog are tapped; the default OK
        // would close it before cancel could be tried.
        WzConfirmDialog* item = WzConfirmDialog::createSureBuyItemDialog(
            &caller, icon(), icon(), "药水", c.price, cccontrol_selector(Caller::onOk),
            cccontrol_selector(Caller::onCancel));
        ASSERT_NE(item, nullptr);
        CCNode* bg = item->getBackground();
        const float bh = bg->getContentSize().height;
        CCLabelTTF* name = findLabel(bg, "药水");
        ASSERT_NE(name, nullptr);
        EXPECT_FLOAT_EQ(name->getPositionY(), bh - 60);
        ASSERT_NE(findLabel(bg, WzConfirmDialog::kCostText), nullptr);
        CCLabelTTF* price = findLabel(bg, c.shown);
        ASSERT_NE(price, nullptr) << "printed with %d, no grouping";
        EXPECT_FLOAT_EQ(price->getPositionX(), 295);
        std::vector<CCControl*> two = buttons(item);
        ASSERT_EQ(two.size(), 2u);
        // OK comes first in child order but stands in the right half: a background 520 wide gives
        // 520 * 3 / 4 - 30 = 360.
        EXPECT_FLOAT_EQ(two[0]->getPositionX(), bg->getContentSize().width * 3 / 4 - 30);
        EXPECT_TRUE(tap(two[0]));
        EXPECT_TRUE(tap(two[1]));
        item->removeDialog();
    }
    // Two prices, with one OK and one cancel tap for each, make two calls per handler.
    EXPECT_EQ(caller.oks, 2);
    EXPECT_EQ(caller.cancels, 2);

    WzConfirmDialog* hero =
        WzConfirmDialog::createBuyHeroDialog(&caller, icon(), "英雄", "需要", 300, nullptr, nullptr);
    ASSERT_NE(hero, nullptr);
    EXPECT_NE(findLabel(hero->getBackground(), "需要"), nullptr) << "the line takes the place of 花费";
    CCLabelTTF* price = findLabel(hero->getBackground(), "300");
    ASSERT_NE(price, nullptr);
    // White text would have 255 in blue, so a zero here is enough to tell the price's colour from
    // it.
    EXPECT_EQ(price->getColor().b, 0) << "yellow";
}

TEST_F(WzConfirmDialogTest, DefaultOkAndCancelCloseOnlyTheirOwnDialog) {
    // Created once and left open through both passes, so a default handler that closed the wrong
    // dialog, or all of them, would show in the checks below.
    WzConfirmDialog* other = WzConfirmDialog::createFriendGiftDialog(nullptr, nullptr, "别的", 1, nullptr);
    ASSERT_NE(other, nullptr);
    // 0 is the OK button and 1 is cancel, matching the order in which buttons() returns them.
    for (int which : {0, 1}) {
        WzConfirmDialog* mine =
            WzConfirmDialog::createSureBuyItemDialog(nullptr, icon(), nullptr, "药水", 1, nullptr, nullptr);
        ASSERT_NE(mine, nullptr);
        ASSERT_EQ(dialogs().size(), 2u);
        CocosDenshion::SimpleAudioEngine::end();
        EXPECT_TRUE(tap(buttons(mine)[which]));
        EXPECT_EQ(played(), std::vector<std::string>{"music/ui/button.caf"});
        ASSERT_EQ(dialogs().size(), 1u);
        EXPECT_EQ(dialogs()[0], other);
    }
}

TEST_F(WzConfirmDialogTest, AReceivedRewardShowsGoldWithoutAnIconAndItsTipOutlivesTheDialog) {
    WzConfirmDialog* reward =
        WzConfirmDialog::createCheckRewardDialog(nullptr, nullptr, "登录奖励", 50, nullptr);
    ASSERT_NE(reward, nullptr);
    EXPECT_TRUE(reward->isRewardReceived());
    CCNode* bg = reward->getBackground();
    CCLabelTTF* count = findLabel(bg, "50");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getColor().b, 0);
    // With a null icon the reward dialog falls back to this frame. The sprite is recognised by the
    // frame it displays, so the children are searched one by one.
    CCSpriteFrame* gold = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("gold.png");
    bool goldShown = false;
    for (CCObject* child : bg->getChildren()->data()) {
        auto* sprite = dynamic_cast<CCSprite*>(child);
        if (sprite && sprite->isFrameDisplayed(gold)) goldShown = true;
    }
    EXPECT_TRUE(goldShown);
    ASSERT_EQ(buttons(reward).size(), 1u);
    EXPECT_TRUE(tap(buttons(reward)[0]));
    // The default handler has already removed the dialog at this point, so the tip cannot be a
    // child of it. The 0.4 seconds that follow show that it also lasts beyond the closing frame.
    EXPECT_EQ(tipCount(), 0u);
    EXPECT_TRUE(tipShowing(WzConfirmDialog::kRewardTakenTip)) << "on the root layer, after the dialog";
    driver.advanceSeconds(0.4);
    EXPECT_TRUE(tipShowing(WzConfirmDialog::kRewardTakenTip));
}

TEST_F(WzConfirmDialogTest, AFriendsGiftWithoutAnIconShowsTextAndButtonOnly) {
    Caller caller;
    WzConfirmDialog* gift = WzConfirmDialog::createFriendGiftDialog(&caller, nullptr, "好友赠送", 3,
                                                                    cccontrol_selector(Caller::onOk));
    ASSERT_NE(gift, nullptr);
    EXPECT_FALSE(gift->isRewardReceived());
    // An exact count rules out a stray empty icon as well as the "x3" label, which appears only
    // together with an icon.
    EXPECT_EQ(gift->getBackground()->getChildrenCount(), 2u) << "the text and the button";
    EXPECT_EQ(findLabel(gift->getBackground(), "x3"), nullptr);
    EXPECT_TRUE(tap(buttons(gift)[0]));
    EXPECT_EQ(caller.oks, 1);
    EXPECT_EQ(gift->getParent(), tips()) << "a caller's handler that does not close leaves it open";

    WzConfirmDialog* withIcon =
        WzConfirmDialog::createFriendGiftDialog(nullptr, icon(), "好友赠送", 3, nullptr);
    ASSERT_NE(withIcon, nullptr);
    EXPECT_NE(findLabel(withIcon->getBackground(), "x3"), nullptr);
    EXPECT_TRUE(tap(buttons(withIcon)[0]));
    // The default handler closes this dialog too, but the reward tip belongs to dialogs whose
    // isRewardReceived() is true.
    EXPECT_FALSE(tipShowing(WzConfirmDialog::kRewardTakenTip));
}

TEST_F(WzConfirmDialogTest, WithoutItsBackgroundAFactoryReturnsNullAndLeavesNothingBehind) {
    // Only the background's frame is dropped; the icons and buttons can still be made, so the null
    // results come from the background alone.
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrameByName(WzConfirmDialog::kBackgroundFrame);
    EXPECT_EQ(WzConfirmDialog::createSureBuyItemDialog(nullptr, icon(), icon(), "药水", 1, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(WzConfirmDialog::createCheckRewardDialog(nullptr, nullptr, "奖励", 1, nullptr), nullptr);
    EXPECT_EQ(tipCount(), 0u) << "no touch-swallowing dead end";
    EXPECT_TRUE(logged("no background \"sell_bg.png\""));
    // Sends a touch and runs a frame after the failures, so that anything left registered with the
    // dispatcher or scheduler would be reached. The step passes by running through.
    driver.tap(CCPoint(480, 320));
    driver.advanceFrames(1);
}

TEST_F(WzConfirmDialogTest, TheVipHintAsksForTheNextLevelAboveTheOtherTips) {
    // The hint is loaded from this scene, unlike the dialogs built in code, and SetUp does not
    // install it.
    installScene("window");
    Caller caller;
    WzConfirmDialog* below = WzConfirmDialog::createFriendGiftDialog(nullptr, nullptr, "别的", 1, nullptr);
    // The level is printed as passed: 3 gives "VIP3", with nothing added by the dialog.
    WzConfirmDialog* vip =
        WzConfirmDialog::createVipDialog(&caller, 3, cccontrol_selector(Caller::onOk), nullptr);
    ASSERT_NE(vip, nullptr);
    EXPECT_EQ(vip->getZOrder(), WzConfirmDialog::kVipZOrder);
    CCNode* hint = panel(vip, WzConfirmDialog::kVipPanel);
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(widgettest::text(hint->getChildByTag(WzConfirmDialog::kVipTextTag)), "达到VIP3 可获得更多次数");
    CCControl* ok = control(hint, WzConfirmDialog::kOkTag);
    CCControl* cancel = control(hint, WzConfirmDialog::kCancelTag);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(ok->getTouchPriority(), -10130);
    EXPECT_EQ(cancel->getTouchPriority(), -10130);
    // The caller's handler counts the tap and leaves the hint open, which is what allows cancel to
    // be tapped next.
    EXPECT_TRUE(tap(ok));
    EXPECT_EQ(caller.oks, 1);
    EXPECT_TRUE(tap(cancel)) << "without a cancel handler, the default one";
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(dialogs()[0], below);
}

TEST_F(WzConfirmDialogTest, WithoutTheSceneFileOrItsPanelTheVipHintIsNotMade) {
    // No scene has been installed yet, so this call fails at the file itself.
    EXPECT_EQ(WzConfirmDialog::createVipDialog(nullptr, 2, nullptr, nullptr), nullptr);
    EXPECT_TRUE(logged("ccb/window.ccbi is missing"));
    // This scene loads and has a root, but its one child has tag 3, so the second call gets
    // further and fails at the search for panel 10.
    installScene("window", "<scene><layer size=\"960,640\" anchor=\"0,0\"><node tag=\"3\"/></layer></scene>");
    missingart::forget();
    EXPECT_EQ(WzConfirmDialog::createVipDialog(nullptr, 2, nullptr, nullptr), nullptr);
    EXPECT_TRUE(logged("has no panel 10"));
    EXPECT_EQ(tipCount(), 0u);
}

}  // namespace
