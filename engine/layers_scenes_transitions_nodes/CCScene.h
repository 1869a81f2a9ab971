#pragma once
// The root of a tree the director runs: window-sized, anchored in the middle and placed by
// its lower-left corner.
#include "base_nodes/CCNode.h"

namespace cocos2d {

class CCScene : public CCNode {
public:
    CCScene();
    ~CCScene() override;
    bool init() override;
    static CCScene* create();
};

}  // namespace cocos2d
