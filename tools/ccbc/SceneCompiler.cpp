/*
 * Turns the XML description of a scene into a CCBDocument, or into a message that says where and
 * why it failed. SceneCompiler::compile parses the text and gives the document element to a fresh
 * Compiler, which walks the tree depth first. For each element, node() checks the attributes
 * against the tables, common() and specific() turn them into typed properties, and prop() adds the
 * properties spelled out in full. A failure travels up as false, so the walk ends at the first
 * error and the half-built document is dropped.
 */
#include "SceneCompiler.h"

#include "extensions/CCBReader/CCBDocumentReader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace ccbc {

using namespace cocos2d::extension;

namespace {

// The timeline CocosBuilder gives every document; the node builder ignores timelines.
const char kDefaultTimeline[] = "Default Timeline";
constexpr float kDefaultTimelineSeconds = 10.0f;
// Control events a button's selector answers when the description names none: touch up inside.
constexpr int kTouchUpInside = 1 << 5;

// Cuts at each separator and trims spaces and tabs from the parts. Empty parts are kept, so "1,
// 2,,3" gives "1", "2", "" and "3", and callers can insist on an exact count. Even empty text
// gives one empty part, so element 0 exists in every result; integer() relies on that.
std::vector<std::string> split(const std::string& text, char sep = ',') {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(sep, start);
        std::string part = text.substr(start, at == std::string::npos ? std::string::npos : at - start);
        size_t b = part.find_first_not_of(" \t");
        size_t e = part.find_last_not_of(" \t");
        parts.push_back(b == std::string::npos ? "" : part.substr(b, e - b + 1));
        if (at == std::string::npos) break;
        // After a trailing separator, start equals the text's length. That is still a valid
        // position for substr, so "1," ends with an empty second part.
        start = at + 1;
    }
    return parts;
}

// Succeeds only when the whole string is one number: "12px" stops before the end and fails, and
// "1e999" is out of range and fails. from_chars ignores the locale, so the decimal mark is a point
// on every machine.
bool toFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    const char* begin = s.data();
    // from_chars does not accept a leading plus, so it is stepped over: "+1.5" reads as 1.5.
    if (*begin == '+') ++begin;
    auto r = std::from_chars(begin, s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Follows the rules of toFloat for decimal integers. 3000000000 does not fit a 32-bit int and
// fails instead of wrapping. "1.5" fails at the point, but out then already holds 1, so callers
// must not use out after false.
bool toInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    const char* begin = s.data();
    if (*begin == '+') ++begin;
    auto r = std::from_chars(begin, s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Names of the enumerations as the description spells them.
const std::map<std::string, int> kPositionTypes = {
    {"bottomLeft", 0},  {"topLeft", 1}, {"topRight", 2},
    {"bottomRight", 3}, {"percent", 4}, {"multiplyResolution", 5},
};
// These numbers, like those of the position and scale tables, are cast straight to the CCB
// enumerations, so each entry must equal its enumerator. Callers start from 0, which makes the
// entry numbered 0 the choice when no type is given.
const std::map<std::string, int> kSizeTypes = {
    {"absolute", 0},          {"percent", 1},         {"relativeContainer", 2},
    {"horizontalPercent", 3}, {"verticalPercent", 4}, {"multiplyResolution", 5},
};
const std::map<std::string, int> kScaleTypes = {{"absolute", 0}, {"multiplyResolution", 1}};
// Cast to CCBTargetType. Callers start from Owner here, not from 0, when the attribute is absent.
const std::map<std::string, int> kTargets = {{"none", 0}, {"root", 1}, {"owner", 2}};
const std::map<std::string, int> kPlatforms = {{"all", 0}, {"ios", 1}, {"mac", 2}};
// This table and the next three give plain integers, stored as IntegerLabeled properties without a
// cast to an enumeration.
const std::map<std::string, int> kHAlign = {{"left", 0}, {"center", 1}, {"right", 2}};
const std::map<std::string, int> kVAlign = {{"top", 0}, {"center", 1}, {"bottom", 2}};
const std::map<std::string, int> kDirections = {{"horizontal", 0}, {"vertical", 1}, {"both", 2}};
const std::map<std::string, int> kEmitterModes = {{"gravity", 0}, {"radius", 1}};

// Element name → the class written and which attribute groups apply.
struct Kind {
    // Used when the element has no class attribute. A custom class changes the name only; the
    // element name still decides which attributes are accepted.
    const char* className;
    bool touch;  // layer-like: touchEnabled / mouseEnabled
};
const std::map<std::string, Kind> kKinds = {
    {"node", {"CCNode", false}},
    {"layer", {"CCLayer", true}},
    {"layercolor", {"CCLayerColor", true}},
    {"sprite", {"CCSprite", false}},
    {"label", {"CCLabelTTF", false}},
    {"button", {"CCControlButton", false}},
    {"scale9", {"CCScale9Sprite", false}},
    {"scrollview", {"CCScrollView", false}},
    {"menu", {"CCMenu", true}},
    {"menuitem", {"CCMenuItemImage", false}},
    {"particles", {"CCParticleSystemQuad", false}},
    {"file", {"CCBFile", false}},
};

// Attributes each element accepts besides the common ones.
const std::map<std::string, std::set<std::string>> kKindAttributes = {
    {"node", {}},
    {"layer", {"touch"}},
    {"layercolor", {"touch", "color", "opacity"}},
    {"sprite", {"frame", "sheet", "color", "opacity", "flip"}},
    {"label",
     {"text", "font", "fontSize", "fontSizeType", "dimensions", "hAlign", "vAlign", "color", "opacity"}},
    {"button",
     {"title", "font", "fontSize", "titleColor", "background", "highlighted", "disabled", "sheet",
      "preferredSize", "enabled", "zoom", "selector", "events", "labelAnchor"}},
    {"scale9", {"frame", "sheet", "preferredSize", "insets", "color", "opacity"}},
    {"scrollview", {"container", "direction", "clips", "bounces"}},
    {"menu", {"touch"}},
    {"menuitem", {"normal", "selected", "disabled", "sheet", "enabled", "selector"}},
    {"particles", {"texture", "duration", "totalParticles", "emissionRate", "emitterMode"}},
    {"file", {"src"}},
};
// node() accepts an attribute found here or in the element's own set, so a misspelt name stops the
// compile instead of being dropped. A new attribute needs an entry in one of the two tables and
// code in common() or specific() that reads it.
const std::set<std::string> kCommonAttributes = {
    "class",    "member", "memberTarget", "tag",       "position", "positionType", "size",
    "sizeType", "anchor", "scale",        "scaleType", "rotation", "visible",      "ignoreAnchor",
};

// Builds one document and keeps the first error. m_error is not cleared between calls, so each
// compile needs a new instance.
class Compiler {
public:
    explicit Compiler(std::string origin) : m_origin(std::move(origin)) {}

    bool scene(const pugi::xml_node& scene, CCBDocument& doc) {
        // The body returns at once, so the first attribute found is an error: a scene element
        // accepts none.
        for (pugi::xml_attribute a : scene.attributes())
            return fail(scene, "unknown attribute " + std::string(a.name()));
        pugi::xml_node top;
        for (pugi::xml_node child : scene.children()) {
            // Text between elements is a node as well, and only elements count as root candidates.
            if (child.type() != pugi::node_element) continue;
            if (top) return fail(child, "a scene holds exactly one root node");
            top = child;
        }
        // An empty handle tests false, which is how a scene without elements is noticed.
        if (!top) return fail(scene, "the scene has no root node");
        CCBSequence timeline;
        timeline.id = 0;
        timeline.name = kDefaultTimeline;
        timeline.duration = kDefaultTimelineSeconds;
        doc.sequences.push_back(timeline);
        // Must name the id of the timeline just added.
        doc.autoPlaySequenceId = 0;
        return node(top, doc.root, 0);
    }

    const std::string& error() const { return m_error; }

private:
    // Keeps only the first message, so a caller that reports again cannot hide the original cause.
    // It returns false in every case, so a check can report and leave in one statement. The offset
    // is the element's place in the XML text, for finding it in a large scene.
    bool fail(const pugi::xml_node& at, const std::string& why) {
        if (m_error.empty()) {
            m_error = m_origin + ": <" + std::string(at.name()) + "> (offset " +
                      std::to_string(at.offset_debug()) + "): " + why;
        }
        return false;
    }

    // ---- values from text ----

    bool floats(const pugi::xml_node& at, const std::string& text, size_t count, std::vector<float>& out,
                const char* what) {
        // The count must match exactly and nothing is filled in: with a count of 2, "10,20"
        // passes, while "10" and "10,20,30" fail.
        std::vector<std::string> parts = split(text);
        if (parts.size() != count) {
            return fail(at,
                        std::string(what) + " needs " + std::to_string(count) + " numbers: \"" + text + "\"");
        }
        // Sets the size whatever the vector held before, so callers can reuse one vector for
        // several attributes.
        out.resize(count);
        for (size_t i = 0; i < count; ++i) {
            if (!toFloat(parts[i], out[i]))
                return fail(at, std::string(what) + ": not a number: \"" + parts[i] + "\"");
        }
        return true;
    }

    bool integer(const pugi::xml_node& at, const std::string& text, int& out, const char* what) {
        // split() is used here for its trimming: " 7 " reads as 7. Only the first comma-separated
        // part is looked at.
        if (!toInt(split(text)[0], out))
            return fail(at, std::string(what) + ": not an integer: \"" + text + "\"");
        return true;
    }

    // The match is exact and case-sensitive, so "True" is refused. On failure out keeps its old
    // value.
    bool boolean(const pugi::xml_node& at, const std::string& text, bool& out, const char* what) {
        if (text == "true" || text == "1") {
            out = true;
        } else if (text == "false" || text == "0") {
            out = false;
        } else {
            return fail(at, std::string(what) + ": not true or false: \"" + text + "\"");
        }
        return true;
    }

    // Looks the text up by name first, then takes it as a number, so a value can be written either
    // way: with kSizeTypes, "percent" and "1" both give 1.
    bool named(const pugi::xml_node& at, const std::string& text, const std::map<std::string, int>& names,
               int& out, const char* what) {
        auto it = names.find(text);
        if (it != names.end()) {
            out = it->second;
            return true;
        }
        // Only negative numbers are stopped here, since the function does not know the range of
        // the enumeration. A caller that casts to an enumeration with a known count must check the
        // upper limit itself.
        if (toInt(text, out) && out >= 0) return true;
        return fail(at, std::string("unknown ") + what + " \"" + text + "\"");
    }

    bool color(const pugi::xml_node& at, const std::string& text, CCBColor3& out) {
        std::vector<std::string> parts = split(text);
        int c[3];
        if (parts.size() != 3) return fail(at, "a colour is r,g,b: \"" + text + "\"");
        for (int i = 0; i < 3; ++i) {
            // The range is tested while the value is still an int; once narrowed, 256 would turn
            // into 0 and pass unnoticed.
            if (!toInt(parts[i], c[i]) || c[i] < 0 || c[i] > 255) {
                return fail(at, "colour components are 0 to 255: \"" + text + "\"");
            }
        }
        out = {static_cast<unsigned char>(c[0]), static_cast<unsigned char>(c[1]),
               static_cast<unsigned char>(c[2])};
        return true;
    }

    bool byte(const pugi::xml_node& at, const std::string& text, unsigned char& out) {
        int v = 0;
        // Tested before narrowing, as in color(). The text is not trimmed here, so " 255" is
        // refused.
        if (!toInt(text, v) || v < 0 || v > 255) return fail(at, "a byte is 0 to 255: \"" + text + "\"");
        out = static_cast<unsigned char>(v);
        return true;
    }

    bool flip(const pugi::xml_node& at, const std::string& text, CCBFlip& out) {
        // The full words are checked first, because the letter search below would also find an x
        // in "box".
        if (text != "none" && text != "x" && text != "y" && text != "xy") {
            return fail(at, "flip is none, x, y or xy: \"" + text + "\"");
        }
        // Each axis is found by its letter: "xy" sets both, "y" only the second, and "none"
        // contains neither letter.
        out.x = text.find('x') != std::string::npos;
        out.y = text.find('y') != std::string::npos;
        return true;
    }

    // ---- properties ----

    void add(CCBNodeInfo& n, const std::string& name, CCBPropType type, CCBValue value,
             CCBPlatform platform = CCBPlatform::All) {
        // Appends without looking for an earlier property of the same name, so the list keeps the
        // order of the calls and may hold one name twice.
        CCBProperty p;
        p.name = name;
        p.type = type;
        p.platform = platform;
        p.value = std::move(value);
        n.properties.push_back(std::move(p));
    }

    // A missing attribute reads as an empty string, so has() is needed wherever absent and empty
    // must differ.
    std::string attr(const pugi::xml_node& e, const char* name) { return e.attribute(name).as_string(); }
    // empty() asks whether the attribute exists, not whether its text is empty. A position written
    // as "" therefore counts as present and fails in floats(), where a missing one is skipped.
    bool has(const pugi::xml_node& e, const char* name) { return !e.attribute(name).empty(); }

    // Like the other add helpers, it treats an absent attribute as success and leaves the property
    // out of the document. It has no failing case and returns bool only so that calls can be
    // chained. The sheet attribute is shared: a button's three frames all take the same sheet, or
    // an empty name when none is given.
    bool addFrame(const pugi::xml_node& e, CCBNodeInfo& n, const char* attribute,
                  const std::string& property) {
        if (!has(e, attribute)) return true;
        add(n, property, CCBPropType::SpriteFrame, CCBSpriteFrameRef{attr(e, "sheet"), attr(e, attribute)});
        return true;
    }

    bool addColor(const pugi::xml_node& e, CCBNodeInfo& n, const char* attribute,
                  const std::string& property) {
        if (!has(e, attribute)) return true;
        CCBColor3 c;
        // The text is parsed into a local first, so a bad colour adds no property.
        if (!color(e, attr(e, attribute), c)) return false;
        add(n, property, CCBPropType::Color3, c);
        return true;
    }

    bool addOpacity(const pugi::xml_node& e, CCBNodeInfo& n) {
        if (!has(e, "opacity")) return true;
        unsigned char b = 0;
        if (!byte(e, attr(e, "opacity"), b)) return false;
        add(n, "opacity", CCBPropType::Byte, b);
        return true;
    }

    // The attribute name goes into the error message and the property name into the document; the
    // two may differ, as with zoom and zoomOnTouchDown.
    bool addCheck(const pugi::xml_node& e, CCBNodeInfo& n, const char* attribute,
                  const std::string& property) {
        if (!has(e, attribute)) return true;
        bool b = false;
        if (!boolean(e, attr(e, attribute), b, attribute)) return false;
        add(n, property, CCBPropType::Check, b);
        return true;
    }

    // typeAttribute may be null for sizes that have no unit, such as dimensions. Type then stays
    // 0, which is absolute.
    bool addSize(const pugi::xml_node& e, CCBNodeInfo& n, const char* attribute, const std::string& property,
                 const char* typeAttribute) {
        if (!has(e, attribute)) return true;
        std::vector<float> f;
        int type = 0;
        if (!floats(e, attr(e, attribute), 2, f, attribute)) return false;
        if (typeAttribute && has(e, typeAttribute) &&
            !named(e, attr(e, typeAttribute), kSizeTypes, type, "size type")) {
            return false;
        }
        // Catches a type given as a number past the last enumerator, which named() lets through,
        // before it is cast below.
        if (type >= kCCBSizeTypeCount) return fail(e, "unknown size type");
        add(n, property, CCBPropType::Size, CCBSize{f[0], f[1], static_cast<CCBSizeType>(type)});
        return true;
    }

    // Writes the selector as ccControl with an event mask for control elements, and as block
    // without one for menu items. The target is Owner in both; another target has to be written as
    // a prop child of type Block or BlockControl.
    bool addSelector(const pugi::xml_node& e, CCBNodeInfo& n, bool control) {
        if (!has(e, "selector")) return true;
        CCBBlock b;
        b.selector = attr(e, "selector");
        b.target = CCBTargetType::Owner;
        if (control) {
            // Set before the attribute is read, so it stays at 1 << 5, which is 32, when events is
            // absent.
            b.controlEvents = kTouchUpInside;
            if (has(e, "events") && !integer(e, attr(e, "events"), b.controlEvents, "events")) return false;
            // integer() accepts a minus sign, so the sign is checked here.
            if (b.controlEvents < 0) return fail(e, "events cannot be negative");
            add(n, "ccControl", CCBPropType::BlockControl, b);
        } else {
            add(n, "block", CCBPropType::Block, b);
        }
        return true;
    }

    // Handles the attributes that all elements share. It runs before specific(), so these
    // properties come first in the node's list. The class attribute is the exception: node() reads
    // it.
    bool common(const pugi::xml_node& e, CCBNodeInfo& n) {
        if (has(e, "position")) {
            std::vector<float> f;
            int type = 0;
            if (!floats(e, attr(e, "position"), 2, f, "position")) return false;
            if (has(e, "positionType") &&
                !named(e, attr(e, "positionType"), kPositionTypes, type, "position type")) {
                return false;
            }
            // A numeric type beyond the enumeration passes named() and is refused here, before the
            // cast.
            if (type >= kCCBPositionTypeCount) return fail(e, "unknown position type");
            add(n, "position", CCBPropType::Position,
                CCBPosition{f[0], f[1], static_cast<CCBPositionType>(type)});
        }
        if (!addSize(e, n, "size", "contentSize", "sizeType")) return false;
        if (has(e, "anchor")) {
            std::vector<float> f;
            if (!floats(e, attr(e, "anchor"), 2, f, "anchor")) return false;
            add(n, "anchorPoint", CCBPropType::Point, CCBPoint{f[0], f[1]});
        }
        if (has(e, "scale")) {
            std::vector<float> f;
            std::string text = attr(e, "scale");
            int type = 0;
            // One number or two: "2" asks for one, "2,3" for two. "1,2,3" also asks for two, so it
            // fails with a message about the count.
            if (!floats(e, text, split(text).size() == 1 ? 1 : 2, f, "scale")) return false;
            // A single number scales both axes, so "2" becomes 2,2.
            if (f.size() == 1) f.push_back(f[0]);
            if (has(e, "scaleType") && !named(e, attr(e, "scaleType"), kScaleTypes, type, "scale type"))
                return false;
            if (type >= kCCBScaleTypeCount) return fail(e, "unknown scale type");
            add(n, "scale", CCBPropType::ScaleLock, CCBScale{f[0], f[1], static_cast<CCBScaleType>(type)});
        }
        if (has(e, "rotation")) {
            std::vector<float> f;
            if (!floats(e, attr(e, "rotation"), 1, f, "rotation")) return false;
            add(n, "rotation", CCBPropType::Degrees, f[0]);
        }
        if (has(e, "tag")) {
            int tag = 0;
            if (!integer(e, attr(e, "tag"), tag, "tag")) return false;
            add(n, "tag", CCBPropType::Integer, tag);
        }
        if (!addCheck(e, n, "visible", "visible")) return false;
        if (!addCheck(e, n, "ignoreAnchor", "ignoreAnchorPointForPosition")) return false;
        if (has(e, "member")) {
            // A member without a memberTarget belongs to the owner.
            int target = static_cast<int>(CCBTargetType::Owner);
            if (has(e, "memberTarget") &&
                !named(e, attr(e, "memberTarget"), kTargets, target, "member target")) {
                return false;
            }
            n.memberTarget = static_cast<CCBTargetType>(target);
            // With the target none, the name is left out even though the attribute was given.
            if (n.memberTarget != CCBTargetType::None) n.memberName = attr(e, "member");
        }
        return true;
    }

    // Handles the attributes of one element type. node() has already refused names that do not
    // belong to the type, so an attribute read here is known to be allowed. The order of the calls
    // fixes the order of the properties in the document.
    bool specific(const std::string& kind, const pugi::xml_node& e, CCBNodeInfo& n) {
        if (kKinds.at(kind).touch && has(e, "touch")) {
            bool on = false;
            if (!boolean(e, attr(e, "touch"), on, "touch")) return false;
            // One attribute becomes two properties, each limited to its platform: touchEnabled for
            // iOS and mouseEnabled for Mac.
            add(n, "touchEnabled", CCBPropType::Check, on, CCBPlatform::IOS);
            add(n, "mouseEnabled", CCBPropType::Check, on, CCBPlatform::Mac);
        }
        // The chain stops at the first failure, so a bad colour is reported and the opacity is not
        // read.
        if (kind == "layercolor") return addColor(e, n, "color", "color") && addOpacity(e, n);
        if (kind == "sprite") {
            if (!addFrame(e, n, "frame", "displayFrame") || !addOpacity(e, n) ||
                !addColor(e, n, "color", "color")) {
                return false;
            }
            if (has(e, "flip")) {
                CCBFlip f;
                if (!flip(e, attr(e, "flip"), f)) return false;
                add(n, "flip", CCBPropType::Flip, f);
            }
            return true;
        }
        if (kind == "label") {
            if (has(e, "font")) add(n, "fontName", CCBPropType::FontTTF, attr(e, "font"));
            if (has(e, "fontSize")) {
                std::vector<float> f;
                int type = 0;
                if (!floats(e, attr(e, "fontSize"), 1, f, "fontSize")) return false;
                // The unit is optional and starts as absolute. The font size shares the scale
                // types, hence "scale type" in the message.
                if (has(e, "fontSizeType") &&
                    !named(e, attr(e, "fontSizeType"), kScaleTypes, type, "scale type")) {
                    return false;
                }
                if (type >= kCCBScaleTypeCount) return fail(e, "unknown scale type");
                add(n, "fontSize", CCBPropType::FloatScale,
                    CCBFloatScale{f[0], static_cast<CCBScaleType>(type)});
            }
            if (!addSize(e, n, "dimensions", "dimensions", nullptr)) return false;
            // Shared by both alignments without a reset, because a successful named() overwrites
            // it before it is stored.
            int align = 0;
            if (has(e, "hAlign")) {
                if (!named(e, attr(e, "hAlign"), kHAlign, align, "horizontal alignment")) return false;
                add(n, "horizontalAlignment", CCBPropType::IntegerLabeled, align);
            }
            if (has(e, "vAlign")) {
                if (!named(e, attr(e, "vAlign"), kVAlign, align, "vertical alignment")) return false;
                add(n, "verticalAlignment", CCBPropType::IntegerLabeled, align);
            }
            if (has(e, "text")) add(n, "string", CCBPropType::Text, attr(e, "text"));
            return addOpacity(e, n) && addColor(e, n, "color", "color");
        }
        if (kind == "button") {
            if (!addSelector(e, n, true) || !addCheck(e, n, "enabled", "enabled")) return false;
            // addSelector() returns early without a selector and never looks at events, so that
            // combination has to be refused here.
            if (has(e, "events") && !has(e, "selector")) return fail(e, "events without a selector");
            // The number after the bar is part of the property name. Title, font, size and title
            // colour are written for 1 only, while the frames use 1 for background, 2 for
            // highlighted and 3 for disabled.
            if (has(e, "title")) add(n, "title|1", CCBPropType::String, attr(e, "title"));
            if (has(e, "font")) add(n, "titleTTF|1", CCBPropType::FontTTF, attr(e, "font"));
            if (has(e, "fontSize")) {
                std::vector<float> f;
                if (!floats(e, attr(e, "fontSize"), 1, f, "fontSize")) return false;
                // Buttons have no fontSizeType attribute, so the size is absolute; another unit
                // needs a prop child.
                add(n, "titleTTFSize|1", CCBPropType::FloatScale,
                    CCBFloatScale{f[0], CCBScaleType::Absolute});
            }
            if (has(e, "labelAnchor")) {
                std::vector<float> f;
                if (!floats(e, attr(e, "labelAnchor"), 2, f, "labelAnchor")) return false;
                add(n, "labelAnchorPoint", CCBPropType::Point, CCBPoint{f[0], f[1]});
            }
            // The attribute and the property are spelled differently: preferredSize is read and
            // preferedSize is written.
            if (!addSize(e, n, "preferredSize", "preferedSize", nullptr)) return false;
            if (!addCheck(e, n, "zoom", "zoomOnTouchDown")) return false;
            if (!addFrame(e, n, "background", "backgroundSpriteFrame|1") ||
                !addColor(e, n, "titleColor", "titleColor|1") ||
                !addFrame(e, n, "highlighted", "backgroundSpriteFrame|2") ||
                !addFrame(e, n, "disabled", "backgroundSpriteFrame|3")) {
                return false;
            }
            return true;
        }
        if (kind == "scale9") {
            if (!addFrame(e, n, "frame", "spriteFrame") ||
                !addSize(e, n, "preferredSize", "preferedSize", nullptr) || !addOpacity(e, n) ||
                !addColor(e, n, "color", "color")) {
                return false;
            }
            if (has(e, "insets")) {
                std::vector<float> f;
                // The order is left, top, right, bottom, so "1,2,3,4" gives a top inset of 2. All
                // four must be given, and each becomes a property of its own.
                if (!floats(e, attr(e, "insets"), 4, f, "insets")) return false;
                add(n, "insetLeft", CCBPropType::Float, f[0]);
                add(n, "insetTop", CCBPropType::Float, f[1]);
                add(n, "insetRight", CCBPropType::Float, f[2]);
                add(n, "insetBottom", CCBPropType::Float, f[3]);
            }
            return true;
        }
        if (kind == "scrollview") {
            // The container is the name of another CCB file. It is stored as written, without
            // checking that such a file exists.
            if (has(e, "container")) add(n, "container", CCBPropType::CCBFile, attr(e, "container"));
            if (has(e, "direction")) {
                int d = 0;
                if (!named(e, attr(e, "direction"), kDirections, d, "direction")) return false;
                add(n, "direction", CCBPropType::IntegerLabeled, d);
            }
            return addCheck(e, n, "clips", "clipsToBounds") && addCheck(e, n, "bounces", "bounces");
        }
        if (kind == "menuitem") {
            // Passing false gives a plain block without an event mask. The attribute enabled
            // becomes isEnabled here, where a button keeps the name enabled.
            return addSelector(e, n, false) && addCheck(e, n, "enabled", "isEnabled") &&
                   addFrame(e, n, "normal", "normalSpriteFrame") &&
                   addFrame(e, n, "selected", "selectedSpriteFrame") &&
                   addFrame(e, n, "disabled", "disabledSpriteFrame");
        }
        if (kind == "particles") {
            if (has(e, "emitterMode")) {
                int m = 0;
                if (!named(e, attr(e, "emitterMode"), kEmitterModes, m, "emitter mode")) return false;
                add(n, "emitterMode", CCBPropType::IntegerLabeled, m);
            }
            // Used for both the rate and the duration; floats() sets its size again on each call.
            std::vector<float> f;
            if (has(e, "emissionRate")) {
                if (!floats(e, attr(e, "emissionRate"), 1, f, "emissionRate")) return false;
                add(n, "emissionRate", CCBPropType::Float, f[0]);
            }
            if (has(e, "duration")) {
                if (!floats(e, attr(e, "duration"), 1, f, "duration")) return false;
                add(n, "duration", CCBPropType::Float, f[0]);
            }
            if (has(e, "totalParticles")) {
                int total = 0;
                if (!integer(e, attr(e, "totalParticles"), total, "totalParticles")) return false;
                add(n, "totalParticles", CCBPropType::Integer, total);
            }
            if (has(e, "texture")) add(n, "texture", CCBPropType::Texture, attr(e, "texture"));
            return true;
        }
        if (kind == "file") {
            if (has(e, "src")) add(n, "ccbFile", CCBPropType::CCBFile, attr(e, "src"));
            return true;
        }
        // Reached by node, layer and menu, which have nothing beyond the common attributes and
        // touch.
        return true;
    }

    // <prop name= type= value= [platform=] [unit=] [sheet=] [target=] [events=] [file=] [extra=]/>
    bool prop(const pugi::xml_node& e, CCBNodeInfo& n) {
        // Built once, on the first call. These are the only attributes a prop may have; the common
        // ones of an element are refused here.
        static const std::set<std::string> kAllowed = {"name",  "type",   "value",  "platform", "unit",
                                                       "sheet", "target", "events", "file",     "extra"};
        for (pugi::xml_attribute a : e.attributes()) {
            if (!kAllowed.count(a.name())) return fail(e, "unknown attribute " + std::string(a.name()));
        }
        CCBProperty p;
        p.name = attr(e, "name");
        // A missing name and an empty one both arrive as an empty string, so one test covers the
        // two.
        if (p.name.empty()) return fail(e, "a property needs a name");
        std::string typeName = attr(e, "type");
        int type = -1;
        // Compares the text with the name of each type, so a type added to the enumeration is
        // recognised here without a second table. It still needs a case in the switch below to get
        // its value. No match leaves type at -1.
        for (int t = 0; t < kCCBPropTypeCount; ++t) {
            if (typeName == ccbPropTypeName(static_cast<CCBPropType>(t))) type = t;
        }
        if (type < 0) return fail(e, "unknown property type \"" + typeName + "\"");
        p.type = static_cast<CCBPropType>(type);
        int platform = 0;
        if (has(e, "platform") && !named(e, attr(e, "platform"), kPlatforms, platform, "platform"))
            return false;
        // named() lets a number such as 7 through, while only 0, 1 and 2 stand for a platform.
        if (platform > 2) return fail(e, "unknown platform");
        p.platform = static_cast<CCBPlatform>(platform);
        // Marks the property as a custom one, which node() later moves behind the regular ones.
        if (has(e, "extra") && !boolean(e, attr(e, "extra"), p.extra, "extra")) return false;
        // An absent value reads as empty text. The numeric, colour, flip and true-or-false types
        // then fail in their parsers, while the text types store the empty string.
        std::string v = attr(e, "value");
        std::vector<float> f;
        int unit = 0;
        // Reads the optional unit for the types that have one. The caller passes the table and the
        // number of enumerators, since a unit given as a number is only bounded by limit. Without
        // the attribute, unit stays 0.
        auto unitOf = [&](const std::map<std::string, int>& names, int limit) {
            if (has(e, "unit") && !named(e, attr(e, "unit"), names, unit, "unit")) return false;
            if (unit >= limit) return fail(e, "unknown unit");
            return true;
        };
        switch (p.type) {
            case CCBPropType::Position:
                if (!floats(e, v, 2, f, "value") || !unitOf(kPositionTypes, kCCBPositionTypeCount))
                    return false;
                p.value = CCBPosition{f[0], f[1], static_cast<CCBPositionType>(unit)};
                break;
            case CCBPropType::Size:
                if (!floats(e, v, 2, f, "value") || !unitOf(kSizeTypes, kCCBSizeTypeCount)) return false;
                p.value = CCBSize{f[0], f[1], static_cast<CCBSizeType>(unit)};
                break;
            case CCBPropType::Point:
            case CCBPropType::PointLock:
            case CCBPropType::FloatXY:
                if (!floats(e, v, 2, f, "value")) return false;
                p.value = CCBPoint{f[0], f[1]};
                break;
            case CCBPropType::ScaleLock:
                // Both numbers are needed here; the shorthand of one number for both axes belongs
                // to the scale attribute.
                if (!floats(e, v, 2, f, "value") || !unitOf(kScaleTypes, kCCBScaleTypeCount)) return false;
                p.value = CCBScale{f[0], f[1], static_cast<CCBScaleType>(unit)};
                break;
            case CCBPropType::Degrees:
            case CCBPropType::Float:
                if (!floats(e, v, 1, f, "value")) return false;
                p.value = f[0];
                break;
            case CCBPropType::FloatScale:
                if (!floats(e, v, 1, f, "value") || !unitOf(kScaleTypes, kCCBScaleTypeCount)) return false;
                p.value = CCBFloatScale{f[0], static_cast<CCBScaleType>(unit)};
                break;
            case CCBPropType::Integer:
            case CCBPropType::IntegerLabeled: {
                int i = 0;
                if (!integer(e, v, i, "value")) return false;
                p.value = i;
                break;
            }
            case CCBPropType::FloatVar:
                if (!floats(e, v, 2, f, "value")) return false;
                p.value = CCBFloatVar{f[0], f[1]};
                break;
            case CCBPropType::Check: {
                bool b = false;
                if (!boolean(e, v, b, "value")) return false;
                p.value = b;
                break;
            }
            case CCBPropType::SpriteFrame:
                // The value is the frame, and the sheet has an attribute of its own.
                p.value = CCBSpriteFrameRef{attr(e, "sheet"), v};
                break;
            case CCBPropType::Animation:
                p.value = CCBAnimationRef{attr(e, "file"), v};
                break;
            case CCBPropType::Texture:
            case CCBPropType::FntFile:
            case CCBPropType::Text:
            case CCBPropType::FontTTF:
            case CCBPropType::String:
            case CCBPropType::CCBFile:
                // Six types store the text exactly as written, without trimming, so commas and
                // spaces survive.
                p.value = v;
                break;
            case CCBPropType::Byte: {
                unsigned char b = 0;
                if (!byte(e, v, b)) return false;
                p.value = b;
                break;
            }
            case CCBPropType::Color3: {
                CCBColor3 c;
                if (!color(e, v, c)) return false;
                p.value = c;
                break;
            }
            case CCBPropType::Color4FVar:
                if (!floats(e, v, 8, f, "value")) return false;
                // The numbers fill the structure in the order written, so the description must
                // list them in the order of its fields.
                p.value = CCBColor4FVar{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]};
                break;
            case CCBPropType::Flip: {
                CCBFlip fl;
                if (!flip(e, v, fl)) return false;
                p.value = fl;
                break;
            }
            case CCBPropType::BlendMode: {
                std::vector<std::string> parts = split(v);
                CCBBlendFunc b;
                // Both factors must be whole numbers of zero or more, written in the order source,
                // destination. Names are not accepted, and their number is not checked against a
                // list.
                if (parts.size() != 2 || !toInt(parts[0], b.src) || !toInt(parts[1], b.dst) || b.src < 0 ||
                    b.dst < 0) {
                    return fail(e, "a blend mode is src,dst: \"" + v + "\"");
                }
                p.value = b;
                break;
            }
            case CCBPropType::Block:
            case CCBPropType::BlockControl: {
                CCBBlock b;
                b.selector = v;
                // Unlike addSelector(), this lets the description choose the target, with the
                // owner as the default.
                int target = static_cast<int>(CCBTargetType::Owner);
                if (has(e, "target") && !named(e, attr(e, "target"), kTargets, target, "target"))
                    return false;
                b.target = static_cast<CCBTargetType>(target);
                if (p.type == CCBPropType::BlockControl) {
                    // Only the control type carries an event mask; a plain Block skips this part
                    // and an events attribute has no effect on it.
                    b.controlEvents = kTouchUpInside;
                    if (has(e, "events") && !integer(e, attr(e, "events"), b.controlEvents, "events"))
                        return false;
                    if (b.controlEvents < 0) return fail(e, "events cannot be negative");
                }
                p.value = b;
                break;
            }
        }
        // Reached only when every part was valid, so a failed prop leaves the node's list
        // unchanged.
        n.properties.push_back(std::move(p));
        return true;
    }

    // Fills n from one element, then calls itself for the child elements. The steps run in order:
    // the name is looked up, the attribute names are checked, the values are converted, and the
    // children follow. Later steps count on the earlier ones and look the element name up again
    // without handling a miss.
    bool node(const pugi::xml_node& e, CCBNodeInfo& n, int depth) {
        // The root has depth 0, so a node at exactly kMaxDepth is still accepted. The limit is the
        // reader's own constant, and it also bounds the recursion here.
        if (depth > CCBDocumentReader::kMaxDepth) return fail(e, "nodes nested too deeply");
        std::string kind = e.name();
        auto it = kKinds.find(kind);
        if (it == kKinds.end()) return fail(e, "unknown node type");
        // at() throws when the name is missing, so a new entry in kKinds needs one in
        // kKindAttributes too, even an empty one.
        const std::set<std::string>& own = kKindAttributes.at(kind);
        for (pugi::xml_attribute a : e.attributes()) {
            if (!kCommonAttributes.count(a.name()) && !own.count(a.name())) {
                return fail(e, "unknown attribute " + std::string(a.name()));
            }
        }
        n.className = has(e, "class") ? attr(e, "class") : it->second.className;
        // Reached with class="", which counts as present and so replaces the default name with
        // nothing.
        if (n.className.empty()) return fail(e, "empty class name");
        if (!common(e, n) || !specific(kind, e, n)) return false;
        // Prop children add to this node and other elements become its children, in any mixture.
        // The attributes were converted before the loop, so their properties stand ahead of those
        // from prop children.
        for (pugi::xml_node child : e.children()) {
            // Skips text between the elements.
            if (child.type() != pugi::node_element) continue;
            if (std::strcmp(child.name(), "prop") == 0) {
                if (!prop(child, n)) return false;
                continue;
            }
            // The child is created in place and then filled. The reference stays valid because the
            // recursive call adds only to the child's own list, not to this one.
            n.children.emplace_back();
            if (!node(child, n.children.back(), depth + 1)) return false;
        }
        // The format stores custom (extra) properties after the regular ones.
        std::stable_partition(n.properties.begin(), n.properties.end(),
                              [](const CCBProperty& p) { return !p.extra; });
        return true;
    }

    // Used only as the start of error messages.
    std::string m_origin;
    std::string m_error;
};

}  // namespace

// Returns the document, or null with the reason in m_error. The error is cleared first, so a
// successful call leaves no message from an earlier one.
std::unique_ptr<CCBDocument> SceneCompiler::compile(const std::string& xml, const std::string& origin) {
    m_error.clear();
    pugi::xml_document dom;
    // load_buffer works on its own copy, so the caller's string is not altered.
    pugi::xml_parse_result parsed = dom.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        m_error = origin + ": not XML (" + parsed.description() + " at offset " +
                  std::to_string(parsed.offset) + ")";
        return nullptr;
    }
    pugi::xml_node scene = dom.document_element();
    // An absent element has an empty name, not a null one, so the comparison also covers a
    // document without any element.
    if (std::strcmp(scene.name(), "scene") != 0) {
        m_error = origin + ": the document element must be <scene>";
        return nullptr;
    }
    // Filled in place by the compiler and owned here, so a failure below frees whatever was
    // already built.
    auto doc = std::make_unique<CCBDocument>();
    Compiler compiler(origin);
    if (!compiler.scene(scene, *doc)) {
        // Copied out because the compiler and its message end with this call.
        m_error = compiler.error();
        return nullptr;
    }
    return doc;
}

}  // namespace ccbc
