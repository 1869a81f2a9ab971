/*
 * Puts a full-screen page on the running scene and turns a touch on one of its two buttons into a
 * single callback. open() allocates the page and build() fills it. The dispatcher then feeds
 * touches to ccTouchEnded, which hit-tests the labels and passes the result to choose().
 */
#include "LocalStoreUserCentre.h"

#include "CCDirector.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

#include <utility>

using namespace cocos2d;

namespace wzplatform {

namespace {

constexpr GLubyte kShade = 200;

// boundingBox() is in the parent's coordinates, so the world point is converted through the
// parent, not the node. A null or detached node is never hit.
bool holds(CCNode* node, const CCPoint& world) {
    return node && node->getParent() &&
           node->boundingBox().containsPoint(node->getParent()->convertToNodeSpace(world));
}

}  // namespace

LocalStoreUserCentre::LocalStoreUserCentre(std::function<void(Choice)> chosen)
    : m_chosen(std::move(chosen)) {}

LocalStoreUserCentre* LocalStoreUserCentre::open(std::function<void(Choice)> chosen) {
    CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
    if (!scene) return nullptr;
    auto* page = new LocalStoreUserCentre(std::move(chosen));
    if (!page->build()) {
        delete page;
        return nullptr;
    }
    // Gives up the reference held since new; addChild takes its own, which leaves the scene as
    // owner.
    page->autorelease();
    scene->addChild(page, kZOrder, kPageTag);
    return page;
}

bool LocalStoreUserCentre::build() {
    if (!CCLayer::init()) return false;
    const CCSize size = CCDirector::sharedDirector()->getVisibleSize();
    addChild(CCLayerColor::create(ccc4(0, 0, 0, kShade), size.width, size.height));
    button(kTitleTag, kTitle, kTitleRise);
    m_logOff = button(kLogOffTag, kLogOffText, kLogOffRise);
    m_close = button(kCloseTag, kCloseText, kCloseDrop);
    setTouchEnabled(true);
    return true;
}

CCNode* LocalStoreUserCentre::button(int tag, const char* text, float rise) {
    const CCSize size = CCDirector::sharedDirector()->getVisibleSize();
    const CCPoint origin = CCDirector::sharedDirector()->getVisibleOrigin();
    CCLabelTTF* label = CCLabelTTF::create(text, kFont, kFontSize);
    // A positive rise moves up: around a centre at y 320, 20 gives 340 and -120 gives 200.
    label->setPosition(CCPoint(origin.x + size.width / 2, origin.y + size.height / 2 + rise));
    addChild(label, 1, tag);
    return label;
}

bool LocalStoreUserCentre::ccTouchBegan(CCTouch*, CCEvent*) {
    return true;
}

void LocalStoreUserCentre::ccTouchEnded(CCTouch* touch, CCEvent*) {
    const CCPoint at = touch->getLocation();
    if (holds(m_logOff, at)) {
        choose(kLogOff);
    } else if (holds(m_close, at)) {
        choose(kClose);
    }
}

void LocalStoreUserCentre::registerWithTouchDispatcher() {
    // Lower priority numbers are served first, and true swallows each touch that ccTouchBegan
    // claims.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

void LocalStoreUserCentre::choose(Choice choice) {
    // Taken out before the page leaves, so a repeated choice finds nothing to call.
    std::function<void(Choice)> chosen = std::move(m_chosen);
    m_chosen = nullptr;
    retain();  // the scene may hold the last reference
    removeFromParentAndCleanup(true);
    if (chosen) chosen(choice);
    release();
}

}  // namespace wzplatform
