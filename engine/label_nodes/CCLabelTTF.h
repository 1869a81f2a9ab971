#pragma once
// A text label in a system font. Its content size comes from the engine's text metric
// (CCTextMetrics): the text's own size, or with dimensions the given width (lines broken to
// fit it) and the given height (or, when the height is 0, the height the lines need).
// Alignment places the lines inside that box; stroke and shadow are kept as settings.
//
// Headless: no texture is rendered. The dump shows the text, font and size.
#include <string>

#include "include/CCProtocols.h"
#include "include/ccTypes.h"
#include "sprite_nodes/CCSprite.h"
#include "textures/CCTextMetrics.h"

namespace cocos2d {

class CCLabelTTF : public CCSprite, public CCLabelProtocol {
public:
    CCLabelTTF();
    ~CCLabelTTF() override;

    // Autoreleased. A null text is taken as empty.
    static CCLabelTTF* create();
    static CCLabelTTF* create(const char* string, const char* fontName, float fontSize);
    static CCLabelTTF* create(const char* string, const char* fontName, float fontSize,
                              const CCSize& dimensions, CCTextAlignment hAlignment);
    static CCLabelTTF* create(const char* string, const char* fontName, float fontSize,
                              const CCSize& dimensions, CCTextAlignment hAlignment,
                              CCVerticalTextAlignment vAlignment);

    bool init() override;
    bool initWithString(const char* string, const char* fontName, float fontSize);
    bool initWithString(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                        CCTextAlignment hAlignment);
    bool initWithString(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                        CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment);

    std::string describe() override;

    // Text
    void setString(const char* label) override;
    const char* getString() override { return m_string.c_str(); }

    // Font and layout; each change re-measures the label.
    const char* getFontName() const { return m_pFontName.c_str(); }
    void setFontName(const char* fontName);
    float getFontSize() const { return m_fFontSize; }
    void setFontSize(float fontSize);
    const CCSize& getDimensions() const { return m_tDimensions; }
    void setDimensions(const CCSize& dim);
    CCTextAlignment getHorizontalAlignment() const { return m_hAlignment; }
    void setHorizontalAlignment(CCTextAlignment alignment);
    CCVerticalTextAlignment getVerticalAlignment() const { return m_vAlignment; }
    void setVerticalAlignment(CCVerticalTextAlignment verticalAlignment);

    // The lines as laid out, with each line's offset from the box's lower-left corner.
    const CCTextLayout& getTextLayout() const { return m_layout; }
    CCPoint lineOrigin(unsigned int line) const;

    // Decorations, kept for callers that set them.
    void enableShadow(const CCSize& shadowOffset, float shadowOpacity, float shadowBlur,
                      bool mustUpdateTexture = true);
    void disableShadow(bool mustUpdateTexture = true) {
        (void)mustUpdateTexture;
        m_shadowEnabled = false;
    }
    bool isShadowEnabled() const { return m_shadowEnabled; }
    void enableStroke(const ccColor3B& strokeColor, float strokeSize, bool mustUpdateTexture = true);
    void disableStroke(bool mustUpdateTexture = true) {
        (void)mustUpdateTexture;
        m_strokeEnabled = false;
    }
    bool isStrokeEnabled() const { return m_strokeEnabled; }
    void setFontFillColor(const ccColor3B& tintColor, bool mustUpdateTexture = true);
    const ccColor3B& getFontFillColor() const { return m_textFillColor; }

protected:
    // Lays the text out again and sets the content size from it.
    void updateLayout();

    std::string m_string;
    std::string m_pFontName;
    float m_fFontSize = 0;
    CCSize m_tDimensions;
    CCTextAlignment m_hAlignment = kCCTextAlignmentCenter;
    CCVerticalTextAlignment m_vAlignment = kCCVerticalTextAlignmentTop;
    CCTextLayout m_layout;
    bool m_shadowEnabled = false;
    CCSize m_shadowOffset;
    float m_shadowOpacity = 0;
    float m_shadowBlur = 0;
    bool m_strokeEnabled = false;
    ccColor3B m_strokeColor = {0, 0, 0};
    float m_strokeSize = 0;
    ccColor3B m_textFillColor = {255, 255, 255};
};

}  // namespace cocos2d
