/*
 * Shows the stages of one chapter as a row of cells in normal or elite mode, beside a panel for
 * the selected stage, and starts fights, sweeps, elite resets and the full-star award from there.
 * init reads the scene, wires its buttons and builds the table; initViewData then turns the login
 * data into mStageFlags, and filling the table picks the selected cell. Taps move that selection,
 * and the button handlers work on mSelectedIndex. Handlers that send a request first store the
 * chapter, stage or mode it concerns, because the reply may arrive after the selection or the list
 * has changed. Reply handlers write to the shared login data and model center, and refresh this
 * list's own widgets only while it is running.
 */
#include "WzPassLayer.h"

#include "FightReplyCheck.h"
#include "GuideIds.h"
#include "NewbieguideLayer.h"
#include "RequestCenter.h"
#include "RewardMerge.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "StageEntry.h"
#include "StringUtil.h"
#include "UserInfoParam.h"
#include "Utils.h"
#include "WzConfirmDialog.h"
#include "WzHeroSprite.h"
#include "WzInviteFriendLayer.h"
#include "WzLoading.h"
#include "WzMaterialSrpite.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "WzSweepLayer.h"
#include "WzWeaponSrpite.h"
#include "equips_equips.h"
#include "items_items.h"
#include "missingart.h"
#include "sceneStarsAwards_sceneStarsAwards.h"
#include "AnalyticsReporter.h"
#include "cocos2d.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "network/CCHttpClient.h"
#include "network/CCHttpRequest.h"
#include "network/CCHttpResponse.h"

#include <strings.h>

using namespace cocos2d;
using namespace cocos2d::extension;

// Mode of the list initialised last. Cells read it to choose their scene, since they are handed
// only a CCObject owner, so init sets it before the table is filled.
int g_passStatus = 1;

namespace {

// Gives the shared login data itself, so a change made through the pointer is seen by later
// readers. It can be null, and callers check for that before use.
LoginResp* login() {
    return WzModelCenter::getSingleton()->getLoginInfo();
}

// Returns null both for a file already known to be missing and for a failed read. Callers must
// carry on without the scene: init puts an empty node in its place, and a cell simply stays
// without content. The caller has to attach the root to a parent to keep it alive.
CCNode* readScene(const char* file, CCObject* owner, const char* who) {
    if (missingart::known(file)) return nullptr;
    CCBReader* reader = new CCBReader(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
    CCNode* root = reader->readNodeGraphFromFile(file, owner);
    reader->release();
    if (!root) missingart::note(file, who, "the screen stands without it");
    return root;
}

// Accepts a null parent so that lookups can be nested: when the outer node is absent, the inner
// lookup gives null as well instead of crashing.
CCNode* child(CCNode* parent, int tag) {
    return parent ? parent->getChildByTag(tag) : nullptr;
}

// Goes through the label interface, so it serves each label class alike. A null node or one that
// is not a label is ignored, because the cast then yields null.
void setText(CCNode* node, const std::string& text) {
    if (auto* label = dynamic_cast<CCLabelProtocol*>(node)) label->setString(text.c_str());
}

void setColor(CCNode* node, const ccColor3B& colour) {
    if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(node)) rgba->setColor(colour);
}

// An empty or unknown frame name leaves the sprite with the picture it already has.
void setFrame(CCNode* node, const std::string& frame) {
    auto* sprite = dynamic_cast<CCSprite*>(node);
    if (!sprite || frame.empty()) return;
    if (CCSpriteFrame* f = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame.c_str()))
        sprite->setDisplayFrame(f);
}

// Chapters count from 1 and the list from 0, so chapter 3 reads entry 2. A chapter outside the
// list, or missing login data, gives null.
const StagesOfChapterStatus* stagesOf(int chapter) {
    LoginResp* info = login();
    if (!info || chapter < 1 || chapter > info->stagesstatuslist_size()) return nullptr;
    return &info->stagesstatuslist(chapter - 1);
}

// Same numbering as stagesOf, but the entry can be written to: the award reply uses it to mark the
// stars award as received in the shared data.
ChapterStatus* chapterOf(int chapter) {
    LoginResp* info = login();
    if (!info || chapter < 1 || chapter > info->chapterstatuslist_size()) return nullptr;
    return info->mutable_chapterstatuslist(chapter - 1);
}

// Whether the award reply carries what it grants: the award, with the record and the number
// its type needs.
bool awardComplete(const ReceiveAwardResp& reply, const LoginResp& login) {
    return reply.has_award() && RewardMerge::usable(login, reply.award());
}

// Whether the attempts reply carries the chapter's stages, each with what is left and the day's
// total: a stage without them would be stored as 0 of 0.
bool attemptsComplete(const EliteFightTimesResp& reply) {
    // An empty list must be refused explicitly, since the loop below would find nothing wrong with
    // it.
    if (reply.elitefighttimescell_size() == 0) return false;
    for (const EliteFightTimesCell& cell : reply.elitefighttimescell())
        if (!cell.has_num() || !cell.has_total()) return false;
    return true;
}

}  // namespace

// Cells

WzPassItemCell* WzPassItemCell::create() {
    WzPassItemCell* cell = new WzPassItemCell();
    cell->autorelease();
    return cell;
}

void WzPassItemCell::draw() {
    CCNode::draw();
}

void WzPassItemCell::initCell(CCObject* owner) {
    const char* file = g_passStatus == scenes_scenes::kEliteListMode ? WzPassLayer::kEliteCellScene
                                                                     : WzPassLayer::kNormalCellScene;
    // When the scene is absent mCellRoot is null; the lookups in startArrow and tableCellAtIndex
    // pass through child(), so such a cell is merely blank.
    mCellRoot = readScene(file, owner, "WzPassItemCell");
    if (mCellRoot) addChild(mCellRoot);
}

// The list

WzPassLayer* WzPassLayer::createWith(int chapter, int mode, int stage) {
    // The stage counts from 1; -1 asks for the newest stage the server lists. A failed init is
    // deleted directly, which is right only because autorelease has not been called yet, and the
    // destructor then undoes the count and observers set up by the constructor.
    WzPassLayer* layer = new WzPassLayer();
    if (!layer->init(chapter, mode, stage)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

int WzPassLayer::sListsAlive = 0;

WzPassLayer::WzPassLayer() {
    // One sheet for every list alive: a tab switch builds the new list before the old one goes.
    ++sListsAlive;
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kCheckSheet);
    CCNotificationCenter* centre = CCNotificationCenter::sharedNotificationCenter();
    centre->addObserver(this, callfuncO_selector(WzPassLayer::updateAfterSweepView), kRefreshAfterSweep,
                        nullptr);
    centre->addObserver(this, callfuncO_selector(WzPassLayer::RemoveSelfPass), kRemoveSelfPass, nullptr);
}

WzPassLayer::~WzPassLayer() {
    // Only the last list drops the sheet. On a tab switch the count goes 1, 2, 1, so the frames
    // the new list needs stay in the cache.
    if (--sListsAlive == 0)
        CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kCheckSheet);
    // The notification center does not retain its observers, so a list left registered would be
    // called after its destruction.
    CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kRefreshAfterSweep);
    CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kRemoveSelfPass);
}

bool WzPassLayer::init(int chapter, int mode, int stage) {
    if (!WzLayer::init()) return false;
    mChapterID = chapter;
    mPassStatus = mode;
    g_passStatus = mode;
    // Turns the stage number into a cell index: stage 3 gives 2. Stage -1 gives -2, which
    // initViewData takes as the request for the newest listed stage, so -2 must not be used for
    // anything else.
    mSelectedIndex = static_cast<signed char>(stage - 1);
    // Lower numbers are served first. The layer swallows touches at this priority, so its buttons
    // and table are set to one less, or they would never get a touch.
    touchPriority = kTouchPriority;
    setTouchPriority(touchPriority);

    const StagesOfChapterStatus* stages = stagesOf(chapter);
    // The number of listed normal stages serves as a stage number here, in elite mode too: with 8
    // listed, the row of stage 8 names the sheet. It is loaded before the cells ask the cache for
    // frames by name.
    int n = stages ? stages->commonstatustypes_size() : 0;
    std::string sheet = getScenesInfo(n).plist_file;
    if (!sheet.empty())
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(("pass/" + sheet).c_str());
    // One cell more than there are stages, the last being the full-star award. With 8 stages there
    // are 9 cells: 0 to 7 are stages, 7 carrying the boss title, and 8 is the award.
    mCellCount = scenes_scenes::stageCount(chapter, scenes_scenes::typeForListMode(mode)) + 1;

    mRootNode = readScene(elite() ? kEliteScene : kNormalScene, this, "WzPassLayer");
    // An empty root still gives the table a parent; the tagged lookups then return null and are
    // skipped.
    if (!mRootNode) mRootNode = CCNode::create();
    addChild(mRootNode);
    mRootNode->centerInParent();

    mNormalTab = wireButton(mRootNode, kNormalTabTag, cccontrol_selector(WzPassLayer::onPassNomal));
    mEliteTab = wireButton(mRootNode, kEliteTabTag, cccontrol_selector(WzPassLayer::onPassDifficult));

    CCNode* placeholder = child(mRootNode, kTablePlaceholderTag);
    // Fallback of five cells at the origin, used when the scene has no placeholder or one without
    // a width.
    CCSize viewSize = CCSize(kCellWidth * 5, kCellHeight);
    CCPoint viewAt = CCPoint(0, 0);
    CCNode* tableParent = mRootNode;
    // A scroll view reports the size of its scrolled content from getContentSize, so the visible
    // area has to be read with getViewSize.
    if (auto* scroll = dynamic_cast<CCScrollView*>(placeholder))
        viewSize = scroll->getViewSize();
    else if (placeholder && placeholder->getContentSize().width > 0)
        viewSize = placeholder->getContentSize();
    if (placeholder) {
        placeholder->setVisible(false);
        viewAt = placeholder->getPosition();
        tableParent = placeholder->getParent();
    }
    // This layer is the table's data source, so mCellCount has to be known before the table is
    // created. The cells themselves are filled by reloadData in updateView.
    mTableView = CCTableView::create(this, viewSize);
    mTableView->setDirection(kCCScrollViewDirectionHorizontal);
    mTableView->setPosition(viewAt);
    mTableView->setDelegate(this);
    mTableView->setTouchPriority(touchPriority - 1);
    tableParent->addChild(mTableView, 0);
    // Removed last, because its position and parent are needed above; removal may destroy it, so
    // it must not be touched afterwards.
    if (placeholder) placeholder->removeFromParentAndCleanup(true);

    wireButton(mRootNode, kCloseTag, cccontrol_selector(WzPassLayer::exitButtonCallBack));
    // Hidden until a selected stage turns out to have three stars; updateSweepVisible shows it
    // then.
    if (CCNode* sweep = wireButton(getPanel(), kSweepTag, cccontrol_selector(WzPassLayer::onSweep)))
        sweep->setVisible(false);
    if (elite()) wireButton(getPanel(), kResetTag, cccontrol_selector(WzPassLayer::repeatCallBtn));

    // The order matters: initViewData replaces a selection of -2 with a real index, and the
    // attempts lookup that follows uses that index.
    initViewData();
    getElitePassTimesInfo();
    return true;
}

// Finds a button by tag, puts it ahead of the layer in touch order and connects it. It returns
// null if the node is missing or is not a control button. Each call adds another connection, so
// calling it twice with the same handler would make one tap fire twice.
CCControlButton* WzPassLayer::wireButton(CCNode* parent, int tag, SEL_CCControlHandler handler) {
    auto* button = dynamic_cast<CCControlButton*>(child(parent, tag));
    if (!button) return nullptr;
    button->setTouchPriority(touchPriority - 1);
    button->addTargetWithActionForControlEvents(this, handler, CCControlEventTouchUpInside);
    return button;
}

CCNode* WzPassLayer::getPanel() const {
    return child(mRootNode, kPanelTag);
}

// Looks the row up in this list's own mode and chapter. A returned row whose stage is 0 means that
// none was found, which is the test initViewData relies on.
scenes_scenes WzPassLayer::getScenesInfo(int stage) const {
    return scenes_scenes::findStage(scenes_scenes::typeForListMode(mPassStatus), mChapterID, stage);
}

void WzPassLayer::update(float) {}

// Rebuilds mStageFlags from the list of the current mode. Entry 0 stands for stage 1, and each
// entry pairs the server's status with whether the cell is selected.
void WzPassLayer::initViewData() {
    mStageFlags.clear();
    const StagesOfChapterStatus* stages = stagesOf(mChapterID);
    if (stages) {
        const auto& list = elite() ? stages->difficultystatustypes() : stages->commonstatustypes();
        for (int s : list) mStageFlags.emplace_back(s, false);
    }
    // Starts as false for an empty list; otherwise the loop would have nothing to reject and the
    // elite tab would open. The normal stages decide this in either mode.
    bool allThree = stages && stages->commonstatustypes_size() > 0;
    if (stages) {
        for (int s : stages->commonstatustypes()) allThree = allThree && s == STAR_3;
    }
    // The disabled state is also what ccTouchBegan looks for when it shows the locked tip.
    if (!allThree && mEliteTab) {
        mEliteTab->setTitleColorForState(ccc3(189, 149, 72), CCControlStateDisabled);
        mEliteTab->setEnabled(false);
    }
    // With 5 entries an index of -2 gives stage 5, while an index of 2 gives stage 3. An empty
    // list gives 0, which is raised to 1 below.
    int stage = mSelectedIndex == -2 ? static_cast<int>(mStageFlags.size()) : mSelectedIndex + 1;
    if (stage < 1) stage = 1;
    mSceneInfo = getScenesInfo(stage);
    if (mSelectedIndex == -2 && mSceneInfo.stage == 0 && stage > 1) {
        // The server lists a stage the game data has no row for: the newest one that has a
        // row stands in, so the panel and the start name a stage that exists.
        const int asked = stage;
        while (stage > 1 && mSceneInfo.stage == 0) mSceneInfo = getScenesInfo(--stage);
        CCLog("stage list: chapter %d has no stage %d in the game data; stage %d is selected", mChapterID,
              asked, mSceneInfo.stage == 0 ? 1 : stage);
        mSelectedIndex = static_cast<signed char>(stage - 1);
    }
    updateView(mSceneInfo);
}

void WzPassLayer::updateView(const scenes_scenes& row) {
    // An index still negative is settled from the row: stage 5 gives 4, and a missing row gives 0.
    if (mSelectedIndex < 0) mSelectedIndex = static_cast<signed char>(row.stage > 0 ? row.stage - 1 : 0);
    // A stage beyond the reached ones has no entry to mark: nothing is selected then.
    if (mSelectedIndex >= 0 && mSelectedIndex < static_cast<int>(mStageFlags.size()))
        mStageFlags[mSelectedIndex].second = true;

    mTableView->setFistScrollStatus(true);
    // Brings the left edge of the selected cell to the middle of the window. For a window of 960
    // and cells of 200, index 4 gives 480 - 800 = -320. A result of 0 or more means the cell
    // already lies left of the middle, so no offset is set.
    float x = winSize.width * 0.5f - kCellWidth * mSelectedIndex;
    if (x < 0) mTableView->setFirstScrollOffset(CCPoint(x, 0));
    // Must come after the selection flag is set, since tableCellAtIndex reads the flags to decide
    // which cell is raised and remembered as mSelectedCell.
    mTableView->reloadData();

    CCNode* panel = getPanel();
    // Tested only after the table is filled, so a scene without the panel still lists its stages.
    if (!panel) return;
    setFrame(panel, row.bg_file_big);
    setText(child(panel, kTitleTag),
            StringUtil::Format("第%s章 %s", Utils::getNum2Charater(mChapterID).c_str(), row.name.c_str()));
    setText(child(panel, kStageNumberTag), StringUtil::Format("%d-%d", mChapterID, row.stage));
    setText(child(child(panel, kEnergyTag), 1), StringUtil::Format("X%d", row.need_energy));
    showDrops(row);
}

void WzPassLayer::showDrops(const scenes_scenes& row) {
    addWardShow(row.item1_category, row.item1_id, 1);
    addWardShow(row.item2_category, row.item2_id, 2);
    addWardShow(row.item3_category, row.item3_id, 3);
    addWardShow(row.item4_category, row.item4_id, 4);
}

// Fills one of the four drop slots. The slot number is the tag of the marker that gives the
// position, and the icon gets that number plus 10: slot 2 holds its icon under tag 12. An id of 0
// or less, or a type not handled here, leaves the slot empty.
void WzPassLayer::addWardShow(int type, int id, int slot) {
    CCNode* holder = child(getPanel(), kDropHolderTag);
    if (!holder) return;
    CCNode* marker = holder->getChildByTag(slot);
    if (marker) marker->setVisible(false);
    // The icon of the previously shown stage goes first, before the early return for an empty
    // slot, so that it neither lingers nor piles up under the new one.
    if (CCNode* old = holder->getChildByTag(slot + 10)) old->removeFromParentAndCleanup(true);
    if (id <= 0) return;
    CCNode* icon = nullptr;
    if (type == AWARD_ROBOT_FRAGMENT) {
        items_items item = items_items::findDataById(id);
        icon = WzHeroSprite::createFragmentHeroIcon(&item, 0, false);
    } else if (type == AWARD_ENHANCE_MATERIAL) {
        items_items item = items_items::findDataById(id);
        icon = WzMaterialSrpite::createMaterialIcon(&item, false);
    } else if (type == AWARD_EQUIP) {
        equips_equips equip = equips_equips::findDataById(id);
        icon = WzWeaponSrpite::createWeaponIcon(&equip, false);
    }
    if (!icon) return;
    icon->setTag(slot + 10);
    holder->addChild(icon);
    if (marker) icon->setPosition(marker->getPosition());
}

// Applies the opacity to the node and to its direct children, but no deeper. The value is cut to a
// whole number, so 127.5 becomes 127. A null sprite is accepted, which lets callers pass an award
// icon that could not be made.
void WzPassLayer::setSpriteOpacity(CCNode* sprite, float opacity) {
    if (!sprite) return;
    auto value = static_cast<GLubyte>(opacity);
    // The child array may not exist until a first child is added, so the count is checked before
    // it is used.
    if (sprite->getChildrenCount() > 0) {
        for (CCObject* o : sprite->getChildren()->data()) {
            if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(o)) rgba->setOpacity(value);
        }
    }
    if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(sprite)) rgba->setOpacity(value);
}

// Touch

bool WzPassLayer::ccTouchBegan(CCTouch* touch, CCEvent*) {
    // A disabled control button does not claim touches, so a tap on the locked elite tab arrives
    // here and is answered with a tip.
    if (mEliteTab && !mEliteTab->isEnabled() && mEliteTab->getParent()) {
        CCPoint p = touch->getLocation();
        if (mEliteTab->boundingBox().containsPoint(p)) {
            CCPoint at = mEliteTab->getPosition();
            RootLayer::getInstance()->BounchTip(mRootNode, kEliteLockedTip, at.x, at.y, false);
        }
    }
    // Claims every touch that reaches the layer, so that together with the swallowing set in
    // registerWithTouchDispatcher nothing behind the list reacts.
    return true;
}

void WzPassLayer::ccTouchMoved(CCTouch*, CCEvent*) {}
void WzPassLayer::ccTouchEnded(CCTouch*, CCEvent*) {}
void WzPassLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

void WzPassLayer::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}

void WzPassLayer::scrollViewDidScroll(CCScrollView*) {}
void WzPassLayer::scrollViewDidZoom(CCScrollView*) {}

// The table

CCSize WzPassLayer::tableCellSizeForIndex(CCTableView*, unsigned int) {
    return CCSize(kCellWidth, kCellHeight);
}

unsigned int WzPassLayer::numberOfCellsInTableView(CCTableView*) {
    return static_cast<unsigned>(mCellCount);
}

// Moves the arrow up 10 points and back, half a second each way, for as long as the action runs.
// Stopping it midway leaves the arrow off its place, which is why tableCellTouched also resets the
// position.
void WzPassLayer::startArrow(WzPassItemCell* cell) {
    CCNode* arrow = child(child(cell->mCellRoot, kCellPanelTag), kArrowTag);
    if (!arrow) return;
    arrow->setVisible(true);
    CCActionInterval* bob = CCMoveBy::create(0.5f, CCPoint(0, 10));
    arrow->runAction(CCRepeatForever::create(
        static_cast<CCActionInterval*>(CCSequence::create(bob, bob->reverse(), nullptr))));
}

// Builds a new cell on every call instead of reusing one, so a cell scrolled out and back has lost
// its state. All of it must therefore be recoverable from mStageFlags and mSelectedIndex. Three
// kinds come out: the award cell at the end, stages with a server entry, and later stages that get
// only their title.
CCTableViewCell* WzPassLayer::tableCellAtIndex(CCTableView*, unsigned int idx) {
    const int n = mCellCount;
    const int i = static_cast<int>(idx);
    WzPassItemCell* cell = WzPassItemCell::create();
    cell->initCell(this);
    CCNode* panel = child(cell->mCellRoot, kCellPanelTag);
    std::string title = i == n - 1   ? kAwardTitle
                        : i == n - 2 ? kBossTitle
                                     : StringUtil::Format("%d-%d", mChapterID, i + 1);
    setText(child(panel, kCellTitleTag), title);

    if (i == n - 1) {
        if (CCNode* anchor = child(panel, kAwardAnchorTag)) anchor->setVisible(false);
        // Also fills mAwardName as a side effect, so it has to run before the name label is set.
        CCSprite* icon = getFullStarAwardSprite();
        if (icon) {
            CCNode* anchor = child(panel, kAwardAnchorTag);
            CCNode* parent = anchor ? anchor->getParent() : panel;
            if (parent) {
                if (anchor) icon->setPosition(anchor->getPosition());
                parent->addChild(icon);
                icon->setVisible(true);
            }
        }
        if (CCNode* name = child(panel, kAwardNameTag)) {
            setText(name, mAwardName);
            name->setVisible(true);
        }
        // The award can be judged only once each stage of the chapter has an entry: with 9 cells
        // that means 8 entries. Until then the icon is just dimmed.
        if (static_cast<int>(mStageFlags.size()) == n - 1) {
            bool allStars = true;
            for (const auto& f : mStageFlags) allStars = allStars && f.first == STAR_3;
            ChapterStatus* status = chapterOf(mChapterID);
            // Without a chapter entry the award counts as locked, that is, as not yet received.
            int awardStatus = !status ? LOCK_AWARD
                              : g_passStatus == scenes_scenes::kEliteListMode
                                  ? status->eliteallstarsstatus()
                                  : status->commonallstarsstatus();
            bool received = awardStatus == ALREADY_RECEIVED;
            // Dimmed either because stars are missing or because the award was taken; the tick is
            // added only in the second case. With all stars and nothing received, the branch below
            // offers the claim button.
            if (!allStars || received) {
                setSpriteOpacity(icon, 127.5f);
                if (received && icon) {
                    CCSprite* tick = CCSprite::createWithSpriteFrameName("check_yes_sign.png");
                    if (tick) {
                        tick->setPosition(
                            CCPoint(icon->getContentSize().width / 2, icon->getContentSize().height / 2));
                        icon->addChild(tick);
                    }
                }
                mAwardIcon = icon;
            } else {
                if (auto* claim = dynamic_cast<CCControlButton*>(child(panel, kClaimTag))) {
                    claim->setVisible(true);
                    claim->setTouchPriority(touchPriority - 1);
                    claim->addTargetWithActionForControlEvents(
                        this, cccontrol_selector(WzPassLayer::onGetFullStarAward),
                        CCControlEventTouchUpInside);
                    mAwardButton = claim;
                }
                cell->setAddPoint(CCPoint(0, kRaise));
                setSpriteOpacity(icon, 255);
                // Kept, with mAwardButton, so that the award reply can dim and tick this icon and
                // hide the button without rebuilding the table.
                mAwardIcon = icon;
            }
        } else {
            setSpriteOpacity(icon, 127.5f);
        }
        return cell;
    }

    if (i < static_cast<int>(mStageFlags.size())) {
        cell->mStageStatus = mStageFlags[i].first;
        if (CCNode* anchor = child(panel, kAwardAnchorTag)) anchor->setVisible(false);
        if (i <= n - 2 && panel) {
            scenes_scenes row = getScenesInfo(i + 1);
            if (CCSprite* picture = CCSprite::createWithSpriteFrameName(row.bg_file_small.c_str())) {
                if (CCNode* at = child(panel, kPictureAnchorTag)) picture->setPosition(at->getPosition());
                panel->addChild(picture);
            }
        }
        if (i < n - 1) {
            for (int tag : {kStar1Tag, kStar2Tag, kStar3Tag}) {
                if (CCNode* star = child(panel, tag)) star->setVisible(true);
            }
            // Sets only the frames that must change and leaves the others as the scene has them.
            // STAR_1 empties the second and third, STAR_2 only the third, and STAR_3 lights the
            // third explicitly.
            switch (cell->mStageStatus) {
                case UNLOCK_STAGE:
                    setFrame(child(panel, kStar1Tag), "star_bg.png");
                    setFrame(child(panel, kStar2Tag), "star_bg.png");
                    break;
                case STAR_1:
                    setFrame(child(panel, kStar2Tag), "star_bg.png");
                    setFrame(child(panel, kStar3Tag), "star_bg.png");
                    break;
                case STAR_2:
                    setFrame(child(panel, kStar3Tag), "star_bg.png");
                    break;
                case STAR_3:
                    setFrame(child(panel, kStar3Tag), "star.png");
                    break;
                default:
                    break;
            }
        }
        // Each cell's start button leads to the same handler, which takes the stage from
        // mSelectedIndex and not from the cell. Only the selected cell's button may therefore be
        // enabled, or a tap would start another stage than the one tapped.
        auto* start = dynamic_cast<CCControlButton*>(
            wireButton(panel, kStartTag, cccontrol_selector(WzPassLayer::onStartEnterGame)));
        bool selected = mStageFlags[i].second && mSelectedIndex >= 0 &&
                        mSelectedIndex < static_cast<int>(mStageFlags.size()) &&
                        mStageFlags[mSelectedIndex].second;
        if (selected) {
            cell->setAddPoint(CCPoint(0, kRaise));
            // A selected cell that is built again after scrolling replaces the earlier pointer
            // here, so the next tap lowers the cell that is actually shown.
            mSelectedCell = cell;
            mSelectedIndex = static_cast<signed char>(i);
            cell->mIsSelected = true;
            if (start) {
                start->setEnabled(true);
                start->setVisible(true);
            }
            startArrow(cell);
            cell->mIsThreeStar = cell->mStageStatus == STAR_3;
            updateSweepVisible(cell->mIsThreeStar);
        } else if (start) {
            start->setEnabled(false);
            start->setVisible(false);
        }
        // Recorded for unselected cells as well, because tableCellTouched reads it to decide
        // whether the sweep controls appear.
        if (cell->mStageStatus == STAR_3) cell->mIsThreeStar = true;
    }
    return cell;
}

// Moves the selection without reloading the table: the tapped cell is raised and marked first,
// then the old one is lowered with the help of the old mSelectedIndex, and the index and cell
// pointer are replaced last.
void WzPassLayer::tableCellTouched(CCTableView*, CCTableViewCell* touched) {
    auto* cell = dynamic_cast<WzPassItemCell*>(touched);
    if (!cell || cell->mIsSelected) return;
    int idx = static_cast<int>(cell->getIdx());
    // Ignores stages without a server entry. The award cell falls out here too: with 8 stages its
    // index is 8, beyond the last possible entry at 7.
    if (idx >= kMaxSelectable || cell->mStageStatus == -1 || idx >= static_cast<int>(mStageFlags.size()))
        return;

    scenes_scenes row = getScenesInfo(idx + 1);
    CCNode* panel = getPanel();
    setFrame(panel, row.bg_file_big);
    // The table is not laid out again here, so the cell is moved by hand; the add point records
    // the same raise that tableCellAtIndex gives a selected cell.
    cell->setPositionY(cell->getPositionY() + kRaise);
    cell->setAddPoint(CCPoint(0, kRaise));
    cell->mIsSelected = true;
    mStageFlags[idx].second = true;
    CCNode* cellPanel = child(cell->mCellRoot, kCellPanelTag);
    setText(child(panel, kStageNumberTag), StringUtil::Format("%d-%d", mChapterID, idx + 1));
    updateSweepVisible(cell->mIsThreeStar);
    showDrops(row);
    if (auto* start = dynamic_cast<CCControlButton*>(child(cellPanel, kStartTag))) {
        start->setEnabled(true);
        start->setVisible(true);
    }
    startArrow(cell);

    if (mSelectedCell && mSelectedIndex >= 0 && mSelectedIndex < static_cast<int>(mStageFlags.size()) &&
        mStageFlags[mSelectedIndex].second && mSelectedCell != cell) {
        WzPassItemCell* old = mSelectedCell;
        old->mIsSelected = false;
        mStageFlags[mSelectedIndex].second = false;
        old->setPositionY(old->getPositionY() - kRaise);
        old->setAddPoint(CCPoint(0, 0));
        CCNode* oldPanel = child(old->mCellRoot, kCellPanelTag);
        if (auto* start = dynamic_cast<CCControlButton*>(child(oldPanel, kStartTag))) {
            start->setEnabled(false);
            start->setVisible(false);
        }
        if (CCNode* arrow = child(oldPanel, kArrowTag)) {
            // The bobbing can be interrupted anywhere in its travel, so the arrow is put back to
            // its resting position.
            arrow->setPosition(mArrowRestPos);
            arrow->stopAllActions();
            arrow->setVisible(false);
        }
    }
    // Covers the case where the block above did not run, for instance because no old cell is
    // known. Two flags left set would make two cells come up as selected when they are next built.
    if (mSelectedIndex >= 0 && mSelectedIndex < static_cast<int>(mStageFlags.size()) && mSelectedIndex != idx)
        mStageFlags[mSelectedIndex].second = false;
    mSelectedIndex = static_cast<signed char>(idx);
    // Must follow the update of the stage flags but does not depend on mSelectedIndex; the new
    // index is passed directly to show that stage's attempts.
    if (g_passStatus == scenes_scenes::kEliteListMode) getElitePassTimeInfo(idx);
    mSelectedCell = cell;
}

// Tabs and close

void WzPassLayer::onPassNomal(CCObject*, unsigned int) {
    playButtonSound();
    if (mPassStatus == 2) return;
    // Dismissing the list may drop its last reference, so it holds one on itself until the handler
    // is done. The -1 makes the new list open at its newest stage.
    retain();
    WzPassLayer* list = WzPassLayer::createWith(mChapterID, 2, -1);
    RootLayer::getInstance()->addDialog(list, true, true, 0, true);
    RootLayer::getInstance()->dismissDialog(this, true);
    release();
}

void WzPassLayer::onPassDifficult(CCObject*, unsigned int) {
    playButtonSound();
    if (mPassStatus == scenes_scenes::kEliteListMode) return;
    retain();
    // Copied before the dismissal so that the new list is built from a local value. The reference
    // taken above keeps this list, and with it the shared sheet, alive until the new one exists.
    int chapter = mChapterID;
    RootLayer::getInstance()->dismissDialog(this, true);
    WzPassLayer* list = WzPassLayer::createWith(chapter, scenes_scenes::kEliteListMode, -1);
    RootLayer::getInstance()->addDialog(list, true, true, 0, true);
    release();
}

void WzPassLayer::exitButtonCallBack(CCObject*, unsigned int) {
    playButtonSound();
    RootLayer::getInstance()->dismissDialog(nullptr, true);
}

// Elite attempts

void WzPassLayer::getElitePassTimesInfo() {
    // A total of 0 for stage 1 is read as the chapter's attempts not being loaded yet. The request
    // goes out in normal mode too, so the numbers are there when the elite list opens; only the
    // display is limited to elite mode.
    if (WzModelCenter::getSingleton()->getEliteTimes(mChapterID, 1).total == 0) {
        // Stored for the reply handler, which files the numbers under the chapter that was asked
        // for.
        mTimesChapter = mChapterID;
        CCSingleton<RequestCenter>::getSingleton()->sendoneIntLabelInfo(
            this, httpresponse_selector(WzPassLayer::onHttpResponseEliteTimes), "elite", "fightTimes",
            mChapterID);
    } else if (g_passStatus == scenes_scenes::kEliteListMode) {
        getElitePassTimeInfo(mSelectedIndex);
    }
}

void WzPassLayer::onHttpResponseEliteTimes(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    EliteFightTimesResp reply;
    const bool accepted = WzModel::acceptReply(&reply, body, nullptr, 480, 320);
    // An incomplete reply is reported and nothing of it is stored, so the total stays 0 and a
    // later list asks again.
    if (accepted && !attemptsComplete(reply)) {
        WzModel::incompleteReply("elite/fightTimes", "attempts", nullptr, 480, 320);
    } else if (accepted) {
        WzModelCenter::getSingleton()->fillEliteTimes(mTimesChapter, reply);
        if (g_passStatus == scenes_scenes::kEliteListMode && isRunning())
            getElitePassTimeInfo(mSelectedIndex);
    }
    WzLoading::stopLoading();
}

// Takes a cell index, while the model counts stages from 1: index 4 reads stage 5. With no
// attempts left the count turns red and the reset button appears; otherwise both go back. A panel
// without the label or the button is left alone.
void WzPassLayer::getElitePassTimeInfo(int index) {
    CCNode* panel = getPanel();
    CCNode* label = child(child(panel, kAttemptsTag), kAttemptsLabelTag);
    auto* reset = dynamic_cast<CCControlButton*>(child(panel, kResetTag));
    if (!label || !reset) return;
    WzModelCenter::EliteTimes times = WzModelCenter::getSingleton()->getEliteTimes(mChapterID, index + 1);
    setText(label, StringUtil::Format("%d/%d", times.num, times.total));
    if (times.num < 1) {
        reset->setVisible(true);
        setColor(label, ccc3(255, 0, 0));
        reset->setTouchPriority(touchPriority - 1);
        // This runs on each selection, and init has already connected the button. Removing the
        // handler before adding it keeps a single connection, so that one tap opens one dialog.
        reset->removeTargetWithActionForControlEvents(this, cccontrol_selector(WzPassLayer::repeatCallBtn),
                                                      CCControlEventTouchUpInside);
        reset->addTargetWithActionForControlEvents(this, cccontrol_selector(WzPassLayer::repeatCallBtn),
                                                   CCControlEventTouchUpInside);
    } else {
        reset->setVisible(false);
        setColor(label, ccc3(255, 255, 255));
    }
}

// The full-star award

CCSprite* WzPassLayer::getFullStarAwardSprite() {
    // Makes the icon of the chapter's award and sets mAwardName along the way. Award types 1 and 2
    // both look in the item table, where the item's own type chooses the icon; type 3 is
    // equipment. Any other type gives null and leaves the name unchanged.
    sceneStarsAwards_sceneStarsAwards award =
        sceneStarsAwards_sceneStarsAwards::forChapter(mPassStatus, mChapterID);
    if (award.award_type == 1 || award.award_type == 2) {
        items_items item = items_items::findDataById(award.award_xml_id);
        mAwardName = item.name;
        if (item.type == 1) return WzHeroSprite::createFragmentHeroIcon(&item, 0, false);
        if (item.type == 2) return WzMaterialSrpite::createMaterialIcon(&item, false);
        return nullptr;
    }
    if (award.award_type == 3) {
        equips_equips equip = equips_equips::findDataById(award.award_xml_id);
        mAwardName = equip.name;
        return WzWeaponSrpite::createWeaponIcon(&equip, false);
    }
    return nullptr;
}

// Stores chapter and mode for the reply, since a tab switch can change g_passStatus in the
// meantime. The request has its own numbering, 2 for elite and 1 for normal, whereas the normal
// list's mode is 2, so the two must not be mixed up.
void WzPassLayer::onGetFullStarAward(CCObject*, unsigned int) {
    playButtonSound();
    mAwardChapter = mChapterID;
    mAwardMode = g_passStatus;
    CCSingleton<RequestCenter>::getSingleton()->sendtwoIntLabelInfo(
        this, httpresponse_selector(WzPassLayer::onHttpResponseAllStarAward), "scene", "receiveStarsAward",
        mChapterID, g_passStatus == scenes_scenes::kEliteListMode ? 2 : 1);
}

void WzPassLayer::onHttpResponseAllStarAward(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    ReceiveAwardResp reply;
    LoginResp* info = login();
    const bool accepted = WzModel::acceptReply(&reply, body, nullptr, 480, 320) && info;
    // Checked before anything is granted, so an incomplete award changes neither the bag nor the
    // balances.
    if (accepted && !awardComplete(reply, *info)) {
        WzModel::incompleteReply("scene/receiveStarsAward", "award", nullptr, 480, 320);
    } else if (accepted) {
        const Award& award = reply.award();
        CCSprite* icon = nullptr;
        // Applies the grant to the local login data, so the new totals are visible without another
        // login. The gold and lan cases also post a notification carrying a flag for the value
        // that changed.
        switch (award.awardtype()) {
            case AWARD_ROBOT_FRAGMENT: {
                items_items item = items_items::findDataById(award.itemaward().itemid());
                icon = WzHeroSprite::createFragmentHeroIcon(&item, 0, false);
                RewardMerge::addToBag(*info, award);
                break;
            }
            case AWARD_ENHANCE_MATERIAL: {
                items_items item = items_items::findDataById(award.itemaward().itemid());
                icon = WzMaterialSrpite::createMaterialIcon(&item, false);
                RewardMerge::addToBag(*info, award);
                break;
            }
            case AWARD_EQUIP: {
                equips_equips equip = equips_equips::findDataById(award.equipaward().equipid());
                icon = WzWeaponSrpite::createWeaponIcon(&equip, false);
                RewardMerge::addEquip(*info, award);
                break;
            }
            case AWARD_GOLD: {
                icon = CCSprite::createWithSpriteFrameName("gold.png");
                Characters* c = info->mutable_characters();
                c->set_gold(c->gold() + award.awardnum());
                UserInfoParam* param = UserInfoParam::create();
                param->goldChanged = true;
                CCNotificationCenter::sharedNotificationCenter()->postNotification(kUpdateUiInfo, param);
                break;
            }
            case AWARD_LAN: {
                icon = CCSprite::createWithSpriteFrameName("blue.png");
                Characters* c = info->mutable_characters();
                // Reports the balance from before the gain, so it has to precede set_lancoin: with
                // 100 held and 20 won, it reports 20 and 100, and then 120 is stored.
                wzplatform::AnalyticsReporter::shared().currencyGained("满星奖励获得", award.awardnum(),
                                                                       c->lancoin(), "兰钻");
                c->set_lancoin(c->lancoin() + award.awardnum());
                UserInfoParam* param = UserInfoParam::create();
                param->lancoinChanged = true;
                CCNotificationCenter::sharedNotificationCenter()->postNotification(kUpdateUiInfo, param);
                break;
            }
            default:
                icon = CCSprite::createWithSpriteFrameName("blue.png");
                break;
        }
        // Relies on the order of the award types: those numbered up to AWARD_EQUIP are shrunk to
        // 0.7, later ones keep their size. A new type is affected by where it is placed in that
        // order.
        if (icon && award.awardtype() <= AWARD_EQUIP) icon->setScale(0.7f);
        WzConfirmDialog::createCheckRewardDialog(this, icon, kAwardDialogText, award.awardnum(), nullptr);
        // Widgets are changed only while this list is on screen with the chapter the award belongs
        // to.
        if (mAwardIcon && isRunning() && mAwardChapter == mChapterID) {
            if (mAwardButton) {
                mAwardButton->setEnabled(false);
                mAwardButton->setVisible(false);
            }
            setSpriteOpacity(mAwardIcon, 127.5f);
            if (CCSprite* tick = CCSprite::createWithSpriteFrameName("check_yes_sign.png")) {
                tick->setPosition(
                    CCPoint(mAwardIcon->getContentSize().width / 2, mAwardIcon->getContentSize().height / 2));
                mAwardIcon->addChild(tick);
            }
        }
        // Written whether or not the list is still shown, and by the stored chapter and mode, so
        // the next list of that chapter draws the award as received.
        if (ChapterStatus* status = chapterOf(mAwardChapter)) {
            if (mAwardMode == scenes_scenes::kEliteListMode)
                status->set_eliteallstarsstatus(ALREADY_RECEIVED);
            else
                status->set_commonallstarsstatus(ALREADY_RECEIVED);
        }
    }
    WzLoading::stopLoading();
}

// Stage start, sweep and elite reset

void WzPassLayer::onStartEnterGame(CCObject* sender, unsigned int) {
    // Checks the attempts and the energy first and shows the refusal as a tip on the button
    // itself. If the start is allowed, the fight does not begin here: the stage's row is passed on
    // to the friend picker.
    playButtonSound();
    LoginResp* info = login();
    auto* button = dynamic_cast<CCNode*>(sender);
    if (!info || !button) return;
    const bool eliteList = g_passStatus == scenes_scenes::kEliteListMode;
    int stage = mSelectedIndex + 1;
    int left = WzModelCenter::getSingleton()->getEliteTimes(mChapterID, stage).num;
    scenes_scenes row = getScenesInfo(stage);
    StageEntry::Start step = StageEntry::checkStart(*info, eliteList, left, row.need_energy);
    if (step != StageEntry::Start::Go) {
        const CCSize& size = button->getContentSize();
        // For a button 60 high the tip sits at 30 when attempts are lacking, and at 60, the top
        // edge, for the other refusals.
        float y = step == StageEntry::Start::NoAttempts ? size.height / 2 : size.height;
        RootLayer::getInstance()->BounchTip(button, StageEntry::startTip(step), size.width / 2, y, false);
        // The first fight's guide points at this start.
        NewbieguideLayer::endForRefusal(guideid::kFirstFight, "the stage's start",
                                        StageEntry::startTip(step));
        return;
    }
    if (WzModelCenter::getSingleton()->guideEnabled)
        CCNotificationCenter::sharedNotificationCenter()->postNotification(kClickGuideBack);
    WzInviteFriendLayer* picker = WzInviteFriendLayer::createWith(row);
    RootLayer::getInstance()->addDialog(picker, true, true, 0, true);
}

void WzPassLayer::onSweep(CCObject* sender, unsigned int) {
    LoginResp* info = login();
    auto* button = dynamic_cast<CCNode*>(sender);
    if (!info || !button) return;
    int stage = mSelectedIndex + 1;
    int left = WzModelCenter::getSingleton()->getEliteTimes(mChapterID, stage).num;
    scenes_scenes row = getScenesInfo(stage);
    // Each refusal below returns from the method; only Go leaves the switch and reaches the
    // request.
    StageEntry::Sweep step = StageEntry::checkSweep(*info, elite(), left, row.need_energy);
    switch (step) {
        case StageEntry::Sweep::LevelTooLow:
            RootLayer::getInstance()->BounchTip(mRootNode, StageEntry::kSweepLevelTip, button->getPositionX(),
                                                button->getPositionY() + 410, false);
            return;
        case StageEntry::Sweep::NoSweeps:
            WzConfirmDialog::createVipDialog(this, info->characters().viplevel() + 1, nullptr, nullptr);
            return;
        case StageEntry::Sweep::NoEnergy:
            playButtonSound();
            RootLayer::getInstance()->BounchTip(mRootNode, StageEntry::kNoEnergyTip, button->getPositionX(),
                                                button->getPositionY() + 410, false);
            return;
        case StageEntry::Sweep::NeedReset:
            playButtonSound();
            openResetDialog();
            return;
        case StageEntry::Sweep::Go:
            playButtonSound();
            break;
    }
    // The reply is booked to these values and not to the current selection, which the player may
    // have changed by then. The sender is kept to find the count label next to it.
    mSweepSender = sender;
    mSweepChapter = mChapterID;
    mSweepStage = stage;
    mSweepMode = g_passStatus;
    // onHttpResponse acts only on replies whose request carries the tag 1001, so the number here
    // and the text there have to stay the same.
    CCSingleton<RequestCenter>::getSingleton()->sendSweepRequest(
        this, httpresponse_selector(WzPassLayer::onHttpResponse), "scene", "wipeOut", row.scene_id, 1, 1001);
}

void WzPassLayer::repeatCallBtn(CCObject*, unsigned int) {
    openResetDialog();
}

// Takes a snapshot of all that the reset dialog depends on: stage, attempts, price and resets
// left. openResetDialog stores one, and the confirmation compares a new one with it.
WzPassLayer::ResetShown WzPassLayer::resetNow() const {
    ResetShown now;
    now.chapter = mChapterID;
    now.stage = mSelectedIndex + 1;
    now.attempts = WzModelCenter::getSingleton()->getEliteTimes(now.chapter, now.stage).num;
    now.cost = StageEntry::resetPrice(WzModelCenter::getSingleton()->eliteResetCost);
    if (const LoginResp* info = login()) {
        now.left = StageEntry::lastValue(*info, COUNTER_RESET_PVE_ELITE);
        now.perDay = StageEntry::lastMax(*info, COUNTER_RESET_PVE_ELITE);
    }
    return now;
}

void WzPassLayer::openResetDialog() {
    if (!login()) return;
    // The same snapshot supplies the dialog's texts and the later comparison, so what is compared
    // is exactly what the player saw.
    mResetShown = resetNow();
    std::string cost = StringUtil::Format("%d", mResetShown.cost);
    std::string count = StringUtil::Format("(今日重置次数:%d/%d)", mResetShown.left, mResetShown.perDay);
    mResetDialog = WzConfirmDialog::createMainUIDialog(
        kMainUITwoTexts, true, this, nullptr, nullptr, cost.c_str(), count.c_str(),
        cccontrol_selector(WzPassLayer::oKButtonCallBack1), nullptr, nullptr);
}

void WzPassLayer::oKButtonCallBack1(CCObject* sender, unsigned int) {
    playSurebuy();
    LoginResp* info = login();
    if (!info) return;
    // The dialog confirms the stage, price and count it shows; once any of them has changed
    // (a renewal of the attempts, say) it closes and nothing is sent.
    if (!(resetNow() == mResetShown)) {
        CCLog("stage list: the elite reset of %d-%d changed under its confirmation; nothing sent",
              mResetShown.chapter, mResetShown.stage);
        RootLayer::getInstance()->removeTip();
        mResetDialog = nullptr;
        RootLayer::getInstance()->BounchTip(this, kResetChangedTip, winSize.width / 2, winSize.height / 2,
                                            false);
        return;
    }
    const int cost = mResetShown.cost;
    StageEntry::Reset step = StageEntry::checkReset(*info, cost);
    // With no resets left the dialog closes and the VIP dialog opens for the next level, so a
    // player at level 2 is shown 3.
    if (step == StageEntry::Reset::NoResets) {
        RootLayer::getInstance()->removeTip();
        mResetDialog = nullptr;
        WzConfirmDialog::createVipDialog(this, info->characters().viplevel() + 1, nullptr, nullptr);
        return;
    }
    // Here the reset dialog stays open, and the tip appears over its button.
    if (step == StageEntry::Reset::NoLan) {
        auto* button = dynamic_cast<CCNode*>(sender);
        CCSize size = button ? button->getContentSize() : CCSize(0, 0);
        RootLayer::getInstance()->BounchTip(button, StageEntry::kNoLanTip, size.width / 2, size.height / 2,
                                            false);
        return;
    }
    // Fixes stage and price for the reply, so the deduction equals the confirmed price even if the
    // selection moves on.
    mResetChapter = mChapterID;
    mResetStage = mSelectedIndex + 1;
    mResetCost = cost;
    CCSingleton<RequestCenter>::getSingleton()->sendtwoIntLabelInfo(
        this, httpresponse_selector(WzPassLayer::onHttpResponseResetTimes), "elite", "reset", mResetChapter,
        mResetStage);
}

// No reply message is parsed, only its acceptance matters, so the new state is computed locally
// from the values stored at sending.
void WzPassLayer::onHttpResponseResetTimes(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    LoginResp* info = login();
    if (WzModel::acceptReply(nullptr, body, nullptr, 480, 320) && info) {
        WzModelCenter* model = WzModelCenter::getSingleton();
        int total = model->getEliteTimes(mResetChapter, mResetStage).total;
        // A reset makes the attempts left equal to the total: 0 of 3 becomes 3 of 3.
        model->setEliteTimesInfo(mResetChapter, mResetStage, total);
        StageEntry::lower(*info, COUNTER_RESET_PVE_ELITE);
        Characters* c = info->mutable_characters();
        // Uses the balance from before the payment, so it must come ahead of set_lancoin: with 120
        // held and a price of 50, it reports 120, and then 70 is stored.
        wzplatform::AnalyticsReporter::shared().currencySpent("精英关重置", mResetCost, c->lancoin(), "兰钻");
        c->set_lancoin(c->lancoin() - mResetCost);
        UserInfoParam* param = UserInfoParam::create();
        param->lancoinChanged = true;
        CCNotificationCenter::sharedNotificationCenter()->postNotification(kUpdateUiInfo, param);
        // Refreshes the stage selected now, which need not be the one that was reset.
        if (isRunning()) getElitePassTimeInfo(mSelectedIndex);
        RootLayer::getInstance()->removeTip();
        mResetDialog = nullptr;
    }
    WzLoading::stopLoading();
}

void WzPassLayer::onHttpResponse(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    // A response without its request gets an empty tag, which matches nothing below, so only the
    // loading display is stopped.
    const char* tag = response->getHttpRequest() ? response->getHttpRequest()->getTag() : "";
    LoginResp* info = login();
    if (strcasecmp(tag, "1001") == 0 && info) {
        EndFightResp reply;
        // The reply is checked against the mode at sending. Nothing is lowered or shown unless
        // both tests pass.
        const bool swept =
            WzModel::acceptReply(&reply, body, nullptr, 480, 320) &&
            FightReplyCheck::sweepUsable(reply, *info, mSweepMode == scenes_scenes::kEliteListMode);
        if (swept) {
            StageEntry::lower(*info, COUNTER_WIPE_OUT);
            // The count label is reached through the button's parent, so it is updated only if the
            // button is still attached and the list is running.
            if (auto* sender = dynamic_cast<CCNode*>(mSweepSender);
                sender && sender->getParent() && isRunning()) {
                CCNode* label = sender->getParent()->getChildByTag(kSweepCountTag);
                setText(label, StageEntry::sweepTimes(*info, COUNTER_WIPE_OUT));
                if (StageEntry::lastValue(*info, COUNTER_WIPE_OUT) == 0) setColor(label, ccc3(255, 0, 0));
            }
            // A reply without the attempts leaves them as they were.
            if (mSweepMode == scenes_scenes::kEliteListMode && reply.has_elitestagefighttimes() &&
                reply.elitestagefighttimes() != -1) {
                WzModelCenter::getSingleton()->setEliteTimesInfo(mSweepChapter, mSweepStage,
                                                                 reply.elitestagefighttimes());
                if (isRunning()) getElitePassTimeInfo(mSelectedIndex);
            }
            WzSweepLayer* result = WzSweepLayer::createWith(reply);
            RootLayer::getInstance()->addTipDialog(result, false, 0);
        }
    }
    WzLoading::stopLoading();
}

// Shows or hides the sweep button together with its decoration and count. It is called with the
// three-star state of the cell being selected, both when that cell is built and when it is tapped.
// The count turns red at 0, and without login data its text stays as it is.
void WzPassLayer::updateSweepVisible(bool visible) {
    CCNode* panel = getPanel();
    CCNode* sweep = child(panel, kSweepTag);
    if (!sweep) return;
    sweep->setVisible(visible);
    for (int tag : {kSweepDecor1Tag, kSweepDecor2Tag}) {
        if (CCNode* decor = child(panel, tag)) decor->setVisible(visible);
    }
    if (CCNode* label = child(panel, kSweepCountTag)) {
        label->setVisible(visible);
        LoginResp* info = login();
        if (!info) return;
        setText(label, StageEntry::sweepTimes(*info, COUNTER_WIPE_OUT));
        if (StageEntry::lastValue(*info, COUNTER_WIPE_OUT) == 0) setColor(label, ccc3(255, 0, 0));
    }
}

// Runs on the kRefreshAfterSweep notification and rewrites the count in the elite panel's second
// label, which is the child with tag 1 of its holder. Normal lists also receive the notification
// but ignore it.
void WzPassLayer::updateAfterSweepView(CCObject*) {
    if (!elite()) return;
    LoginResp* info = login();
    CCNode* label = child(child(getPanel(), kSweepCount2Tag), 1);
    if (label && info) setText(label, StageEntry::sweepTimes(*info, COUNTER_WIPE_OUT));
}

void WzPassLayer::RemoveSelfPass(CCObject*) {}
