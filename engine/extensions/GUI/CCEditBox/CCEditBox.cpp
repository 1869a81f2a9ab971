/*
 * Holds the typed text as one UTF-8 string and mirrors it into two labels over a button
 * background, the text and the placeholder, showing one at a time. A touch that lifts inside comes
 * back through the control's event table and opens a session. Typing and deleting change the
 * string only during a session, which ends on close, on return or when the box leaves its scene.
 * The delegate is called after the box's own state is updated, so it can read or call the box from
 * inside a callback.
 */
#include "extensions/GUI/CCEditBox/CCEditBox.h"

#include <algorithm>

#include "label_nodes/CCLabelTTF.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCScale9Sprite.h"

namespace cocos2d {
namespace extension {

namespace {

// Length of the valid UTF-8 sequence at pos, or 0 when the bytes there are not one.
size_t sequenceLength(const std::string& text, size_t pos) {
    // The cast matters where char is signed: a lead byte would otherwise shift as a negative
    // number. 0xC3 >> 5 is 6, so two bytes; a stray 0xA9 matches no pattern and gives 0.
    unsigned char lead = static_cast<unsigned char>(text[pos]);
    size_t length = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 0;
    // Must come before the loop, which would otherwise read past the end for a character cut off
    // at the end of the text.
    if (length == 0 || pos + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) return 0;
    }
    return length;
}

bool isValidUtf8(const std::string& text) {
    for (size_t pos = 0; pos < text.size();) {
        size_t length = sequenceLength(text, pos);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

int fontSizeFor(const CCSize& size) {
    // A height of 40 gives 28; a height of 10 gives -2, raised to 1.
    return std::max(1, static_cast<int>(size.height - kCCEditBoxFontSizeMargin));
}

}  // namespace

CCEditBox::CCEditBox() = default;

CCEditBox::~CCEditBox() = default;

CCEditBox* CCEditBox::create(const CCSize& size, CCScale9Sprite* pNormal9SpriteBg,
                             CCScale9Sprite* pPressed9SpriteBg, CCScale9Sprite* pDisabled9SpriteBg) {
    CCEditBox* box = new CCEditBox();
    if (!box->initWithSizeAndBackgroundSprite(size, pNormal9SpriteBg)) {
        // Deleted directly because the box joins the autorelease pool only once it is complete.
        delete box;
        return nullptr;
    }
    if (pPressed9SpriteBg) box->setBackgroundSpriteForState(pPressed9SpriteBg, CCControlStateHighlighted);
    if (pDisabled9SpriteBg) box->setBackgroundSpriteForState(pDisabled9SpriteBg, CCControlStateDisabled);
    box->autorelease();
    return box;
}

bool CCEditBox::initWithSizeAndBackgroundSprite(const CCSize& size, CCScale9Sprite* pNormal9SpriteBg) {
    if (!CCControlButton::initWithBackgroundSprite(pNormal9SpriteBg)) return false;
    setZoomOnTouchDown(false);
    m_nFontSize = m_nPlaceholderFontSize = fontSizeFor(size);
    m_pLabel = CCLabelTTF::create("", m_strFontName.c_str(), static_cast<float>(m_nFontSize));
    m_pLabelPlaceHolder =
        CCLabelTTF::create("", m_strPlaceholderFontName.c_str(), static_cast<float>(m_nFontSize));
    if (!m_pLabel || !m_pLabelPlaceHolder) return false;
    for (CCLabelTTF* label : {m_pLabel, m_pLabelPlaceHolder}) {
        // Anchored at the left middle, so the text grows rightwards from the point needsLayout
        // sets.
        label->setAnchorPoint(CCPoint(0, 0.5f));
        addChild(label, 2);
    }
    m_pLabel->setColor(m_colText);
    m_pLabelPlaceHolder->setColor(m_colPlaceHolder);
    setPreferredSize(size);
    setPosition(CCPointZero);
    // Despite the handler's name, it runs when the touch lifts inside.
    addTargetWithActionForControlEvents(this, cccontrol_selector(CCEditBox::touchDownAction),
                                        CCControlEventTouchUpInside);
    refreshLabels();
    return true;
}

void CCEditBox::setText(const char* pText) {
    // A std::string must not be built from null. Text set beyond the maximum length stays, and
    // insertText then refuses until enough is deleted.
    m_strText = pText ? pText : "";
    refreshLabels();
}

void CCEditBox::setPlaceHolder(const char* pText) {
    m_strPlaceHolder = pText ? pText : "";
    refreshLabels();
}

std::string CCEditBox::getDisplayedText() const {
    if (m_eEditBoxInputFlag != kEditBoxInputFlagPassword) return m_strText;
    std::string masked;
    // Counts characters, not bytes: "né" is three bytes but shows two stars.
    for (size_t i = 0, n = characters(m_strText).size(); i < n; ++i) masked += kCCEditBoxPasswordCharacter;
    return masked;
}

void CCEditBox::setFont(const char* pFontName, int fontSize) {
    setFontName(pFontName);
    setFontSize(fontSize);
}

void CCEditBox::setFontName(const char* pFontName) {
    // Stored even without a label, since init builds the label from this name; the size, however,
    // init takes from the box height.
    m_strFontName = pFontName ? pFontName : "";
    if (m_pLabel) m_pLabel->setFontName(m_strFontName.c_str());
}

void CCEditBox::setFontSize(int fontSize) {
    m_nFontSize = fontSize;
    if (m_pLabel) m_pLabel->setFontSize(static_cast<float>(fontSize));
}

void CCEditBox::setFontColor(const ccColor3B& color) {
    m_colText = color;
    if (m_pLabel) m_pLabel->setColor(color);
}

void CCEditBox::setPlaceholderFont(const char* pFontName, int fontSize) {
    setPlaceholderFontName(pFontName);
    setPlaceholderFontSize(fontSize);
}

void CCEditBox::setPlaceholderFontName(const char* pFontName) {
    m_strPlaceholderFontName = pFontName ? pFontName : "";
    if (m_pLabelPlaceHolder) m_pLabelPlaceHolder->setFontName(m_strPlaceholderFontName.c_str());
}

void CCEditBox::setPlaceholderFontSize(int fontSize) {
    m_nPlaceholderFontSize = fontSize;
    if (m_pLabelPlaceHolder) m_pLabelPlaceHolder->setFontSize(static_cast<float>(fontSize));
}

void CCEditBox::setPlaceholderFontColor(const ccColor3B& color) {
    m_colPlaceHolder = color;
    if (m_pLabelPlaceHolder) m_pLabelPlaceHolder->setColor(color);
}

void CCEditBox::setInputFlag(EditBoxInputFlag inputFlag) {
    m_eEditBoxInputFlag = inputFlag;
    refreshLabels();
}

void CCEditBox::touchDownAction(CCObject*, CCControlEvent) {
    openKeyboard();
}

void CCEditBox::openKeyboard() {
    if (m_bEditing) return;
    // Set before the callback, so a delegate that opens the keyboard again returns at the check
    // above. The retain keeps the box alive if the delegate lets go of it.
    m_bEditing = true;
    retain();
    if (m_pDelegate) m_pDelegate->editBoxEditingDidBegin(this);
    release();
}

void CCEditBox::closeKeyboard() {
    if (!m_bEditing) return;
    m_bEditing = false;
    retain();
    if (m_pDelegate) m_pDelegate->editBoxEditingDidEnd(this);
    release();
}

bool CCEditBox::insertText(const std::string& text) {
    if (!m_bEditing || text.empty()) return false;
    if (!isValidUtf8(text)) {
        CCLog("CCEditBox: typed text is not UTF-8; ignored");
        return false;
    }
    // With a limit of 5 and "abcd" present, "e" fits but "ef" makes 6 and is refused. Testing for
    // a positive limit first keeps a negative one from becoming huge in the cast.
    if (m_nMaxLength > 0 &&
        characters(m_strText).size() + characters(text).size() > static_cast<size_t>(m_nMaxLength)) {
        return false;
    }
    m_strText += text;
    refreshLabels();
    retain();
    if (m_pDelegate) m_pDelegate->editBoxTextChanged(this, m_strText);
    release();
    return true;
}

bool CCEditBox::deleteBackward() {
    if (!m_bEditing || m_strText.empty()) return false;
    std::vector<std::string> chars = characters(m_strText);
    // Cuts the whole last character: "aé" is three bytes, the last piece has two, so one byte
    // remains.
    m_strText.resize(m_strText.size() - chars.back().size());
    refreshLabels();
    retain();
    if (m_pDelegate) m_pDelegate->editBoxTextChanged(this, m_strText);
    release();
    return true;
}

void CCEditBox::pressReturn() {
    if (!m_bEditing) return;
    // Cleared first, so a closeKeyboard call from the end callback does not report the end twice.
    m_bEditing = false;
    retain();
    if (m_pDelegate) m_pDelegate->editBoxEditingDidEnd(this);
    // The end may have unhooked the delegate.
    if (m_pDelegate) m_pDelegate->editBoxReturn(this);
    release();
}

std::vector<std::string> CCEditBox::characters(const std::string& utf8) {
    std::vector<std::string> chars;
    for (size_t pos = 0; pos < utf8.size();) {
        // An invalid byte still advances by one, so the loop ends and the pieces joined together
        // equal the input, which deleteBackward relies on.
        size_t length = std::max<size_t>(1, sequenceLength(utf8, pos));
        chars.push_back(utf8.substr(pos, length));
        pos += length;
    }
    return chars;
}

void CCEditBox::needsLayout() {
    // The base goes first because it sets the content size read below. The label checks cover a
    // layout that runs before init has made them.
    CCControlButton::needsLayout();
    CCPoint start(kCCEditBoxTextInset, getContentSize().height / 2);
    if (m_pLabel) m_pLabel->setPosition(start);
    if (m_pLabelPlaceHolder) m_pLabelPlaceHolder->setPosition(start);
}

void CCEditBox::onExit() {
    // No delegate call: the owner may be on its way out too.
    m_bEditing = false;
    CCControlButton::onExit();
}

std::string CCEditBox::describe() {
    // Uses the displayed text, so a password appears masked here too.
    return CCControlButton::describe() + " text=\"" + getDisplayedText() +
           "\" editing=" + (m_bEditing ? "1" : "0");
}

void CCEditBox::refreshLabels() {
    if (!m_pLabel || !m_pLabelPlaceHolder) return;
    m_pLabel->setString(getDisplayedText().c_str());
    // Visibility follows the stored text, so the first character typed hides the placeholder and
    // deleting the last brings it back.
    m_pLabel->setVisible(!m_strText.empty());
    m_pLabelPlaceHolder->setString(m_strPlaceHolder.c_str());
    m_pLabelPlaceHolder->setVisible(m_strText.empty());
}

}  // namespace extension
}  // namespace cocos2d
