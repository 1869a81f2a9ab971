/*
 * Encodes a CCBDocument into scene bytes in two walks over the same tree. The first walk gathers
 * strings and checks depth and value types, the second writes, and the string table is sorted and
 * numbered in between because it precedes everything that refers to it. Both walks must visit the
 * same strings under the same conditions. The bytes have to match what Parser in the reader
 * expects, field by field. A failure in either walk ends the encoding with a message, and no
 * partial output is handed on.
 */
#include "extensions/CCBReader/CCBDocumentWriter.h"

#include "extensions/CCBReader/CCBOutputStream.h"
#include "platform/CCCommon.h"

#include <algorithm>
#include <map>

namespace cocos2d {
namespace extension {

namespace {

// Gathers every string the tree writes through the cache, counting uses; the most used get the
// lowest indices (the shortest codes), ties in order of first use.
class StringCache {
public:
    // m_index gives the position in m_order, so a repeated string only raises its count. Empty
    // strings are entries like any other, since the format has no other way to write them.
    void add(const std::string& s) {
        auto it = m_index.find(s);
        if (it == m_index.end()) {
            m_index.emplace(s, m_order.size());
            m_order.push_back({s, 1});
        } else {
            ++m_order[it->second].uses;
        }
    }
    // Call once, after the last add() and before the first indexOf(). Until then positions reflect
    // first use and may still change.
    void finish() {
        // With uses A 1, B 3, C 3 in that order of first use, the result is B 0, C 1, A 2.
        std::stable_sort(m_order.begin(), m_order.end(),
                         [](const Entry& a, const Entry& b) { return a.uses > b.uses; });
        // Sorting moved the entries, so the positions held in m_index are stale and are all
        // written again.
        for (size_t i = 0; i < m_order.size(); ++i) m_index[m_order[i].text] = i;
    }
    size_t size() const { return m_order.size(); }
    const std::string& at(size_t i) const { return m_order[i].text; }
    // map::at throws std::out_of_range for a string that was never added. Every string passed to
    // Encoder::cached() therefore has to be gathered in the first walk.
    int indexOf(const std::string& s) const { return static_cast<int>(m_index.at(s)); }

private:
    struct Entry {
        std::string text;
        size_t uses;
    };
    // In order of first use until finish(), in table order afterwards.
    std::vector<Entry> m_order;
    std::map<std::string, size_t> m_index;
};

// Serves a single document: the output, the string counts and the first error all build up and are
// not reset.
class Encoder {
public:
    bool document(const CCBDocument& doc) {
        // Set before both walks, as collect() and node() each use it to decide whether controller
        // names take part.
        m_js = doc.jsControlled;
        // Timeline strings are gathered before the node strings, which gives them the lower index
        // when use counts are equal.
        for (const CCBSequence& s : doc.sequences) {
            m_cache.add(s.name);
            for (const CCBCallbackKeyframe& k : s.callbacks) m_cache.add(k.name);
            for (const CCBSoundKeyframe& k : s.sounds) m_cache.add(k.file);
        }
        if (!collect(doc.root, 0)) return false;
        // From here on the indices are fixed; the table is written next and everything after it
        // refers to these numbers.
        m_cache.finish();

        m_out.writeRaw("ibcc", 4);
        m_out.writeInt(false, kCCBVersion);
        m_out.writeBool(doc.jsControlled);
        m_out.writeInt(false, static_cast<int>(m_cache.size()));
        for (size_t i = 0; i < m_cache.size(); ++i) {
            // The text length limit is enforced by the stream, and its refusal is turned into a
            // message here. Other strings reach the output only as indices, so this is the one
            // place where length matters.
            if (!m_out.writeUTF8(m_cache.at(i))) return fail("a string is longer than 65535 bytes");
        }
        if (!sequences(doc)) return false;
        return node(doc.root);
    }

    // Meant to be called after document() returned true; after a failure the stream may hold the
    // first part of a file.
    std::vector<unsigned char> take() { return m_out.take(); }
    const std::string& error() const { return m_error; }

private:
    bool fail(const std::string& why) {
        if (m_error.empty()) m_error = why;
        return false;
    }

    // For fields the reader takes as unsigned. Zero is accepted, and a negative number is refused
    // with what naming the field, as in "a timeline id is negative".
    bool unsignedInt(int v, const char* what) {
        if (v < 0) return fail(std::string(what) + " is negative");
        m_out.writeInt(false, v);
        return true;
    }

    void cached(const std::string& s) { m_out.writeInt(false, m_cache.indexOf(s)); }

    // A variant holds one alternative, so at most one of these tests matches, and values without
    // text add nothing. A new value kind that carries strings needs a line here as well as in
    // value(), or indexOf() will throw while writing.
    void collectValue(const CCBValue& v) {
        if (const std::string* s = std::get_if<std::string>(&v)) m_cache.add(*s);
        if (const CCBSpriteFrameRef* f = std::get_if<CCBSpriteFrameRef>(&v)) {
            m_cache.add(f->sheet);
            m_cache.add(f->file);
        }
        if (const CCBAnimationRef* a = std::get_if<CCBAnimationRef>(&v)) {
            m_cache.add(a->file);
            m_cache.add(a->name);
        }
        if (const CCBBlock* b = std::get_if<CCBBlock>(&v)) m_cache.add(b->selector);
    }

    // First walk over a node and its subtree: gathers the strings node() will write and refuses
    // what could not be written or read back.
    bool collect(const CCBNodeInfo& n, int depth) {
        // The same limit as CCBDocumentReader::kMaxDepth, written as a number here. If this one
        // were higher, files could be produced that the reader rejects.
        if (depth > 128) return fail("nodes nested too deeply");
        m_cache.add(n.className);
        // These two conditions repeat those in node(). Gathering more than is written would only
        // waste table space, while gathering less would make the second walk throw.
        if (m_js) m_cache.add(n.controllerName);
        if (n.memberTarget != CCBTargetType::None) m_cache.add(n.memberName);
        for (const CCBNodeAnimation& a : n.animations) {
            for (const CCBAnimatedProperty& p : a.properties) {
                m_cache.add(p.name);
                for (const CCBKeyframe& k : p.keyframes) {
                    // Checked now because keyframe() uses std::get, which throws
                    // std::bad_variant_access on the wrong alternative. A mismatch found here ends
                    // in a message instead.
                    if (!ccbValueFitsType(k.value, p.type, true)) {
                        return fail("keyframe of " + p.name + " does not fit its type " +
                                    ccbPropTypeName(p.type));
                    }
                    collectValue(k.value);
                }
            }
        }
        for (const CCBProperty& p : n.properties) {
            if (!ccbValueFitsType(p.value, p.type)) {
                return fail("property " + p.name + " does not fit its type " + ccbPropTypeName(p.type));
            }
            m_cache.add(p.name);
            collectValue(p.value);
        }
        for (const CCBNodeInfo& child : n.children) {
            if (!collect(child, depth + 1)) return false;
        }
        return true;
    }

    // Writes the timelines in the order Parser::sequences reads them. Each list is preceded by its
    // length, and an empty list is just a zero.
    bool sequences(const CCBDocument& doc) {
        m_out.writeInt(false, static_cast<int>(doc.sequences.size()));
        for (const CCBSequence& s : doc.sequences) {
            m_out.writeFloat(s.duration);
            cached(s.name);
            if (!unsignedInt(s.id, "a timeline id")) return false;
            // Signed, so a chained id of -1 is written as it is, whereas -1 as the timeline's own
            // id has just been refused.
            m_out.writeInt(true, s.chainedId);
            m_out.writeInt(false, static_cast<int>(s.callbacks.size()));
            for (const CCBCallbackKeyframe& k : s.callbacks) {
                m_out.writeFloat(k.time);
                cached(k.name);
                if (!unsignedInt(static_cast<int>(k.target), "a callback target")) return false;
            }
            m_out.writeInt(false, static_cast<int>(s.sounds.size()));
            for (const CCBSoundKeyframe& k : s.sounds) {
                m_out.writeFloat(k.time);
                cached(k.file);
                m_out.writeFloat(k.pitch);
                m_out.writeFloat(k.pan);
                m_out.writeFloat(k.gain);
            }
        }
        m_out.writeInt(true, doc.autoPlaySequenceId);
        return true;
    }

    void two(float a, float b) {
        m_out.writeFloat(a);
        m_out.writeFloat(b);
    }

    // The type belongs to the property and is passed in, since it is written once ahead of the
    // keyframes and not with each of them.
    bool keyframe(CCBPropType type, const CCBKeyframe& k) {
        m_out.writeFloat(k.time);
        if (!unsignedInt(static_cast<int>(k.easing), "an easing")) return false;
        int easing = static_cast<int>(k.easing);
        // Has to be the same range as in Parser::keyframe. An option float written for an easing
        // outside it would be read as the start of the value.
        if (easing >= static_cast<int>(CCBEasing::CubicIn) &&
            easing <= static_cast<int>(CCBEasing::ElasticInOut)) {
            m_out.writeFloat(k.easingOption);
        }
        switch (type) {
            case CCBPropType::Check:
                m_out.writeBool(std::get<bool>(k.value));
                break;
            case CCBPropType::Byte:
                m_out.writeByte(std::get<unsigned char>(k.value));
                break;
            case CCBPropType::Color3: {
                const CCBColor3& c = std::get<CCBColor3>(k.value);
                m_out.writeByte(c.r);
                m_out.writeByte(c.g);
                m_out.writeByte(c.b);
                break;
            }
            case CCBPropType::Degrees:
                m_out.writeFloat(std::get<float>(k.value));
                break;
            // Two floats and no unit, unlike value(), which adds a unit for Position and
            // ScaleLock. The keyframe therefore holds a CCBPoint where the property holds a
            // CCBPosition or CCBScale.
            case CCBPropType::ScaleLock:
            case CCBPropType::Position:
            case CCBPropType::FloatXY: {
                const CCBPoint& p = std::get<CCBPoint>(k.value);
                two(p.x, p.y);
                break;
            }
            case CCBPropType::SpriteFrame: {
                const CCBSpriteFrameRef& f = std::get<CCBSpriteFrameRef>(k.value);
                cached(f.sheet);
                cached(f.file);
                break;
            }
            // Other kinds write nothing beyond time and easing, and the reader stores an empty
            // value for them.
            default:
                break;
        }
        return true;
    }

    // Each std::get relies on collect() having matched the alternative to the type. The unit
    // fields are written as unsigned numbers after the floats, and a negative one ends the
    // encoding.
    bool value(const CCBProperty& p) {
        const CCBValue& v = p.value;
        switch (p.type) {
            case CCBPropType::Position: {
                const CCBPosition& x = std::get<CCBPosition>(v);
                two(x.x, x.y);
                return unsignedInt(static_cast<int>(x.type), "a position type");
            }
            case CCBPropType::Size: {
                const CCBSize& x = std::get<CCBSize>(v);
                two(x.width, x.height);
                return unsignedInt(static_cast<int>(x.type), "a size type");
            }
            case CCBPropType::Point:
            case CCBPropType::PointLock:
            case CCBPropType::FloatXY: {
                const CCBPoint& x = std::get<CCBPoint>(v);
                two(x.x, x.y);
                return true;
            }
            case CCBPropType::ScaleLock: {
                const CCBScale& x = std::get<CCBScale>(v);
                two(x.x, x.y);
                return unsignedInt(static_cast<int>(x.type), "a scale type");
            }
            case CCBPropType::Degrees:
            case CCBPropType::Float:
                m_out.writeFloat(std::get<float>(v));
                return true;
            case CCBPropType::FloatScale: {
                const CCBFloatScale& x = std::get<CCBFloatScale>(v);
                m_out.writeFloat(x.value);
                return unsignedInt(static_cast<int>(x.type), "a scale type");
            }
            // Written as signed, so negative values survive; the reader asks for a signed number
            // for these two types as well.
            case CCBPropType::Integer:
            case CCBPropType::IntegerLabeled:
                m_out.writeInt(true, std::get<int>(v));
                return true;
            case CCBPropType::FloatVar: {
                const CCBFloatVar& x = std::get<CCBFloatVar>(v);
                two(x.value, x.variance);
                return true;
            }
            case CCBPropType::Check:
                m_out.writeBool(std::get<bool>(v));
                return true;
            case CCBPropType::SpriteFrame: {
                const CCBSpriteFrameRef& x = std::get<CCBSpriteFrameRef>(v);
                cached(x.sheet);
                cached(x.file);
                return true;
            }
            case CCBPropType::Animation: {
                const CCBAnimationRef& x = std::get<CCBAnimationRef>(v);
                cached(x.file);
                cached(x.name);
                return true;
            }
            case CCBPropType::Texture:
            case CCBPropType::FntFile:
            case CCBPropType::Text:
            case CCBPropType::FontTTF:
            case CCBPropType::String:
            case CCBPropType::CCBFile:
                cached(std::get<std::string>(v));
                return true;
            case CCBPropType::Byte:
                m_out.writeByte(std::get<unsigned char>(v));
                return true;
            case CCBPropType::Color3: {
                const CCBColor3& x = std::get<CCBColor3>(v);
                m_out.writeByte(x.r);
                m_out.writeByte(x.g);
                m_out.writeByte(x.b);
                return true;
            }
            case CCBPropType::Color4FVar: {
                const CCBColor4FVar& x = std::get<CCBColor4FVar>(v);
                two(x.r, x.g);
                two(x.b, x.a);
                two(x.rVar, x.gVar);
                two(x.bVar, x.aVar);
                return true;
            }
            case CCBPropType::Flip: {
                const CCBFlip& x = std::get<CCBFlip>(v);
                m_out.writeBool(x.x);
                m_out.writeBool(x.y);
                return true;
            }
            case CCBPropType::BlendMode: {
                const CCBBlendFunc& x = std::get<CCBBlendFunc>(v);
                // The && keeps source before destination and stops at the first negative factor.
                return unsignedInt(x.src, "a blend factor") && unsignedInt(x.dst, "a blend factor");
            }
            case CCBPropType::Block:
            case CCBPropType::BlockControl: {
                const CCBBlock& x = std::get<CCBBlock>(v);
                cached(x.selector);
                if (!unsignedInt(static_cast<int>(x.target), "a selector target")) return false;
                // Only BlockControl has the event mask. Written for a plain Block, it would be
                // taken by the reader for the type of the next property.
                if (p.type == CCBPropType::BlockControl)
                    return unsignedInt(x.controlEvents, "a control-event mask");
                return true;
            }
        }
        return fail("unknown property type");
    }

    // Second walk, writing a node and then its children in full. It has no depth test, because
    // collect() has already been over the same tree.
    bool node(const CCBNodeInfo& n) {
        cached(n.className);
        if (m_js) cached(n.controllerName);
        // Written even when it is None, since the reader learns from it whether a member name
        // follows.
        if (!unsignedInt(static_cast<int>(n.memberTarget), "a member target")) return false;
        if (n.memberTarget != CCBTargetType::None) cached(n.memberName);

        m_out.writeInt(false, static_cast<int>(n.animations.size()));
        for (const CCBNodeAnimation& a : n.animations) {
            if (!unsignedInt(a.sequenceId, "a timeline id")) return false;
            m_out.writeInt(false, static_cast<int>(a.properties.size()));
            for (const CCBAnimatedProperty& p : a.properties) {
                cached(p.name);
                m_out.writeInt(false, static_cast<int>(p.type));
                m_out.writeInt(false, static_cast<int>(p.keyframes.size()));
                for (const CCBKeyframe& k : p.keyframes) {
                    if (!keyframe(p.type, k)) return false;
                }
            }
        }

        // Regular properties first, then the extra (custom) ones, as the format counts them.
        std::vector<const CCBProperty*> ordered;
        // Two passes split the list while keeping the order within each group. For properties x
        // (extra), a, b the output is a, b, x with the counts 2 and 1. The pointers refer into
        // n.properties, which is const here and so stays put.
        for (const CCBProperty& p : n.properties) {
            if (!p.extra) ordered.push_back(&p);
        }
        size_t regular = ordered.size();
        for (const CCBProperty& p : n.properties) {
            if (p.extra) ordered.push_back(&p);
        }
        // The reader tells extra properties from regular ones by position alone, so the counts and
        // the order must agree; no flag is stored per property.
        m_out.writeInt(false, static_cast<int>(regular));
        m_out.writeInt(false, static_cast<int>(ordered.size() - regular));
        for (const CCBProperty* p : ordered) {
            m_out.writeInt(false, static_cast<int>(p->type));
            cached(p->name);
            int platform = static_cast<int>(p->platform);
            // The cast below would wrap silently: 256 would be written as 0 and read back as
            // another platform.
            if (platform < 0 || platform > 255)
                return fail("platform of " + p->name + " does not fit a byte");
            m_out.writeByte(static_cast<unsigned char>(platform));
            if (!value(*p)) return false;
        }

        m_out.writeInt(false, static_cast<int>(n.children.size()));
        for (const CCBNodeInfo& child : n.children) {
            if (!node(child)) return false;
        }
        return true;
    }

    CCBOutputStream m_out;
    StringCache m_cache;
    bool m_js = false;
    // The first failure only, kept by fail() for the log line in write().
    std::string m_error;
};

}  // namespace

// An empty result means failure, with the reason logged. It cannot be confused with success,
// because even a document with a bare root node begins with the four magic bytes.
std::vector<unsigned char> CCBDocumentWriter::write(const CCBDocument& doc) {
    Encoder encoder;
    if (!encoder.document(doc)) {
        CCLog("CCBReader: cannot encode scene file: %s", encoder.error().c_str());
        return {};
    }
    return encoder.take();
}

}  // namespace extension
}  // namespace cocos2d
