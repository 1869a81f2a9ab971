/*
 * Builds atlas and skeleton data from an already parsed pugixml tree. The atlas path reads root
 * attributes and scales each region to whole numbers, replacing unusable numbers with 0. The
 * skeleton path is stricter: it walks armatures with their bones, then animations with their
 * movements and frames, and the first bad item abandons the whole result. `error` is written only
 * on failure, so callers should judge success by the returned pointer. Each result stays in a
 * unique_ptr until it is complete, so an early return frees what was built.
 */
#include "dragonbones/XMLDataParser.h"

#include <memory>
#include <string>

#include "dragonbones/SkeletonData.h"
#include "dragonbones/TextureAtlasData.h"
#include "platform/CCCommon.h"

namespace dragonBones {

namespace {

const char kNameAttribute[] = "name";
const char kImagePathAttribute[] = "imagePath";
const char kSubTextureElement[] = "SubTexture";

const char kSkeletonElement[] = "dragonBones";
const char kArmatureElement[] = "armature";
const char kBoneElement[] = "b";
const char kDisplayElement[] = "d";
const char kAnimationElement[] = "animation";
const char kMovementElement[] = "mov";
const char kFrameElement[] = "f";
const char kFrameRateAttribute[] = "frameRate";
const char kParentAttribute[] = "parent";
const char kDurationAttribute[] = "dr";
const char kDurationToAttribute[] = "to";
const char kLoopAttribute[] = "lp";
const char kEventAttribute[] = "evt";
// Longest movement or frame, in frames: far beyond any art, small enough to sum safely.
const long kMaxFrames = 1000000;

// A whole number of frames from 0 to kMaxFrames; an absent attribute reads `absent`.
bool readFrames(const pugi::xml_node& node, const char* attribute, int absent, int& out) {
    pugi::xml_attribute value = node.attribute(attribute);
    if (!value) {
        // A negative `absent` marks the attribute as required: the value is stored, but the read
        // fails.
        out = absent;
        return absent >= 0;
    }
    std::string text = value.value();
    // Only plain digits pass, so "-5", "2.5" and " 3" are refused. Seven characters are enough for
    // 1000000 and keep std::stol from throwing on overflow.
    if (text.empty() || text.size() > 7 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    long frames = std::stol(text);
    if (frames > kMaxFrames) return false;
    out = static_cast<int>(frames);
    return true;
}

// Values outside the integer range (or not numbers) come only from a broken file.
int32_t scaled(const pugi::xml_node& node, const char* attribute, float scale) {
    // Truncation is toward zero: 101 at scale 2 is 50.5 and becomes 50, and -3 at scale 2 becomes
    // -1. An absent attribute reads 0.
    double value = static_cast<double>(node.attribute(attribute).as_float()) / scale;
    // Written as a negated range test so that NaN, which fails every comparison, also ends up as
    // 0. Converting an out-of-range double to int32_t would be undefined.
    if (!(value > -2147483648.0 && value < 2147483648.0)) return 0;
    return static_cast<int32_t>(value);
}

bool parseMovement(const pugi::xml_node& node, MovementData& movement, std::string& error) {
    movement.name = node.attribute(kNameAttribute).value();
    if (movement.name.empty()) {
        error = "a movement has no name";
        return false;
    }
    // The movement's length is required (-1), while the `to` length falls back to 0.
    if (!readFrames(node, kDurationAttribute, -1, movement.duration) ||
        !readFrames(node, kDurationToAttribute, 0, movement.durationTo)) {
        error = "movement \"" + movement.name + "\": bad length";
        return false;
    }
    // Only the exact text "1" loops; "true" or an absent attribute does not.
    movement.loop = std::string(node.attribute(kLoopAttribute).value()) == "1";
    // Running total of the frame lengths, giving each frame its start: lengths 5, 3 and 4 start at
    // 0, 5 and 8.
    int start = 0;
    for (pugi::xml_node frame = node.child(kFrameElement); frame; frame = frame.next_sibling(kFrameElement)) {
        MovementFrameData data;
        if (!readFrames(frame, kDurationAttribute, -1, data.duration)) {
            error = "movement \"" + movement.name + "\": a frame has a bad length";
            return false;
        }
        data.start = start;
        data.event = frame.attribute(kEventAttribute).value();
        start += data.duration;
        // Checked after every addition, so the total before adding is at most kMaxFrames and the
        // sum at most 2000000, which fits an int.
        if (start > kMaxFrames) {
            error = "movement \"" + movement.name + "\": frames too long";
            return false;
        }
        movement.frames.push_back(data);
    }
    return true;
}

}  // namespace

TextureAtlasData* XMLDataParser::parseTextureAtlasData(const pugi::xml_node& root, float scale) {
    pugi::xml_attribute name = root.attribute(kNameAttribute);
    pugi::xml_attribute imagePath = root.attribute(kImagePathAttribute);
    // An absent attribute and an empty one are both refused; pugixml returns an empty string, not
    // null, for an absent value, so it can be dereferenced.
    if (!name || !*name.value() || !imagePath || !*imagePath.value()) {
        cocos2d::CCLog("texture atlas <%s>: no name or image path", root.name());
        return nullptr;
    }
    // Zero, negative and NaN scales all fail this test and become 1, so scaled() never divides by
    // them.
    if (!(scale > 0)) scale = 1.0f;
    auto data = std::make_unique<TextureAtlasData>();
    data->name = name.value();
    data->imagePath = imagePath.value();
    for (pugi::xml_node sub = root.child(kSubTextureElement); sub;
         sub = sub.next_sibling(kSubTextureElement)) {
        // Regions are not checked here: one without a name is stored under the empty string, and a
        // repeated name replaces the earlier region.
        data->addRect(sub.attribute(kNameAttribute).value(),
                      Rectangle(scaled(sub, "x", scale), scaled(sub, "y", scale), scaled(sub, "width", scale),
                                scaled(sub, "height", scale)));
    }
    return data.release();
}

SkeletonData* XMLDataParser::parseSkeletonData(const pugi::xml_node& root, std::string& error) {
    if (std::string(root.name()) != kSkeletonElement) {
        error = std::string("root <") + root.name() + "> is not <" + kSkeletonElement + ">";
        return nullptr;
    }
    auto data = std::make_unique<SkeletonData>();
    data->name = root.attribute(kNameAttribute).value();
    data->frameRate = root.attribute(kFrameRateAttribute).as_float();
    // A missing or non-numeric rate reads 0 and is refused. The negated form also catches NaN, and
    // 10000 itself is already too high.
    if (!(data->frameRate > 0 && data->frameRate < 10000)) {
        error = "no frame rate";
        return nullptr;
    }
    for (pugi::xml_node node = root.child(kArmatureElement); node;
         node = node.next_sibling(kArmatureElement)) {
        ArmatureData armature;
        armature.name = node.attribute(kNameAttribute).value();
        if (armature.name.empty()) {
            error = "an armature has no name";
            return nullptr;
        }
        for (pugi::xml_node b = node.child(kBoneElement); b; b = b.next_sibling(kBoneElement)) {
            BoneData bone;
            bone.name = b.attribute(kNameAttribute).value();
            if (bone.name.empty()) {
                error = "armature \"" + armature.name + "\": a bone has no name";
                return nullptr;
            }
            // A bone without a parent attribute gets an empty parent. The name is not checked
            // against the other bones, so a parent may be listed later or not at all.
            bone.parent = b.attribute(kParentAttribute).value();
            // Only the first display element counts. A bone without one gets an empty name, since
            // pugixml lets a null node be queried.
            bone.display = b.child(kDisplayElement).attribute(kNameAttribute).value();
            armature.bones.push_back(bone);
        }
        data->addArmature(armature);
    }
    for (pugi::xml_node node = root.child(kAnimationElement); node;
         node = node.next_sibling(kAnimationElement)) {
        AnimationData animation;
        animation.name = node.attribute(kNameAttribute).value();
        for (pugi::xml_node mov = node.child(kMovementElement); mov;
             mov = mov.next_sibling(kMovementElement)) {
            MovementData movement;
            // parseMovement has already filled `error`, so it is passed on as it stands. One bad
            // movement discards the armatures and animations read before it.
            if (!parseMovement(mov, movement, error)) return nullptr;
            animation.movements.push_back(movement);
        }
        data->addAnimation(animation);
    }
    return data.release();
}

}  // namespace dragonBones
