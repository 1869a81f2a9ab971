/*
 * Keeps a label's content size in step with its text, font size and box. Every init form ends in
 * the six-argument one, and from there, as from the text, font, box and alignment setters,
 * updateLayout() measures the text, stores the lines in m_layout and hands the resulting box to
 * the sprite. lineOrigin() works from that stored layout and the content size, so it depends on
 * updateLayout() having run last. The shadow, stroke and fill colour methods store their values
 * without a new layout.
 */
#include "label_nodes/CCLabelTTF.h"

#include <cstdio>

namespace cocos2d {

namespace {

// Runs the given init function on a new label. The label joins the autorelease pool only after
// init succeeds, so a failed one can be deleted directly without the pool releasing it again; the
// caller then gets null.
template <typename Init>
CCLabelTTF* makeLabel(Init init) {
    CCLabelTTF* label = new CCLabelTTF();
    if (init(label)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

// The text as one dump line: quotes and control characters escaped.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    // The unsigned type matters: as signed values, bytes from 0x80 up would be negative, pass the
    // test for less than 0x20 and be escaped. This way UTF-8 text goes through unchanged.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20) {
            // Holds the four characters of one escape and the terminator: a tab (9) comes out as
            // \x09.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace

CCLabelTTF::CCLabelTTF() = default;

CCLabelTTF::~CCLabelTTF() = default;

CCLabelTTF* CCLabelTTF::create() {
    return makeLabel([](CCLabelTTF* l) { return l->init(); });
}

// Centres the lines, while the three-argument initWithString() aligns them left. create() without
// arguments goes through init() and so gives a left-aligned label.
CCLabelTTF* CCLabelTTF::create(const char* string, const char* fontName, float fontSize) {
    return makeLabel([&](CCLabelTTF* l) {
        return l->initWithString(string, fontName, fontSize, CCSizeZero, kCCTextAlignmentCenter,
                                 kCCVerticalTextAlignmentTop);
    });
}

CCLabelTTF* CCLabelTTF::create(const char* string, const char* fontName, float fontSize,
                               const CCSize& dimensions, CCTextAlignment hAlignment) {
    return makeLabel([&](CCLabelTTF* l) {
        return l->initWithString(string, fontName, fontSize, dimensions, hAlignment,
                                 kCCVerticalTextAlignmentTop);
    });
}

CCLabelTTF* CCLabelTTF::create(const char* string, const char* fontName, float fontSize,
                               const CCSize& dimensions, CCTextAlignment hAlignment,
                               CCVerticalTextAlignment vAlignment) {
    return makeLabel([&](CCLabelTTF* l) {
        return l->initWithString(string, fontName, fontSize, dimensions, hAlignment, vAlignment);
    });
}

bool CCLabelTTF::init() {
    return initWithString("", "Helvetica", 12);
}

bool CCLabelTTF::initWithString(const char* string, const char* fontName, float fontSize) {
    return initWithString(string, fontName, fontSize, CCSizeZero, kCCTextAlignmentLeft,
                          kCCVerticalTextAlignmentTop);
}

bool CCLabelTTF::initWithString(const char* string, const char* fontName, float fontSize,
                                const CCSize& dimensions, CCTextAlignment hAlignment) {
    return initWithString(string, fontName, fontSize, dimensions, hAlignment, kCCVerticalTextAlignmentTop);
}

// The fields are set directly rather than through the setters, so the text is measured once, when
// all the values it depends on are in place. If the sprite's init fails, none of them has changed.
bool CCLabelTTF::initWithString(const char* string, const char* fontName, float fontSize,
                                const CCSize& dimensions, CCTextAlignment hAlignment,
                                CCVerticalTextAlignment vAlignment) {
    if (!CCSprite::init()) return false;
    m_pFontName = fontName ? fontName : "";
    m_fFontSize = fontSize;
    m_tDimensions = dimensions;
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    m_string = string ? string : "";
    updateLayout();
    return true;
}

std::string CCLabelTTF::describe() {
    char buf[64];
    std::snprintf(buf, sizeof buf, " size=%g", m_fFontSize);
    return CCNodeRGBA::describe() + " text=" + quoted(m_string) + " font=" + quoted(m_pFontName) + buf;
}

void CCLabelTTF::setString(const char* label) {
    // Copied before m_string is touched, so a pointer obtained from getString() is valid input.
    // Null becomes empty text.
    std::string text = label ? label : "";
    if (text == m_string) return;
    m_string = text;
    updateLayout();
}

void CCLabelTTF::setFontName(const char* fontName) {
    m_pFontName = fontName ? fontName : "";
    updateLayout();
}

void CCLabelTTF::setFontSize(float fontSize) {
    if (fontSize == m_fFontSize) return;
    m_fFontSize = fontSize;
    updateLayout();
}

void CCLabelTTF::setDimensions(const CCSize& dim) {
    if (dim.equals(m_tDimensions)) return;
    m_tDimensions = dim;
    updateLayout();
}

void CCLabelTTF::setHorizontalAlignment(CCTextAlignment alignment) {
    m_hAlignment = alignment;
    updateLayout();
}

void CCLabelTTF::setVerticalAlignment(CCVerticalTextAlignment verticalAlignment) {
    m_vAlignment = verticalAlignment;
    updateLayout();
}

void CCLabelTTF::updateLayout() {
    // The measurement takes the text, the font size and the width limit, but neither the font name
    // nor the alignment.
    m_layout = CCTextMetrics::layout(m_string, m_fFontSize, m_tDimensions.width);
    CCSize size(m_layout.width, m_layout.height);
    // A height counts only together with a width: dimensions (0, 50) give the text's own size,
    // (100, 0) give width 100 and the height the lines need, and (100, 50) give exactly that box.
    if (m_tDimensions.width > 0) {
        size.width = m_tDimensions.width;
        if (m_tDimensions.height > 0) size.height = m_tDimensions.height;
    }
    CCRect rect;
    rect.size = size;
    applyTextureRect(rect, false, size);
}

CCPoint CCLabelTTF::lineOrigin(unsigned int line) const {
    // The zero point can also be a real origin, so a caller that must tell them apart compares the
    // index with the line count first.
    if (line >= m_layout.lines.size()) return CCPointZero;
    float lineHeight = CCTextMetrics::lineHeight(m_fFontSize);
    float boxWidth = m_obContentSize.width, boxHeight = m_obContentSize.height;
    float x = 0;
    float lineWidth = m_layout.lines[line].width;
    // Left alignment keeps x at 0. A line wider than the box gets a negative x here and sticks out
    // equally on both sides.
    if (m_hAlignment == kCCTextAlignmentCenter) x = (boxWidth - lineWidth) / 2;
    if (m_hAlignment == kCCTextAlignmentRight) x = boxWidth - lineWidth;
    float top = boxHeight;
    if (m_vAlignment == kCCVerticalTextAlignmentCenter) top = boxHeight - (boxHeight - m_layout.height) / 2;
    if (m_vAlignment == kCCVerticalTextAlignmentBottom) top = m_layout.height;
    return CCPoint(x, top - lineHeight * static_cast<float>(line + 1));
}

// The values outlast disableShadow(), which clears the flag alone.
void CCLabelTTF::enableShadow(const CCSize& shadowOffset, float shadowOpacity, float shadowBlur,
                              bool mustUpdateTexture) {
    (void)mustUpdateTexture;
    m_shadowEnabled = true;
    m_shadowOffset = shadowOffset;
    m_shadowOpacity = shadowOpacity;
    m_shadowBlur = shadowBlur;
}

void CCLabelTTF::enableStroke(const ccColor3B& strokeColor, float strokeSize, bool mustUpdateTexture) {
    (void)mustUpdateTexture;
    m_strokeEnabled = true;
    m_strokeColor = strokeColor;
    m_strokeSize = strokeSize;
}

void CCLabelTTF::setFontFillColor(const ccColor3B& tintColor, bool mustUpdateTexture) {
    (void)mustUpdateTexture;
    m_textFillColor = tintColor;
}

}  // namespace cocos2d
