#pragma once
// What an edit box tells its owner about a keyboard session: it began, the text changed
// (after every accepted keystroke), it ended, and the return key was pressed (after the
// end). Borrowed by the box.
#include <string>

namespace cocos2d {
namespace extension {

class CCEditBox;

class CCEditBoxDelegate {
public:
    virtual ~CCEditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(CCEditBox* editBox) { (void)editBox; }
    virtual void editBoxEditingDidEnd(CCEditBox* editBox) { (void)editBox; }
    virtual void editBoxTextChanged(CCEditBox* editBox, const std::string& text) {
        (void)editBox;
        (void)text;
    }
    virtual void editBoxReturn(CCEditBox* editBox) = 0;
};

}  // namespace extension
}  // namespace cocos2d
