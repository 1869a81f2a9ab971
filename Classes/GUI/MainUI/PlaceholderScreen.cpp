/*
 * Builds a panel with a name label and one close button, then takes it down by the route matching
 * how it was opened. The Where value given to create() is kept by initWith() and read only in
 * onClose(), so it must agree with how the caller shows the layer; create() attaches it to no
 * parent.
 */
#include "PlaceholderScreen.h"

#include "RootLayer.h"
#include "SoundUtil.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"

using namespace cocos2d;

namespace {
constexpr const char* kFont = "FZLTHJW--GB1-0";
constexpr float kFontSize = 28;
}  // namespace

PlaceholderScreen* PlaceholderScreen::create(const std::string& screen, Where where) {
    PlaceholderScreen* layer = new PlaceholderScreen();
    if (!layer->initWith(screen, where)) {
        // Not yet autoreleased, so a failed layer must be deleted by hand.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool PlaceholderScreen::initWith(const std::string& screen, Where where) {
    if (!WzLayer::init()) return false;
    name = screen;
    // The parameter hides the member of the same name, so this-> is required.
    this->where = where;
    CCLabelTTF* label = CCLabelTTF::create(screen.c_str(), kFont, kFontSize);
    label->setTag(kNameLabelTag);
    label->setPosition(CCPoint(kDesignCenterX, kDesignCenterY) + designOffset);
    addChild(label);

    extension::CCControlButton* close = extension::CCControlButton::create("关闭", kFont, kFontSize);
    close->setTag(kCloseButtonTag);
    close->setPreferredSize(CCSize(160, 64));
    close->setPosition(CCPoint(kCloseX, kCloseY) + designOffset);
    close->setTouchPriority(kCloseTouchPriority);
    close->addTargetWithActionForControlEvents(this, cccontrol_selector(PlaceholderScreen::onClose),
                                               extension::CCControlEventTouchUpInside);
    addChild(close);
    return true;
}

void PlaceholderScreen::onClose(CCObject*, unsigned int) {
    playButtonSound();
    switch (where) {
        case kFramed:
            RootLayer::getInstance()->dismissDialog(this, true);
            return;
        case kUnframed:
            RootLayer::getInstance()->dismissDialog(nullptr, true);
            return;
        case kTip:
            // The parent may hold the last reference, so no member may be touched after this call.
            removeFromParentAndCleanup(true);
            return;
        case kCampaignMap:
            RootLayer::getInstance()->removeCampainMapLayer();
            return;
    }
}
