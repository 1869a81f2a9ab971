/*
 * Builds modal confirmation dialogs, shows them on the root layer's tip container, and carries out
 * the daily premium-coin exchanges that some of them offer. A factory creates the object, an init
 * function fills it from code or from a panel of the scene file, and finish() returns it or takes
 * it down again. A button runs the caller's handler when target and handler are both given,
 * otherwise the dialog's own. The OK action is also kept aside, so that keepShown() can put a
 * check in front of it. In an exchange, onSure() checks pool and counter and sends the request;
 * onHttpResponse() then writes the new balances to the stored login, announces them and closes the
 * dialog.
 */
#include "WzConfirmDialog.h"

#include "AnalyticsReporter.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "UserInfoParam.h"
#include "WzLoading.h"
#include "WzMaskLayer.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "missingart.h"
#include "CCDirector.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "include/CCProtocols.h"
#include "label_nodes/CCLabelTTF.h"
#include "network/CCHttpRequest.h"
#include "network/CCHttpResponse.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCScale9Sprite.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCNotificationCenter.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

#include <strings.h>

#include <cstdio>
#include <string>

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

// The pattern must take exactly one int. Text beyond 63 characters is cut off by snprintf, never
// written past the buffer.
std::string format(const char* pattern, int value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// A missing node, a null text or a node that is no label leaves everything as it was, so callers
// pass getChildByTag() results unchecked. The cast goes through the label protocol, so it accepts
// any label class that implements it.
void setText(CCNode* node, const char* text) {
    if (!node || !text) return;
    if (CCLabelProtocol* label = dynamic_cast<CCLabelProtocol*>(node)) label->setString(text);
}

// Returns null when the label can't be made, and adds nothing to the parent then. Callers that go
// on to colour the label have to test the result.
CCLabelTTF* addLabel(CCNode* parent, const std::string& text, const char* font, float size,
                     const CCPoint& anchor, const CCPoint& at) {
    CCLabelTTF* label = CCLabelTTF::create(text.c_str(), font, size);
    if (!label) return nullptr;
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

// A picture takes the place, anchor and visibility slot of a hidden placeholder.
void replacePlaceholder(CCNode* panel, int tag, CCSprite* picture) {
    // Without a placeholder or without a picture nothing changes: the placeholder then stays
    // visible as the scene file has it. It is hidden, not removed, so a later lookup of the tag
    // still finds it.
    CCNode* placeholder = panel->getChildByTag(tag);
    if (!placeholder || !picture) return;
    placeholder->setVisible(false);
    picture->setPosition(placeholder->getPosition());
    picture->setAnchorPoint(placeholder->getAnchorPoint());
    panel->addChild(picture);
}

// Moves a child to the top of its parent: out without clean-up, back in at z 1.
void raise(CCNode* child) {
    // The child must have a parent. The retain is needed because leaving the parent may drop the
    // last reference; passing false keeps the child's running actions and schedules through the
    // move.
    CCNode* parent = child->getParent();
    child->retain();
    child->removeFromParentAndCleanup(false);
    parent->addChild(child, 1);
    child->release();
}

// A handler without a target, or a target without a handler, counts as none. Wiring and holdOk()
// both decide by this test, so they agree on whose action a button runs.
bool present(CCObject* target, const WzConfirmDialog::Handler& handler) {
    return target && static_cast<bool>(handler);
}

}  // namespace

// ---------------------------------------------------------------------------
// Factories

WzConfirmDialog* WzConfirmDialog::finish(WzConfirmDialog* dialog, bool ok) {
    // On success the reference from new goes to the autorelease pool, and RootLayer has already
    // been handed the dialog by init(), so the caller neither adds nor releases it. On failure the
    // half-built dialog may already hang in the container, so it is detached before that reference
    // is given up; the caller gets null.
    if (ok) {
        dialog->autorelease();
        return dialog;
    }
    dialog->removeFromParentAndCleanup(true);
    dialog->release();
    return nullptr;
}

// A null itemIcon leaves out the name as well, and a null currencyIcon leaves out the price.
// Buttons without a usable handler just close the dialog.
WzConfirmDialog* WzConfirmDialog::createSureBuyItemDialog(CCObject* target, CCSprite* itemIcon,
                                                          CCSprite* currencyIcon, const char* name, int price,
                                                          Handler ok, Handler cancel) {
    WzConfirmDialog* dialog = new WzConfirmDialog();
    return finish(dialog, dialog->initSureBuyDialog(target, itemIcon, currencyIcon, name, price, ok, cancel));
}

// Takes no currency icon: the picture beside the price is loaded from a fixed file by
// initBuyHero().
WzConfirmDialog* WzConfirmDialog::createBuyHeroDialog(CCObject* target, CCSprite* heroIcon, const char* name,
                                                      const char* line, int price, Handler ok,
                                                      Handler cancel) {
    WzConfirmDialog* dialog = new WzConfirmDialog();
    return finish(dialog, dialog->initBuyHero(target, heroIcon, name, line, price, ok, cancel));
}

// Shares initCheckReward() with the friend gift; the last argument, false here, selects the reward
// form with its default icon and the tip on OK.
WzConfirmDialog* WzConfirmDialog::createCheckRewardDialog(CCObject* target, CCSprite* icon, const char* text,
                                                          int count, Handler ok) {
    WzConfirmDialog* dialog = new WzConfirmDialog();
    return finish(dialog, dialog->initCheckReward(target, icon, text, count, ok, false));
}

// The gift form has no default icon, so a null icon also means no count. Its button uses the
// receive picture and its default action shows no reward tip.
WzConfirmDialog* WzConfirmDialog::createFriendGiftDialog(CCObject* target, CCSprite* icon, const char* text,
                                                         int count, Handler ok) {
    WzConfirmDialog* dialog = new WzConfirmDialog();
    return finish(dialog, dialog->initCheckReward(target, icon, text, count, ok, true));
}

// vipLevel is the level put into the text, not the player's present one: onSure() passes the
// present level plus one.
WzConfirmDialog* WzConfirmDialog::createVipDialog(CCObject* target, int vipLevel, Handler ok,
                                                  Handler cancel) {
    WzConfirmDialog* dialog = new WzConfirmDialog();
    return finish(dialog, dialog->initVipDialog(target, vipLevel, ok, cancel));
}

// For the exchange types and the online award, only type and the dialog's own handlers matter:
// pictures, texts, target and callbacks reach just the other panels.
WzConfirmDialog* WzConfirmDialog::createMainUIDialog(_MainUIDialogType type, bool, CCObject* target,
                                                     CCSprite* picture1, CCSprite* picture2,
                                                     const char* text1, const char* text2, Handler ok,
                                                     Handler cancel, const char* text3) {
    WzConfirmDialog* dialog = new WzConfirmDialog();
    return finish(dialog,
                  dialog->initDialog(type, target, picture1, picture2, text1, text2, ok, cancel, text3));
}

WzConfirmDialog::WzConfirmDialog() = default;

WzConfirmDialog::~WzConfirmDialog() = default;

// ---------------------------------------------------------------------------
// The layer

bool WzConfirmDialog::init() {
    // The dialog enters the root layer's container here, before its content exists, so each
    // builder that fails later relies on finish() to take it out. Builders call this first; it
    // also resets rewardReceived, which initCheckReward() sets afterwards.
    if (!CCLayer::init()) return false;
    rewardReceived = false;
    RootLayer::getInstance()->addTipDialog(this, false, 0);
    setTouchEnabled(true);
    setTouchPriority(kTouchPriority);
    return true;
}

// CCLayer::onExit() unregisters the layer only while its touch flag is on; the second call removes
// the delegate whatever the flag says.
void WzConfirmDialog::onExit() {
    CCLayer::onExit();
    CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
}

// Returning true claims the touch, and because the layer is registered as swallowing, whatever has
// a later priority gets nothing of it. boundingBox() is in the parent's space, hence the
// conversion.
bool WzConfirmDialog::ccTouchBegan(CCTouch* pTouch, CCEvent*) {
    CCLog("WzConfirmDialog ");
    CCPoint at = pTouch->getLocation();
    if (getParent()) at = getParent()->convertToNodeSpace(at);
    return boundingBox().containsPoint(at);
}

// Only the point where the touch ends counts: a drag from inside the panel to the outside closes
// the dialog too. Dialogs built in code never set closePanel, so they ignore outside touches; an
// exchange dialog sets it once its request is sent.
void WzConfirmDialog::ccTouchEnded(CCTouch* pTouch, CCEvent*) {
    if (!closePanel || !closable) return;
    CCNode* panelParent = closePanel->getParent();
    CCPoint at = pTouch->getLocation();
    if (panelParent) at = panelParent->convertToNodeSpace(at);
    if (!closePanel->boundingBox().containsPoint(at)) close();
}

// The last argument makes the layer swallow the touches it claims, which is what keeps the screen
// below from reacting.
void WzConfirmDialog::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

// Stores the number and does nothing with the dispatcher; the layer's own registration goes by
// kTouchPriority.
void WzConfirmDialog::setTouchPriority(int priority) {
    touchPriority = priority;
}

void WzConfirmDialog::removeDialog() {
    close();
}

// Guards the OK button against values that change while the dialog is open. The given function
// returns the shown value as text; it is called once now and again at the press. If it gave "5000"
// now and gives "6000" then, the action is refused. Call it right after creation, while the dialog
// still shows the current value. Dialogs that never held an OK button, such as the VIP one, only
// log and stay unguarded.
void WzConfirmDialog::keepShown(std::function<std::string()> shown, const char* what, const char* tip) {
    if (!okButton || !shown) {
        CCLog("WzConfirmDialog: no OK button to keep %s for", what);
        return;
    }
    shownNow = std::move(shown);
    shownAtOpen = shownNow();
    shownWhat = what;
    shownTip = tip;
    // The held action must come off the button first, or a press would run it beside the check.
    // onKeptOk is removed before it is added so that a second call of keepShown() doesn't make it
    // fire twice.
    okButton->removeTargetWithActionForControlEvents(okTarget, okHandler, CCControlEventTouchUpInside);
    okButton->removeTargetWithActionForControlEvents(this, cccontrol_selector(WzConfirmDialog::onKeptOk),
                                                     CCControlEventTouchUpInside);
    okButton->addTargetWithActionForControlEvents(this, cccontrol_selector(WzConfirmDialog::onKeptOk),
                                                  CCControlEventTouchUpInside);
}

// Stands in for the held OK action once keepShown() was called. The texts are compared as they
// are, so a mere difference in formatting counts as a change too.
void WzConfirmDialog::onKeptOk(CCObject* sender, unsigned int event) {
    const std::string now = shownNow ? shownNow() : shownAtOpen;
    if (now != shownAtOpen) {
        CCLog("WzConfirmDialog: shown %s, now %s", shownAtOpen.c_str(), now.c_str());
        refuseChanged(shownWhat, shownTip);
        return;
    }
    // Passes on sender and event just as the button would have, so the handler can't tell that the
    // check came in between.
    okHandler.invoke(okTarget, sender, event);
}

// Ends with close(), so a caller has to return without going on with its action. onSure() uses it
// as well, for a pool that filled up meanwhile.
void WzConfirmDialog::refuseChanged(const char* what, const char* tip) {
    CCLog("WzConfirmDialog: the %s shown changed under the dialog; nothing is done", what);
    playTipSound();
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    RootLayer::getInstance()->BounchTip(nullptr, tip, win.width / 2, win.height / 2, false);
    close();
}

// Runs from the dialog's own button and reply handlers, which may still use the object afterwards.
// The retain carries it over the removal, and autorelease lets it live until the pool is next
// drained. A dialog without a parent is left alone, so a second close does nothing.
void WzConfirmDialog::close() {
    if (!getParent()) return;
    retain();
    removeFromParentAndCleanup(true);
    autorelease();
}

// The default OK, used when the caller gave no handler. A caller's handler replaces it completely:
// the reward tip and the closing are then up to that handler.
void WzConfirmDialog::oKButtonCallBack(CCObject*, unsigned int) {
    playButtonSound();
    if (rewardReceived) {
        const CCSize win = CCDirector::sharedDirector()->getWinSize();
        RootLayer::getInstance()->BounchTip(nullptr, kRewardTakenTip, win.width / 2, win.height / 2, false);
    }
    // Only this dialog: other dialogs and tips in the container belong to other screens.
    close();
}

void WzConfirmDialog::cancelButtonCallBack(CCObject*, unsigned int) {
    playButtonSound();
    close();
}

// ---------------------------------------------------------------------------
// Dialogs built in code

bool WzConfirmDialog::addMaskAndBackground(const char* who) {
    // The mask goes in first so that it is drawn beneath the background. A missing mask is
    // tolerated, but without the background the builder fails, since labels and buttons become its
    // children.
    if (WzMaskLayer* mask = WzMaskLayer::create()) {
        mask->setPosition(CCPointZero);
        addChild(mask);
    }
    if (!missingart::known(kBackgroundFrame))
        background = CCSprite::createWithSpriteFrameName(kBackgroundFrame);
    if (!background) {
        missingart::note(kBackgroundFrame, who, "the dialog is not shown");
        CCLog("%s: no background \"%s\"; the dialog is not made", who, kBackgroundFrame);
        return false;
    }
    const CCSize visible = CCDirector::sharedDirector()->getVisibleSize();
    background->setPosition(CCPoint(visible.width / 2, visible.height / 2));
    addChild(background);
    return true;
}

// Needs the background in place; the position is measured from its lower left corner. With no
// usable handler the fallback runs with the dialog as target, so it must be a method of this
// class.
CCControlButton* WzConfirmDialog::addButton(const char* frame, const CCPoint& at, CCObject* target,
                                            Handler handler, Handler fallback) {
    CCScale9Sprite* picture = nullptr;
    if (!missingart::known(frame)) {
        picture = CCScale9Sprite::createWithSpriteFrameName(frame);
        if (!picture) missingart::note(frame, "WzConfirmDialog", "the button has no picture");
    }
    // Without its picture the button is still there to be pressed.
    if (!picture) picture = CCScale9Sprite::create();
    CCControlButton* button = CCControlButton::create(picture);
    button->setPreferredSize(CCSize(kButtonWidth, kButtonHeight));
    button->setPosition(at);
    // Lower numbers are served first. One below the layer's priority lets the button take its
    // touch before the dialog layer swallows it.
    button->setTouchPriority(getTouchPriority() - 1);
    if (present(target, handler))
        button->addTargetWithActionForControlEvents(target, handler, CCControlEventTouchUpInside);
    else
        button->addTargetWithActionForControlEvents(this, fallback, CCControlEventTouchUpInside);
    background->addChild(button);
    return button;
}

// Has to get the same target, handler and fallback as the wiring of the button: keepShown()
// removes exactly this pair, and a different one would leave the real action on the button.
void WzConfirmDialog::holdOk(CCControl* button, CCObject* target, Handler handler, Handler fallback) {
    okButton = button;
    okTarget = present(target, handler) ? target : this;
    okHandler = present(target, handler) ? handler : fallback;
}

// Builds the item purchase: icon and name on top, cost below, OK on the right and cancel on the
// left. Showing the dialog spends nothing; that is left to the caller's ok handler.
bool WzConfirmDialog::initSureBuyDialog(CCObject* target, CCSprite* itemIcon, CCSprite* currencyIcon,
                                        const char* name, int price, Handler ok, Handler cancel) {
    if (!init() || !addMaskAndBackground("WzConfirmDialog::createSureBuyItemDialog")) return false;
    const CCSize b = background->getContentSize();
    if (itemIcon) {
        const CCSize icon = itemIcon->getContentSize();
        // Puts the icon's top edge 35 below the background's top. A 100-wide icon has its centre
        // at x 90 and ends at 140, just before the name at 155; a wider one comes closer to the
        // text.
        itemIcon->setPosition(CCPoint(icon.width - 10, b.height - icon.height / 2 - 35));
        background->addChild(itemIcon);
        addLabel(background, name ? name : "", kTextFont, 32, CCPoint(0, 0.5f), CCPoint(155, b.height - 60));
    }
    if (currencyIcon) {
        addLabel(background, kCostText, kTextFont, 28, CCPoint(0, 0.5f), CCPoint(155, b.height - 110));
        if (CCLabelTTF* label = addLabel(background, format("%d", price), kNumberFont, 28, CCPoint(0, 0.5f),
                                         CCPoint(295, b.height - 110)))
            label->setColor(ccWHITE);
        currencyIcon->setPosition(CCPoint(250, b.height - 110));
        background->addChild(currencyIcon);
    }
    // The two buttons lie at equal distances from the middle. On a background 600 wide, OK is at
    // 450 - 30 = 420 and cancel at 150 + 30 = 180, each 120 from the centre.
    holdOk(addButton(kOkFrame, CCPoint(b.width * 3 / 4 - 30, 75), target, ok,
                     cccontrol_selector(WzConfirmDialog::oKButtonCallBack)),
           target, ok, cccontrol_selector(WzConfirmDialog::oKButtonCallBack));
    addButton(kCancelFrame, CCPoint(b.width / 4 + 30, 75), target, cancel,
              cccontrol_selector(WzConfirmDialog::cancelButtonCallBack));
    return true;
}

// Same layout as the item purchase, but the caller supplies the text before the price, and the
// price is yellow.
bool WzConfirmDialog::initBuyHero(CCObject* target, CCSprite* heroIcon, const char* name, const char* line,
                                  int price, Handler ok, Handler cancel) {
    if (!init() || !addMaskAndBackground("WzConfirmDialog::createBuyHeroDialog")) return false;
    const CCSize b = background->getContentSize();
    if (heroIcon) {
        const CCSize icon = heroIcon->getContentSize();
        heroIcon->setPosition(CCPoint(icon.width - 10, b.height - icon.height / 2 - 35));
        background->addChild(heroIcon);
        addLabel(background, name ? name : "", kTextFont, 32, CCPoint(0, 0.5f), CCPoint(155, b.height - 60));
    }
    // The picture decides about the whole price row: if it can't be loaded, the text and the price
    // are left out too and the gap is noted, while the dialog still opens with its buttons.
    CCSprite* gold = missingart::known(kHeroCurrencyFile) ? nullptr : CCSprite::create(kHeroCurrencyFile);
    if (gold) {
        addLabel(background, line ? line : "", kTextFont, 28, CCPoint(0, 0.5f), CCPoint(155, b.height - 110));
        if (CCLabelTTF* label = addLabel(background, format("%d", price), kNumberFont, 28, CCPoint(0, 0.5f),
                                         CCPoint(295, b.height - 110)))
            label->setColor(ccYELLOW);
        gold->setPosition(CCPoint(250, b.height - 110));
        background->addChild(gold);
    } else {
        missingart::note(kHeroCurrencyFile, "WzConfirmDialog::createBuyHeroDialog", "the price is not shown");
    }
    holdOk(addButton(kOkFrame, CCPoint(b.width * 3 / 4 - 30, 75), target, ok,
                     cccontrol_selector(WzConfirmDialog::oKButtonCallBack)),
           target, ok, cccontrol_selector(WzConfirmDialog::oKButtonCallBack));
    addButton(kCancelFrame, CCPoint(b.width / 4 + 30, 75), target, cancel,
              cccontrol_selector(WzConfirmDialog::cancelButtonCallBack));
    return true;
}

// Builds both the reward and the gift dialog, with one centred button and no cancel. Missing icons
// don't make it fail.
bool WzConfirmDialog::initCheckReward(CCObject* target, CCSprite* icon, const char* text, int count,
                                      Handler ok, bool gift) {
    if (!init() || !addMaskAndBackground(gift ? "WzConfirmDialog::createFriendGiftDialog"
                                              : "WzConfirmDialog::createCheckRewardDialog"))
        return false;
    // Must follow init(), which clears the flag. It makes the default OK show the reward tip.
    rewardReceived = !gift;
    const CCSize b = background->getContentSize();
    if (!icon && !gift && !missingart::known(kRewardIconFrame)) {
        icon = CCSprite::createWithSpriteFrameName(kRewardIconFrame);
        if (!icon) missingart::note(kRewardIconFrame, "WzConfirmDialog", "the reward shows no icon or count");
    }
    addLabel(background, text ? text : "", kTextFont, 32, CCPoint(0.5f, 0.5f),
             CCPoint(b.width / 2, b.height - 60));
    if (icon) {
        // A count of 3 reads "x3" for a gift and "3" for a reward. The icon is added only when its
        // count label could be made, so it never stands there without a number.
        if (CCLabelTTF* label = addLabel(background, format(gift ? "x%d" : "%d", count), kNumberFont, 28,
                                         CCPoint(0, 0.5f), CCPoint(b.width / 2 + 20, b.height / 2 + 20))) {
            label->setColor(ccYELLOW);
            icon->setPosition(CCPoint(b.width / 2 - 30, b.height / 2 + 20));
            background->addChild(icon);
        }
    }
    holdOk(addButton(gift ? kReceiveFrame : kOkFrame, CCPoint(b.width / 2, 80), target, ok,
                     cccontrol_selector(WzConfirmDialog::oKButtonCallBack)),
           target, ok, cccontrol_selector(WzConfirmDialog::oKButtonCallBack));
    return true;
}

// ---------------------------------------------------------------------------
// Scene-file dialogs

bool WzConfirmDialog::readScene(const char* who) {
    // Loads the whole scene, which holds the panels of several dialogs under different tags. The
    // builder then picks its own by tag and makes it visible.
    sceneRoot = missingart::readScene(kSceneFile, this, who, "the dialog is not shown");
    if (!sceneRoot) {
        CCLog("%s: no scene \"%s\"; the dialog is not made", who, kSceneFile);
        return false;
    }
    sceneRoot->setPosition(CCPointZero);
    addChild(sceneRoot);
    return true;
}

// Returns false for a null node or one that is no control, so a lookup result can be passed in
// directly and the builder decides whether the missing button matters. Target and handler are not
// tested here; callers do that with present().
bool WzConfirmDialog::wireButton(CCNode* node, CCObject* target, Handler handler) {
    CCControl* button = dynamic_cast<CCControl*>(node);
    if (!button) return false;
    button->setTouchPriority(getTouchPriority() - 1);
    // A scene file may already carry the handler: never twice.
    button->removeTargetWithActionForControlEvents(target, handler, CCControlEventTouchUpInside);
    button->addTargetWithActionForControlEvents(target, handler, CCControlEventTouchUpInside);
    return true;
}

bool WzConfirmDialog::initVipDialog(CCObject* target, int vipLevel, Handler ok, Handler cancel) {
    if (!init()) return false;
    // init() has normally attached the dialog by now, and then the parent must reorder its
    // children. Without a parent the value is just stored for a later attachment.
    if (getParent())
        getParent()->reorderChild(this, kVipZOrder);
    else
        setZOrder(kVipZOrder);
    if (WzMaskLayer* mask = WzMaskLayer::create()) addChild(mask);
    if (!readScene("WzConfirmDialog::createVipDialog")) return false;
    CCNode* panel = sceneRoot->getChildByTag(kVipPanel);
    if (!panel) {
        CCLog("WzConfirmDialog::createVipDialog: \"%s\" has no panel %d; the dialog is not made", kSceneFile,
              kVipPanel);
        return false;
    }
    panel->setVisible(true);
    setText(panel->getChildByTag(kVipTextTag), format(kVipTextFormat, vipLevel).c_str());
    CCNode* vipOk = panel->getChildByTag(kOkTag);
    // Without a caller's handler the OK button keeps whatever action the scene file gave it. It
    // still needs the raised priority, or the dialog layer would swallow its touches.
    if (present(target, ok))
        wireButton(vipOk, target, ok);
    else if (CCControl* control = dynamic_cast<CCControl*>(vipOk))
        control->setTouchPriority(getTouchPriority() - 1);
    const bool cancelWired = present(target, cancel)
                                 ? wireButton(panel->getChildByTag(kCancelTag), target, cancel)
                                 : wireButton(panel->getChildByTag(kCancelTag), this,
                                              cccontrol_selector(WzConfirmDialog::cancelButtonCallBack));
    // Cancel is required because this dialog sets no closePanel, so an outside touch can't dismiss
    // it.
    if (!cancelWired) {
        CCLog("WzConfirmDialog::createVipDialog: panel %d has no cancel button %d; the dialog is not made",
              kVipPanel, kCancelTag);
        return false;
    }
    return true;
}

// Checks the type, loads the scene and then splits: the exchanges and the online award go to
// initLanToGoldDialog(), the others show the caller's pictures and texts in a panel of their own.
bool WzConfirmDialog::initDialog(_MainUIDialogType type, CCObject* target, CCSprite* picture1,
                                 CCSprite* picture2, const char* text1, const char* text2, Handler ok,
                                 Handler cancel, const char* text3) {
    if (!init()) return false;
    if (WzMaskLayer* mask = WzMaskLayer::create()) {
        mask->setPosition(CCPointZero);
        addChild(mask);
    }
    // initLanToGoldDialog() uses the type as an array index, so lower values have to be turned
    // away before it.
    if (type < kMainUILanToGold) {
        CCLog("WzConfirmDialog::createMainUIDialog: no dialog of type %d", static_cast<int>(type));
        return false;
    }
    if (!readScene("WzConfirmDialog::createMainUIDialog")) return false;
    if (type <= kMainUIOnlineAward) return initLanToGoldDialog(type);

    // Panel tags run two behind the type values: type 6 would use panel 4. A new type therefore
    // needs a panel with the matching tag in the scene file.
    const int panelTag = static_cast<int>(type) - 2;
    CCNode* panel = sceneRoot->getChildByTag(panelTag);
    if (!panel) {
        CCLog(
            "WzConfirmDialog::createMainUIDialog: \"%s\" has no panel %d for type %d; the dialog is not made",
            kSceneFile, panelTag, static_cast<int>(type));
        return false;
    }
    // Makes a touch outside the panel close the dialog. initDecomposeObgain() also reads this
    // field, so it must be set before that call.
    closePanel = panel;
    panel->setVisible(true);
    setText(panel->getChildByTag(kText3Tag), text3);
    const bool okWired = present(target, ok)
                             ? wireButton(panel->getChildByTag(kOkTag), target, ok)
                             : wireButton(panel->getChildByTag(kOkTag), this,
                                          cccontrol_selector(WzConfirmDialog::oKButtonCallBack));
    // Held only when the button was found, so keepShown() can recognise a panel without an OK
    // button.
    if (okWired)
        holdOk(dynamic_cast<CCControl*>(panel->getChildByTag(kOkTag)), target, ok,
               cccontrol_selector(WzConfirmDialog::oKButtonCallBack));
    const bool cancelWired = present(target, cancel)
                                 ? wireButton(panel->getChildByTag(kCancelTag), target, cancel)
                                 : wireButton(panel->getChildByTag(kCancelTag), this,
                                              cccontrol_selector(WzConfirmDialog::cancelButtonCallBack));
    if (!okWired && !cancelWired) {
        CCLog("WzConfirmDialog::createMainUIDialog: panel %d has no button; an outside touch closes it",
              panelTag);
    }

    // This panel refuses outside touches, so unlike the others it must have at least one working
    // button; otherwise the player could not leave it.
    if (type == kMainUIDecomposeObtain) {
        initDecomposeObgain(picture1, text1);
        if (!okWired && !cancelWired) {
            CCLog(
                "WzConfirmDialog::createMainUIDialog: the decomposition result has no button; the dialog is "
                "not made");
            return false;
        }
        return true;
    }
    // A null picture or text leaves the scene file's own content in place.
    replacePlaceholder(panel, kPicture1Tag, picture1);
    replacePlaceholder(panel, kPicture2Tag, picture2);
    setText(panel->getChildByTag(kText1Tag), text1);
    setText(panel->getChildByTag(kText2Tag), text2);
    return true;
}

// The new picture joins the panel last and would cover the second picture and the text. Both are
// therefore raised to z 1, the text after the picture so that it ends on top.
void WzConfirmDialog::initDecomposeObgain(CCSprite* picture, const char* text) {
    replacePlaceholder(closePanel, kPicture1Tag, picture);
    if (CCNode* second = closePanel->getChildByTag(kPicture2Tag)) raise(second);
    if (text) {
        if (CCNode* label = closePanel->getChildByTag(kText1Tag)) {
            setText(label, text);
            // The label's position stays the same, so the text is now centred on that point
            // whatever its length.
            label->setAnchorPoint(CCPoint(0.5f, 0.5f));
            raise(label);
        }
    }
    // Turns off closing by an outside touch although closePanel is set; the result has to be
    // acknowledged with a button.
    closable = false;
}

// Sets up the panels that work with the dialog's own handlers. The online award needs just its
// claim button; an exchange needs both OK and cancel, as no outside touch closes it before the
// request is sent.
bool WzConfirmDialog::initLanToGoldDialog(_MainUIDialogType type) {
    const char* who = "WzConfirmDialog::createMainUIDialog";
    if (type == kMainUIOnlineAward) {
        kindCode = kKindOnlineAward;
        CCNode* panel = sceneRoot->getChildByTag(kOnlineAwardPanel);
        if (!panel || !wireButton(panel->getChildByTag(kClaimButtonTag), this,
                                  cccontrol_selector(WzConfirmDialog::onDrawAward))) {
            CCLog("%s: \"%s\" has no award panel %d with its claim button; the dialog is not made", who,
                  kSceneFile, kOnlineAwardPanel);
            return false;
        }
        panel->setVisible(true);
        return true;
    }

    // The type is the index: 0 gives gold, 1 energy and 2 rob energy, so the order must match the
    // enum. Each of the three kinds has a row in exchangeFor(), which is why the result is used
    // without a null test.
    static const int kinds[] = {kKindLanToGold, kKindLanToEnergy, kKindLanToRobEnergy};
    const Exchange* exchange = exchangeFor(kinds[type]);
    kindCode = static_cast<std::int16_t>(exchange->kindCode);
    CCNode* panel = sceneRoot->getChildByTag(exchange->panelTag);
    const bool okWired =
        panel && wireButton(panel->getChildByTag(kOkTag), this, cccontrol_selector(WzConfirmDialog::onSure));
    // The dialog is its own target here and onSure is never empty, so no fallback is needed.
    // Holding it lets keepShown() guard an exchange as well.
    if (okWired)
        holdOk(dynamic_cast<CCControl*>(panel->getChildByTag(kOkTag)), this,
               cccontrol_selector(WzConfirmDialog::onSure), nullptr);
    const bool cancelWired = panel && wireButton(panel->getChildByTag(kCancelTag), this,
                                                 cccontrol_selector(WzConfirmDialog::onCancel));
    if (!okWired || !cancelWired) {
        CCLog("%s: \"%s\" has no exchange panel %d with its two buttons; the dialog is not made", who,
              kSceneFile, exchange->panelTag);
        return false;
    }
    panel->setVisible(true);
    if (type == kMainUILanToGold) {
        setText(panel->getChildByTag(kCostTag), kGoldCost);
        setText(panel->getChildByTag(kGainTag), kGoldGain);
    }
    // Energy and rob energy share one panel, so the icon is exchanged here. The same tag is a text
    // in the gold panel and a sprite in this one, hence the cast.
    if (type == kMainUILanToRobEnergy) {
        CCSprite* icon = dynamic_cast<CCSprite*>(panel->getChildByTag(kGainTag));
        CCSpriteFrame* frame =
            CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(kRobEnergyIconFrame);
        if (icon && frame)
            icon->setDisplayFrame(frame);
        else if (icon)
            missingart::note(kRobEnergyIconFrame, who, "the rob-energy panel keeps the energy icon");
    }
    const std::string times = getTimesEveryDay(exchange->counterType);
    char text[128];
    std::snprintf(text, sizeof text, kTimesFormat, times.c_str());
    setText(panel->getChildByTag(kTimesTag), text);
    return true;
}

// ---------------------------------------------------------------------------
// The exchanges

const WzConfirmDialog::Exchange* WzConfirmDialog::exchangeFor(int kindCode) {
    // Each row ties a kind code to its daily counter, the exchange type sent to the server, its
    // panel and its success tip. The table is static, so the returned pointer stays valid; an
    // unlisted code, such as the online award's, gives null.
    static const Exchange exchanges[] = {
        {kKindLanToGold, COUNTER_BUY_GOLD, 1, kGoldPanel, kGoldTip},
        {kKindLanToEnergy, COUNTER_BUY_ENERGY, 2, kEnergyPanel, kEnergyTip},
        {kKindLanToRobEnergy, COUNTER_BUY_ROB_ENERGY, 3, kEnergyPanel, kRobEnergyTip},
    };
    for (const Exchange& e : exchanges)
        if (e.kindCode == kindCode) return &e;
    return nullptr;
}

// The counter's value is what remains, since onHttpResponse() lowers it after each exchange: two
// left of five reads "2/5". Without a counter the text is empty.
std::string WzConfirmDialog::getTimesEveryDay(int counterType) {
    const CharDailyCounter* counter = WzModelCenter::getSingleton()->getDailyCounter(counterType);
    if (!counter) return "";
    return std::to_string(counter->value()) + "/" + std::to_string(counter->maxvalue());
}

// Starts the exchange chosen by kindCode. A press while a request is under way is ignored, so one
// dialog never has two running. The full pool is tested before the counter, so a player with no
// exchanges left hears first that none is needed.
void WzConfirmDialog::onSure(CCObject*, unsigned int) {
    const Exchange* exchange = exchangeFor(kindCode);
    if (!exchange || exchangeInFlight) return;
    CCNode* panel = sceneRoot ? sceneRoot->getChildByTag(exchange->panelTag) : nullptr;
    const CharDailyCounter* counter = WzModelCenter::getSingleton()->getDailyCounter(exchange->counterType);
    // A missing counter becomes -1 and so counts as nothing left; no request is sent then.
    const int left = counter ? counter->value() : -1;
    if (exchange->counterType == COUNTER_BUY_ENERGY || exchange->counterType == COUNTER_BUY_ROB_ENERGY) {
        // A pool that filled up under the dialog (the recovery's countdown) needs no exchange.
        const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
        const Characters& c = login ? login->characters() : Characters::default_instance();
        const bool energy = exchange->counterType == COUNTER_BUY_ENERGY;
        if (energy ? c.energy() >= c.maxenergy() : c.robenergy() >= c.maxrobenergy()) {
            refuseChanged(energy ? "energy pool, now full" : "rob-energy pool, now full",
                          energy ? kEnergyFullTip : kRobEnergyFullTip);
            return;
        }
    }
    // With the day's exchanges used up, this dialog makes way for the VIP one, which names the
    // next level: a player at level 3 is shown 4. The object outlives close(), so the rest of the
    // method can still run.
    if (left < 1) {
        if (panel) {
            const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
            const int vip = login ? login->characters().viplevel() : 0;
            close();
            createVipDialog(nullptr, vip + 1, nullptr, nullptr);
        }
        playTipSound();
        return;
    }
    playSurebuy();
    // Set before sending and cleared at the start of onHttpResponse(), whatever the outcome, so
    // that a failed exchange can be tried again.
    exchangeInFlight = true;
    RequestCenter::getSingleton()->sendExchangeByLan(
        this, httpresponse_selector(WzConfirmDialog::onHttpResponse), "user", "exchange",
        exchange->exchangeType, exchange->kindCode);
    // From now on a touch outside the panel closes the dialog; the reply still counts.
    closePanel = panel;
}

void WzConfirmDialog::onCancel(CCObject*, unsigned int) {
    playButtonSound();
    close();
}

void WzConfirmDialog::onDrawAward(CCObject*, unsigned int) {
    playButtonSound();
    // The object passed along is a plain number in a pointer's place. Observers may compare it but
    // must never use it as an object. The dialog itself sends no request for the award.
    CCNotificationCenter::sharedNotificationCenter()->postNotification(
        kDrawOnLineAward, reinterpret_cast<CCObject*>(kOnlineAwardMarker));
    close();
}

// Applies an exchange reply in a fixed order: find the kind, accept the reply, check that it is
// complete, then change the stored login. Each early return before that last step leaves the
// balances untouched.
void WzConfirmDialog::onHttpResponse(CCHttpClient*, CCHttpResponse* response) {
    exchangeInFlight = false;
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    const char* tag = response->getHttpRequest() ? response->getHttpRequest()->getTag() : "";
    // The kind comes from the request's tag, which must hold the kind code as decimal text;
    // another tag matches none of the three and the reply is dropped.
    const Exchange* exchange = nullptr;
    for (int kind : {kKindLanToGold, kKindLanToEnergy, kKindLanToRobEnergy})
        if (strcasecmp(tag, std::to_string(kind).c_str()) == 0) exchange = exchangeFor(kind);
    if (!exchange) {
        CCLog("WzConfirmDialog: a reply with tag \"%s\" is not an exchange; ignored", tag);
        WzLoading::stopLoading();
        return;
    }
    UserExchangeResp reply;
    // A refusal shows the server's prompt (or a tip) on the root layer; the dialog stays for a
    // retry.
    if (!WzModel::acceptReply(&reply, body, nullptr, 480, 320)) {
        WzLoading::stopLoading();
        return;
    }
    // Each kind has one balance that must be in the reply: gold, energy or rob energy.
    const bool gained = exchange->kindCode == kKindLanToGold     ? reply.has_usergold()
                        : exchange->kindCode == kKindLanToEnergy ? reply.has_userenergy()
                                                                 : reply.has_userrobenergy();
    if (!reply.has_userlan() || !gained) {
        // Without the premium coin spent and the balance bought nothing is known to have been
        // exchanged. The dialog stays.
        WzModel::incompleteReply("user/exchange", reply.has_userlan() ? "balance exchanged" : "userLan",
                                 nullptr, 480, 320);
        WzLoading::stopLoading();
        return;
    }
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    if (!login) {
        CCLog("WzConfirmDialog: exchange %s answered after logout; nothing applied", tag);
        WzLoading::stopLoading();
        close();
        return;
    }
    CCLog("WzConfirmDialog: exchange %s: premium coin %d, gold %d, energy %d, rob energy %d", tag,
          reply.userlan(), reply.usergold(), reply.userenergy(), reply.userrobenergy());
    Characters* c = login->mutable_characters();
    // Has to run before the new coin balance is stored, as the amount spent is the old balance
    // minus the new one: 500 before and 480 after reports 20. Gold exchanges are not reported
    // here.
    if (exchange->kindCode != kKindLanToGold && reply.has_userlan()) {
        wzplatform::AnalyticsReporter::shared().currencySpent(
            kSpendReason, static_cast<std::int64_t>(c->lancoin()) - reply.userlan(), c->lancoin(),
            kSpendCurrency);
    }
    // Only the balances the reply carries; the others stay as they are.
    if (reply.has_userlan()) c->set_lancoin(reply.userlan());
    if (reply.has_usergold()) c->set_gold(reply.usergold());
    if (reply.has_userenergy()) c->set_energy(reply.userenergy());
    if (reply.has_userrobenergy()) c->set_robenergy(reply.userrobenergy());

    // Posted after the login was changed, so observers that read it find the new balances. The
    // coin flag is set for each kind, and one of the other three tells what was bought.
    UserInfoParam* changed = UserInfoParam::create();
    changed->lancoinChanged = true;
    changed->goldChanged = exchange->kindCode == kKindLanToGold;
    changed->energyChanged = exchange->kindCode == kKindLanToEnergy;
    changed->robEnergyChanged = exchange->kindCode == kKindLanToRobEnergy;
    CCNotificationCenter::sharedNotificationCenter()->postNotification(kUpdateUiInfo, changed);

    // A dialog closed by an outside touch has no parent any more: the tip goes to the root.
    CCNode* tipParent = getParent() ? getParent() : RootLayer::getInstance();
    const CCSize size = getContentSize();
    RootLayer::getInstance()->BounchTip(tipParent, exchange->tip, size.width / 2, size.height / 2, false);

    // Lowers the stored count by one, so 3 becomes 2. Both the text of the next dialog and the
    // check in onSure() read this value.
    if (CharDailyCounter* counter = WzModelCenter::getSingleton()->getDailyCounter(exchange->counterType))
        counter->set_value(counter->value() - 1);
    // Comes after the tip, which needs the parent that closing takes away. For a dialog already
    // closed by an outside touch it does nothing.
    close();
    WzLoading::stopLoading();
}
