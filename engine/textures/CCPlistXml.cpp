/*
 * Reads XML property lists into CCPlistValue trees and writes such trees back as text. parseFile
 * fetches the bytes and hands them to parse, which lets pugixml build the document, finds the
 * value element and runs a Reader over it; Reader recurses through arrays and dictionaries and
 * keeps the first error for the log line. Output goes the other way through writeValue, which
 * appends to one string. The caller's value is reset to null at the start and filled only after
 * the whole tree was read, so a failure leaves no partial result.
 */
#include "textures/CCPlistXml.h"

#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstring>
#include <vector>

namespace cocos2d {

namespace {

const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && isSpace(s[b])) ++b;
    while (e > b && isSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// All character data of an element (text split by comments or CDATA sections is joined).
std::string textOf(const pugi::xml_node& e) {
    std::string text;
    for (pugi::xml_node c : e.children()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) text += c.value();
    }
    return text;
}

// Collects 6 bits per character in acc and emits a byte whenever 8 are there. For "TWFu", T is 19
// and W is 22, so acc is 1238 with 12 bits; shifting by 4 gives 77, the byte 'M', and 4 bits stay
// for the next one. Bits left at the end are dropped. Bytes are appended to out, so it should come
// in empty.
bool decodeBase64(const std::string& text, std::vector<unsigned char>& out) {
    uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        if (padding) return false;  // data after the padding
        const char* at = std::strchr(kBase64, c);
        // strchr also finds the terminating zero of the table, so a zero character needs its own
        // test.
        if (!at || c == '\0') return false;
        acc = (acc << 6) | static_cast<uint32_t>(at - kBase64);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((acc >> bits) & 0xFF));
        }
    }
    return true;
}

std::string encodeBase64(const std::vector<unsigned char>& data) {
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size, not i < size - 2, because the unsigned subtraction would wrap for
    // fewer than two bytes.
    for (; i + 2 < data.size(); i += 3) {
        uint32_t v =
            static_cast<uint32_t>(data[i]) << 16 | static_cast<uint32_t>(data[i + 1]) << 8 | data[i + 2];
        for (int s = 18; s >= 0; s -= 6) out += kBase64[(v >> s) & 63];
    }
    // One byte is left: it fills the first character and the top 2 bits of the second. 'M', 77,
    // gives 19 and 16, so "TQ==" comes out.
    if (i + 1 == data.size()) {
        uint32_t v = static_cast<uint32_t>(data[i]) << 16;
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == data.size()) {
        uint32_t v = static_cast<uint32_t>(data[i]) << 16 | static_cast<uint32_t>(data[i + 1]) << 8;
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

// Converts elements to values by recursion: value calls itself for array items and dict for
// dictionaries, which calls value again one level deeper. On false, out may hold part of a
// container, so the caller has to discard it.
class Reader {
public:
    bool value(const pugi::xml_node& e, CCPlistValue& out, int depth) {
        // Bounds the recursion, and with it the stack, for deeply nested input. The root is at
        // depth 0, and depth kMaxDepth itself is still accepted.
        if (depth > CCPlistXml::kMaxDepth) return fail(e, "nested too deeply");
        const char* name = e.name();
        if (!std::strcmp(name, "dict")) return dict(e, out, depth);
        if (!std::strcmp(name, "array")) {
            out = CCPlistValue::array();
            for (pugi::xml_node c : e.children()) {
                if (c.type() != pugi::node_element) continue;
                CCPlistValue item;
                if (!value(c, item, depth + 1)) return false;
                out.push(std::move(item));
            }
            return true;
        }
        if (!std::strcmp(name, "string")) {
            out = CCPlistValue::string(textOf(e));
            return true;
        }
        if (!std::strcmp(name, "integer")) {
            std::string t = trimmed(textOf(e));
            const char* b = t.data();
            // from_chars takes a minus but no plus sign, so a plus is stepped over first.
            if (!t.empty() && *b == '+') ++b;
            int64_t v = 0;
            auto r = std::from_chars(b, t.data() + t.size(), v);
            // The end pointer must reach the end of the text: "12px" parses as 12 but stops at the
            // p and is refused. A number outside int64_t sets ec and is refused too.
            if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size()) {
                return fail(e, "bad integer \"" + t + "\"");
            }
            out = CCPlistValue::integer(v);
            return true;
        }
        if (!std::strcmp(name, "real")) {
            std::string t = trimmed(textOf(e));
            const char* b = t.data();
            if (!t.empty() && *b == '+') ++b;
            double v = 0;
            auto r = std::from_chars(b, t.data() + t.size(), v);
            if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size()) {
                return fail(e, "bad real \"" + t + "\"");
            }
            out = CCPlistValue::real(v);
            return true;
        }
        if (!std::strcmp(name, "true") || !std::strcmp(name, "false")) {
            out = CCPlistValue::boolean(name[0] == 't');
            return true;
        }
        if (!std::strcmp(name, "date")) {
            out = CCPlistValue::date(trimmed(textOf(e)));
            return true;
        }
        if (!std::strcmp(name, "data")) {
            std::vector<unsigned char> bytes;
            if (!decodeBase64(textOf(e), bytes)) return fail(e, "bad base64 data");
            out = CCPlistValue::data(std::move(bytes));
            return true;
        }
        return fail(e, "unknown element");
    }

    const std::string& error() const { return m_error; }

private:
    bool fail(const pugi::xml_node& at, const std::string& why) {
        if (m_error.empty()) {
            m_error = "<" + std::string(at.name()) + "> at offset " + std::to_string(at.offset_debug()) +
                      ": " + why;
        }
        return false;
    }

    // Elements must alternate between key and value, and haveKey says which one is due. Two keys
    // in a row fail as well: the second is passed to value, which does not know that element.
    bool dict(const pugi::xml_node& e, CCPlistValue& out, int depth) {
        out = CCPlistValue::dict();
        std::string key;
        bool haveKey = false;
        for (pugi::xml_node c : e.children()) {
            if (c.type() != pugi::node_element) continue;
            if (!haveKey) {
                if (std::strcmp(c.name(), "key") != 0) return fail(c, "a dictionary value without a key");
                key = textOf(c);
                haveKey = true;
                continue;
            }
            CCPlistValue v;
            if (!value(c, v, depth + 1)) return false;
            // For a repeated key, set replaces the earlier value and keeps its place, so the last
            // one wins.
            out.set(key, std::move(v));
            haveKey = false;
        }
        if (haveKey) return fail(e, "key \"" + key + "\" has no value");
        return true;
    }

    std::string m_error;
};

void escape(const std::string& s, std::string& out) {
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            // An XML parser turns a raw carriage return into a newline, so only the character
            // reference brings it back unchanged.
            case '\r':
                out += "&#13;";
                break;
            default:
                out += c;
        }
    }
}

void writeValue(const CCPlistValue& v, int depth, std::string& out) {
    std::string pad(static_cast<size_t>(depth), '\t');
    switch (v.type()) {
        case CCPlistValue::Type::Null:
            return;
        case CCPlistValue::Type::Dict:
            if (v.size() == 0) {
                out += pad + "<dict/>\n";
                return;
            }
            out += pad + "<dict>\n";
            for (const CCPlistValue::Entry& e : v.entries()) {
                // The key is skipped with its null value; a key alone would make Reader refuse the
                // dictionary.
                if (e.value.isNull()) continue;
                out += pad + "\t<key>";
                escape(e.key, out);
                out += "</key>\n";
                writeValue(e.value, depth + 1, out);
            }
            out += pad + "</dict>\n";
            return;
        case CCPlistValue::Type::Array:
            if (v.size() == 0) {
                out += pad + "<array/>\n";
                return;
            }
            out += pad + "<array>\n";
            for (const CCPlistValue& item : v.items()) writeValue(item, depth + 1, out);
            out += pad + "</array>\n";
            return;
        case CCPlistValue::Type::String:
            out += pad + "<string>";
            escape(v.asString(), out);
            out += "</string>\n";
            return;
        case CCPlistValue::Type::Integer:
            out += pad + "<integer>" + std::to_string(v.asInteger()) + "</integer>\n";
            return;
        case CCPlistValue::Type::Real: {
            char buf[64];
            // Without a format or precision, to_chars writes the shortest text that reads back as
            // the same double. It adds no terminating zero, hence the string built up to r.ptr.
            auto r = std::to_chars(buf, buf + sizeof buf, v.asReal());
            out += pad + "<real>" + std::string(buf, r.ptr) + "</real>\n";
            return;
        }
        case CCPlistValue::Type::Boolean:
            out += pad + (v.asBool() ? "<true/>\n" : "<false/>\n");
            return;
        case CCPlistValue::Type::Date:
            out += pad + "<date>";
            escape(v.asString(), out);
            out += "</date>\n";
            return;
        case CCPlistValue::Type::Data:
            out += pad + "<data>" + encodeBase64(v.asData()) + "</data>\n";
            return;
    }
}

}  // namespace

bool CCPlistXml::parse(const char* data, size_t size, CCPlistValue& out, const std::string& origin) {
    out = CCPlistValue();
    if (!data || size == 0) {
        CCLog("CCPlist: %s is empty", origin.c_str());
        return false;
    }
    pugi::xml_document doc;
    // load_buffer works on its own copy, so data is not modified. parse_ws_pcdata_single keeps
    // whitespace that is the only content of an element; with the default flags alone, a string of
    // one space would come back empty.
    pugi::xml_parse_result parsed =
        doc.load_buffer(data, size, pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_auto);
    if (!parsed) {
        CCLog("CCPlist: %s is not XML: %s at offset %ld", origin.c_str(), parsed.description(),
              static_cast<long>(parsed.offset));
        return false;
    }
    pugi::xml_node top = doc.document_element();
    // The value inside <plist>; a bare value as the document element is taken as well.
    if (!std::strcmp(top.name(), "plist")) {
        pugi::xml_node inner;
        for (pugi::xml_node c : top.children()) {
            if (c.type() == pugi::node_element) {
                inner = c;
                break;
            }
        }
        // A plist element without child elements leaves inner, and so top, as a null node, which
        // the next test reports.
        top = inner;
    }
    if (!top) {
        CCLog("CCPlist: %s holds no value", origin.c_str());
        return false;
    }
    Reader reader;
    CCPlistValue value;
    if (!reader.value(top, value, 0)) {
        CCLog("CCPlist: %s is corrupt: %s", origin.c_str(), reader.error().c_str());
        return false;
    }
    out = std::move(value);
    return true;
}

bool CCPlistXml::parseFile(const char* path, CCPlistValue& out) {
    out = CCPlistValue();
    std::string name = path ? path : "";
    std::vector<unsigned char> bytes;
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    // Without an installed source, test first: the loose-file read would log a second line.
    bool reachable = !name.empty() && (files->getFileSource() || files->isFileExist(name));
    if (!reachable || !files->getResourceData(name.c_str(), bytes)) {
        CCLog("CCPlist: cannot read %s", name.c_str());
        return false;
    }
    return parse(reinterpret_cast<const char*>(bytes.data()), bytes.size(), out, name);
}

// A null root yields a plist element with no value in it, which parse refuses.
std::string CCPlistXml::write(const CCPlistValue& root) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    writeValue(root, 0, out);
    out += "</plist>\n";
    return out;
}

}  // namespace cocos2d
