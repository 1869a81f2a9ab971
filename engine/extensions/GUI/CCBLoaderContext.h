#pragma once
// What the scene-file node builder lends the widget loaders: the conversion of the file's
// units (sizes relative to the parent, font sizes times the resolution scale), the pictures
// a sprite-frame property names, and the node graph of a sub-file. An empty function falls
// back to the plain reading: absolute sizes and scales, frames from the sprite-frame cache
// (after loading the sheet the property names) or from a whole image, and no sub-files.
#include <functional>
#include <string>

#include "cocoa/CCGeometry.h"
#include "extensions/CCBReader/CCBDocument.h"

namespace cocos2d {

class CCNode;
class CCSpriteFrame;

namespace extension {

struct CCBLoaderContext {
    // The frame, or null when it is missing (the resolver logs that).
    std::function<CCSpriteFrame*(const CCBSpriteFrameRef&)> spriteFrame;
    std::function<CCSize(const CCBSize&)> size;
    std::function<float(const CCBFloatScale&)> floatScale;
    // The built root node of the sub-file a CCBFile property names, or null.
    std::function<CCNode*(const std::string&)> subFile;

    CCSpriteFrame* resolveSpriteFrame(const CCBSpriteFrameRef& ref) const;
    CCSize resolveSize(const CCBSize& value) const;
    float resolveFloatScale(const CCBFloatScale& value) const;
    CCNode* resolveSubFile(const std::string& name) const;
};

}  // namespace extension
}  // namespace cocos2d
