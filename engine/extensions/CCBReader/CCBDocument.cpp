/*
 * Answers questions about a document tree held in memory: whether a value suits its property type,
 * which property applies on this platform, which node carries a tag, and which sub-file a name
 * refers to. Node lookups build on each other, with the tag search calling tag() on each node and
 * tag() going through find(). Nothing here changes the tree, and found items are returned as
 * pointers into it, so they last only as long as the document keeps those items.
 */
#include "extensions/CCBReader/CCBDocument.h"

namespace cocos2d {
namespace extension {

bool ccbValueFitsType(const CCBValue& value, CCBPropType type, bool keyframe) {
    // Keyframes carry less than properties do: Position and ScaleLock need a plain CCBPoint here,
    // without the unit type that CCBPosition and CCBScale hold.
    if (keyframe) {
        switch (type) {
            case CCBPropType::Check:
                return std::holds_alternative<bool>(value);
            case CCBPropType::Byte:
                return std::holds_alternative<unsigned char>(value);
            case CCBPropType::Color3:
                return std::holds_alternative<CCBColor3>(value);
            case CCBPropType::Degrees:
                return std::holds_alternative<float>(value);
            case CCBPropType::ScaleLock:
            case CCBPropType::Position:
            case CCBPropType::FloatXY:
                return std::holds_alternative<CCBPoint>(value);
            case CCBPropType::SpriteFrame:
                return std::holds_alternative<CCBSpriteFrameRef>(value);
            default:
                // Types with no keyframe value must hold monostate. Float is one of them, so a
                // float value fits a Degrees keyframe but not a Float one.
                return std::holds_alternative<std::monostate>(value);
        }
    }
    // Every enumerator is listed and there is no default, so compilers that check enum switches
    // can point out a newly added type that is not handled.
    switch (type) {
        case CCBPropType::Position:
            return std::holds_alternative<CCBPosition>(value);
        case CCBPropType::Size:
            return std::holds_alternative<CCBSize>(value);
        case CCBPropType::Point:
        case CCBPropType::PointLock:
        case CCBPropType::FloatXY:
            return std::holds_alternative<CCBPoint>(value);
        case CCBPropType::ScaleLock:
            return std::holds_alternative<CCBScale>(value);
        case CCBPropType::Degrees:
        case CCBPropType::Float:
            return std::holds_alternative<float>(value);
        case CCBPropType::Integer:
        case CCBPropType::IntegerLabeled:
            return std::holds_alternative<int>(value);
        case CCBPropType::FloatVar:
            return std::holds_alternative<CCBFloatVar>(value);
        case CCBPropType::Check:
            return std::holds_alternative<bool>(value);
        case CCBPropType::SpriteFrame:
            return std::holds_alternative<CCBSpriteFrameRef>(value);
        case CCBPropType::Texture:
        case CCBPropType::FntFile:
        case CCBPropType::Text:
        case CCBPropType::FontTTF:
        case CCBPropType::String:
        case CCBPropType::CCBFile:
            return std::holds_alternative<std::string>(value);
        case CCBPropType::Byte:
            return std::holds_alternative<unsigned char>(value);
        case CCBPropType::Color3:
            return std::holds_alternative<CCBColor3>(value);
        case CCBPropType::Color4FVar:
            return std::holds_alternative<CCBColor4FVar>(value);
        case CCBPropType::Flip:
            return std::holds_alternative<CCBFlip>(value);
        case CCBPropType::BlendMode:
            return std::holds_alternative<CCBBlendFunc>(value);
        case CCBPropType::Animation:
            return std::holds_alternative<CCBAnimationRef>(value);
        case CCBPropType::Block:
        case CCBPropType::BlockControl:
            return std::holds_alternative<CCBBlock>(value);
        case CCBPropType::FloatScale:
            return std::holds_alternative<CCBFloatScale>(value);
    }
    // Reached only when `type` was cast from a number outside the enum; no value fits such a type.
    return false;
}

const char* ccbPropTypeName(CCBPropType type) {
    // Indexed by the enum's number, so the order must match CCBPropType: 10 is "spriteFrame". A
    // name left out in the middle would shift the later ones and leave a null at the end.
    static const char* const kNames[kCCBPropTypeCount] = {
        "position",   "size",      "point",     "pointLock",   "scaleLock",    "degrees",    "integer",
        "float",      "floatVar",  "check",     "spriteFrame", "texture",      "byte",       "color3",
        "color4FVar", "flip",      "blendMode", "fntFile",     "text",         "fontTTF",    "integerLabeled",
        "block",      "animation", "ccbFile",   "string",      "blockControl", "floatScale", "floatXY",
    };
    int i = static_cast<int>(type);
    // The range check covers types cast from raw numbers, which would otherwise index outside the
    // table.
    return i >= 0 && i < kCCBPropTypeCount ? kNames[i] : "unknown";
}

const CCBProperty* CCBNodeInfo::find(const std::string& name) const {
    for (const CCBProperty& p : properties) {
        // Mac-only entries are passed over, so a name listed first for Mac and then for iOS yields
        // the iOS one.
        if (p.name == name && p.platform != CCBPlatform::Mac) return &p;
    }
    return nullptr;
}

int CCBNodeInfo::tag() const {
    // A "tag" property that holds something other than an int also counts as no tag.
    const int* t = get<int>("tag");
    return t ? *t : kCCBNoTag;
}

const CCBNodeInfo* CCBNodeInfo::findChildByTag(int wanted) const {
    for (const CCBNodeInfo& child : children) {
        // Each child is tested before its own subtree, and that subtree before the next sibling,
        // so a deep match under the first child wins over the second child itself. Searching for
        // kCCBNoTag finds the first node without a tag.
        if (child.tag() == wanted) return &child;
        if (const CCBNodeInfo* deeper = child.findChildByTag(wanted)) return deeper;
    }
    return nullptr;
}

const CCBDocument* CCBDocument::subFile(const std::string& name) const {
    // The name must match the stored key exactly; no path or case is adjusted. The map's
    // shared_ptr keeps ownership, so the caller must not delete the result.
    auto it = subFiles.find(name);
    return it == subFiles.end() ? nullptr : it->second.get();
}

}  // namespace extension
}  // namespace cocos2d
