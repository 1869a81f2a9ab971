#pragma once
// A one-line text field: a button of a fixed size whose touch-up-inside opens the keyboard.
// Headless there is no system keyboard; its part is played through openKeyboard,
// insertText, deleteBackward and pressReturn (the test driver's typeText uses them), with
// the delegate told as on the device: begin, a text change per accepted keystroke, then end
// and return when the return key closes the keyboard.
//
// Stock behaviour (pinned by the widget tests):
// - the maximum length counts UTF-8 characters; 0 or less means no limit; an insertion
//   that would pass it is refused whole (a keystroke too many does nothing); setText is
//   not limited;
// - setText changes the text without telling the delegate;
// - the box shows its text in a label (each character as '*' with the password flag), or,
//   while the text is empty, the placeholder in its own label;
// - a box that leaves the scene while editing ends the session without telling the
//   delegate (the owner may be going away).
#include <string>
#include <vector>

#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "extensions/GUI/CCEditBox/CCEditBoxDelegate.h"

namespace cocos2d {

class CCLabelTTF;

namespace extension {

enum KeyboardReturnType {
    kKeyboardReturnTypeDefault = 0,
    kKeyboardReturnTypeDone,
    kKeyboardReturnTypeSend,
    kKeyboardReturnTypeSearch,
    kKeyboardReturnTypeGo,
};

enum EditBoxInputMode {
    kEditBoxInputModeAny = 0,
    kEditBoxInputModeEmailAddr,
    kEditBoxInputModeNumeric,
    kEditBoxInputModePhoneNumber,
    kEditBoxInputModeUrl,
    kEditBoxInputModeDecimal,
    kEditBoxInputModeSingleLine,
};

enum EditBoxInputFlag {
    kEditBoxInputFlagPassword = 0,
    kEditBoxInputFlagSensitive,
    kEditBoxInputFlagInitialCapsWord,
    kEditBoxInputFlagInitialCapsSentence,
    kEditBoxInputFlagInitialCapsAllCharacters,
};

// Where the text starts inside the box, and the font the labels start with.
constexpr float kCCEditBoxTextInset = 5.0f;
constexpr const char* kCCEditBoxDefaultFont = "Helvetica";
// The labels' font size starts at the box height minus this (at least 1).
constexpr float kCCEditBoxFontSizeMargin = 12.0f;
// Shown for each character of a password.
constexpr const char* kCCEditBoxPasswordCharacter = "*";

class CCEditBox : public CCControlButton {
public:
    CCEditBox();
    ~CCEditBox() override;

    // A box of the size over the normal background; the pressed and disabled backgrounds
    // are optional. A missing normal background is replaced by an empty one (logged).
    static CCEditBox* create(const CCSize& size, CCScale9Sprite* pNormal9SpriteBg,
                             CCScale9Sprite* pPressed9SpriteBg = nullptr,
                             CCScale9Sprite* pDisabled9SpriteBg = nullptr);
    bool initWithSizeAndBackgroundSprite(const CCSize& size, CCScale9Sprite* pNormal9SpriteBg);

    // Borrowed.
    void setDelegate(CCEditBoxDelegate* pDelegate) { m_pDelegate = pDelegate; }
    CCEditBoxDelegate* getDelegate() { return m_pDelegate; }

    // Text; null is taken as empty.
    void setText(const char* pText);
    const char* getText() const { return m_strText.c_str(); }
    void setPlaceHolder(const char* pText);
    const char* getPlaceHolder() const { return m_strPlaceHolder.c_str(); }
    // What the text label shows (the text, masked for a password).
    std::string getDisplayedText() const;

    // Fonts and colours of the text and the placeholder.
    void setFont(const char* pFontName, int fontSize);
    void setFontName(const char* pFontName);
    void setFontSize(int fontSize);
    void setFontColor(const ccColor3B& color);
    const ccColor3B& getFontColor() const { return m_colText; }
    void setPlaceholderFont(const char* pFontName, int fontSize);
    void setPlaceholderFontName(const char* pFontName);
    void setPlaceholderFontSize(int fontSize);
    void setPlaceholderFontColor(const ccColor3B& color);
    const ccColor3B& getPlaceholderFontColor() const { return m_colPlaceHolder; }

    // Keyboard settings (kept; headless they shape no keyboard).
    void setInputMode(EditBoxInputMode inputMode) { m_eEditBoxInputMode = inputMode; }
    EditBoxInputMode getInputMode() const { return m_eEditBoxInputMode; }
    void setInputFlag(EditBoxInputFlag inputFlag);
    EditBoxInputFlag getInputFlag() const { return m_eEditBoxInputFlag; }
    void setReturnType(KeyboardReturnType returnType) { m_eKeyboardReturnType = returnType; }
    KeyboardReturnType getReturnType() const { return m_eKeyboardReturnType; }
    void setMaxLength(int maxLength) { m_nMaxLength = maxLength; }
    int getMaxLength() const { return m_nMaxLength; }

    // The keyboard session. Opening an open keyboard, or typing, deleting or pressing
    // return without one, does nothing.
    void touchDownAction(CCObject* sender, CCControlEvent controlEvent);
    void openKeyboard();
    // Ends the session (the delegate hears the end) without the return key.
    void closeKeyboard();
    bool isEditing() const { return m_bEditing; }
    // Appends the UTF-8 text; false when refused (no session, not UTF-8, or too long).
    bool insertText(const std::string& text);
    // Removes the last character; false when there is none or no session.
    bool deleteBackward();
    // Ends the session, then reports the return key.
    void pressReturn();

    // The characters of a UTF-8 text, as a keyboard types them (an invalid byte is one
    // character of its own).
    static std::vector<std::string> characters(const std::string& utf8);

    void needsLayout() override;
    void onExit() override;
    std::string describe() override;

protected:
    // Shows the text or the placeholder in the labels.
    void refreshLabels();

    CCEditBoxDelegate* m_pDelegate = nullptr;  // borrowed
    std::string m_strText;
    std::string m_strPlaceHolder;
    std::string m_strFontName = kCCEditBoxDefaultFont;
    std::string m_strPlaceholderFontName = kCCEditBoxDefaultFont;
    int m_nFontSize = 0;
    int m_nPlaceholderFontSize = 0;
    ccColor3B m_colText = {255, 255, 255};
    ccColor3B m_colPlaceHolder = {166, 166, 166};
    EditBoxInputMode m_eEditBoxInputMode = kEditBoxInputModeSingleLine;
    EditBoxInputFlag m_eEditBoxInputFlag = kEditBoxInputFlagInitialCapsAllCharacters;
    KeyboardReturnType m_eKeyboardReturnType = kKeyboardReturnTypeDefault;
    int m_nMaxLength = 0;
    bool m_bEditing = false;
    CCLabelTTF* m_pLabel = nullptr;             // the text, a child
    CCLabelTTF* m_pLabelPlaceHolder = nullptr;  // the placeholder, a child
};

}  // namespace extension
}  // namespace cocos2d
