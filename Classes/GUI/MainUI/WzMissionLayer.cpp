/*
 * Builds the missions screen around a table whose data source and delegate are the layer itself.
 * init wires the buttons, puts the table where the scene marks its place and requests the list;
 * the reply fills two vectors, and currentTab decides which one the table shows. A row button
 * leads to a claim or to another screen. Claims share pendingRow, set when the request goes out
 * and used by onHttpResponse to find the row to change. Replies can arrive after the screen has
 * closed, so handlers ask onStage before touching the table or navigating.
 */
#include "WzMissionLayer.h"

#include "AnalyticsReporter.h"
#include "DataBaseTable.h"
#include "MissionGoTo.h"
#include "RequestCenter.h"
#include "RewardMerge.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "StringUtil.h"
#include "UserInfoParam.h"
#include "WzConfirmDialog.h"
#include "WzHeroSprite.h"
#include "WzLoading.h"
#include "WzMaterialSrpite.h"
#include "WzMissionItemCell.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "WzWeaponSrpite.h"
#include "dailyMissions_dailyMissions.h"
#include "equips_equips.h"
#include "items_items.h"
#include "missingart.h"
#include "missions_missions.h"
#include "cocos2d.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"
#include "network/CCHttpClient.h"
#include "network/CCHttpRequest.h"
#include "network/CCHttpResponse.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

#include <strings.h>

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

// Passed to acceptReply and incompleteReply as the position for their tips.
constexpr float kTipX = 480;
constexpr float kTipY = 320;
// Title colour of the tab being left; the tab being entered gets kTabPressedColour.
const ccColor3B kTabColour = {130, 84, 12};
const ccColor3B kTabPressedColour = {255, 255, 255};

// Null for a null name or a frame that is not in the cache. Callers test the result and keep the
// picture already in place, so frames that are not loaded cost a picture and not the row.
CCSpriteFrame* cachedFrame(const char* name) {
    return name ? CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name) : nullptr;
}

// Does nothing when the parent is null, the tag is absent or the node is not a CCLabelTTF, so rows
// can be filled from a scene that lacks some labels.
void setLabel(CCNode* parent, int tag, const std::string& text) {
    if (auto* label = parent ? dynamic_cast<CCLabelTTF*>(parent->getChildByTag(tag)) : nullptr)
        label->setString(text.c_str());
}

CCControlButton* buttonIn(CCNode* parent, int tag) {
    return parent ? dynamic_cast<CCControlButton*>(parent->getChildByTag(tag)) : nullptr;
}

// The request carries its tag as text, so the number is turned into text for the comparison: 1001
// matches "1001". A response without a request or a tag matches nothing.
bool tagIs(CCHttpResponse* response, int tag) {
    const char* t = response && response->getHttpRequest() ? response->getHttpRequest()->getTag() : nullptr;
    return t && strcasecmp(t, std::to_string(tag).c_str()) == 0;
}

}  // namespace

// Returns a layer the caller does not own: autorelease gives up the reference from new, and the
// dialog stack has to keep the screen alive. A failed init releases it at once and returns null.
// init has already sent the list request when addDialog runs, and the reply is used only if the
// layer is on the dialog stack by then.
WzMissionLayer* WzMissionLayer::open() {
    WzMissionLayer* layer = new WzMissionLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    RootLayer::getInstance()->addDialog(layer, true, true, 0, true);
    return layer;
}

WzMissionLayer::WzMissionLayer() = default;

WzMissionLayer::~WzMissionLayer() = default;

// Sets the state the table callbacks read, then builds the scene, the table and the list request
// in that order. Without the scene file the layer still works on an empty node: the tab and close
// lookups find nothing and the table uses its default place.
bool WzMissionLayer::init() {
    if (!WzLayer::init()) return false;
    pendingRow = -1;
    selectedTab = nullptr;
    currentTab = 0;
    touchPriority = kDefaultTouchPriority;
    // The same value is kept in touchPriority, which registerWithTouchDispatcher uses when the
    // layer registers for touches.
    setTouchPriority(touchPriority);

    if (!missingart::known(kSceneFile)) {
        CCBReader* reader = new CCBReader(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
        sceneRoot = reader->readNodeGraphFromFile(kSceneFile, this);
        reader->release();
        if (!sceneRoot) missingart::note(kSceneFile, "WzMissionLayer", "the list stands without tabs");
    }
    if (!sceneRoot) sceneRoot = CCNode::create();
    addChild(sceneRoot);
    rowTapped = false;

    // The story tab counts as selected from the start, matching currentTab 0. It is not repainted
    // here; selectTab changes the look only when another tab is pressed.
    selectedTab = buttonIn(sceneRoot, kStoryTab);
    if (selectedTab)
        selectedTab->addTargetWithActionForControlEvents(this, cccontrol_selector(WzMissionLayer::onMission),
                                                         CCControlEventTouchUpInside);
    if (CCControlButton* daily = buttonIn(sceneRoot, kDailyTab))
        daily->addTargetWithActionForControlEvents(this, cccontrol_selector(WzMissionLayer::onActivity),
                                                   CCControlEventTouchUpInside);

    // The node tagged kListPlace only marks where the list goes. Its size, position and parent are
    // taken over by the table, and the values set here serve when the scene has no such node.
    CCNode* place = sceneRoot->getChildByTag(kListPlace);
    CCSize viewSize(kRowWidth, 480);
    CCPoint position(0, 40);
    CCNode* parent = sceneRoot;
    if (place) {
        place->setVisible(false);
        auto* scroll = dynamic_cast<CCScrollView*>(place);
        viewSize = scroll ? scroll->getViewSize() : place->getContentSize();
        // A scroll view can report an empty view size; the content size is used then, because a
        // table without an area would show no rows.
        if (viewSize.width <= 0 || viewSize.height <= 0) viewSize = place->getContentSize();
        position = place->getPosition();
        parent = place->getParent();
    }
    // The table asks this object for its row count, so currentTab has to be set before this point.
    // Both lists are still empty, and the rows appear with the reloadData in onHttpResponse.
    table = CCTableView::create(this, viewSize);
    table->setDirection(kCCScrollViewDirectionVertical);
    table->setVerticalFillOrder(kCCTableViewFillTopDown);
    table->setPosition(position);
    table->setDelegate(this);
    parent->addChild(table, 10000);
    // Removed only after its size, position and parent have been read, since the removal may
    // destroy the node.
    if (place) place->removeFromParentAndCleanup(true);

    if (CCControlButton* close = buttonIn(sceneRoot, kCloseButton))
        close->addTargetWithActionForControlEvents(
            this, cccontrol_selector(WzMissionLayer::exitButtonCallBack), CCControlEventTouchUpInside);

    RequestCenter::getSingleton()->sendMissionAndActivityList(
        this, httpresponse_selector(WzMissionLayer::onHttpResponse), "mission", "list", kListTag);
    return true;
}

// ---- tabs and close ----

void WzMissionLayer::onMission(CCObject* sender, unsigned int) {
    selectTab(sender, 0);
}

void WzMissionLayer::onActivity(CCObject* sender, unsigned int) {
    selectTab(sender, 1);
}

// Moves the pressed look from the old tab to the new one and shows the other list from its top.
// The sound plays for each press, but pressing the selected tab again stops there, so the list
// keeps its scroll position. selectedTab may be null if the scene has no story tab.
void WzMissionLayer::selectTab(CCObject* sender, int tab) {
    playTabeffect();
    auto* pressed = dynamic_cast<CCControlButton*>(sender);
    if (!pressed || pressed == selectedTab) return;
    if (selectedTab) {
        if (CCSpriteFrame* f = cachedFrame("tab.png"))
            selectedTab->setBackgroundSpriteFrameForState(f, CCControlStateNormal);
        selectedTab->setTitleColorForState(kTabColour, CCControlStateNormal);
    }
    if (CCSpriteFrame* f = cachedFrame("tab_press.png"))
        pressed->setBackgroundSpriteFrameForState(f, CCControlStateNormal);
    pressed->setTitleColorForState(kTabPressedColour, CCControlStateNormal);
    selectedTab = pressed;
    currentTab = tab;
    // currentTab must be changed before the reload, because the row count and the row contents are
    // both chosen by it.
    table->reloadData();
    // The minimum offset shows the first row in a table filled from the top. Ten rows of 104 in a
    // view 480 high give 480 - 1040 = -560. It depends on the content height, so it is read after
    // the reload.
    table->setContentOffset(table->minContainerOffset(), false);
}

void WzMissionLayer::exitButtonCallBack(CCObject*, unsigned int) {
    playButtonSound();
    // The extra reference lasts until the autorelease pool is drained, so dismissing the dialogs
    // cannot destroy the layer while its own button callback is still running.
    retain();
    autorelease();
    RootLayer::getInstance()->dismissAllDialog();
}

// ---- the list ----

unsigned int WzMissionLayer::numberOfCellsInTableView(CCTableView*) {
    if (currentTab == 0) return static_cast<unsigned int>(m_MissionList.size());
    if (currentTab == 1) return static_cast<unsigned int>(m_DailyList.size());
    return 0;
}

CCSize WzMissionLayer::tableCellSizeForIndex(CCTableView*, unsigned int) {
    return CCSize(kRowWidth, kRowHeight);
}

// Builds a new cell for each request instead of reusing one, so no button target or icon from
// another mission can linger. Both panels start hidden and the fill method shows the one for the
// current tab; an index beyond the list gives a blank row.
CCTableViewCell* WzMissionLayer::tableCellAtIndex(CCTableView*, unsigned int index) {
    auto* cell = new WzMissionItemCell();
    cell->autorelease();
    cell->initCell();
    for (int tag : {WzMissionItemCell::kStoryPanel, WzMissionItemCell::kDailyPanel})
        if (CCNode* p = cell->panel(tag)) p->setVisible(false);
    if (currentTab == 0 && index < m_MissionList.size()) fillStory(cell, m_MissionList[index]);
    if (currentTab == 1 && index < m_DailyList.size()) fillDaily(cell, m_DailyList[index]);
    return cell;
}

// Keeps the sprite's present picture when the frame is not cached.
void WzMissionLayer::setTitleIcon(CCSprite* sprite, const std::string& name) {
    if (!sprite) return;
    if (CCSpriteFrame* frame = cachedFrame(name.c_str())) sprite->setDisplayFrame(frame);
}

// Types 1 and 2 both read the items table, and the kind of icon then follows the type stored in
// the item's row, not the argument. An id without a row, or an item of another kind, gives null,
// so callers must test the result.
CCSprite* WzMissionLayer::getAwardSpriteForMission(int type, int id) {
    CCSprite* icon = nullptr;
    if (type == 3) {
        equips_equips row = DataBaseTable<equips_equips>::findDataById(id);
        if (row.id != kRecordNotFound) icon = WzWeaponSrpite::createWeaponIcon(&row, false);
    } else if (type == 1 || type == 2) {
        items_items row = DataBaseTable<items_items>::findDataById(id);
        if (row.id != kRecordNotFound) {
            if (row.type == items_items::kHeroFragment)
                icon = WzHeroSprite::createFragmentHeroIcon(&row, 0, false);
            else if (row.type == items_items::kMaterial)
                icon = WzMaterialSrpite::createMaterialIcon(&row, false);
        }
    }
    if (icon) icon->setTag(kAwardIconTag);
    return icon;
}

// Copies what the button handlers need into the cell, then fills the story panel. m.mxmlid()
// selects the mission's table row, while m.id() is the record id sent with a claim; the two must
// not be mixed up.
void WzMissionLayer::fillStory(WzMissionItemCell* cell, const CharMission& m) {
    CCNode* panel = cell->panel(WzMissionItemCell::kStoryPanel);
    const missions_missions r = DataBaseTable<missions_missions>::findDataById(m.mxmlid());
    cell->recordId = m.id();
    cell->progress = m.accvalue();
    cell->target = r.task_num;
    cell->dailyType = 0;
    // The cell's values are set before this test, so they are valid even when the scene has no
    // story panel.
    if (!panel) return;
    panel->setVisible(true);
    if (CCNode* holder = panel->getChildByTag(kTitleHolder))
        setTitleIcon(dynamic_cast<CCSprite*>(holder->getChildByTag(kTitleImage)), r.title_file);
    if (auto* d = dynamic_cast<CCLabelTTF*>(panel->getChildByTag(kDescriptionLabel))) {
        d->setFontName(kFont);
        d->setString(r.description.c_str());
    }
    const MissionProgress shown = r.progressOf(m.accvalue());
    setLabel(panel, kProgressLabel, StringUtil::Format("%d/%d", shown.shown, shown.target));

    CCNode* anchor = panel->getChildByTag(kAwardAnchor);
    // The anchor only lends its position to the award picture and is hidden itself. Without it the
    // picture is placed from the panel's origin.
    if (anchor) anchor->setVisible(false);
    if (CCNode* old = panel->getChildByTag(kAwardIconTag)) old->removeFromParentAndCleanup(true);
    const CCPoint at = anchor ? anchor->getPosition() : CCPointZero;
    // A non-zero id means an item or equipment award. Id 0 means the award is shown by a currency
    // picture, if the row names one; that picture is not tried as a substitute when an item icon
    // cannot be made.
    if (r.award1_xml_id != 0) {
        if (CCSprite* icon = getAwardSpriteForMission(r.award1_type, r.award1_xml_id)) {
            icon->setScale(0.55f);
            icon->setPosition(CCPoint(at.x + icon->getContentSize().width * 0.5f / 2 - 10, at.y));
            panel->addChild(icon);
        }
    } else if (const char* image = r.currencyAwardImage()) {
        if (CCSprite* sprite = CCSprite::createWithSpriteFrameName(image)) {
            // Half the width shifts the sprite's centre and 25 is taken off: a sprite 80 wide is
            // centred 15 to the right of the anchor.
            sprite->setPosition(CCPoint(at.x + sprite->getContentSize().width / 2 - 25, at.y));
            panel->addChild(sprite);
        }
    }
    setLabel(panel, kAmountLabel, r.amountLabel());

    if (CCControlButton* button = buttonIn(panel, kButton)) {
        // An unfinished story mission has its button disabled and given no target; onDrawAward is
        // connected only when the row can be claimed.
        if (!r.claimable(m.accvalue())) {
            button->setEnabled(false);
            if (CCSpriteFrame* f = cachedFrame("unreceive_btn.png"))
                button->setBackgroundSpriteFrameForState(f, CCControlStateDisabled);
        } else {
            button->addTargetWithActionForControlEvents(this, cccontrol_selector(WzMissionLayer::onDrawAward),
                                                        CCControlEventTouchUpInside);
        }
    }
}

// Fills the daily panel. Unlike a story row, the button is connected whether or not the mission is
// finished, and onGoTo chooses between claiming and navigating from the progress, target and
// dailyType stored here.
void WzMissionLayer::fillDaily(WzMissionItemCell* cell, const CharDailyMission& d) {
    CCNode* panel = cell->panel(WzMissionItemCell::kDailyPanel);
    const dailyMissions_dailyMissions r =
        DataBaseTable<dailyMissions_dailyMissions>::findDataById(d.mxmlid());
    cell->recordId = d.id();
    cell->dailyType = r.type;
    cell->progress = d.accvalue();
    cell->target = r.task_num;
    if (!panel) return;
    panel->setVisible(true);
    if (CCNode* holder = panel->getChildByTag(kTitleHolder))
        setTitleIcon(dynamic_cast<CCSprite*>(holder->getChildByTag(kTitleImage)), r.title_file);
    setLabel(panel, kDescriptionLabel, r.description);
    setLabel(panel, kProgressLabel, StringUtil::Format("%d/%d", d.accvalue(), r.task_num));
    const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    // Both award amounts are worked out from the character's level; level 0 stands in when no
    // login is stored.
    const int level = login ? login->characters().level() : 0;
    setLabel(panel, kFirstAmountLabel, StringUtil::Format("%d", r.firstAwardAmount(level)));

    if (CCNode* holder = panel->getChildByTag(kSecondAwardIcon)) {
        CCSprite* icon = nullptr;
        // Here award2_type itself chooses the icon: 1 a hero fragment, 2 a material, 3 equipment.
        // For other types, or when the id has no row, icon stays null and the picture from
        // secondAwardImage is tried below.
        switch (r.award2_type) {
            case 1:
            case 2: {
                items_items row = DataBaseTable<items_items>::findDataById(r.award2_xml_id);
                if (row.id != kRecordNotFound)
                    icon = r.award2_type == 1
                               ? static_cast<CCSprite*>(WzHeroSprite::createFragmentHeroIcon(&row, 0, false))
                               : static_cast<CCSprite*>(WzMaterialSrpite::createMaterialIcon(&row, false));
                break;
            }
            case 3: {
                equips_equips row = DataBaseTable<equips_equips>::findDataById(r.award2_xml_id);
                if (row.id != kRecordNotFound) icon = WzWeaponSrpite::createWeaponIcon(&row, false);
                break;
            }
            default:
                break;
        }
        if (icon) {
            icon->setScale(0.6f);
            const CCSize h = holder->getContentSize();
            // Centred in the holder, then 5 to the right: a holder 80 by 80 puts the icon at (45,
            // 40).
            icon->setPosition(CCPoint(h.width / 2 + 5, h.height / 2));
            holder->addChild(icon);
        } else if (CCSpriteFrame* f = cachedFrame(r.secondAwardImage())) {
            if (auto* sprite = dynamic_cast<CCSprite*>(holder)) sprite->setDisplayFrame(f);
        }
    }
    setLabel(panel, kAmountLabel, StringUtil::Format("X%d", r.secondAwardAmount(level)));

    if (CCControlButton* button = buttonIn(panel, kButton)) {
        button->addTargetWithActionForControlEvents(this, cccontrol_selector(WzMissionLayer::onGoTo),
                                                    CCControlEventTouchUpInside);
        button->setVisible(true);
        if (!r.claimable(d.accvalue())) {
            if (CCSpriteFrame* f = cachedFrame("goto_btn.png"))
                button->setBackgroundSpriteFrameForState(f, CCControlStateDisabled);
        } else if (CCSpriteFrame* f = cachedFrame("receive_btn.png")) {
            // Both states get the picture so that the button keeps its claim look while it is held
            // down.
            button->setBackgroundSpriteFrameForState(f, CCControlStateNormal);
            button->setBackgroundSpriteFrameForState(f, CCControlStateHighlighted);
        }
    }
}

// Notes that a row was touched; onDrawAward requires this note and uses it up.
void WzMissionLayer::tableCellTouched(CCTableView*, CCTableViewCell*) {
    rowTapped = true;
}

void WzMissionLayer::scrollViewDidScroll(CCScrollView*) {}

void WzMissionLayer::scrollViewDidZoom(CCScrollView*) {}

// ---- claims ----

WzMissionItemCell* WzMissionLayer::cellOf(CCObject* sender) {
    for (auto* node = dynamic_cast<CCNode*>(sender); node; node = node->getParent())
        if (auto* cell = dynamic_cast<WzMissionItemCell*>(node)) return cell;
    return nullptr;
}

// Sends the claim for a story row. It needs a row touch reported by tableCellTouched since the
// last press that got through, and clearing the flag makes a second press wait for another touch.
void WzMissionLayer::onDrawAward(CCObject* sender, unsigned int) {
    if (!rowTapped) return;
    rowTapped = false;
    playButtonSound();
    WzMissionItemCell* cell = cellOf(sender);
    if (!cell) return;
    // The reply is matched to a row by this index and not by record id. The index refers to the
    // story list, so it is used only together with the story claim tag.
    pendingRow = static_cast<int>(cell->getIdx());
    RequestCenter::getSingleton()->sendDrawMissionAward(this,
                                                        httpresponse_selector(WzMissionLayer::onHttpResponse),
                                                        "mission", "receive", cell->recordId, kStoryClaimTag);
}

// Called by onGoTo once the mission's progress has reached its target. pendingRow here is an index
// into the daily list, which the daily claim tag tells onHttpResponse.
void WzMissionLayer::claimDaily(WzMissionItemCell* cell) {
    RequestCenter::getSingleton()->sendDrawDailyMissionAward(
        this, httpresponse_selector(WzMissionLayer::onHttpResponse), "dailyMission", "receive",
        cell->recordId, kDailyClaimTag);
    pendingRow = static_cast<int>(cell->getIdx());
    playButtonSound();
}

// Handles the list reply and both kinds of claim reply, told apart by the request tag. Awards are
// applied whether or not the screen is open, whereas the lists, the table and the tips are touched
// only while it is. In each case that gets past the body check, pendingRow is cleared and the
// loading display stopped.
void WzMissionLayer::onHttpResponse(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* data = WzModel::replyBody(response);
    if (!data) return;
    const bool shown = onStage();
    if (tagIs(response, kListTag)) {
        // With the screen closed the list is not even parsed, since nothing would show it.
        // Missions are appended to the vectors, so a second list reply would add its rows to those
        // already there.
        if (shown && WzModel::acceptReply(&listReply, data, nullptr, kTipX, kTipY)) {
            for (const CharDailyMission& d : listReply.dailymissions()) m_DailyList.push_back(d);
            for (const CharMission& m : listReply.missions()) m_MissionList.push_back(m);
        }
    } else if (tagIs(response, kStoryClaimTag) || tagIs(response, kDailyClaimTag)) {
        MissionReceiveResp reply;
        LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
        bool granted = WzModel::acceptReply(&reply, data, nullptr, kTipX, kTipY);
        // An accepted reply also needs a stored login and awards that allUsable approves. This
        // check comes before updateUI so that a refused reply changes neither the login nor the
        // row.
        if (granted && !(login && RewardMerge::allUsable(*login, reply.awards()))) {
            // A claim that names no award, or one without what it gives: the row stays claimable.
            WzModel::incompleteReply(
                tagIs(response, kStoryClaimTag) ? "mission/receive" : "dailyMission/receive", "awards",
                nullptr, kTipX, kTipY);
            granted = false;
        }
        if (granted) {
            // The server has granted the claim: the stored login takes the awards even when
            // the screen has closed meanwhile; only the rows are the screen's.
            updateUI(reply);
            if (!shown) {
                CCLog("missions: a claim came back after the screen closed; its awards are kept");
            } else if (tagIs(response, kStoryClaimTag) && pendingRow >= 0 &&
                       pendingRow < static_cast<int>(m_MissionList.size())) {
                // A reference into the list, so the values written back below change the stored
                // mission. The row keeps its place and its record id; only mxmlid and the
                // accumulated value move on.
                CharMission& m = m_MissionList[static_cast<size_t>(pendingRow)];
                const missions_missions r = DataBaseTable<missions_missions>::findDataById(m.mxmlid());
                int id = m.mxmlid();
                int acc = m.accvalue();
                // applyClaim works on id and acc in place, which is why they are copied out first
                // and written back after it.
                r.applyClaim(id, acc);
                m.set_mxmlid(id);
                m.set_accvalue(acc);
                RootLayer::getInstance()->BounchTip(nullptr, kClaimedTip, winSize.width / 2,
                                                    winSize.height / 2, false);
            } else if (tagIs(response, kDailyClaimTag) && pendingRow >= 0 &&
                       pendingRow < static_cast<int>(m_DailyList.size())) {
                // Later rows move up by one: after a claim on row 2 of five, rows 3 and 4 become 2
                // and 3. The reload below gives the cells their new indices, which the next claim
                // relies on.
                m_DailyList.erase(m_DailyList.begin() + pendingRow);
                RootLayer::getInstance()->BounchTip(nullptr, kClaimedTip, winSize.width / 2,
                                                    winSize.height / 2, false);
            }
        }
    }
    // Cleared after each handled reply, so a later claim reply cannot act on an old index; the
    // range tests above reject -1.
    pendingRow = -1;
    if (shown) table->reloadData();
    WzLoading::stopLoading();
}

// Adds each award to the stored login, collects which balances changed and posts that with the
// update notification. Gold and experience are added directly, and the remaining handled kinds go
// through RewardMerge::apply. The sound and the notification follow even when no login is stored,
// with the flags in param left as created.
void WzMissionLayer::updateUI(MissionReceiveResp& reply) {
    UserInfoParam* param = UserInfoParam::create();
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    if (login) {
        Characters* c = login->mutable_characters();
        RewardMerge::Changed changed;
        for (const Award& award : reply.awards()) {
            switch (award.awardtype()) {
                case AWARD_GOLD_FACTOR:
                    // The server has multiplied already: the amount comes as granted.
                    c->set_gold(c->gold() + award.awardnum());
                    // Set by hand because gold does not pass through RewardMerge::apply, which is
                    // given this record for the awards it handles.
                    changed.gold = true;
                    break;
                case AWARD_EXP_FACTOR:
                    c->set_exp(c->exp() + award.awardnum());
                    break;
                case AWARD_LAN:
                    // Reported before the merge, so the lancoin value passed along is the balance
                    // without this award.
                    wzplatform::AnalyticsReporter::shared().currencyGained("活动任务获得", award.awardnum(),
                                                                           c->lancoin(), "兰钻");
                    RewardMerge::apply(*login, award, changed);
                    break;
                case AWARD_ROBOT_FRAGMENT:
                    wzplatform::AnalyticsReporter::shared().itemGained("灵魂石", "合成与召唤",
                                                                       award.awardnum(), "任务活动获得");
                    RewardMerge::apply(*login, award, changed);
                    break;
                // These three kinds change nothing in the login here and raise no flag.
                case AWARD_ROB_COIN:
                case AWARD_ROBOT:
                case AWARD_DROP_GROUP:
                    break;
                default:
                    RewardMerge::apply(*login, award, changed);
                    break;
            }
        }
        param->goldChanged = changed.gold;
        param->lancoinChanged = changed.lancoin;
        param->energyChanged = changed.energy;
        param->robEnergyChanged = changed.robEnergy;
    }
    playSound("ui/receie.wav", false);
    CCNotificationCenter::sharedNotificationCenter()->postNotification(WzConfirmDialog::kUpdateUiInfo, param);
}

// ---- go-to ----

void WzMissionLayer::onGoTo(CCObject* sender, unsigned int) {
    WzMissionItemCell* cell = cellOf(sender);
    if (!cell) return;
    if (cell->progress >= cell->target) {
        claimDaily(cell);
        return;
    }
    goTo(cell->dailyType);
}

// True while the dialog stack holds this layer or the node two levels above it, which is the frame
// when the dialog was added framed. The handlers use it to tell a reply for an open screen from
// one that came too late.
bool WzMissionLayer::onStage() {
    const auto& dialogs = RootLayer::getInstance()->getDialogStack();
    CCNode* frame = getParent() ? getParent()->getParent() : nullptr;
    for (CCNode* d : dialogs)
        if (d == this || (frame && d == frame)) return true;
    return false;
}

void WzMissionLayer::closeSelf() {
    // The handler that closes the screen goes on running on it.
    retain();
    autorelease();
    RootLayer::getInstance()->dismissDialog(this, true);
}

// Takes the player to the screen for a daily mission's type. Some types close this screen and open
// the next at once. Types 3, 8 and 9 need data from the server first, so the screen stays up and
// the matching reply handler closes it. An unlisted type only plays the button sound.
void WzMissionLayer::goTo(int dailyType) {
    RequestCenter* requests = RequestCenter::getSingleton();
    switch (dailyType) {
        case 2:
        case 6:
        case 7:
        case 12:
            closeSelf();
            MissionGoTo::openHeroRoster();
            playButtonSound();
            break;
        case 3:
            requests->sendGetSummonInfo(this, httpresponse_selector(WzMissionLayer::onHttpRequestSummon),
                                        "lab", "previousRefresh");
            break;
        case 4:
            goToStages(false);
            break;
        case 5:
            goToStages(true);
            break;
        case 8:
            requests->sendSosInfo(this, httpresponse_selector(WzMissionLayer::onHttpRequestSos), "sos",
                                  "status");
            playButtonSound();
            break;
        case 9:
            requests->sendOnlyLabelInfo(this, httpresponse_selector(WzMissionLayer::onHttpReuqestDajie),
                                        "social", "robTargets");
            playButtonSound();
            break;
        case 10:
            closeSelf();
            WzConfirmDialog::createMainUIDialog(kMainUILanToGold, false, nullptr, nullptr, nullptr, nullptr,
                                                nullptr, nullptr, nullptr, nullptr);
            break;
        case 11:
            closeSelf();
            MissionGoTo::openSkills();
            playButtonSound();
            break;
        default:
            playButtonSound();
            break;
    }
}

// Opens the stage list of the last chapter in the login, or for elite the latest chapter that has
// elite stages. The screen is closed first, so it is gone even when no stage list can be opened.
void WzMissionLayer::goToStages(bool elite) {
    closeSelf();
    const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    if (!login || login->chapterstatuslist_size() == 0) {
        CCLog("missions: no chapter to go to");
        return;
    }
    // The stage lists are read by position: chapter c is entry c - 1, when there is one.
    auto stagesOf = [login](int chapter) -> const StagesOfChapterStatus* {
        // Rejects chapters outside 1 to the list size: with five entries, chapter 5 reads entry 4
        // and chapter 6 gives null. The pointer refers into the stored login and is not owned.
        if (chapter < 1 || chapter > login->stagesstatuslist_size()) return nullptr;
        return &login->stagesstatuslist(chapter - 1);
    };
    // The last entry's chapter id is taken as the starting point, which relies on the list being
    // in chapter order.
    int c = login->chapterstatuslist(login->chapterstatuslist_size() - 1).chapterid();
    if (!elite) {
        playOpenSurface();
        const StagesOfChapterStatus* stages = stagesOf(c);
        if (!stages || stages->commonstatustypes_size() == 0) {
            CCLog("missions: chapter %d has no stage status; nothing opens", c);
            return;
        }
        MissionGoTo::openStageList(c, 2, stages->commonstatustypes_size());
        playButtonSound();
        return;
    }
    // Walks back until a chapter has elite stages. With chapters 1 to 4 and elite stages only in
    // 2, c goes 4, 3, 2 and stops. The loop ends at chapter 1 without testing it, so the lookup is
    // repeated below. The step limit keeps the walk no longer than the chapter list.
    for (int steps = 0; steps < login->chapterstatuslist_size() && c >= 2; ++steps) {
        const StagesOfChapterStatus* stages = stagesOf(c);
        if (stages && stages->difficultystatustypes_size() > 0) break;
        --c;
    }
    const StagesOfChapterStatus* stages = stagesOf(c);
    if (!stages || stages->difficultystatustypes_size() == 0) {
        playTipSound();
        RootLayer::getInstance()->BounchTip(nullptr, kNoEliteTip, winSize.width / 2, winSize.height / 2,
                                            false);
        return;
    }
    playOpenSurface();
    MissionGoTo::openStageList(c, 3, stages->difficultystatustypes_size());
    playButtonSound();
}

// Finishes the move begun by type 3 in goTo. The reply is checked first, but the screen changes
// only if this one is still on stage; otherwise a late answer would open a screen the player has
// moved away from.
void WzMissionLayer::onHttpRequestSummon(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    PreviousRefreshResp reply;
    if (WzModel::acceptReply(&reply, body, nullptr, kTipX, kTipY) && onStage()) {
        playOpenSurface();
        closeSelf();
        MissionGoTo::openSummon(reply);
    }
    WzLoading::stopLoading();
}

void WzMissionLayer::onHttpRequestSos(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    GetSosStatusResp reply;
    if (WzModel::acceptReply(&reply, body, nullptr, kTipX, kTipY) && onStage()) {
        // Closing comes before opening, so the dismissal is over when the next screen arrives.
        // closeSelf keeps this layer alive for the rest of the handler.
        closeSelf();
        MissionGoTo::openDailyChallenge(reply);
    }
    WzLoading::stopLoading();
}

// Reply to the type 9 request, handled like the summon one: the screen is replaced only when the
// reply is accepted and this layer is still on stage.
void WzMissionLayer::onHttpReuqestDajie(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    SocialFindRobTargetResp reply;
    if (WzModel::acceptReply(&reply, body, nullptr, kTipX, kTipY) && onStage()) {
        playOpenSurface();
        closeSelf();
        MissionGoTo::openRob(reply);
    }
    WzLoading::stopLoading();
}

// ---- touches ----

bool WzMissionLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    return true;
}

void WzMissionLayer::ccTouchMoved(CCTouch*, CCEvent*) {}

void WzMissionLayer::ccTouchEnded(CCTouch*, CCEvent*) {}

void WzMissionLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

void WzMissionLayer::registerWithTouchDispatcher() {
    // The last argument turns swallowing on. Lower priority numbers are served first, so the row
    // buttons, the tabs and the table need a number below touchPriority to get a touch before this
    // layer takes it.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}
