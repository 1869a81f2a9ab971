#pragma once
// A label drawn from a character map: an image of fixed-size glyph cells, in character order
// from startCharMap. Its content size is exactly (number of bytes of the text × item width,
// item height), in points. A character map that cannot be loaded makes create fail.
//
// Headless: no quads are built; the dump shows the text and the map.
#include <string>

#include "base_nodes/CCNodeRGBA.h"
#include "include/CCProtocols.h"

namespace cocos2d {

class CCTexture2D;

class CCLabelAtlas : public CCNodeRGBA, public CCTextureProtocol, public CCLabelProtocol {
public:
    CCLabelAtlas();
    ~CCLabelAtlas() override;

    // Autoreleased, or null when the map cannot be loaded (the loader logs why).
    static CCLabelAtlas* create(const char* string, const char* charMapFile, unsigned int itemWidth,
                                unsigned int itemHeight, unsigned int startCharMap);
    // The map described by a property list: "textureFilename" (beside the list), "itemWidth",
    // "itemHeight", "firstChar"; version 1 only.
    static CCLabelAtlas* create(const char* string, const char* fntFile);

    bool initWithString(const char* string, const char* charMapFile, unsigned int itemWidth,
                        unsigned int itemHeight, unsigned int startCharMap);
    bool initWithString(const char* string, CCTexture2D* texture, unsigned int itemWidth,
                        unsigned int itemHeight, unsigned int startCharMap);
    bool initWithString(const char* string, const char* fntFile);

    std::string describe() override;

    void setString(const char* label) override;
    const char* getString() override { return m_sString.c_str(); }

    unsigned int getItemWidth() const { return m_uItemWidth; }
    unsigned int getItemHeight() const { return m_uItemHeight; }
    unsigned int getMapStartChar() const { return m_uMapStartChar; }
    // Glyph cells per row of the map image.
    unsigned int getItemsPerRow() const { return m_uItemsPerRow; }

    CCTexture2D* getTexture() override { return m_pTexture; }
    void setTexture(CCTexture2D* texture) override;
    void setBlendFunc(ccBlendFunc blendFunc) override { m_tBlendFunc = blendFunc; }
    ccBlendFunc getBlendFunc() override { return m_tBlendFunc; }
    void setOpacityModifyRGB(bool value) override { m_bIsOpacityModifyRGB = value; }
    bool isOpacityModifyRGB() override { return m_bIsOpacityModifyRGB; }

protected:
    void updateContentSize();

    std::string m_sString;
    CCTexture2D* m_pTexture = nullptr;  // retained
    unsigned int m_uItemWidth = 0;
    unsigned int m_uItemHeight = 0;
    unsigned int m_uMapStartChar = 0;
    unsigned int m_uItemsPerRow = 0;
    ccBlendFunc m_tBlendFunc = {CC_BLEND_SRC, CC_BLEND_DST};
    bool m_bIsOpacityModifyRGB = false;
};

}  // namespace cocos2d
