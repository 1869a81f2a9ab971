#pragma once
// One row of the activities page: one or two picture buttons of its kind (1 level reward and
// first recharge, 2 sign-in, 3 VIP). A button acts only after the list has reported a plain
// tap on the row (armed), so a press that ends a drag does nothing. Owned by the table.
#include "extensions/GUI/CCControlExtension/CCControl.h"
#include "extensions/GUI/CCScrollView/CCTableViewCell.h"

namespace cocos2d {
namespace extension {
class CCControlButton;
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

class ActivityCell : public cocos2d::extension::CCTableViewCell {
public:
    static constexpr int kButtonPriority = -10;
    static constexpr int kLeftTag = 1;
    static constexpr int kRightTag = 2;
    static constexpr const char* kClaimedTip = "已领取";

    ActivityCell();
    ~ActivityCell() override;
    // Builds (or rebuilds, for a reused cell) the buttons of the kind.
    void init(int kind);
    void draw() override;
    void SetTouchCell(bool armed) { m_armed = armed; }
    bool isArmed() const { return m_armed; }
    int getKind() const { return m_kind; }
    cocos2d::extension::CCControlButton* button(int tag) const;

    void Btn1CallBack(cocos2d::CCObject* sender, unsigned int event);
    void Btn2CallBack(cocos2d::CCObject* sender, unsigned int event);
    void onHttpRequestLevelToLanbi(cocos2d::extension::CCHttpClient* client,
                                   cocos2d::extension::CCHttpResponse* response);
    void onHttpRequestCheck(cocos2d::extension::CCHttpClient* client,
                            cocos2d::extension::CCHttpResponse* response);

private:
    // Whether the press may act: sounds, then spends the arming.
    bool takeArming();
    // Whether the page that holds the row is still open.
    bool pageOpen();

    int m_kind = 0;
    bool m_armed = false;
};
