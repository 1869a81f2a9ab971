#pragma once
// The engine's key-value store for small settings, kept in "UserDefault.xml" in the
// writable folder. Reads of absent keys give the caller's default. Every set is written to
// the file at once, so nothing is lost if the process ends without flush(). A file that
// cannot be parsed is logged, kept aside as "UserDefault.xml.bad" and the store starts
// empty.
//
// Tests point the writable folder at a temporary one (CCFileUtils::setWritablePath) and
// call purgeSharedUserDefault() so that the next sharedUserDefault() reads from there.
#include <map>
#include <string>

namespace cocos2d {

class CCUserDefault {
public:
    ~CCUserDefault();

    // Text "true" reads as true, anything else as false.
    bool getBoolForKey(const char* pKey);
    bool getBoolForKey(const char* pKey, bool defaultValue);
    int getIntegerForKey(const char* pKey);
    int getIntegerForKey(const char* pKey, int defaultValue);
    float getFloatForKey(const char* pKey);
    float getFloatForKey(const char* pKey, float defaultValue);
    double getDoubleForKey(const char* pKey);
    double getDoubleForKey(const char* pKey, double defaultValue);
    std::string getStringForKey(const char* pKey);
    std::string getStringForKey(const char* pKey, const std::string& defaultValue);

    void setBoolForKey(const char* pKey, bool value);
    void setIntegerForKey(const char* pKey, int value);
    void setFloatForKey(const char* pKey, float value);
    void setDoubleForKey(const char* pKey, double value);
    void setStringForKey(const char* pKey, const std::string& value);
    // Writes the store to its file (already done by every set; kept for callers that ask).
    void flush();

    static CCUserDefault* sharedUserDefault();
    static void purgeSharedUserDefault();
    static const std::string& getXMLFilePath();
    static bool isXMLFileExist();

private:
    CCUserDefault();
    bool lookup(const char* key, std::string& value) const;
    void store(const char* key, const std::string& value);
    void load();
    bool save();

    std::string m_path;
    std::map<std::string, std::string> m_values;
};

}  // namespace cocos2d
