#pragma once
// Builds CCControlButton nodes of scene files. The node builder creates the node with
// createNode, offers it every property of the file node in file order through
// applyProperty (a property the loader takes is not applied again as a common node
// property), and applies the common ones (position, anchor, scale, tag, ...) itself.
//
// The button's own properties, with |1, |2 and |3 for the normal, highlighted and disabled
// states: "enabled", "selected", "zoomOnTouchDown", "title|n", "titleTTF|n",
// "titleTTFSize|n", "titleColor|n", "backgroundSpriteFrame|n" (an empty frame leaves the
// state to the normal look), "labelAnchorPoint", "preferedSize" (sic, as the file spells
// it). The "ccControl" block is taken and ignored: screens wire their buttons in code.
#include "extensions/CCBReader/CCBDocument.h"
#include "extensions/GUI/CCBLoaderContext.h"

namespace cocos2d {
namespace extension {

class CCControlButton;

class CCControlButtonLoader {
public:
    static const char* className() { return "CCControlButton"; }
    // A fresh, autoreleased button as a scene file starts it.
    static CCControlButton* createNode();
    // True when the property is one of the button's (applied, or logged when its value is of
    // the wrong type).
    static bool applyProperty(CCControlButton* button, const CCBProperty& property,
                              const CCBLoaderContext& context);
    // Every property of the node that is the button's, in file order.
    static void applyProperties(CCControlButton* button, const CCBNodeInfo& info,
                                const CCBLoaderContext& context);
};

}  // namespace extension
}  // namespace cocos2d
