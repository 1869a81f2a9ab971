#pragma once
// The first and only scene of the game outside the battles: the root layer under it, the
// login screen pushed into it. GameScene carries the static operations; an instance lives
// at most until the end of the frame that made it. Main thread only.
#include "cocoa/CCObject.h"

namespace cocos2d {
class CCScene;
}

class GameScene : public cocos2d::CCObject {
public:
    ~GameScene() override;

    // A new scene holding the root layer (created by this first call), with the login
    // screen pushed.
    static cocos2d::CCScene* scene();
    // The current instance, made (and autoreleased) when there is none.
    static GameScene* getInstance();
    // Pushes a fresh login screen, as at start-up.
    static void login();
};
