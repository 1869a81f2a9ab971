#pragma once
// One mail of the mailbox, framed on top of it: subject, text, up to three attachments with
// their icons and counts, and a claim button for mails that carry attachments. Claiming
// sends "gm" / "receive"; a claim the server accepts adds the awards to the stored login
// reply, posts "UPDATE_UIINFO", greys the button, tells the mailbox to drop the mail and
// closes. A refused claim shows the server's prompt and changes nothing: the mail stays
// claimable. Constructed, then init(mail), then autoreleased; main thread only.
#include "WzLayer.h"
#include "support/CDelegate.h"
#include "mesk.pb.h"

namespace cocos2d {
namespace extension {
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

class UserInfoParam;

class WzNoticeDetailLayer : public WzLayer {
public:
    static constexpr const char* kSceneFile = "ccb/notice_detail.ccbi";
    enum Tag {
        kBackButton = 11,
        kExitButton = 999,
        kMailGroup = 1,
        kSubjectLabel = 1,
        kTextLabel = 3,
        kClaimButton = 7,
        kAttachmentMark = 22,
    };
    // The attachment slots, left, middle and right; each count label is slot + 1.
    static constexpr int kSlotTags[3] = {15, 5, 17};
    static constexpr int kMiddleSlot = 5;
    static constexpr int kClaimTag = 1002;
    static constexpr const char* kClaimedTip = "奖励已领取";
    static constexpr const char* kClaimedFrame = "unreceive_btn.png";

    WzNoticeDetailLayer();
    ~WzNoticeDetailLayer() override;
    bool init(const MailF& mail);
    using WzLayer::init;

    bool ccTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchMoved(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchCancelled(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void registerWithTouchDispatcher() override;

    void onBack(cocos2d::CCObject* sender, unsigned int event);
    void exitButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void onDrawAward(cocos2d::CCObject* sender, unsigned int event);
    void onHttpResponse(cocos2d::extension::CCHttpClient* client,
                        cocos2d::extension::CCHttpResponse* response);
    void updateDrawAwardButton();
    // The icon of an attachment, or null (no icon; its count still shows).
    static cocos2d::CCNode* initAwardSprite(int type, int tableId);
    // Adds the awards to the stored login reply and posts "UPDATE_UIINFO" with their flags.
    static void updateUI(const GmReceiveResp& reply);
    // Whether a claim's reply gives what its success needs: usable awards, of the kinds the
    // mail carries (the tip when not).
    bool awardsFit(const GmReceiveResp& reply) const;

    // Called with the mail's id after a claim the server accepted (the mailbox's updateList).
    void setIdCallback(cocos2d::CDelegate1<int> callback) { idCallback = std::move(callback); }

    const MailF& getMail() const { return mail; }
    cocos2d::CCNode* getSceneRoot() const { return sceneRoot; }

private:
    void placeAttachments();

    cocos2d::CCNode* sceneRoot = nullptr;  // child of the screen
    MailF mail;
    cocos2d::CDelegate1<int> idCallback;
};
