#pragma once
// The neutral tree of one CocosBuilder scene file (".ccbi", format version 5): what the file
// says, with no engine node behind it. The reader fills it, the writer encodes it, and the node
// builder turns it into engine nodes, applying the position, size and scale units kept here.
// Plain values only: a document owns everything in it.
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace cocos2d {
namespace extension {

// The one format version this reader and writer speak.
constexpr int kCCBVersion = 5;
// The tag of a node whose file sets none: the engine's "no tag".
constexpr int kCCBNoTag = -1;

// Property kinds, numbered as the file numbers them.
enum class CCBPropType : int {
    Position = 0,
    Size,
    Point,
    PointLock,
    ScaleLock,
    Degrees,
    Integer,
    Float,
    FloatVar,
    Check,
    SpriteFrame,
    Texture,
    Byte,
    Color3,
    Color4FVar,
    Flip,
    BlendMode,
    FntFile,
    Text,
    FontTTF,
    IntegerLabeled,
    Block,
    Animation,
    CCBFile,
    String,
    BlockControl,
    FloatScale,
    FloatXY,
};
constexpr int kCCBPropTypeCount = 28;

// What a position is relative to (the parent's corners, a percentage of the parent's size,
// or points times the resolution scale).
enum class CCBPositionType : int {
    RelativeBottomLeft = 0,
    RelativeTopLeft,
    RelativeTopRight,
    RelativeBottomRight,
    Percent,
    MultiplyResolution,
};
constexpr int kCCBPositionTypeCount = 6;

enum class CCBSizeType : int {
    Absolute = 0,
    Percent,
    RelativeContainer,
    HorizontalPercent,
    VerticalPercent,
    MultiplyResolution,
};
constexpr int kCCBSizeTypeCount = 6;

enum class CCBScaleType : int { Absolute = 0, MultiplyResolution };
constexpr int kCCBScaleTypeCount = 2;

// Who receives a member variable or a selector.
enum class CCBTargetType : int { None = 0, DocumentRoot = 1, Owner = 2 };

// Which platform a property applies to; this system runs the iOS set.
enum class CCBPlatform : int { All = 0, IOS = 1, Mac = 2 };

// Keyframe easing; CubicIn to ElasticInOut carry an easing option value.
enum class CCBEasing : int {
    Instant = 0,
    Linear,
    CubicIn,
    CubicOut,
    CubicInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    BackIn,
    BackOut,
    BackInOut,
};

// ---- Property values (which one a property holds follows from its CCBPropType) ----

struct CCBPosition {  // Position
    float x = 0, y = 0;
    CCBPositionType type = CCBPositionType::RelativeBottomLeft;
    bool operator==(const CCBPosition& o) const { return x == o.x && y == o.y && type == o.type; }
};
struct CCBSize {  // Size
    float width = 0, height = 0;
    CCBSizeType type = CCBSizeType::Absolute;
    bool operator==(const CCBSize& o) const {
        return width == o.width && height == o.height && type == o.type;
    }
};
struct CCBPoint {  // Point, PointLock, FloatXY; also the keyframes of two-float properties
    float x = 0, y = 0;
    bool operator==(const CCBPoint& o) const { return x == o.x && y == o.y; }
};
struct CCBScale {  // ScaleLock
    float x = 1, y = 1;
    CCBScaleType type = CCBScaleType::Absolute;
    bool operator==(const CCBScale& o) const { return x == o.x && y == o.y && type == o.type; }
};
struct CCBFloatScale {  // FloatScale (a font size, for instance)
    float value = 0;
    CCBScaleType type = CCBScaleType::Absolute;
    bool operator==(const CCBFloatScale& o) const { return value == o.value && type == o.type; }
};
struct CCBFloatVar {  // FloatVar (a particle value and its variance)
    float value = 0, variance = 0;
    bool operator==(const CCBFloatVar& o) const { return value == o.value && variance == o.variance; }
};
struct CCBSpriteFrameRef {  // SpriteFrame: a frame of a sheet, or a plain image when sheet is empty
    std::string sheet;
    std::string file;
    bool operator==(const CCBSpriteFrameRef& o) const { return sheet == o.sheet && file == o.file; }
};
struct CCBAnimationRef {  // Animation: an animation of an animation file
    std::string file;
    std::string name;
    bool operator==(const CCBAnimationRef& o) const { return file == o.file && name == o.name; }
};
struct CCBColor3 {  // Color3
    unsigned char r = 0, g = 0, b = 0;
    bool operator==(const CCBColor3& o) const { return r == o.r && g == o.g && b == o.b; }
};
struct CCBColor4FVar {  // Color4FVar: a colour and its variance, components 0..1
    float r = 0, g = 0, b = 0, a = 0;
    float rVar = 0, gVar = 0, bVar = 0, aVar = 0;
    bool operator==(const CCBColor4FVar& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a && rVar == o.rVar && gVar == o.gVar &&
               bVar == o.bVar && aVar == o.aVar;
    }
};
struct CCBFlip {  // Flip
    bool x = false, y = false;
    bool operator==(const CCBFlip& o) const { return x == o.x && y == o.y; }
};
struct CCBBlendFunc {  // BlendMode: GL blend factors
    int src = 0, dst = 0;
    bool operator==(const CCBBlendFunc& o) const { return src == o.src && dst == o.dst; }
};
struct CCBBlock {  // Block (controlEvents 0) and BlockControl (a control-event mask)
    std::string selector;
    CCBTargetType target = CCBTargetType::None;
    int controlEvents = 0;
    bool operator==(const CCBBlock& o) const {
        return selector == o.selector && target == o.target && controlEvents == o.controlEvents;
    }
};

// Which alternative goes with which type:
//   monostate      keyframes of types that carry no value
//   bool           Check
//   int            Integer, IntegerLabeled
//   float          Degrees, Float
//   unsigned char  Byte
//   std::string    Texture, FntFile, Text, FontTTF, String, CCBFile
//   the structs    as marked beside each above
using CCBValue = std::variant<std::monostate, bool, int, float, unsigned char, std::string, CCBPosition,
                              CCBSize, CCBPoint, CCBScale, CCBFloatScale, CCBFloatVar, CCBSpriteFrameRef,
                              CCBAnimationRef, CCBColor3, CCBColor4FVar, CCBFlip, CCBBlendFunc, CCBBlock>;

// Whether the value's alternative is the one the type carries (for a property, or for a
// keyframe when keyframe is true).
bool ccbValueFitsType(const CCBValue& value, CCBPropType type, bool keyframe = false);
const char* ccbPropTypeName(CCBPropType type);

// One property of a node. Extra properties are the custom properties of a custom class.
struct CCBProperty {
    std::string name;
    CCBPropType type = CCBPropType::Integer;
    CCBPlatform platform = CCBPlatform::All;
    bool extra = false;
    CCBValue value;
    bool operator==(const CCBProperty& o) const {
        return name == o.name && type == o.type && platform == o.platform && extra == o.extra &&
               value == o.value;
    }
};

// ---- Animation ----

struct CCBKeyframe {
    float time = 0;
    CCBEasing easing = CCBEasing::Linear;
    float easingOption = 0;  // only for CubicIn..ElasticInOut
    CCBValue value;          // per the animated property's type (see ccbValueFitsType)
    bool operator==(const CCBKeyframe& o) const {
        return time == o.time && easing == o.easing && easingOption == o.easingOption && value == o.value;
    }
};
struct CCBAnimatedProperty {
    std::string name;
    CCBPropType type = CCBPropType::Float;
    std::vector<CCBKeyframe> keyframes;
    bool operator==(const CCBAnimatedProperty& o) const {
        return name == o.name && type == o.type && keyframes == o.keyframes;
    }
};
// The animated properties of one node in one timeline.
struct CCBNodeAnimation {
    int sequenceId = 0;
    std::vector<CCBAnimatedProperty> properties;
    bool operator==(const CCBNodeAnimation& o) const {
        return sequenceId == o.sequenceId && properties == o.properties;
    }
};

struct CCBCallbackKeyframe {
    float time = 0;
    std::string name;
    CCBTargetType target = CCBTargetType::None;
    bool operator==(const CCBCallbackKeyframe& o) const {
        return time == o.time && name == o.name && target == o.target;
    }
};
struct CCBSoundKeyframe {
    float time = 0;
    std::string file;
    float pitch = 1, pan = 0, gain = 1;
    bool operator==(const CCBSoundKeyframe& o) const {
        return time == o.time && file == o.file && pitch == o.pitch && pan == o.pan && gain == o.gain;
    }
};
// One timeline of the document.
struct CCBSequence {
    int id = 0;
    std::string name;
    float duration = 0;
    int chainedId = -1;  // the timeline that follows, -1 for none
    std::vector<CCBCallbackKeyframe> callbacks;
    std::vector<CCBSoundKeyframe> sounds;
    bool operator==(const CCBSequence& o) const {
        return id == o.id && name == o.name && duration == o.duration && chainedId == o.chainedId &&
               callbacks == o.callbacks && sounds == o.sounds;
    }
};

// ---- Nodes ----

struct CCBNodeInfo {
    // The class the file names: the designer's custom class when one was set (it takes the base
    // class's place in the file, which holds only one name), else the engine class.
    std::string className;
    // The script controller's name; set only in documents that are script-controlled.
    std::string controllerName;
    // The member variable the node is assigned to; name empty when target is None.
    CCBTargetType memberTarget = CCBTargetType::None;
    std::string memberName;
    std::vector<CCBNodeAnimation> animations;
    // In file order. A name may appear once per platform (touchEnabled for iOS, mouseEnabled
    // for Mac, for instance).
    std::vector<CCBProperty> properties;
    std::vector<CCBNodeInfo> children;

    // The first property of that name that applies on iOS (platform All or IOS); null if none.
    const CCBProperty* find(const std::string& name) const;
    // The value of that property when it holds a T; null otherwise.
    template <typename T>
    const T* get(const std::string& name) const {
        const CCBProperty* p = find(name);
        return p ? std::get_if<T>(&p->value) : nullptr;
    }
    // The "tag" property; kCCBNoTag when absent (CocosBuilder leaves out default values).
    int tag() const;
    // Depth-first search below (not including) this node for the first child with the tag.
    const CCBNodeInfo* findChildByTag(int tag) const;

    bool operator==(const CCBNodeInfo& o) const {
        return className == o.className && controllerName == o.controllerName &&
               memberTarget == o.memberTarget && memberName == o.memberName && animations == o.animations &&
               properties == o.properties && children == o.children;
    }
};

struct CCBDocument {
    // Script-controlled documents name a controller on every node.
    bool jsControlled = false;
    std::vector<CCBSequence> sequences;
    int autoPlaySequenceId = -1;  // -1: no timeline plays on load
    CCBNodeInfo root;

    // The sub-files that the graph names through CCBFile properties, directly or through other
    // sub-files, keyed by the name exactly as the property spells it. Filled only by a reader
    // that was given a loader; a sub-file that could not be read is absent. Not encoded by the
    // writer (every sub-file is a file of its own).
    std::map<std::string, std::shared_ptr<const CCBDocument>> subFiles;

    // The sub-file a CCBFile property names, or null.
    const CCBDocument* subFile(const std::string& name) const;

    // Compares what a file encodes (sub-files excluded).
    bool sameContent(const CCBDocument& o) const {
        return jsControlled == o.jsControlled && sequences == o.sequences &&
               autoPlaySequenceId == o.autoPlaySequenceId && root == o.root;
    }
};

}  // namespace extension
}  // namespace cocos2d
