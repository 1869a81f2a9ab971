#pragma once
// The base of menu-item loaders: isEnabled. The item's block is wired in code.
#include "extensions/CCBReader/CCNodeLoader.h"
#include "menu_nodes/CCMenuItem.h"

namespace cocos2d {
namespace extension {

class CCMenuItemLoader : public CCNodeLoader {
public:
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(CCMenuItemLoader, loader)

protected:
    void onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pCheck,
                               CCBReader* pCCBReader) override;
};

}  // namespace extension
}  // namespace cocos2d
