/*
 * Gives a scene its anchor on construction, but its size, taken from the director's window, only
 * in init().
 */
#include "layers_scenes_transitions_nodes/CCScene.h"

#include "CCDirector.h"

namespace cocos2d {

CCScene::CCScene() {
    m_bIgnoreAnchorPointForPosition = true;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
}

CCScene::~CCScene() = default;

bool CCScene::init() {
    setContentSize(CCDirector::sharedDirector()->getWinSize());
    return true;
}

CCScene* CCScene::create() {
    CCScene* scene = new CCScene();
    return ccAutoreleaseIfInit(scene, scene->init());
}

}  // namespace cocos2d
