/*
 * Helpers that accept a node pointer of unknown type and test it before acting, so a null or
 * unsuitable node is passed over. The two loaders ask missingart about a file first: one already
 * known there is skipped, and a load that fails is noted together with what the screen shows
 * instead. The hero helpers keep no state and look the row up by id on every call.
 */
#include "friendui.h"

#include "HubScreens.h"
#include "PersonScreens.h"
#include "RootLayer.h"
#include "WzHeroSprite.h"
#include "heros_heros.h"
#include "missingart.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "include/CCProtocols.h"
#include "label_nodes/CCLabelAtlas.h"
#include "label_nodes/CCLabelTTF.h"
#include "platform/CCFileUtils.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace friendui {

CCNode* readScene(const char* file, CCObject* owner, const char* who) {
    CCNode* root = nullptr;
    if (!missingart::known(file)) {
        CCBReader* reader = new CCBReader(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
        root = reader->readNodeGraphFromFile(file, owner);
        reader->release();
        if (!root) missingart::note(file, who, "the screen stands without its scene art");
    }
    // An empty node in place of null lets callers use the result without a test.
    return root ? root : CCNode::create();
}

void setText(CCNode* node, const std::string& text) {
    if (auto* label = dynamic_cast<CCLabelProtocol*>(node)) label->setString(text.c_str());
}

std::string textOf(CCNode* node) {
    auto* label = dynamic_cast<CCLabelProtocol*>(node);
    // getString may return null, which must not reach the std::string constructor; null and nodes
    // that are no label both read as empty text.
    return label && label->getString() ? label->getString() : "";
}

void setFont(CCNode* node, const char* font) {
    if (auto* label = dynamic_cast<CCLabelTTF*>(node)) label->setFontName(font);
}

CCControl* control(CCNode* node) {
    return dynamic_cast<CCControl*>(node);
}

CCControl* wire(CCNode* node, CCObject* target, SEL_CCControlHandler handler, int priority) {
    CCControl* button = control(node);
    if (!button) return nullptr;
    // CCControl stores each target and action pair it is given, so adding without removing would
    // run the handler twice per tap after a second call of wire.
    button->removeTargetWithActionForControlEvents(target, handler, CCControlEventTouchUpInside);
    button->addTargetWithActionForControlEvents(target, handler, CCControlEventTouchUpInside);
    button->setTouchPriority(priority);
    return button;
}

void show(CCNode* node, bool shown) {
    if (node) node->setVisible(shown);
}

void enable(CCNode* node, bool enabled) {
    if (CCControl* button = control(node)) button->setEnabled(enabled);
}

CCNode* levelLabel(int level) {
    const char* file = "public/levelNumber.png";
    CCLabelAtlas* label = nullptr;
    if (!missingart::known(file)) {
        // Each glyph is a 19 by 25 cell counted from '0', so level 12 draws cells 1 and 2.
        label = CCLabelAtlas::create(std::to_string(level).c_str(), file, 19, 25, '0');
        if (!label) missingart::note(file, "friend screens", "levels show as plain text");
    }
    CCNode* node = label;
    if (!node) node = CCLabelTTF::create(std::to_string(level).c_str(), "Arial-BoldMT", 20);
    node->setAnchorPoint(CCPoint(0, 0.5f));
    return node;
}

void tipAt(CCNode* parent, CCNode* at, const char* text) {
    CCPoint where = parent ? CCPoint(parent->getContentSize().width / 2, parent->getContentSize().height / 2)
                           : CCPoint(480, 320);
    // The position of `at` is relative to its own parent, so it goes through world space before
    // entering `parent`; an `at` that has no parent leaves the tip at the centre.
    if (at && at->getParent()) {
        where = at->getParent()->convertToWorldSpace(at->getPosition());
        if (parent) where = parent->convertToNodeSpace(where);
    }
    RootLayer::getInstance()->BounchTip(parent, text, where.x, where.y, false);
}

CCNode* heroIcon(int heroId, int level) {
    heros_heros row = heros_heros::findDataById(heroId);
    return PersonScreens::heroIcon(row, false, level, false);
}

std::string armatureName(int heroId) {
    const std::string name = heros_heros::findDataById(heroId)._img_atk;
    return name.empty() ? WzHeroSprite::defaultArmatureName() : name;
}

bool halfSize(int heroId) {
    return heros_heros::findDataById(heroId)._flag_boss == 1;
}

CCNode* heroFigure(int heroId) {
    CCNode* figure = HubScreens::standingFigure(armatureName(heroId));
    if (!figure) return nullptr;
    figure->setAnchorPoint(CCPoint(0.5f, 0.5f));
    // The negative x scale does the mirroring, so the half size branch needs -0.5 on x and 0.5 on
    // y.
    if (halfSize(heroId)) {
        figure->setScaleY(0.5f);
        figure->setScaleX(-0.5f);
    } else {
        figure->setScaleX(-1);
    }
    return figure;
}

}  // namespace friendui
