#pragma once
// Loads CCMenu nodes (a layer of menu items).
#include "extensions/CCBReader/CCLayerLoader.h"
#include "menu_nodes/CCMenu.h"

namespace cocos2d {
namespace extension {

class CCMenuLoader : public CCLayerLoader {
public:
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(CCMenuLoader, loader)

protected:
    CCB_VIRTUAL_NEW_AUTORELEASE_CREATECCNODE_METHOD(CCMenu)
};

}  // namespace extension
}  // namespace cocos2d
