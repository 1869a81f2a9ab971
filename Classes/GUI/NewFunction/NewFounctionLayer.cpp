/*
 * Shows a popup for a newly available function and leads on to it through a go button. init picks
 * the part of the panel that fits the type; GoBtnBack closes the popup and opens the skills
 * screen, or asks the server for the goods list, which onHttpRequestShopping turns into the shop.
 * If the button could not be found, m_goButton is null and a touch closes the popup instead.
 * Handlers that close the popup hold a reference first, because close may drop the last one.
 */
#include "NewFounctionLayer.h"

#include "HubScreens.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "WzLoading.h"
#include "WzMaskLayer.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "messagelog.h"
#include "missingart.h"
#include "cocos2d.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "network/CCHttpClient.h"
#include "network/CCHttpResponse.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

// Where a failed shop reply's prompt shows: the centre of the design area.
constexpr float kTipX = 480;
constexpr float kTipY = 320;

// Without login data the player counts as level 0.
int playerLevel() {
    const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    return login ? login->characters().level() : 0;
}

}  // namespace

NewFounctionLayer* NewFounctionLayer::create(int type) {
    NewFounctionLayer* layer = new NewFounctionLayer();
    if (layer->init(type)) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

NewFounctionLayer::NewFounctionLayer() = default;

NewFounctionLayer::~NewFounctionLayer() = default;

// Maps the type to the tag of its part inside the panel. 0 stands for no part: init then shows the
// panel alone.
int NewFounctionLayer::panelTagFor(int type) {
    switch (type) {
        case kGoldShop:
            return 3;
        case kSkills:
            return 2;
        case kProps:
            return 4;
        default:
            return 0;
    }
}

// A missing scene or panel does not fail the popup; it only leaves m_goButton unset, which
// ccTouchEnded relies on.
bool NewFounctionLayer::init(int type) {
    if (!WzLayer::init()) return false;
    touchPriority = kTouchPriority;
    // Added before the scene, so the mask is drawn beneath it.
    if (WzMaskLayer* mask = WzMaskLayer::create()) addChild(mask);
    if (!missingart::known(kSceneFile)) {
        CCBReader* reader = new CCBReader(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
        m_sceneRoot = reader->readNodeGraphFromFile(kSceneFile, this);
        reader->release();
        if (!m_sceneRoot) missingart::note(kSceneFile, "new-function popup", "it stands without its panel");
    }
    if (m_sceneRoot) {
        m_sceneRoot->setPosition(designOffset);
        addChild(m_sceneRoot);
    }
    m_type = type;
    CCNode* panel = m_sceneRoot ? m_sceneRoot->getChildByTag(kPanelTag) : nullptr;
    if (panel) {
        panel->setVisible(true);
        if (CCNode* function = panelTagFor(type) ? panel->getChildByTag(panelTagFor(type)) : nullptr)
            function->setVisible(true);
        m_goButton = dynamic_cast<CCControlButton*>(panel->getChildByTag(kGoButtonTag));
        if (m_goButton) {
            m_goButton->setTouchPriority(kButtonPriority);
            m_goButton->addTargetWithActionForControlEvents(
                this, cccontrol_selector(NewFounctionLayer::GoBtnBack), CCControlEventTouchUpInside);
        }
    }
    if (!m_goButton)
        CCLog("new-function popup: no go button (panel %d, button %d); a touch closes it", kPanelTag,
              kGoButtonTag);
    return true;
}

// The order matters: the button's place is read while the button still exists, the reference is
// taken before close, and m_type is read after it. Skills and props lead to the same screen.
void NewFounctionLayer::GoBtnBack(CCObject*, unsigned int*) {
    playButtonSound();
    // The button's place, for a tip after the popup has gone.
    const CCPoint at = m_goButton && m_goButton->getParent()
                           ? m_goButton->getParent()->convertToWorldSpace(m_goButton->getPosition())
                           : CCPoint(kTipX, kTipY);
    // The popup lives on until the end of this touch.
    retain();
    autorelease();
    close();
    if (m_type == kSkills || m_type == kProps) {
        openSkillsScreen();
    } else if (m_type == kGoldShop) {
        // The goods list is requested only from kShopLevel on. Below it the player gets a tip
        // where the button stood.
        if (playerLevel() >= kShopLevel) {
            RequestCenter::getSingleton()->sendoneIntLabelInfo(
                this, httpresponse_selector(NewFounctionLayer::onHttpRequestShopping), "shop", "goodslist",
                0);
        } else {
            RootLayer::getInstance()->BounchTip(nullptr, kShopLockedTip, at.x, at.y, false);
        }
    }
}

// Loading stops for a refused reply as well as for an accepted one, after the shop has been
// opened.
void NewFounctionLayer::onHttpRequestShopping(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    GoodsShopResp reply;
    if (WzModel::acceptReply(&reply, body, nullptr, kTipX, kTipY)) {
        playOpenSurface();
        messagelog::logMessage("goods list", reply, body->size());
        // reply is a local that ends with this function, so nothing may keep the pointer passed
        // here.
        openGoodsShop(&reply, kGoldTab);
    }
    WzLoading::stopLoading();
}

// dismissDialog is called without naming a dialog, so the popup first checks that it stands at the
// front of the stack. The popup may be deleted in here; a caller that goes on using it must hold a
// reference.
void NewFounctionLayer::close() {
    RootLayer* root = RootLayer::getInstance();
    if (!root->getDialogStack().empty() && root->getDialogStack().front() == this) {
        root->dismissDialog(nullptr, true);
    } else {
        // Shown some other way: it still goes.
        removeFromParentAndCleanup(true);
    }
}

void NewFounctionLayer::openSkillsScreen() {
    HubScreens::openSkills();
}

void NewFounctionLayer::openGoodsShop(GoodsShopResp* reply, int tab) {
    HubScreens::openShop(*reply, tab);
}

// Claims each touch offered to the layer; with swallowing on, it does not reach targeted delegates
// that come after it.
bool NewFounctionLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    return true;
}

void NewFounctionLayer::ccTouchMoved(CCTouch*, CCEvent*) {}

// With a go button a touch elsewhere does nothing. Without one this is the way out of the popup.
void NewFounctionLayer::ccTouchEnded(CCTouch*, CCEvent*) {
    if (m_goButton) return;
    retain();
    autorelease();
    close();
}

void NewFounctionLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

void NewFounctionLayer::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}
