#pragma once
// The mailbox: the system mails and notices the server keeps for the character ("gm" /
// "notices"), unread mails first and read ones after, each part newest first, in a table
// built over "ccb/friend.ccbi" (whose hired-friend parts it hides). Tapping a row opens the
// mail's detail (WzNoticeDetailLayer) framed on top; an unread mail is marked read at once
// and the server is told ("gm" / "read"), once. A mail whose attachments are claimed leaves
// the list through the detail's id callback. Opened framed by the hub; main thread only.
#include "WzLayer.h"
#include "extensions/GUI/CCScrollView/CCTableView.h"
#include "mesk.pb.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cocos2d {
namespace extension {
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

class WzSystemMessageLayer : public WzLayer,
                             public cocos2d::extension::CCTableViewDataSource,
                             public cocos2d::extension::CCTableViewDelegate {
public:
    static constexpr const char* kSceneFile = "ccb/friend.ccbi";
    enum Tag {
        kTableArea = 10,
        kExitButton = 999,
    };
    static constexpr float kRowWidth = 960;
    static constexpr float kRowHeight = 104;
    static constexpr int kListTag = 1001;
    static constexpr int kReadTag = 1003;

    static WzSystemMessageLayer* create();
    ~WzSystemMessageLayer() override;
    bool init() override;

    bool ccTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchMoved(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchCancelled(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void registerWithTouchDispatcher() override;
    void scrollViewDidScroll(cocos2d::extension::CCScrollView* view) override;
    void scrollViewDidZoom(cocos2d::extension::CCScrollView* view) override;
    void tableCellTouched(cocos2d::extension::CCTableView* table,
                          cocos2d::extension::CCTableViewCell* cell) override;
    cocos2d::CCSize tableCellSizeForIndex(cocos2d::extension::CCTableView* table,
                                          unsigned int index) override;
    cocos2d::extension::CCTableViewCell* tableCellAtIndex(cocos2d::extension::CCTableView* table,
                                                          unsigned int index) override;
    unsigned int numberOfCellsInTableView(cocos2d::extension::CCTableView* table) override;

    void exitButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void onHttpResponse(cocos2d::extension::CCHttpClient* client,
                        cocos2d::extension::CCHttpResponse* response);
    // The detail's id callback: the claimed mail leaves every list.
    void updateList(int mailId);
    // Opens mail `index` of the shown list, as a tap on its row does.
    void openMail(unsigned int index);

    // The deletion text for the milliseconds left, or empty to keep the label's own text.
    static std::string deletionText(std::int64_t leftMs);

    // What the screen holds (tests and diagnostics).
    const std::vector<MailF>& getShownList() const { return shownList; }
    const std::vector<MailF>& getUnreadList() const { return unreadList; }
    const std::vector<MailF>& getReadList() const { return readList; }
    cocos2d::extension::CCTableView* getTableView() const { return tableView; }
    cocos2d::CCNode* getSceneRoot() const { return sceneRoot; }

private:
    void insertIntoFriendList();

    cocos2d::CCNode* sceneRoot = nullptr;                  // child of the screen
    cocos2d::extension::CCTableView* tableView = nullptr;  // in the node tree
    GmNoticesResp reply;
    std::vector<MailF> shownList;
    std::vector<MailF> unreadList;
    std::vector<MailF> readList;
};
