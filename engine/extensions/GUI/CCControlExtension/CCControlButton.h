#pragma once
// A push button: a nine-slice background and a title label, each chosen per control state
// (normal, highlighted, disabled; a state without its own look uses the normal one). A
// touch that lifts inside fires CCControlEventTouchUpInside; while pressed the button is
// highlighted and, with zoom on touch down (the default), scaled to 1.1 over 0.05 s.
//
// Layout (needsLayout, after every change of state or look): the current title and colour go
// into the current label; the background is sized to the label plus the margins, or, with a
// preferred size, to that size (a side of 0 takes the label's); the button's content size is
// the union of both, which sit centred in it. The button is anchored at its middle.
//
// The button owns its labels and backgrounds as children; titles are kept per state.
#include <map>
#include <string>

#include "cocoa/CCString.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"
#include "include/ccTypes.h"

namespace cocos2d {

class CCSpriteFrame;

namespace extension {

class CCScale9Sprite;

// Margins around the title when the background follows it.
constexpr int kCCControlButtonMarginLR = 8;
constexpr int kCCControlButtonMarginTB = 2;
// Scale of a pressed button that zooms, and how long the zoom takes.
constexpr float kCCControlButtonZoomScale = 1.1f;
constexpr float kCCControlButtonZoomDuration = 0.05f;
// Tag of the zoom action.
enum { kCCControlButtonZoomActionTag = 0xCCCB0001 };

class CCControlButton : public CCControl {
public:
    CCControlButton();
    ~CCControlButton() override;

    // Factories return autoreleased buttons. A missing background (a sprite frame that was
    // not found) or label is replaced by an empty one, with a log line.
    static CCControlButton* create();
    static CCControlButton* create(CCNode* label, CCScale9Sprite* backgroundSprite);
    static CCControlButton* create(std::string title, const char* fontName, float fontSize);
    static CCControlButton* create(CCScale9Sprite* sprite);

    bool init() override;
    // The label should be a CCLabelProtocol and CCRGBAProtocol node (a CCLabelTTF).
    virtual bool initWithLabelAndBackgroundSprite(CCNode* label, CCScale9Sprite* backgroundSprite);
    virtual bool initWithTitleAndFontNameAndFontSize(std::string title, const char* fontName, float fontSize);
    virtual bool initWithBackgroundSprite(CCScale9Sprite* sprite);

    void needsLayout() override;

    // State
    void setEnabled(bool enabled) override;
    void setSelected(bool enabled) override;
    // Highlighting sets the state to highlighted, and un-highlighting back to normal.
    void setHighlighted(bool enabled) override;
    bool isPushed() const { return m_isPushed; }

    // Looks per state
    virtual CCString* getTitleForState(CCControlState state);
    virtual void setTitleForState(CCString* title, CCControlState state);
    virtual ccColor3B getTitleColorForState(CCControlState state);
    virtual void setTitleColorForState(ccColor3B color, CCControlState state);
    virtual CCNode* getTitleLabelForState(CCControlState state);
    virtual void setTitleLabelForState(CCNode* label, CCControlState state);
    // A TTF label of that font (size 12) with the state's title.
    virtual void setTitleTTFForState(const char* fntFile, CCControlState state);
    virtual const char* getTitleTTFForState(CCControlState state);
    virtual void setTitleTTFSizeForState(float size, CCControlState state);
    virtual float getTitleTTFSizeForState(CCControlState state);
    virtual CCScale9Sprite* getBackgroundSpriteForState(CCControlState state);
    virtual void setBackgroundSpriteForState(CCScale9Sprite* sprite, CCControlState state);
    virtual void setBackgroundSpriteFrameForState(CCSpriteFrame* spriteFrame, CCControlState state);

    // What shows now
    CCString* getCurrentTitle() { return m_currentTitle; }
    const ccColor3B& getCurrentTitleColor() const { return m_currentTitleColor; }
    CCNode* getTitleLabel() { return m_titleLabel; }
    CCScale9Sprite* getBackgroundSprite() { return m_backgroundSprite; }

    // Layout settings. A non-zero preferred size stops the background following the title.
    void setPreferredSize(CCSize size);
    CCSize getPreferredSize() const { return m_preferredSize; }
    void setAdjustBackgroundImage(bool adjustBackgroundImage);
    bool doesAdjustBackgroundImage() const { return m_doesAdjustBackgroundImage; }
    void setZoomOnTouchDown(bool zoomOnTouchDown) { m_zoomOnTouchDown = zoomOnTouchDown; }
    bool getZoomOnTouchDown() const { return m_zoomOnTouchDown; }
    void setLabelAnchorPoint(CCPoint labelAnchorPoint);
    CCPoint getLabelAnchorPoint() const { return m_labelAnchorPoint; }
    void setMargins(int marginH, int marginV);
    int getHorizontalOrigin() const { return m_marginH; }
    int getVerticalMargin() const { return m_marginV; }

    // Colour and opacity reach every background.
    void setOpacity(GLubyte var) override;
    void setColor(const ccColor3B& color) override;

    bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) override;

    std::string describe() override;

protected:
    // Layout runs only once the button is built.
    bool m_bParentInited = false;
    bool m_isPushed = false;
    bool m_zoomOnTouchDown = true;
    bool m_doesAdjustBackgroundImage = true;
    CCString* m_currentTitle = nullptr;  // retained
    ccColor3B m_currentTitleColor = {255, 255, 255};
    CCNode* m_titleLabel = nullptr;                // the current label, a child
    CCScale9Sprite* m_backgroundSprite = nullptr;  // the current background, a child
    CCSize m_preferredSize;
    CCPoint m_labelAnchorPoint{0.5f, 0.5f};
    int m_marginH = kCCControlButtonMarginLR;
    int m_marginV = kCCControlButtonMarginTB;
    std::map<CCControlState, CCString*> m_titles;  // retained
    std::map<CCControlState, ccColor3B> m_titleColors;
    std::map<CCControlState, CCNode*> m_titleLabels;                // retained, and children
    std::map<CCControlState, CCScale9Sprite*> m_backgroundSprites;  // retained, and children
};

}  // namespace extension
}  // namespace cocos2d
