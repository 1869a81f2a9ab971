#pragma once
// What a scroll view tells its delegate (a screen, or the table view itself): every change
// of the content offset, and every change of the zoom scale. Borrowed by the view.
namespace cocos2d {
namespace extension {

class CCScrollView;

class CCScrollViewDelegate {
public:
    virtual ~CCScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(CCScrollView* view) = 0;
    virtual void scrollViewDidZoom(CCScrollView* view) = 0;
};

}  // namespace extension
}  // namespace cocos2d
