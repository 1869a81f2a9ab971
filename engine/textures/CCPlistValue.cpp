/*
 * Builds, reads and compares property list values that carry a type tag next to separate members
 * for the kinds of content. The factories set the tag and the matching member and leave the others
 * at their defaults, and the typed readers look at the tag before the member. set and push change
 * a value in place and may change its type.
 */
#include "textures/CCPlistValue.h"

namespace cocos2d {

namespace {
// asString and asData return references, so the neutral result for other types needs an object
// that outlives the call.
const std::string kEmptyString;
const std::vector<unsigned char> kEmptyData;
}  // namespace

CCPlistValue CCPlistValue::dict() {
    CCPlistValue v;
    v.m_type = Type::Dict;
    return v;
}

CCPlistValue CCPlistValue::array() {
    CCPlistValue v;
    v.m_type = Type::Array;
    return v;
}

CCPlistValue CCPlistValue::string(std::string s) {
    CCPlistValue v;
    v.m_type = Type::String;
    v.m_text = std::move(s);
    return v;
}

CCPlistValue CCPlistValue::integer(int64_t i) {
    CCPlistValue v;
    v.m_type = Type::Integer;
    v.m_int = i;
    return v;
}

CCPlistValue CCPlistValue::real(double d) {
    CCPlistValue v;
    v.m_type = Type::Real;
    v.m_real = d;
    return v;
}

CCPlistValue CCPlistValue::boolean(bool b) {
    CCPlistValue v;
    v.m_type = Type::Boolean;
    v.m_bool = b;
    return v;
}

CCPlistValue CCPlistValue::date(std::string iso8601) {
    CCPlistValue v;
    v.m_type = Type::Date;
    v.m_text = std::move(iso8601);
    return v;
}

CCPlistValue CCPlistValue::data(std::vector<unsigned char> bytes) {
    CCPlistValue v;
    v.m_type = Type::Data;
    v.m_data = std::move(bytes);
    return v;
}

const std::string& CCPlistValue::asString() const {
    return m_type == Type::String || m_type == Type::Date ? m_text : kEmptyString;
}

int64_t CCPlistValue::asInteger() const {
    if (m_type == Type::Integer) return m_int;
    if (m_type == Type::Real) {
        // Out-of-range and NaN reals have no integer; 0 rather than undefined behaviour.
        if (!(m_real > -9.2e18 && m_real < 9.2e18)) return 0;
        // Cuts the fraction off toward zero: 2.7 gives 2 and -2.7 gives -2.
        return static_cast<int64_t>(m_real);
    }
    return 0;
}

double CCPlistValue::asReal() const {
    if (m_type == Type::Real) return m_real;
    if (m_type == Type::Integer) return static_cast<double>(m_int);
    return 0;
}

bool CCPlistValue::asBool() const {
    return m_type == Type::Boolean && m_bool;
}

const std::vector<unsigned char>& CCPlistValue::asData() const {
    return m_type == Type::Data ? m_data : kEmptyData;
}

// A linear search in document order. The pointer goes into m_entries, so appending an entry with
// set can leave it dangling.
const CCPlistValue* CCPlistValue::find(const std::string& key) const {
    if (m_type != Type::Dict) return nullptr;
    for (const Entry& e : m_entries) {
        if (e.key == key) return &e.value;
    }
    return nullptr;
}

CCPlistValue& CCPlistValue::set(const std::string& key, CCPlistValue value) {
    // A value of another type is thrown away here, content included, and becomes an empty
    // dictionary.
    if (m_type != Type::Dict) *this = dict();
    for (Entry& e : m_entries) {
        if (e.key == key) {
            e.value = std::move(value);
            return e.value;
        }
    }
    m_entries.push_back(Entry{key, std::move(value)});
    return m_entries.back().value;
}

// Like set, first replaces a value of another type by an empty container. The returned reference
// is invalid once a further push makes the vector grow.
CCPlistValue& CCPlistValue::push(CCPlistValue value) {
    if (m_type != Type::Array) *this = array();
    m_items.push_back(std::move(value));
    return m_items.back();
}

size_t CCPlistValue::size() const {
    if (m_type == Type::Dict) return m_entries.size();
    if (m_type == Type::Array) return m_items.size();
    return 0;
}

// Types must match, so integer 1 differs from real 1.0. Dictionaries compare entry by entry: the
// same keys in another order are not equal.
bool CCPlistValue::operator==(const CCPlistValue& o) const {
    if (m_type != o.m_type) return false;
    switch (m_type) {
        case Type::Null:
            return true;
        case Type::Dict:
            return m_entries == o.m_entries;
        case Type::Array:
            return m_items == o.m_items;
        case Type::String:
        case Type::Date:
            return m_text == o.m_text;
        case Type::Integer:
            return m_int == o.m_int;
        case Type::Real:
            return m_real == o.m_real;
        case Type::Boolean:
            return m_bool == o.m_bool;
        case Type::Data:
            return m_data == o.m_data;
    }
    return false;
}

}  // namespace cocos2d
