/*
 * Fetches the mail list from the server and shows it as table rows built on demand. init builds
 * the scene and an empty table, then sends the request; onHttpResponse splits an accepted reply
 * into unreadList and readList, and insertIntoFriendList sorts both and joins them into shownList,
 * the list the table callbacks read. Opening an unread mail moves it from one part to the other
 * and rebuilds shownList, while updateList erases a mail from all three lists. Row numbers serve
 * as indexes into shownList, so a change to it has to be followed by reloadData.
 */
#include "WzSystemMessageLayer.h"

#include "RequestCenter.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "StringUtil.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "WzNoticeDetailLayer.h"
#include "WzSystemMessageItemCell.h"
#include "missingart.h"
#include "CCDirector.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"
#include "include/CCProtocols.h"
#include "network/CCHttpRequest.h"
#include "network/CCHttpResponse.h"
#include "platform/CCCommon.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

#include <algorithm>
#include <memory>
#include <strings.h>

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

// The cast gives null for a null node as well as for a node that is no label, so the result of
// getChildByTag can be passed in unchecked.
void setText(CCNode* node, const std::string& text) {
    if (CCLabelProtocol* label = dynamic_cast<CCLabelProtocol*>(node)) label->setString(text.c_str());
}

// Newest first, for both parts of the list.
bool readFalse(const MailF& a, const MailF& b) {
    return a.sendtime() > b.sendtime();
}

// The comparison has to stay strict: std::sort requires that two mails with the same sendtime
// compare false both ways, which >= would break.
bool readTrue(const MailF& a, const MailF& b) {
    return a.sendtime() > b.sendtime();
}

// Request tags are text, so the number is turned into text before comparing: 1001 matches "1001".
bool tagIs(CCHttpResponse* response, int tag) {
    const char* text = response->getHttpRequest() ? response->getHttpRequest()->getTag() : "";
    return strcasecmp(text, std::to_string(tag).c_str()) == 0;
}

}  // namespace

WzSystemMessageLayer* WzSystemMessageLayer::create() {
    WzSystemMessageLayer* layer = new WzSystemMessageLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

WzSystemMessageLayer::~WzSystemMessageLayer() = default;

// Fails only when the base layer does. A missing scene file gives an empty root instead, and the
// lookups by tag below then find nothing and are skipped.
bool WzSystemMessageLayer::init() {
    if (!WzLayer::init()) return false;
    touchPriority = kDefaultTouchPriority;
    sceneRoot =
        missingart::readScene(kSceneFile, this, "WzSystemMessageLayer", "the mailbox stands as a bare table");
    if (!sceneRoot) sceneRoot = CCNode::create();
    addChild(sceneRoot);
    for (int tag : {11, 12, 13}) {
        if (CCNode* node = sceneRoot->getChildByTag(tag)) node->setVisible(false);
    }
    for (int tag : {20, 21, 22}) {
        if (CCNode* node = sceneRoot->getChildByTag(tag)) node->setVisible(true);
    }

    CCNode* area = sceneRoot->getChildByTag(kTableArea);
    // Without the area node the table gets room for four rows: 960 wide and 4 * 104 = 416 high.
    const CCSize size = area ? area->getContentSize() : CCSize(kRowWidth, 4 * kRowHeight);
    tableView = CCTableView::create(this, size);
    tableView->setDirection(kCCScrollViewDirectionVertical);
    // The area's lower-left corner: the same as its position for an anchor of (0, 0), and still
    // right for an area centred on a window wider than the design area.
    if (area) tableView->setPosition(area->boundingBox().origin);
    tableView->setVerticalFillOrder(kCCTableViewFillTopDown);
    tableView->setDelegate(this);
    tableView->setTouchPriority(touchPriority);
    CCNode* parent = area && area->getParent() ? area->getParent() : sceneRoot;
    parent->addChild(tableView, 10000);
    // The area node only marks the table's place. Its size, position and parent have been read by
    // now, so it can go; the pointer must not be used after this block.
    if (area) {
        area->setVisible(false);
        area->removeFromParentAndCleanup(true);
    }

    if (auto* exit = dynamic_cast<CCControl*>(sceneRoot->getChildByTag(kExitButton))) {
        exit->addTargetWithActionForControlEvents(
            this, cccontrol_selector(WzSystemMessageLayer::exitButtonCallBack), CCControlEventTouchUpInside);
    }
    // Sent last, when the table that shows the reply exists. Until the reply is accepted shownList
    // is empty and the table has no rows.
    RequestCenter::getSingleton()->sendGetSystemMessageList(
        this, httpresponse_selector(WzSystemMessageLayer::onHttpResponse), "gm", "notices", kListTag);
    return true;
}

// Claims each touch offered to the layer. As the layer is registered with swallowing on, a claimed
// touch does not reach targeted delegates that come after it.
bool WzSystemMessageLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    return true;
}

void WzSystemMessageLayer::ccTouchMoved(CCTouch*, CCEvent*) {}

void WzSystemMessageLayer::ccTouchEnded(CCTouch*, CCEvent*) {}

void WzSystemMessageLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

void WzSystemMessageLayer::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}

void WzSystemMessageLayer::scrollViewDidScroll(CCScrollView*) {}

void WzSystemMessageLayer::scrollViewDidZoom(CCScrollView*) {}

void WzSystemMessageLayer::exitButtonCallBack(CCObject*, unsigned int) {
    playButtonSound();
    RootLayer::getInstance()->dismissAllDialog();
}

// Serves both requests of this screen, told apart by tag. Loading is stopped for either reply
// before the tag is tested, since the read notice's reply goes no further than that test.
void WzSystemMessageLayer::onHttpResponse(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* data = WzModel::replyBody(response);
    if (!data) return;
    WzLoading::stopLoading();
    if (!tagIs(response, kListTag)) return;  // the "gm" / "read" reply is not read
    // A refused list leaves the mailbox as it was.
    if (!WzModel::acceptReply(&reply, data, nullptr, 480, 320)) return;
    unreadList.clear();
    readList.clear();
    for (const MailF& mail : reply.mailfs()) (mail.fread() ? readList : unreadList).push_back(mail);
    insertIntoFriendList();
}

// Rebuilds shownList from its two parts. Each part is sorted by itself, so an old unread mail
// still stands above a newer read one: unread 100 and 300 with read 200 and 900 give 300, 100,
// 900, 200.
void WzSystemMessageLayer::insertIntoFriendList() {
    std::sort(unreadList.begin(), unreadList.end(), readFalse);
    std::sort(readList.begin(), readList.end(), readTrue);
    shownList.clear();
    shownList.insert(shownList.end(), unreadList.begin(), unreadList.end());
    shownList.insert(shownList.end(), readList.begin(), readList.end());
    if (tableView) tableView->reloadData();
}

// Shows the largest unit that is at least one, with the remainder dropped. 90,000,000 ms are 1500
// minutes, 25 hours and 1 day, so the text says 1 day; 59,999 ms make 0 minutes and give the empty
// text, as does a negative time.
std::string WzSystemMessageLayer::deletionText(std::int64_t leftMs) {
    const std::int64_t minutes = leftMs / 1000 / 60;
    const std::int64_t hours = minutes / 60;
    const std::int64_t days = hours / 24;
    if (days > 0) return StringUtil::Format("(%d天后删除)", static_cast<int>(days));
    if (hours > 0) return StringUtil::Format("(%d小时后删除)", static_cast<int>(hours));
    if (minutes > 0) return StringUtil::Format("(%d分钟后删除)", static_cast<int>(minutes));
    return "";
}

unsigned int WzSystemMessageLayer::numberOfCellsInTableView(CCTableView*) {
    return static_cast<unsigned int>(shownList.size());
}

CCSize WzSystemMessageLayer::tableCellSizeForIndex(CCTableView*, unsigned int) {
    return CCSize(kRowWidth, kRowHeight);
}

// Builds a new cell on each call and reuses none, so no text or visible group is left over from
// another mail. An index past the list still returns a cell, only without a mail in it.
CCTableViewCell* WzSystemMessageLayer::tableCellAtIndex(CCTableView*, unsigned int index) {
    WzSystemMessageItemCell* cell = WzSystemMessageItemCell::create();
    if (index >= shownList.size()) return cell;
    const MailF mail = shownList[index];
    CCNode* group = cell->getSceneRoot()->getChildByTag(mail.fread() ? WzSystemMessageItemCell::kReadGroup
                                                                     : WzSystemMessageItemCell::kUnreadGroup);
    if (!group) return cell;
    group->setVisible(true);
    setText(group->getChildByTag(1), StringUtil::Format("发件人：%s", mail.sendername().c_str()));
    const std::string deletion = deletionText(mail.lefttime());
    if (!deletion.empty()) setText(group->getChildByTag(2), deletion);
    setText(group->getChildByTag(3), mail.subject());
    setText(group->getChildByTag(14), StringUtil::formatDate(static_cast<long>(mail.sendtime() / 1000)));
    return cell;
}

// The cell's index is the row number, which is also the mail's place in shownList.
void WzSystemMessageLayer::tableCellTouched(CCTableView*, CCTableViewCell* cell) {
    if (cell) openMail(cell->getIdx());
}

// Shows the detail first, then does the read bookkeeping, which runs only for a mail still marked
// unread. A second opening therefore sends no second notice.
void WzSystemMessageLayer::openMail(unsigned int index) {
    if (index >= shownList.size()) return;
    WzNoticeDetailLayer* detail = new WzNoticeDetailLayer();
    if (!detail->init(shownList[index])) {
        delete detail;
        return;
    }
    detail->autorelease();
    // The detail may outlive the list's place in the dialog stack: the callback keeps it.
    retain();
    // The retain above is paired with the release in this deleter. It runs when the last copy of
    // the callback is destroyed, so the list stays alive as long as the callback can be called.
    std::shared_ptr<WzSystemMessageLayer> keep(this, [](WzSystemMessageLayer* list) { list->release(); });
    detail->setIdCallback([keep](int mailId) { keep->updateList(mailId); });
    RootLayer::getInstance()->addDialog(detail, true, true, 0, true);
    // A reference into shownList, so the flag set below also changes the shown entry. It is
    // dangling once insertIntoFriendList has cleared that list and must not be used after that
    // call.
    MailF& mail = shownList[index];
    CCLog("===%d==", mail.id());
    if (mail.fread()) return;
    const int id = mail.id();
    auto unread =
        std::find_if(unreadList.begin(), unreadList.end(), [id](const MailF& m) { return m.id() == id; });
    if (unread != unreadList.end()) unreadList.erase(unread);
    // Set before the copy goes into readList, because tableCellAtIndex picks the read or unread
    // group by this flag.
    mail.set_fread(true);
    readList.push_back(mail);
    RequestCenter::getSingleton()->sendHadreadSystemMessage(
        this, httpresponse_selector(WzSystemMessageLayer::onHttpResponse), "gm", "read", id,
        static_cast<int>(mail.type()), kReadTag);
    insertIntoFriendList();
}

// Erases the first mail with this id from each list; an id that is not found changes nothing.
// Erasing keeps the order of the rest, so no new sort is needed before the reload.
void WzSystemMessageLayer::updateList(int mailId) {
    for (std::vector<MailF>* list : {&shownList, &unreadList, &readList}) {
        auto it =
            std::find_if(list->begin(), list->end(), [mailId](const MailF& m) { return m.id() == mailId; });
        if (it != list->end()) list->erase(it);
    }
    if (tableView) tableView->reloadData();
}
