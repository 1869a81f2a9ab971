/*
 * Builds the activities page from a bottom bar, a background, a title and a table of three rows,
 * for which the page is both data source and delegate. Row index plus one is the kind an
 * ActivityCell builds its buttons from. The table reports a tap here, the page arms that cell, and
 * the cell's own button callback then does the work. The event data requested at the end of init
 * only updates g_iNextLvNum, which the VIP button reads when pressed.
 */
#include "ActivityLayer.h"

#include "ActivityCell.h"
#include "EventsCommon.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "mesk.pb.h"
#include "cocos2d.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "network/CCHttpClient.h"
#include "network/CCHttpResponse.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

using namespace cocos2d;
using namespace cocos2d::extension;

int g_iNextLvNum = 0;

ActivityLayer* ActivityLayer::open() {
    ActivityLayer* page = create();
    if (page) RootLayer::getInstance()->addDialog(page, true, true, 2, true);
    return page;
}

// Autorelease hands over the creation reference, so a caller that wants to keep the page must
// retain it or add it to a parent. A failed init is released at once.
ActivityLayer* ActivityLayer::create() {
    auto* page = new ActivityLayer();
    if (page->init()) {
        page->autorelease();
        return page;
    }
    page->release();
    return nullptr;
}

// Pairs with the load in init: the sheet's frames stay in the shared cache as long as the page
// lives.
ActivityLayer::~ActivityLayer() {
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kSheet);
}

bool ActivityLayer::init() {
    if (!WzLayer::init()) return false;
    // The member must be set as well, because registerWithTouchDispatcher and the close button's
    // priority read it.
    touchPriority = kTouchPriority;
    setTouchPriority(kTouchPriority);
    // Loaded before initList, whose reloadData already builds rows with their buttons.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kSheet);
    // Must precede initList and the close button, which both take their place from bottomBar's
    // height.
    initBG();
    initList();
    const float B = bottomBar->getContentSize().height;
    // Priority -10 is served before the page's own -9; otherwise the page, which swallows touches,
    // would take the press.
    CCControlButton* close = EventsCommon::button("shut_btn.png", CCSize(70, 70), touchPriority - 1, this,
                                                  cccontrol_selector(ActivityLayer::shutButtonCallBack));
    close->setAnchorPoint(CCPoint(1, 0.5f));
    close->setPosition(CCPoint(winSize.width - 30, B / 2));
    addChild(close);
    RequestCenter::getSingleton()->sendOnlyLabelInfo(
        this, httpresponse_selector(ActivityLayer::onHttpRequestActivityData), "event", "data");
    return true;
}

// The background stands on top of the bar. If the pictures have the sizes passed here, the bar
// ends at 90, the background reaches 550 and the title, starting at 525, overlaps it by 25.
void ActivityLayer::initBG() {
    bottomBar =
        EventsCommon::imageOrBlank("public/people_bg_bottom.jpg", CCSize(winSize.width, 90), "ActivityLayer");
    bottomBar->setAnchorPoint(CCPoint(0.5f, 0));
    bottomBar->setPosition(CCPoint(winSize.width / 2, 0));
    addChild(bottomBar);
    background =
        EventsCommon::imageOrBlank("public/friend_bg.jpg", CCSize(winSize.width, 460), "ActivityLayer");
    background->setAnchorPoint(CCPoint(0.5f, 0));
    background->setPosition(CCPoint(winSize.width / 2, bottomBar->getContentSize().height));
    addChild(background);
    CCSprite* title =
        EventsCommon::imageOrBlank("public/friend_title_bg.png", CCSize(400, 60), "ActivityLayer");
    title->setAnchorPoint(CCPoint(0.5f, 0));
    title->setPosition(CCPoint(winSize.width / 2, 525));
    addChild(title);
}

// Three rows of 176 make 528 in a view 435 high, so the list scrolls by 93. Direction, fill order
// and delegate are set before reloadData lays out the rows.
void ActivityLayer::initList() {
    tableView = CCTableView::create(this, CCSize(winSize.width, kListHeight));
    tableView->setDirection(kCCScrollViewDirectionVertical);
    tableView->setVerticalFillOrder(kCCTableViewFillTopDown);
    tableView->setTag(kTableTag);
    // Lower numbers are served first: the list at -20 handles a touch before the row buttons at
    // -10, so a tap arms the cell before its button fires.
    tableView->setTouchPriority(kListTouchPriority);
    tableView->setAnchorPoint(CCPoint(0, 0));
    tableView->setPosition(CCPoint(0, bottomBar->getContentSize().height));
    tableView->setDelegate(this);
    addChild(tableView);
    tableView->reloadData();
}

void ActivityLayer::shutButtonCallBack(CCObject*, unsigned int) {
    playButtonSound();
    // Dismissing may drop the last reference while the button's callback is still running; the
    // autorelease pool keeps the page alive until that has returned.
    retain();
    autorelease();
    RootLayer::getInstance()->dismissAllDialog();
}

// A refused reply, or one without the field, leaves the earlier number in place.
void ActivityLayer::onHttpRequestActivityData(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    EventDataResp reply;
    if (WzModel::acceptReply(&reply, body, nullptr, 480, 320) && reply.has_nextlvnum())
        g_iNextLvNum = reply.nextlvnum();
    WzLoading::stopLoading();
}

unsigned int ActivityLayer::numberOfCellsInTableView(CCTableView*) {
    return kRows;
}

CCSize ActivityLayer::tableCellSizeForIndex(CCTableView*, unsigned int) {
    return CCSize(kRowWidth, kRowHeight);
}

// A new cell has kind 0, which matches no row, so it is always built: index 0 becomes kind 1,
// index 2 kind 3. A cell that already has the right kind keeps its buttons.
CCTableViewCell* ActivityLayer::tableCellAtIndex(CCTableView* table, unsigned int index) {
    auto* cell = dynamic_cast<ActivityCell*>(table->dequeueCell());
    if (!cell) {
        cell = new ActivityCell();
        cell->autorelease();
    }
    // A reused cell takes the kind of the row it now shows.
    if (cell->getKind() != static_cast<int>(index) + 1) cell->init(static_cast<int>(index) + 1);
    cell->setTag(static_cast<int>(index));
    return cell;
}

void ActivityLayer::tableCellTouched(CCTableView*, CCTableViewCell* cell) {
    CCLog(">>>>>走过");
    if (auto* row = dynamic_cast<ActivityCell*>(cell)) row->SetTouchCell(true);
}

void ActivityLayer::scrollViewDidScroll(CCScrollView*) {}

void ActivityLayer::scrollViewDidZoom(CCScrollView*) {}

// Claiming every touch, with swallowing on, keeps touches from handlers of later priority behind
// the page.
bool ActivityLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    return true;
}

void ActivityLayer::ccTouchMoved(CCTouch*, CCEvent*) {}

void ActivityLayer::ccTouchEnded(CCTouch*, CCEvent*) {}

void ActivityLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

void ActivityLayer::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}
