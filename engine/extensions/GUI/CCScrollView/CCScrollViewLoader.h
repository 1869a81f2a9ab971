#pragma once
// Builds CCScrollView nodes of scene files, the way CCControlButtonLoader builds buttons
// (createNode, then every property offered to applyProperty in file order).
//
// The view's own properties: "container" (a sub-file whose root node becomes the
// container), "direction" (0 horizontal, 1 vertical, 2 both), "clipsToBounds", "bounces",
// "scale" as a float scale, and "contentSize", which for a scroll view is the view size
// (the content size is the container's).
#include "extensions/CCBReader/CCBDocument.h"
#include "extensions/GUI/CCBLoaderContext.h"

namespace cocos2d {
namespace extension {

class CCScrollView;

class CCScrollViewLoader {
public:
    static const char* className() { return "CCScrollView"; }
    // A fresh, autoreleased view of the default size with its own container.
    static CCScrollView* createNode();
    static bool applyProperty(CCScrollView* view, const CCBProperty& property,
                              const CCBLoaderContext& context);
    static void applyProperties(CCScrollView* view, const CCBNodeInfo& info, const CCBLoaderContext& context);
};

}  // namespace extension
}  // namespace cocos2d
