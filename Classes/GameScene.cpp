/*
 * Assembles the opening scene from the shared root layer and pushes the login screen onto it, with
 * a short-lived instance made on demand.
 */
#include "GameScene.h"

#include "LoginLayer.h"
#include "RootLayer.h"
#include "layers_scenes_transitions_nodes/CCScene.h"

using namespace cocos2d;

namespace {

// Not retained: the autorelease pool owns the instance, whose destructor clears this.
GameScene* m_gameSceneInstance = nullptr;

}  // namespace

GameScene::~GameScene() {
    // Only the registered instance clears the pointer, so destroying another one does not lose it.
    if (m_gameSceneInstance == this) m_gameSceneInstance = nullptr;
}

CCScene* GameScene::scene() {
    CCScene* scene = CCScene::create();
    scene->addChild(RootLayer::getInstance());
    getInstance();
    login();
    return scene;
}

GameScene* GameScene::getInstance() {
    if (!m_gameSceneInstance) {
        m_gameSceneInstance = new GameScene();
        m_gameSceneInstance->autorelease();
    }
    return m_gameSceneInstance;
}

void GameScene::login() {
    RootLayer::getInstance()->pushLayer(LoginLayer::create(false), 0);
}
