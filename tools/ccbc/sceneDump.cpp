/*
 * Renders a scene-file tree as text by walking it depth first. dumpDocument writes the header and
 * timelines, passes the root to dumpNode, which recurses through the children, and then calls
 * itself for each sub-file. Values of properties and keyframes go through ValuePrinter, chosen by
 * the type held in the CCBValue, so dumpValue and a full dump print a value alike. No state is
 * kept between calls; dumpNode appends to the stream it is handed.
 */
#include "sceneDump.h"

#include <sstream>

namespace ccbc {

using namespace cocos2d::extension;

namespace {

// Default stream formatting keeps six significant digits: 0.1f prints as 0.1 and 1234567 as
// 1.23457e+06. Floats that differ only beyond that look the same in a dump.
std::string num(float f) {
    std::ostringstream s;
    s << f;
    return s.str();
}

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// std::visit must find a matching call for each alternative of CCBValue, so a type added there
// that converts to none of these parameters stops the build until it gets an overload here. An
// unset value prints as "-".
struct ValuePrinter {
    std::string operator()(std::monostate) const { return "-"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const { return num(f); }
    std::string operator()(unsigned char b) const { return std::to_string(b); }
    std::string operator()(const std::string& s) const { return quoted(s); }
    std::string operator()(const CCBPosition& p) const {
        return num(p.x) + "," + num(p.y) + " type " + std::to_string(static_cast<int>(p.type));
    }
    std::string operator()(const CCBSize& p) const {
        return num(p.width) + "x" + num(p.height) + " type " + std::to_string(static_cast<int>(p.type));
    }
    std::string operator()(const CCBPoint& p) const { return num(p.x) + "," + num(p.y); }
    std::string operator()(const CCBScale& p) const {
        return num(p.x) + "," + num(p.y) + " type " + std::to_string(static_cast<int>(p.type));
    }
    std::string operator()(const CCBFloatScale& p) const {
        return num(p.value) + " type " + std::to_string(static_cast<int>(p.type));
    }
    std::string operator()(const CCBFloatVar& p) const { return num(p.value) + "+-" + num(p.variance); }
    std::string operator()(const CCBSpriteFrameRef& f) const {
        return quoted(f.sheet) + " " + quoted(f.file);
    }
    std::string operator()(const CCBAnimationRef& a) const { return quoted(a.file) + " " + quoted(a.name); }
    std::string operator()(const CCBColor3& c) const {
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    }
    std::string operator()(const CCBColor4FVar& c) const {
        return num(c.r) + "," + num(c.g) + "," + num(c.b) + "," + num(c.a) + " var " + num(c.rVar) + "," +
               num(c.gVar) + "," + num(c.bVar) + "," + num(c.aVar);
    }
    std::string operator()(const CCBFlip& f) const {
        // Each axis keeps its column: a flip on x alone gives "x-", on y alone "-y", and none
        // "--".
        return std::string(f.x ? "x" : "-") + (f.y ? "y" : "-");
    }
    std::string operator()(const CCBBlendFunc& b) const {
        return std::to_string(b.src) + "," + std::to_string(b.dst);
    }
    std::string operator()(const CCBBlock& b) const {
        return quoted(b.selector) + " target " + std::to_string(static_cast<int>(b.target)) + " events " +
               std::to_string(b.controlEvents);
    }
};

// Prints the node line, then its animations, its properties and last its children one level
// deeper. The two spaces per depth are the only sign of parentage, so the children must follow
// their own parent directly.
void dumpNode(const CCBNodeInfo& n, int depth, std::ostringstream& out) {
    std::string pad(static_cast<size_t>(depth) * 2, ' ');
    out << pad << n.className;
    if (!n.controllerName.empty()) out << " controller " << quoted(n.controllerName);
    if (n.memberTarget != CCBTargetType::None) {
        out << " member " << static_cast<int>(n.memberTarget) << ":" << quoted(n.memberName);
    }
    out << "\n";
    for (const CCBNodeAnimation& a : n.animations) {
        for (const CCBAnimatedProperty& p : a.properties) {
            out << pad << "  ~ seq " << a.sequenceId << " " << p.name << " (" << ccbPropTypeName(p.type)
                << ")";
            for (const CCBKeyframe& k : p.keyframes) {
                // A key at 0.5 with easing 1 and the integer 7 prints as [0.5 e1 7].
                out << " [" << num(k.time) << " e" << static_cast<int>(k.easing) << " "
                    << std::visit(ValuePrinter(), k.value) << "]";
            }
            out << "\n";
        }
    }
    for (const CCBProperty& p : n.properties) {
        // A leading "+" marks a property whose extra flag is set; the platform is shown only when
        // it is not All.
        out << pad << "  " << (p.extra ? "+" : "") << p.name << " (" << ccbPropTypeName(p.type);
        if (p.platform != CCBPlatform::All) out << ", platform " << static_cast<int>(p.platform);
        out << ") = " << std::visit(ValuePrinter(), p.value) << "\n";
    }
    for (const CCBNodeInfo& child : n.children) dumpNode(child, depth + 1, out);
}

}  // namespace

std::string dumpValue(const CCBValue& value) {
    return std::visit(ValuePrinter(), value);
}

// Sub-files are dumped by recursion, starting again at depth 0 under their own "sub-file" line.
// Each entry must hold a document, since it is dereferenced here, and the nesting must not loop
// back, or the recursion would not end.
std::string dumpDocument(const CCBDocument& doc) {
    std::ostringstream out;
    out << "scene" << (doc.jsControlled ? " (script-controlled)" : "") << ", autoplay "
        << doc.autoPlaySequenceId << "\n";
    for (const CCBSequence& s : doc.sequences) {
        out << "timeline " << s.id << " " << quoted(s.name) << " " << num(s.duration) << "s chained "
            << s.chainedId << ", " << s.callbacks.size() << " callbacks, " << s.sounds.size() << " sounds\n";
    }
    dumpNode(doc.root, 0, out);
    for (const auto& [name, sub] : doc.subFiles) {
        out << "sub-file " << quoted(name) << "\n" << dumpDocument(*sub);
    }
    return out.str();
}

}  // namespace ccbc
