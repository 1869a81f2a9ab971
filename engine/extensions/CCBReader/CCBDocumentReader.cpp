/*
 * Turns scene bytes into a CCBDocument tree and, on request, follows the other scene files it
 * names. A Parser makes one forward pass over a CCBInputStream; its steps return false on failure,
 * so they are chained with || and && in the byte order of the format. Text is stored once in a
 * table and referred to by index afterwards, so that table has to be read before the timelines and
 * nodes. Sub-files go through the same parser and end up in the top document's map, however deep
 * they were named. Encoder in the writer mirrors this layout, so the two must change together.
 */
#include "extensions/CCBReader/CCBDocumentReader.h"

#include "extensions/CCBReader/CCBInputStream.h"
#include "platform/CCCommon.h"

#include <set>

namespace cocos2d {
namespace extension {

namespace {

const char kMagic[4] = {'i', 'b', 'c', 'c'};
// The most text (names and values copied out of the string cache) one file may yield.
constexpr size_t kMaxTextBytes = 32u << 20;

// Holds the state of one document. The string table, the text total and the first error are not
// reset between calls, so each document needs a new Parser.
class Parser {
public:
    Parser(const unsigned char* data, size_t size) : m_in(data, size) {}

    // m_js has to be set before node() runs, because it decides whether each node carries a
    // controller name. Success means the root node was read to its end; bytes after it are not
    // looked at, and position() tells a caller where they begin.
    bool document(CCBDocument& doc) {
        int version = 0;
        if (!m_in.readMagic(kMagic) || !m_in.readInt(false, version)) return false;
        if (version != kCCBVersion) return fail("unsupported format version " + std::to_string(version));
        if (!m_in.readBool(doc.jsControlled)) return false;
        m_js = doc.jsControlled;
        return stringCache() && sequences(doc) && node(doc.root, 0);
    }

    // A failed read in the stream takes precedence over a rule broken in this class, whose message
    // is kept in m_error. At most one of them is normally set, since parsing stops at the first
    // false.
    const std::string& error() const { return m_in.failed() ? m_in.error() : m_error; }
    size_t position() const { return m_in.position(); }

private:
    // Keeps the first message and returns false, so a check can report and leave in one statement.
    // The byte given is where reading stopped, just after the offending number, not where that
    // number starts.
    bool fail(const std::string& why) {
        if (m_error.empty()) m_error = why + " at byte " + std::to_string(m_in.position());
        return false;
    }

    // A count of items that each take at least one byte cannot exceed what is left.
    bool count(int& n) {
        if (!m_in.readInt(false, n)) return false;
        // With 10 bytes left a count of 10 passes and 11 fails. The cast also turns a negative
        // number into a huge one, which fails the same test.
        if (static_cast<size_t>(n) > m_in.remaining())
            return fail("count " + std::to_string(n) + " past the end");
        return true;
    }

    // The table may be empty, but then every lookup in cached() fails, and as the root node needs
    // a class name such a file is rejected later on.
    bool stringCache() {
        int n = 0;
        if (!count(n)) return false;
        for (int i = 0; i < n; ++i) {
            m_strings.emplace_back();
            if (!m_in.readUTF8(m_strings.back())) return false;
        }
        return true;
    }

    // Reads an index and copies out the string it stands for. The index must be below the table
    // size: with 3 strings, 0 to 2 are valid. A negative index becomes huge in the cast and is
    // refused as well.
    bool cached(std::string& out) {
        int index = 0;
        if (!m_in.readInt(false, index)) return false;
        if (static_cast<size_t>(index) >= m_strings.size()) {
            return fail("string index " + std::to_string(index) + " outside the cache");
        }
        const std::string& s = m_strings[static_cast<size_t>(index)];
        // One long cached string named a million times would be copied a million times.
        m_textBytes += s.size();
        // Tested before the copy is made, so the limit also bounds the memory spent. A string of 1
        // MiB can be used 32 times, which is exactly the limit; the 33rd use fails.
        if (m_textBytes > kMaxTextBytes) return fail("more text than a scene file holds");
        out = s;
        return true;
    }

    // Unlike propType() and unit(), this applies no range check, so code that switches on a target
    // must allow for numbers that have no enumerator.
    bool target(CCBTargetType& out) {
        int t = 0;
        if (!m_in.readInt(false, t)) return false;
        out = static_cast<CCBTargetType>(t);
        return true;
    }

    bool sequences(CCBDocument& doc) {
        int n = 0;
        if (!count(n)) return false;
        for (int i = 0; i < n; ++i) {
            // The reference stays valid through the loop body, because only the lists inside seq
            // grow there and doc.sequences does not grow until the next round.
            CCBSequence& seq = doc.sequences.emplace_back();
            // The operands run left to right and are the file order: duration, name, id, chained
            // id. The chained id is read as signed because it may be negative, while the
            // timeline's own id may not.
            if (!m_in.readFloat(seq.duration) || !cached(seq.name) || !m_in.readInt(false, seq.id) ||
                !m_in.readInt(true, seq.chainedId)) {
                return false;
            }
            int callbacks = 0;
            if (!count(callbacks)) return false;
            for (int j = 0; j < callbacks; ++j) {
                CCBCallbackKeyframe& k = seq.callbacks.emplace_back();
                if (!m_in.readFloat(k.time) || !cached(k.name) || !target(k.target)) return false;
            }
            int sounds = 0;
            if (!count(sounds)) return false;
            for (int j = 0; j < sounds; ++j) {
                CCBSoundKeyframe& k = seq.sounds.emplace_back();
                if (!m_in.readFloat(k.time) || !cached(k.file) || !m_in.readFloat(k.pitch) ||
                    !m_in.readFloat(k.pan) || !m_in.readFloat(k.gain)) {
                    return false;
                }
            }
        }
        return m_in.readInt(true, doc.autoPlaySequenceId);
    }

    // The type decides how many bytes follow, and no length is stored with them, so an unknown
    // type cannot be skipped. The whole document is refused instead.
    bool propType(CCBPropType& out) {
        int t = 0;
        if (!m_in.readInt(false, t)) return false;
        if (t >= kCCBPropTypeCount) return fail("unknown property type " + std::to_string(t));
        out = static_cast<CCBPropType>(t);
        return true;
    }

    // Reads an enum that must lie below limit; with a limit of 3, values 0 to 2 pass. what only
    // names the field in the error text.
    template <typename Enum>
    bool unit(Enum& out, int limit, const char* what) {
        int t = 0;
        if (!m_in.readInt(false, t)) return false;
        if (t >= limit) return fail(std::string("unknown ") + what + " " + std::to_string(t));
        out = static_cast<Enum>(t);
        return true;
    }

    bool two(float& a, float& b) { return m_in.readFloat(a) && m_in.readFloat(b); }

    // Reads the time, the easing, an option for some easings, then a value laid out by type. These
    // layouts can be shorter than those in value(): a Position or ScaleLock keyframe is two
    // floats, with no unit after them.
    bool keyframe(CCBPropType type, CCBKeyframe& k) {
        int easing = 0;
        if (!m_in.readFloat(k.time) || !m_in.readInt(false, easing)) return false;
        k.easing = static_cast<CCBEasing>(easing);
        // Only easings from CubicIn to ElasticInOut are followed by an option float. The test
        // relies on the order of the enumerators, and one wrong decision here would shift every
        // later read by a float.
        if (easing >= static_cast<int>(CCBEasing::CubicIn) &&
            easing <= static_cast<int>(CCBEasing::ElasticInOut)) {
            if (!m_in.readFloat(k.easingOption)) return false;
        }
        switch (type) {
            case CCBPropType::Check: {
                bool v = false;
                if (!m_in.readBool(v)) return false;
                k.value = v;
                return true;
            }
            case CCBPropType::Byte: {
                unsigned char v = 0;
                if (!m_in.readByte(v)) return false;
                k.value = v;
                return true;
            }
            case CCBPropType::Color3: {
                CCBColor3 c;
                if (!m_in.readByte(c.r) || !m_in.readByte(c.g) || !m_in.readByte(c.b)) return false;
                k.value = c;
                return true;
            }
            case CCBPropType::Degrees: {
                float v = 0;
                if (!m_in.readFloat(v)) return false;
                k.value = v;
                return true;
            }
            case CCBPropType::ScaleLock:
            case CCBPropType::Position:
            case CCBPropType::FloatXY: {
                CCBPoint p;
                if (!two(p.x, p.y)) return false;
                k.value = p;
                return true;
            }
            case CCBPropType::SpriteFrame: {
                CCBSpriteFrameRef f;
                if (!cached(f.sheet) || !cached(f.file)) return false;
                k.value = f;
                return true;
            }
            default:
                // Keyframes of other kinds carry no value in this version.
                k.value = std::monostate();
                return true;
        }
    }

    // The property type is stored once and applies to all keyframes of that property, so it has to
    // be read before the first of them.
    bool animations(CCBNodeInfo& n) {
        int seqs = 0;
        if (!count(seqs)) return false;
        for (int i = 0; i < seqs; ++i) {
            CCBNodeAnimation& a = n.animations.emplace_back();
            int props = 0;
            if (!m_in.readInt(false, a.sequenceId) || !count(props)) return false;
            for (int j = 0; j < props; ++j) {
                CCBAnimatedProperty& p = a.properties.emplace_back();
                int frames = 0;
                if (!cached(p.name) || !propType(p.type) || !count(frames)) return false;
                for (int k = 0; k < frames; ++k) {
                    if (!keyframe(p.type, p.keyframes.emplace_back())) return false;
                }
            }
        }
        return true;
    }

    // Picks both the byte layout and the alternative stored in p.value from p.type, which must
    // already be set. Encoder::value fetches the same alternative with std::get, so a change of
    // stored type here needs the same change there.
    bool value(CCBProperty& p) {
        switch (p.type) {
            case CCBPropType::Position: {
                CCBPosition v;
                if (!two(v.x, v.y) || !unit(v.type, kCCBPositionTypeCount, "position type")) return false;
                p.value = v;
                return true;
            }
            case CCBPropType::Size: {
                CCBSize v;
                if (!two(v.width, v.height) || !unit(v.type, kCCBSizeTypeCount, "size type")) return false;
                p.value = v;
                return true;
            }
            case CCBPropType::Point:
            case CCBPropType::PointLock:
            case CCBPropType::FloatXY: {
                CCBPoint v;
                if (!two(v.x, v.y)) return false;
                p.value = v;
                return true;
            }
            case CCBPropType::ScaleLock: {
                CCBScale v;
                if (!two(v.x, v.y) || !unit(v.type, kCCBScaleTypeCount, "scale type")) return false;
                p.value = v;
                return true;
            }
            // Both kinds are stored as a plain float; afterwards only p.type tells an angle from
            // any other number.
            case CCBPropType::Degrees:
            case CCBPropType::Float: {
                float v = 0;
                if (!m_in.readFloat(v)) return false;
                p.value = v;
                return true;
            }
            case CCBPropType::FloatScale: {
                CCBFloatScale v;
                if (!m_in.readFloat(v.value) || !unit(v.type, kCCBScaleTypeCount, "scale type")) return false;
                p.value = v;
                return true;
            }
            case CCBPropType::Integer:
            case CCBPropType::IntegerLabeled: {
                int v = 0;
                if (!m_in.readInt(true, v)) return false;
                p.value = v;
                return true;
            }
            case CCBPropType::FloatVar: {
                CCBFloatVar v;
                if (!two(v.value, v.variance)) return false;
                p.value = v;
                return true;
            }
            case CCBPropType::Check: {
                bool v = false;
                if (!m_in.readBool(v)) return false;
                p.value = v;
                return true;
            }
            case CCBPropType::SpriteFrame: {
                CCBSpriteFrameRef v;
                if (!cached(v.sheet) || !cached(v.file)) return false;
                p.value = v;
                return true;
            }
            case CCBPropType::Animation: {
                CCBAnimationRef v;
                if (!cached(v.file) || !cached(v.name)) return false;
                p.value = v;
                return true;
            }
            // All of these are one index into the string table. A CCBFile stays a name here;
            // loadSubFiles() resolves it later.
            case CCBPropType::Texture:
            case CCBPropType::FntFile:
            case CCBPropType::Text:
            case CCBPropType::FontTTF:
            case CCBPropType::String:
            case CCBPropType::CCBFile: {
                std::string v;
                if (!cached(v)) return false;
                p.value = std::move(v);
                return true;
            }
            case CCBPropType::Byte: {
                unsigned char v = 0;
                if (!m_in.readByte(v)) return false;
                p.value = v;
                return true;
            }
            case CCBPropType::Color3: {
                CCBColor3 v;
                if (!m_in.readByte(v.r) || !m_in.readByte(v.g) || !m_in.readByte(v.b)) return false;
                p.value = v;
                return true;
            }
            case CCBPropType::Color4FVar: {
                CCBColor4FVar v;
                // The four base channels come first and then their four variances, not channel by
                // channel.
                if (!two(v.r, v.g) || !two(v.b, v.a) || !two(v.rVar, v.gVar) || !two(v.bVar, v.aVar))
                    return false;
                p.value = v;
                return true;
            }
            case CCBPropType::Flip: {
                CCBFlip v;
                if (!m_in.readBool(v.x) || !m_in.readBool(v.y)) return false;
                p.value = v;
                return true;
            }
            case CCBPropType::BlendMode: {
                CCBBlendFunc v;
                if (!m_in.readInt(false, v.src) || !m_in.readInt(false, v.dst)) return false;
                p.value = v;
                return true;
            }
            case CCBPropType::Block:
            case CCBPropType::BlockControl: {
                CCBBlock v;
                if (!cached(v.selector) || !target(v.target)) return false;
                // The two block kinds share a layout except for this trailing event mask. For a
                // plain Block the next bytes already belong to the next item, so the type is
                // tested before reading.
                if (p.type == CCBPropType::BlockControl && !m_in.readInt(false, v.controlEvents))
                    return false;
                p.value = std::move(v);
                return true;
            }
        }
        // Reached by a type that propType() let through but that has no case above, which would
        // happen if the type count grew without a new case.
        return fail("unknown property type");
    }

    bool properties(CCBNodeInfo& n) {
        int regular = 0, extra = 0;
        if (!count(regular) || !count(extra)) return false;
        size_t total = static_cast<size_t>(regular) + static_cast<size_t>(extra);
        // Each count passed its own check, but together they can still be too large: with 10 bytes
        // left, 8 regular and 7 extra ones each fit while their sum of 15 does not.
        if (total > m_in.remaining()) return fail("property count past the end");
        for (size_t i = 0; i < total; ++i) {
            CCBProperty& p = n.properties.emplace_back();
            // Regular properties are stored before extra ones. With 3 regular and 2 extra, indices
            // 3 and 4 are marked as extra.
            p.extra = i >= static_cast<size_t>(regular);
            unsigned char platform = 0;
            if (!propType(p.type) || !cached(p.name) || !m_in.readByte(platform)) return false;
            p.platform = static_cast<CCBPlatform>(platform);
            if (!value(p)) return false;
        }
        return true;
    }

    // Reads one node and then its children, each complete with its own subtree. The depth test
    // comes first to bound the recursion; the root has depth 0, so with kMaxDepth at 128 a chain
    // of 129 nodes is accepted.
    bool node(CCBNodeInfo& n, int depth) {
        if (depth > CCBDocumentReader::kMaxDepth) return fail("nodes nested too deeply");
        if (!cached(n.className)) return false;
        if (m_js && !cached(n.controllerName)) return false;
        if (!target(n.memberTarget)) return false;
        // The member name is present in the file only when there is a target to assign it on, so
        // the target has to be read first.
        if (n.memberTarget != CCBTargetType::None && !cached(n.memberName)) return false;
        if (!animations(n) || !properties(n)) return false;
        int children = 0;
        if (!count(children)) return false;
        for (int i = 0; i < children; ++i) {
            if (!node(n.children.emplace_back(), depth + 1)) return false;
        }
        return true;
    }

    CCBInputStream m_in;
    std::vector<std::string> m_strings;
    bool m_js = false;
    // Running total of the bytes copied out by cached(), counting each use of a string and not
    // each distinct string.
    size_t m_textBytes = 0;
    std::string m_error;
};

// Appends names in tree order, a node's own before its children's. Empty names are left out as
// they refer to no file; repeated names stay in and are dropped by loadSubFiles().
void collectSubFileNames(const CCBNodeInfo& n, std::vector<std::string>& out) {
    for (const CCBProperty& p : n.properties) {
        if (p.type != CCBPropType::CCBFile) continue;
        const std::string* name = std::get_if<std::string>(&p.value);
        if (name && !name->empty()) out.push_back(*name);
    }
    for (const CCBNodeInfo& child : n.children) collectSubFileNames(child, out);
}

// Loads the sub-files of doc into top's map, depth first; chain holds the resources being read,
// to catch a file that includes itself.
void loadSubFiles(const CCBDocument& doc, CCBDocument& top, std::set<std::string>& chain,
                  const CCBDocumentReader::SubFileLoader& loader, const std::string& rootPath) {
    std::vector<std::string> names;
    collectSubFileNames(doc.root, names);
    for (const std::string& name : names) {
        // A name is entered in the map before its own sub-files are followed, so one met again,
        // deeper down or in a sibling, is skipped here.
        if (top.subFiles.count(name)) continue;
        std::string resource = CCBDocumentReader::subFileResourceName(rootPath, name);
        // Catches a resource that is being read but whose name is not in the map, as the main
        // file's is not. If a.ccbi names b.ccb and that names a.ccb, the second step arrives here
        // with a.ccbi already in the chain.
        if (chain.count(resource)) {
            CCLog("CCBReader: %s includes itself; sub-file left out", resource.c_str());
            continue;
        }
        std::vector<unsigned char> bytes;
        // An empty std::function would throw when called, so it is tested first and every sub-file
        // is then reported as not found.
        if (!loader || !loader(resource, bytes)) {
            CCLog("CCBReader: sub-file %s not found", resource.c_str());
            continue;
        }
        std::unique_ptr<CCBDocument> sub = CCBDocumentReader::parse(bytes.data(), bytes.size(), resource);
        // No message here, because parse() has already logged the reason under the resource name.
        if (!sub) continue;
        std::shared_ptr<const CCBDocument> shared(std::move(sub));
        // Stored in top and not in the document that named it, so the subFiles of nested documents
        // stay empty and lookups go through the top one.
        top.subFiles[name] = shared;
        chain.insert(resource);
        loadSubFiles(*shared, top, chain, loader, rootPath);
        // The chain holds just the path from the main file to the current one. Left in, this
        // resource would look like a loop when a later sibling reaches it under another spelling.
        chain.erase(resource);
    }
}

}  // namespace

std::unique_ptr<CCBDocument> CCBDocumentReader::parse(const unsigned char* data, size_t size,
                                                      const std::string& origin, size_t* consumed) {
    // Cleared first, so a caller sees 0 after any failure and a real length only after success.
    if (consumed) *consumed = 0;
    if (!data || size == 0) {
        CCLog("CCBReader: %s is empty", origin.c_str());
        return nullptr;
    }
    auto doc = std::make_unique<CCBDocument>();
    Parser parser(data, size);
    // On failure the partly filled document is dropped with doc, so callers get a complete tree or
    // null.
    if (!parser.document(*doc)) {
        CCLog("CCBReader: %s is corrupt: %s", origin.c_str(), parser.error().c_str());
        return nullptr;
    }
    if (consumed) *consumed = parser.position();
    return doc;
}

std::unique_ptr<CCBDocument> CCBDocumentReader::parseWithSubFiles(const unsigned char* data, size_t size,
                                                                  const std::string& origin,
                                                                  const SubFileLoader& loader,
                                                                  const std::string& rootPath) {
    std::unique_ptr<CCBDocument> doc = parse(data, size, origin);
    if (!doc) return nullptr;
    // The main file counts as being read too. This recognises it only if origin is spelled the way
    // subFileResourceName() would build it, root path included.
    std::set<std::string> chain{origin};
    loadSubFiles(*doc, *doc, chain, loader, rootPath);
    return doc;
}

std::string CCBDocumentReader::subFileResourceName(const std::string& rootPath, const std::string& name) {
    // The two parts are joined without a separator, so a root path naming a folder has to end in a
    // slash: "res/" and "x.ccb" give "res/x.ccbi".
    std::string full = rootPath + name;
    size_t slash = full.rfind('/');
    size_t dot = full.rfind('.');
    // A dot before the last slash belongs to a folder. "v1.2/menu" keeps its dot and becomes
    // "v1.2/menu.ccbi", where cutting at the dot would give "v1.ccbi".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) full.erase(dot);
    return full + ".ccbi";
}

}  // namespace extension
}  // namespace cocos2d
