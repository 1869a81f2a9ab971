/*
 * Shows ten VIP pages in a horizontal table that settles on whole pages after a drag or an arrow
 * press. The strip's x offset is the one record of the current page: 0 is the first page, -596 the
 * second, -5364 the last. A drag goes from ccTouchEnded through dragMode to setlistRunning, and
 * finishRunningEnd then snaps the strip and updates marker and arrows; the arrow handlers compute
 * their target themselves and update both at once. VipCell fills one page from the VIP tables.
 * Page indexes start at 0, VIP levels at 1.
 */
#include "vipDetailLayer.h"

#include "DataBaseTable.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "StringUtil.h"
#include "WzModelCenter.h"
#include "missingart.h"
#include "vipDescs_vipDescs.h"
#include "vips_vips.h"
#include "cocos2d.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

// Returns a node in every case, so callers use the result without a null test. A file that
// missingart already knows is not read; a failed read is noted there. The node is autoreleased and
// has to be added to a parent to stay alive.
CCNode* readScene(const char* file, CCObject* owner, const char* who) {
    CCNode* root = nullptr;
    if (!missingart::known(file)) {
        CCBReader* reader = new CCBReader(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
        root = reader->readNodeGraphFromFile(file, owner);
        reader->release();
        if (!root) missingart::note(file, who, "an empty page stands in");
    }
    return root ? root : CCNode::create();
}

// A missing child, or one that is not a CCLabelTTF, is left alone. The parent itself must not be
// null.
void setNumber(CCNode* parent, int tag, int value) {
    if (auto* label = dynamic_cast<CCLabelTTF*>(parent->getChildByTag(tag)))
        label->setString(StringUtil::Format("%d", value).c_str());
}

}  // namespace

vipDetailLayer* vipDetailLayer::open(int nextLvNum) {
    vipDetailLayer* vip = create(nextLvNum);
    if (vip) RootLayer::getInstance()->addDialog(vip, true, true, 5, true);
    return vip;
}

// A failed init drops the only reference, which deletes the layer; on success the autorelease pool
// holds it until a parent retains it.
vipDetailLayer* vipDetailLayer::create(int nextLvNum) {
    auto* vip = new vipDetailLayer();
    if (vip->init(nextLvNum)) {
        vip->autorelease();
        return vip;
    }
    vip->release();
    return nullptr;
}

vipDetailLayer::~vipDetailLayer() = default;

// Builds the frame, the strip and the buttons, then fills in the player's numbers. The argument
// only feeds the next-level label; the level and recharge numbers come from the login data and the
// VIP table.
bool vipDetailLayer::init(int next) {
    if (!WzLayer::init()) return false;
    nextLvNum = next;
    touchPriority = kTouchPriority;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    sceneRoot = readScene(kSceneFile, this, "vipDetailLayer");
    sceneRoot->setPosition(designOffset);
    addChild(sceneRoot);

    tableView = CCTableView::create(this, CCSize(kPageWidth, kPageHeight));
    tableView->setDirection(kCCScrollViewDirectionHorizontal);
    // With bouncing off the strip stops at its ends, so its x stays between -5364 and 0.
    tableView->setBounceable(false);
    tableView->setVerticalFillOrder(kCCTableViewFillTopDown);
    tableView->setTag(kTableTag);
    // A lower number is served first. The layer swallows the touches it claims, so the strip and
    // the buttons need -21 against the layer's -20 to get them at all.
    tableView->setTouchPriority(touchPriority - 1);
    tableView->setAnchorPoint(CCPoint(0, 0));
    tableView->setPosition(CCPoint(330, 90));
    tableView->setDelegate(this);
    sceneRoot->addChild(tableView);
    // Comes after the direction and fill order are set, so that the cells are laid out side by
    // side.
    tableView->reloadData();
    initBtn();

    const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    // Without login data the player counts as VIP level 0, and the row looked up for the next
    // level is then 1.
    const int vipLevel = login ? login->characters().viplevel() : 0;
    setNumber(sceneRoot, kVipLevelLabel, vipLevel);
    // The top level has no row for a next one: the label then stays hidden.
    const vips_vips nextRow = DataBaseTable<vips_vips>::findDataById(vipLevel + 1);
    const bool hasNext = nextRow.id != kRecordNotFound && nextRow.next_lv != vips_vips::kNoNextLevel;
    if (CCNode* label = sceneRoot->getChildByTag(kNextRechargeLabel)) {
        if (hasNext) setNumber(sceneRoot, kNextRechargeLabel, nextRow.next_lv);
        label->setVisible(hasNext);
    }
    if (CCNode* label = sceneRoot->getChildByTag(kNextLevelLabel)) {
        setNumber(sceneRoot, kNextLevelLabel, nextLvNum);
        label->setVisible(nextLvNum != 0);
    }
    CCLog("vip.next_lv%d%d", hasNext ? nextRow.next_lv : -1, vipLevel);
    return true;
}

// Connects the buttons by tag and skips those the scene lacks. sceneRoot must already be in place.
void vipDetailLayer::initBtn() {
    struct Wire {
        int tag;
        SEL_CCControlHandler action;
    } wires[] = {{kBackButton, cccontrol_selector(vipDetailLayer::onBackBtnCall)},
                 {kCloseButton, cccontrol_selector(vipDetailLayer::onCloseBtnCall)},
                 {kPreviousButton, cccontrol_selector(vipDetailLayer::onFrontVipBtnCall)},
                 {kNextButton, cccontrol_selector(vipDetailLayer::onBackVipBtnCall)}};
    for (const Wire& w : wires) {
        auto* button = dynamic_cast<CCControlButton*>(sceneRoot->getChildByTag(w.tag));
        if (!button) continue;
        button->setTouchPriority(touchPriority - 1);
        button->addTargetWithActionForControlEvents(this, w.action, CCControlEventTouchUpInside);
        // The button's x counts from the scene root, which is itself shifted by designOffset, so
        // the shift is taken off. With a window of 1136 and a shift of 88 the result is 998, which
        // shows at 1086, 50 from the right edge.
        if (w.tag == kCloseButton) button->setPositionX(winSize.width - 50 - designOffset.x);
        // The strip opens on the first page, which has no previous one. onVipBtnHideorShow takes
        // over once the page changes.
        if (w.tag == kPreviousButton) button->setVisible(false);
        // Lifts the arrows above the table, which was added with z order 0.
        if (w.tag == kPreviousButton || w.tag == kNextButton) button->setZOrder(2);
    }
}

unsigned int vipDetailLayer::numberOfCellsInTableView(CCTableView*) {
    return kPages;
}

CCSize vipDetailLayer::tableCellSizeForIndex(CCTableView*, unsigned int) {
    return CCSize(kPageWidth, kPageHeight);
}

// Turns the table's index into a VIP level, so index 0 is level 1 and index 9 is level 10.
CCTableViewCell* vipDetailLayer::tableCellAtIndex(CCTableView*, unsigned int index) {
    auto* cell = new VipCell();
    cell->autorelease();
    cell->init(static_cast<int>(index) + 1);
    cell->setTag(static_cast<int>(index));
    return cell;
}

int vipDetailLayer::stripX() const {
    return static_cast<int>(tableView->getContentOffset().x);
}

// Only picks a direction; setlistRunning turns it into a page from where the strip then stands. A
// drag of 100 gives 1, -100 gives 2, -50 gives 1 and 50 gives 2; no movement gives 0.
int vipDetailLayer::dragMode(float dx) {
    if (dx > kDragThreshold || (dx > -kDragThreshold && dx < 0)) return 1;
    if (dx < -kDragThreshold || (dx > 0 && dx <= kDragThreshold)) return 2;
    return 0;
}

// The division rounds toward zero, so base is the page edge at or to the right of the strip's x.
// Starting at -596, a drag of -100 leaves the strip at -696: base is -596 and mode 2 goes on to
// -1192. A drag of 100 leaves it at -496: base is 0 and mode 1 goes to the previous page. A drag
// of 50 leaves -546: base is 0 and mode 2 returns to -596.
void vipDetailLayer::setlistRunning(int mode) {
    const int page = static_cast<int>(kPageWidth);
    const int base = stripX() / page * page;
    const int target = mode == 1 ? base : base - page;
    CCLog(mode == 1 ? "setlistrun1%f" : "setlistrun2%f", static_cast<double>(target));
    const int targetPage = -target / page;
    // On the last page mode 2 would aim at -5960, page index 10, and is dropped here.
    if (targetPage < 0 || targetPage >= kPages) return;
    tableView->setContentOffsetInDuration(CCPoint(static_cast<float>(target), 0), 0.1f);
    // The delay of 0.2 s is longer than the 0.1 s scroll, so the strip has had time to arrive when
    // the final snap reads its x.
    scheduleOnce(schedule_selector(vipDetailLayer::finishRunningEnd), 0.2f);
}

// Rounds to the nearest page. At x = -1190 base is -596 and r is -594, below -298, so base becomes
// -1192 and page index 2 is shown; at -600 r is -4 and base stays -596.
void vipDetailLayer::finishRunningEnd(float) {
    const int page = static_cast<int>(kPageWidth);
    const int x = stripX();
    int base = x / page * page;
    const int r = x - base;
    CCLog("iOffset%d", r);
    if (r < -page / 2) base -= page;
    tableView->setContentOffsetInDuration(CCPoint(static_cast<float>(base), 0), 0.01f);
    const int shown = -base / page;
    if (sceneRoot->getChildByTag(kMarker)) {
        moveMarkerTo(shown);
        onVipBtnHideorShow(shown);
    }
}

// Dot tags run from 11 to 20 for page indexes 0 to 9. The marker has tag 21, so an eleventh page
// would need other tags.
void vipDetailLayer::moveMarkerTo(int page) {
    CCNode* marker = sceneRoot->getChildByTag(kMarker);
    CCNode* dot = sceneRoot->getChildByTag(page + kFirstDot);
    if (marker && dot) marker->setPosition(dot->getPosition());
}

void vipDetailLayer::onVipBtnHideorShow(int page) {
    CCNode* previous = sceneRoot->getChildByTag(kPreviousButton);
    CCNode* next = sceneRoot->getChildByTag(kNextButton);
    if (previous) previous->setVisible(page > 0);
    if (next) next->setVisible(page < kPages - 1);
}

// Goes to the previous page. From the third page at -1192, k is -2 and the target -596; on the
// first page the target would be 596, index -1, and nothing moves.
void vipDetailLayer::onFrontVipBtnCall(CCObject*, unsigned int) {
    playButtonSound();
    const int page = static_cast<int>(kPageWidth);
    const int k = stripX() / page;
    const int target = (k + 1) * page;
    const int shown = -target / page;
    if (shown < 0 || shown >= kPages) return;
    tableView->setContentOffsetInDuration(CCPoint(static_cast<float>(target), 0), 0.3f);
    if (sceneRoot->getChildByTag(kMarker)) {
        moveMarkerTo(shown);
        onVipBtnHideorShow(shown);
    }
}

// The mirror of onFrontVipBtnCall: from 0 the target is -596, and from -5364 it would be -5960,
// index 10, which is refused. Marker and arrows change at once, not after the 0.3 s scroll.
void vipDetailLayer::onBackVipBtnCall(CCObject*, unsigned int) {
    playButtonSound();
    const int page = static_cast<int>(kPageWidth);
    const int k = stripX() / page;
    const int target = (k - 1) * page;
    const int shown = -target / page;
    if (shown < 0 || shown >= kPages) return;
    tableView->setContentOffsetInDuration(CCPoint(static_cast<float>(target), 0), 0.3f);
    if (sceneRoot->getChildByTag(kMarker)) {
        moveMarkerTo(shown);
        onVipBtnHideorShow(shown);
    }
}

// Retain with autorelease keeps the layer alive until the pool is drained, so dismissing it cannot
// delete it while its own button handler runs.
void vipDetailLayer::onBackBtnCall(CCObject*, unsigned int) {
    playButtonSound();
    retain();
    autorelease();
    RootLayer::getInstance()->dismissDialog(this, true);
}

void vipDetailLayer::onCloseBtnCall(CCObject*, unsigned int) {
    playButtonSound();
    retain();
    autorelease();
    RootLayer::getInstance()->dismissAllDialog();
}

bool vipDetailLayer::ccTouchBegan(CCTouch* touch, CCEvent*) {
    touchStartX = touch->getLocation().x;
    return true;
}

void vipDetailLayer::ccTouchMoved(CCTouch*, CCEvent*) {}

void vipDetailLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

// Uses the start x that ccTouchBegan stored. The sign is that of the finger's move: positive is to
// the right, toward earlier pages.
void vipDetailLayer::ccTouchEnded(CCTouch* touch, CCEvent*) {
    lastDrag = touch->getLocation().x - touchStartX;
    CCLog("m_fDev%f", static_cast<double>(lastDrag));
    if (const int mode = dragMode(lastDrag)) setlistRunning(mode);
}

void vipDetailLayer::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}

void vipDetailLayer::scrollViewDidScroll(CCScrollView*) {}

void vipDetailLayer::scrollViewDidZoom(CCScrollView*) {}

void vipDetailLayer::tableCellTouched(CCTableView*, CCTableViewCell*) {}

// ---- a page ----

VipCell::~VipCell() = default;

// Fills the page for one level, counted from 1. When the table has no row for the level, the
// recharge label keeps the scene's own text.
void VipCell::init(int level) {
    root = readScene(kSceneFile, this, "VipCell");
    root->setPosition(CCPointZero);
    addChild(root);
    setNumber(root, kLevelLabel, level);
    const vips_vips row = DataBaseTable<vips_vips>::findDataById(level);
    if (row.id != kRecordNotFound) setNumber(root, kRechargeLabel, row.recharge_to_next);
    std::vector<vipDescs_vipDescs> lines = vipDescs_vipDescs::linesOf(level);
    // Lines beyond the page's room would be written into the line marks.
    if (lines.size() > static_cast<size_t>(kLineRoom)) {
        CCLog("VIP page %d: %zu description lines, %d shown", level, lines.size(), kLineRoom);
        lines.resize(static_cast<size_t>(kLineRoom));
    }
    // Line i pairs label 21 + i with mark 31 + i, so the third line uses 23 and 33. A missing
    // label skips only the text; its mark is already visible.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (CCNode* mark = root->getChildByTag(kFirstMark + static_cast<int>(i))) mark->setVisible(true);
        auto* label = dynamic_cast<CCLabelTTF*>(root->getChildByTag(kFirstLine + static_cast<int>(i)));
        if (!label) continue;
        if (i + 1 == lines.size()) {
            // A long last line wraps.
            label->setPositionY(label->getPositionY() - 15);
            label->setDimensions(CCSize(400, 50));
        }
        label->setVisible(true);
        label->setString(lines[i].description.c_str());
    }
    CCNode* marker = root->getChildByTag(kMarker);
    // Places for levels 1 to 10 have tags 11 to 20. Level 11 would give 21, the tag of the first
    // description line.
    if (CCNode* place = root->getChildByTag(level + 10)) {
        if (marker) marker->setPosition(place->getPosition());
    }
}

void VipCell::draw() {
    CCNode::draw();
}
