/*
 * Builds a CCControlButton and sets it up from a list of named, typed properties. applyProperties
 * walks the list in order and hands each entry to applyProperty, which first tries the names that
 * concern the whole button and then splits off a state suffix for the per-state looks. A value of
 * the wrong kind is logged and skipped, so one bad entry does not stop the rest.
 */
#include "extensions/GUI/CCControlExtension/CCControlButtonLoader.h"

#include <string>

#include "cocoa/CCString.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "platform/CCCommon.h"

namespace cocos2d {
namespace extension {

namespace {

// "name|n" → the state of n; false for other names.
bool splitStateProperty(const std::string& name, std::string& base, CCControlState& state) {
    // Exactly one character must follow the last bar. "title|2" gives base "title" and the
    // highlighted state, while "title|10" is refused. On false, base and state are left unchanged.
    size_t bar = name.rfind('|');
    if (bar == std::string::npos || bar + 2 != name.size()) return false;
    // The digits are not the state bits: '3' means disabled, whose value is 4, so the digit cannot
    // simply be cast.
    switch (name[bar + 1]) {
        case '1':
            state = CCControlStateNormal;
            break;
        case '2':
            state = CCControlStateHighlighted;
            break;
        case '3':
            state = CCControlStateDisabled;
            break;
        default:
            return false;
    }
    base = name.substr(0, bar);
    return true;
}

// The pointer leads into the property itself and is good only as long as the property lives. Null
// means the variant holds another type.
template <typename T>
const T* valueOf(const CCBProperty& property) {
    const T* value = std::get_if<T>(&property.value);
    if (!value)
        CCLog("CCControlButtonLoader: property \"%s\" has a value of the wrong kind; ignored",
              property.name.c_str());
    return value;
}

}  // namespace

CCControlButton* CCControlButtonLoader::createNode() {
    return CCControlButton::create();
}

// The result says whether the name is known, not whether anything was set: a known name with a bad
// value still returns true.
bool CCControlButtonLoader::applyProperty(CCControlButton* button, const CCBProperty& property,
                                          const CCBLoaderContext& context) {
    if (!button) return false;
    const std::string& name = property.name;
    if (name == "enabled") {
        if (const bool* v = valueOf<bool>(property)) button->setEnabled(*v);
        return true;
    }
    if (name == "selected") {
        if (const bool* v = valueOf<bool>(property)) button->setSelected(*v);
        return true;
    }
    if (name == "zoomOnTouchDown") {
        if (const bool* v = valueOf<bool>(property)) button->setZoomOnTouchDown(*v);
        return true;
    }
    if (name == "ccControl") return true;
    if (name == "labelAnchorPoint") {
        if (const CCBPoint* v = valueOf<CCBPoint>(property)) button->setLabelAnchorPoint(CCPoint(v->x, v->y));
        return true;
    }
    // This spelling is the key that is compared; changing it would stop such properties from
    // matching.
    if (name == "preferedSize") {
        if (const CCBSize* v = valueOf<CCBSize>(property)) button->setPreferredSize(context.resolveSize(*v));
        return true;
    }
    std::string base;
    CCControlState state = CCControlStateNormal;
    if (!splitStateProperty(name, base, state)) return false;
    if (base == "title") {
        if (const std::string* v = valueOf<std::string>(property))
            button->setTitleForState(CCString::create(*v), state);
    } else if (base == "titleTTF") {
        // This replaces the state's label with one of size 12, so a titleTTFSize entry has to come
        // after it in the list to take effect.
        if (const std::string* v = valueOf<std::string>(property))
            button->setTitleTTFForState(v->c_str(), state);
    } else if (base == "titleTTFSize") {
        if (const CCBFloatScale* v = valueOf<CCBFloatScale>(property)) {
            button->setTitleTTFSizeForState(context.resolveFloatScale(*v), state);
        }
    } else if (base == "titleColor") {
        if (const CCBColor3* v = valueOf<CCBColor3>(property))
            button->setTitleColorForState(ccc3(v->r, v->g, v->b), state);
    } else if (base == "backgroundSpriteFrame") {
        const CCBSpriteFrameRef* v = valueOf<CCBSpriteFrameRef>(property);
        // CocosBuilder writes an empty frame for a state that has none of its own.
        if (v && !v->file.empty()) {
            // A frame that cannot be resolved leaves the state's background as it was.
            if (CCSpriteFrame* frame = context.resolveSpriteFrame(*v))
                button->setBackgroundSpriteFrameForState(frame, state);
        }
    } else {
        return false;
    }
    return true;
}

void CCControlButtonLoader::applyProperties(CCControlButton* button, const CCBNodeInfo& info,
                                            const CCBLoaderContext& context) {
    // List order is kept because some setters build on earlier ones. Mac-only entries are passed
    // over, and names applyProperty does not know are dropped without a log line.
    for (const CCBProperty& property : info.properties) {
        if (property.platform == CCBPlatform::Mac) continue;
        applyProperty(button, property, context);
    }
}

}  // namespace extension
}  // namespace cocos2d
