/*
 * Builds a text label whose size follows from its byte count and a fixed glyph cell. The three
 * initialisers form a chain: the property-list form works out the image path and cell size, the
 * image-file form loads the texture, and the texture form checks the values and fills the fields.
 * A failure at any step returns false up the chain, and create then yields null. The size is
 * derived from the text and the cell together, so updateContentSize must run after either changes.
 */
#include "label_nodes/CCLabelAtlas.h"

#include <cstdio>

#include "CCDirector.h"
#include "platform/CCCommon.h"
#include "platform/CCPlatformMacros.h"
#include "textures/CCPlistObjects.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace cocos2d {

namespace {

// Shared by both create functions, which differ only in the initialiser they pass. A failed label
// is deleted directly because it has not yet been given to the autorelease pool.
template <typename Init>
CCLabelAtlas* makeAtlas(Init init) {
    CCLabelAtlas* label = new CCLabelAtlas();
    if (init(label)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

}  // namespace

CCLabelAtlas::CCLabelAtlas() = default;

CCLabelAtlas::~CCLabelAtlas() {
    CC_SAFE_RELEASE(m_pTexture);
}

CCLabelAtlas* CCLabelAtlas::create(const char* string, const char* charMapFile, unsigned int itemWidth,
                                   unsigned int itemHeight, unsigned int startCharMap) {
    return makeAtlas([&](CCLabelAtlas* l) {
        return l->initWithString(string, charMapFile, itemWidth, itemHeight, startCharMap);
    });
}

CCLabelAtlas* CCLabelAtlas::create(const char* string, const char* fntFile) {
    return makeAtlas([&](CCLabelAtlas* l) { return l->initWithString(string, fntFile); });
}

bool CCLabelAtlas::initWithString(const char* string, const char* charMapFile, unsigned int itemWidth,
                                  unsigned int itemHeight, unsigned int startCharMap) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(charMapFile);
    if (!texture) return false;  // the image loader logged why
    return initWithString(string, texture, itemWidth, itemHeight, startCharMap);
}

bool CCLabelAtlas::initWithString(const char* string, CCTexture2D* texture, unsigned int itemWidth,
                                  unsigned int itemHeight, unsigned int startCharMap) {
    if (!texture) {
        CCLog("CCLabelAtlas: no character map");
        return false;
    }
    // A zero width would divide by zero when the cells per row are counted below.
    if (itemWidth == 0 || itemHeight == 0) {
        CCLog("CCLabelAtlas: glyph cells of %ux%u", itemWidth, itemHeight);
        return false;
    }
    if (!CCNodeRGBA::init()) return false;
    m_uItemWidth = itemWidth;
    m_uItemHeight = itemHeight;
    m_uMapStartChar = startCharMap;
    setTexture(texture);
    // Integer division counts whole cells only: a map 100 pixels wide with 12-pixel cells has 8
    // per row, and the last 4 pixels are ignored.
    m_uItemsPerRow = texture->getPixelsWide() / itemWidth;
    m_sString = string ? string : "";
    updateContentSize();
    return true;
}

bool CCLabelAtlas::initWithString(const char* string, const char* fntFile) {
    CCDictionary* dict = ccDictionaryWithContentsOfFile(fntFile);
    if (!dict) return false;  // the reader logged why
    if (dict->valueForKey("version")->intValue() != 1) {
        CCLog("CCLabelAtlas: %s: unsupported version", fntFile);
        return false;
    }
    std::string file = fntFile;
    size_t slash = file.rfind('/');
    // The slash stays in the folder so the image name can be appended directly: "fonts/num.plist"
    // gives "fonts/", and a bare file name gives an empty folder.
    std::string folder = slash == std::string::npos ? "" : file.substr(0, slash + 1);
    std::string texture = folder + dict->valueForKey("textureFilename")->getCString();
    // The list gives pixels of a standard-resolution map.
    float scale = CCDirector::sharedDirector()->getContentScaleFactor();
    // At a scale factor of 2 a listed width of 16 becomes 32 pixels, which updateContentSize
    // divides back to 16 points. Fractions are cut off.
    unsigned int width = static_cast<unsigned int>(dict->valueForKey("itemWidth")->intValue() * scale);
    unsigned int height = static_cast<unsigned int>(dict->valueForKey("itemHeight")->intValue() * scale);
    unsigned int first = static_cast<unsigned int>(dict->valueForKey("firstChar")->intValue());
    return initWithString(string, texture.c_str(), width, height, first);
}

std::string CCLabelAtlas::describe() {
    std::string out = CCNodeRGBA::describe() + " text=\"" + m_sString + "\"";
    if (m_pTexture && !m_pTexture->getDebugName().empty()) out += " charMap=" + m_pTexture->getDebugName();
    return out;
}

void CCLabelAtlas::setString(const char* label) {
    // Null counts as empty text, which leaves a width of zero but the full item height.
    m_sString = label ? label : "";
    updateContentSize();
}

void CCLabelAtlas::setTexture(CCTexture2D* texture) {
    if (texture == m_pTexture) return;
    // Retaining first keeps the new texture alive even if releasing the old one drops the last
    // other reference to it.
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_pTexture);
    m_pTexture = texture;
    m_bIsOpacityModifyRGB = texture && texture->hasPremultipliedAlpha();
    // Colours not premultiplied need their alpha applied while blending.
    if (!m_bIsOpacityModifyRGB) m_tBlendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
}

void CCLabelAtlas::updateContentSize() {
    float scale = CCDirector::sharedDirector()->getContentScaleFactor();
    if (scale <= 0) scale = 1;
    // Five bytes of 16 by 32 pixel cells at scale 2 give 40 by 16 points. A character encoded in
    // several bytes widens the label by one cell per byte.
    setContentSize(CCSize(static_cast<float>(m_sString.size() * m_uItemWidth) / scale,
                          static_cast<float>(m_uItemHeight) / scale));
}

}  // namespace cocos2d
