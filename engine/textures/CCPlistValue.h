#pragma once
// One value of a property list (Apple's plist): a dictionary, an array, a string, an integer,
// a real, a boolean, a date or a data blob; a default-constructed value is null (what a failed
// read gives). Plain and copyable: sprite sheets and particle definitions are read into it and
// then turned into engine dictionaries. Dictionaries keep their keys in document order.
#include <cstdint>
#include <string>
#include <vector>

namespace cocos2d {

class CCPlistValue {
public:
    enum class Type { Null, Dict, Array, String, Integer, Real, Boolean, Date, Data };
    struct Entry;

    CCPlistValue() = default;
    static CCPlistValue dict();
    static CCPlistValue array();
    static CCPlistValue string(std::string s);
    static CCPlistValue integer(int64_t i);
    static CCPlistValue real(double d);
    static CCPlistValue boolean(bool b);
    // The date's text as the file writes it (ISO 8601, "2013-01-01T00:00:00Z").
    static CCPlistValue date(std::string iso8601);
    static CCPlistValue data(std::vector<unsigned char> bytes);

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool isDict() const { return m_type == Type::Dict; }
    bool isArray() const { return m_type == Type::Array; }

    // Scalars. Each gives its own kind and a neutral value for the others, except that
    // integers and reals convert to each other and asString also serves dates.
    const std::string& asString() const;
    int64_t asInteger() const;
    double asReal() const;
    bool asBool() const;
    const std::vector<unsigned char>& asData() const;

    // Dictionaries: find gives null for a missing key or a non-dictionary; set replaces the
    // value of an existing key (keeping its place) or appends.
    const CCPlistValue* find(const std::string& key) const;
    CCPlistValue& set(const std::string& key, CCPlistValue value);
    const std::vector<Entry>& entries() const { return m_entries; }

    // Arrays.
    const std::vector<CCPlistValue>& items() const { return m_items; }
    CCPlistValue& push(CCPlistValue value);

    // Entries of a dictionary, items of an array, 0 otherwise.
    size_t size() const;

    bool operator==(const CCPlistValue& o) const;
    bool operator!=(const CCPlistValue& o) const { return !(*this == o); }

private:
    Type m_type = Type::Null;
    std::string m_text;  // String, Date
    int64_t m_int = 0;
    double m_real = 0;
    bool m_bool = false;
    std::vector<unsigned char> m_data;
    std::vector<CCPlistValue> m_items;
    std::vector<Entry> m_entries;
};

struct CCPlistValue::Entry {
    std::string key;
    CCPlistValue value;
    bool operator==(const Entry& o) const { return key == o.key && value == o.value; }
};

}  // namespace cocos2d
