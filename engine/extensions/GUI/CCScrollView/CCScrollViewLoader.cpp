/*
 * Turns the properties read from a scene file into setter calls on a scroll view. applyProperties
 * walks a node's list and hands its entries to applyProperty, which picks the setter by name after
 * valueOf has checked the value's type. A value of the wrong type is logged and leaves the view as
 * it was, so one bad entry does not stop the rest. Nothing is kept between calls.
 */
#include "extensions/GUI/CCScrollView/CCScrollViewLoader.h"

#include "extensions/GUI/CCScrollView/CCScrollView.h"
#include "platform/CCCommon.h"

namespace cocos2d {
namespace extension {

namespace {

// The result points into the property itself, so it is good only as long as the property is; null
// stands for a type mismatch.
template <typename T>
const T* valueOf(const CCBProperty& property) {
    const T* value = std::get_if<T>(&property.value);
    if (!value)
        CCLog("CCScrollViewLoader: property \"%s\" has a value of the wrong kind; ignored",
              property.name.c_str());
    return value;
}

}  // namespace

CCScrollView* CCScrollViewLoader::createNode() {
    return CCScrollView::create();
}

// True means the name is handled here, even when its value was rejected or its sub-file failed to
// build; false means a null view or a property left to the caller.
bool CCScrollViewLoader::applyProperty(CCScrollView* view, const CCBProperty& property,
                                       const CCBLoaderContext& context) {
    if (!view) return false;
    const std::string& name = property.name;
    if (name == "container") {
        const std::string* v = valueOf<std::string>(property);
        if (!v) return true;
        CCNode* container = context.resolveSubFile(*v);
        if (!container) {
            CCLog("CCScrollViewLoader: container \"%s\" could not be built; the view keeps an empty one",
                  v->c_str());
            return true;
        }
        // The fling bounds depend on the container's size, so they are recomputed once the new
        // container is in place.
        view->setContainer(container);
        view->updateInset();
        return true;
    }
    if (name == "direction") {
        const int* v = valueOf<int>(property);
        if (!v) return true;
        // Checked before the cast: -1 (the enum's None) and anything above 2 fall back to both
        // ways.
        if (*v < kCCScrollViewDirectionHorizontal || *v > kCCScrollViewDirectionBoth) {
            CCLog("CCScrollViewLoader: unknown direction %d; the view scrolls both ways", *v);
            view->setDirection(kCCScrollViewDirectionBoth);
        } else {
            view->setDirection(static_cast<CCScrollViewDirection>(*v));
        }
        return true;
    }
    if (name == "clipsToBounds") {
        if (const bool* v = valueOf<bool>(property)) view->setClippingToBounds(*v);
        return true;
    }
    if (name == "bounces") {
        if (const bool* v = valueOf<bool>(property)) view->setBounceable(*v);
        return true;
    }
    if (name == "contentSize") {
        if (const CCBSize* v = valueOf<CCBSize>(property)) view->setViewSize(context.resolveSize(*v));
        return true;
    }
    // The common "scale" is a scale lock, which the builder applies itself.
    if (name == "scale" && property.type == CCBPropType::FloatScale) {
        if (const CCBFloatScale* v = valueOf<CCBFloatScale>(property))
            view->setScale(context.resolveFloatScale(*v));
        return true;
    }
    return false;
}

void CCScrollViewLoader::applyProperties(CCScrollView* view, const CCBNodeInfo& info,
                                         const CCBLoaderContext& context) {
    for (const CCBProperty& property : info.properties) {
        if (property.platform == CCBPlatform::Mac) continue;
        applyProperty(view, property, context);
    }
}

}  // namespace extension
}  // namespace cocos2d
