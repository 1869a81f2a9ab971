/*
 * Fills the album once from the reply and then works from its own entry lists. initInfo runs the
 * steps in a fixed order: initBG sets bottomHeight, which the buttons and tables are placed by,
 * and the lists must be complete before initList, because the tables ask for their rows while
 * being built. Both grids stay alive, and a tab switch just swaps their visibility. A tap arrives
 * in two parts: the table reports the row, then ccTouchEnded combines it with the touch's x to
 * find the entry and open its details.
 */
#include "CollectionLayer.h"

#include "CustomTableViewCell.h"
#include "HubScreens.h"
#include "PersonScreens.h"
#include "ObjectdetailLayer.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "StringUtil.h"
#include "personui.h"
#include "CCDirector.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCScale9Sprite.h"
#include "sprite_nodes/CCSprite.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {
constexpr const char* kWho = "collection album";
const ccColor3B kBrown = {79, 35, 0};
}  // namespace

CollectionLayer* CollectionLayer::create(const GetCollectionResp& reply) {
    auto* album = new CollectionLayer();
    if (album->initInfo(reply)) {
        album->autorelease();
        return album;
    }
    delete album;
    return nullptr;
}

void CollectionLayer::openObjectDetails(int type, int id) {
    // The popup puts itself in the tip container; the album is its caller, unused by these types.
    if (!ObjectdetailLayer::create(type, id, 0, this, nullptr))
        CCLog("collection: the details of %s %d could not be opened", type == 1 ? "hero" : "equipment", id);
}

bool CollectionLayer::initInfo(const GetCollectionResp& reply) {
    if (!WzLayer::init()) return false;
    touchPriority = kTouchPriority;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    initBG();
    if (reply.robotstatus_size() > kMaxEntries || reply.equipstatus_size() > kMaxEntries)
        CCLog("collection: %d heroes and %d pieces listed; the album takes the first %d of each",
              reply.robotstatus_size(), reply.equipstatus_size(), kMaxEntries);
    // One pass per star value groups the heroes while keeping the reply's order inside a group:
    // stars 3, 5, 3 give the 5 first and then the two 3s as listed. A hero without a record, or
    // with stars outside 1 to 5, matches no pass and so is missing from the total as well.
    for (int star = 5; star >= 1; --star)
        for (const CollectionItemStatus& s : reply.robotstatus()) {
            heros_heros row = heros_heros::findDataById(s.targetid());
            // The cap counts entries already placed, not positions in the reply. Since high stars
            // are placed first, an overlong list loses its lowest stars. The break ends one pass;
            // the later ones stop at their first item in the same way.
            if (heroEntries.size() >= static_cast<std::size_t>(kMaxEntries)) break;
            if (row._id == kRecordNotFound || row._star != star) continue;
            heroEntries.push_back(std::make_unique<sHeroCollect>(sHeroCollect{s.status(), row}));
            if (s.status()) ++collectedHeroes;
        }
    // Same grouping as for the heroes, with grades 4 to 1 and a cap of its own.
    for (int grade = 4; grade >= 1; --grade)
        for (const CollectionItemStatus& s : reply.equipstatus()) {
            equips_equips row = equips_equips::findDataById(s.targetid());
            if (equipEntries.size() >= static_cast<std::size_t>(kMaxEntries)) break;
            if (row.id == kRecordNotFound || row.quality != grade) continue;
            equipEntries.push_back(std::make_unique<sEquipCollect>(sEquipCollect{s.status(), row}));
            if (s.status()) ++collectedEquips;
        }
    initBtnText();
    initList();
    showCount();
    return true;
}

void CollectionLayer::initBG() {
    const char* files[] = {"public/people_bg_bottom.jpg", "public/friend_bg.jpg",
                           "public/friend_title_bg.png"};
    CCSprite* bottom = personui::fileSprite(files[0], kWho);
    // Without the picture a height of 102 is assumed, so the tabs, labels and tables that are
    // placed by bottomHeight still get a usable position.
    bottomHeight = bottom ? bottom->getContentSize().height : 102;
    const float ys[] = {0, bottomHeight, 525};
    for (int i = 0; i < 3; ++i) {
        CCSprite* s = i == 0 ? bottom : personui::fileSprite(files[i], kWho);
        if (!s) continue;
        s->setAnchorPoint(CCPoint(0.5f, 0));
        s->setPosition(CCPoint(winSize.width / 2, ys[i]));
        addChild(s);
    }
}

void CollectionLayer::initBtnText() {
    const float y = bottomHeight / 2;
    CCControlButton* close =
        personui::frameButton("shut_btn.png", CCSize(70, 70), kTouchPriority - 1, this,
                              cccontrol_selector(CollectionLayer::shutButtonCallBack), kWho);
    close->setAnchorPoint(CCPoint(1, 0.5f));
    close->setPosition(CCPoint(winSize.width - 30, y));
    addChild(close);
    const auto makeTab = [&](const char* title, float x, SEL_CCControlHandler handler) {
        CCLabelTTF* label = personui::label(title, personui::kFont, 30);
        CCControlButton* button = CCControlButton::create(label, personui::frameScale9("tab.png", kWho));
        // The disabled state doubles as the look of the open tab: its button is disabled, which
        // shows the pressed picture and white title and also keeps it from being tapped again.
        if (CCScale9Sprite* pressed = personui::frameScale9("tab_press.png", kWho))
            button->setBackgroundSpriteForState(pressed, CCControlStateDisabled);
        button->setTitleColorForState(ccc3(125, 65, 1), CCControlStateNormal);
        button->setTitleColorForState(ccc3(255, 255, 255), CCControlStateDisabled);
        button->setPreferredSize(CCSize(146, 65));
        button->setPosition(CCPoint(x, y));
        personui::wire(button, this, handler, kTouchPriority - 1);
        addChild(button);
        return button;
    };
    heroTab = makeTab("角色", 93, cccontrol_selector(CollectionLayer::RoleBtnCallBack));
    equipTab = makeTab("装备", 248, cccontrol_selector(CollectionLayer::EquipBtnCallBack));
    heroTab->setEnabled(false);
    captionLabel = personui::label("已收集角色：", personui::kFont, 24);
    captionLabel->setColor(kBrown);
    captionLabel->setAnchorPoint(CCPoint(0, 0.5f));
    captionLabel->setPosition(CCPoint(winSize.width * 0.63f, y));
    addChild(captionLabel);
    countLabel = personui::label("12/25", personui::kNumberFont, 24);
    countLabel->setColor(kBrown);
    countLabel->setAnchorPoint(CCPoint(0, 0.5f));
    // The count is placed once, straight after the caption, and is not moved on a tab switch. That
    // fits because both captions have six characters; a longer caption would need the count placed
    // anew.
    countLabel->setPosition(CCPoint(captionLabel->getPositionX() + captionLabel->getContentSize().width, y));
    addChild(countLabel);
}

void CollectionLayer::showCount() {
    if (tab == 1)
        countLabel->setString(
            StringUtil::Format("%d/%d", collectedHeroes, static_cast<int>(heroEntries.size())).c_str());
    else
        countLabel->setString(
            StringUtil::Format("%d/%d", collectedEquips, static_cast<int>(equipEntries.size())).c_str());
}

void CollectionLayer::initList() {
    // Whole icons per row: a window 1136 wide gives 1136 / 160 = 7 columns. The grid is then 1120
    // wide, and the 16 left over are split into margins of 8 on each side.
    perRow = static_cast<int>(winSize.width) / static_cast<int>(kIconPitch);
    const auto makeTable = [&](int tag) {
        CCTableView* table = CCTableView::create(this, CCSize(perRow * kIconPitch, 435));
        table->setDelegate(this);
        // The data source methods tell the two grids apart by this tag, so it has to be set before
        // reloadData. They cannot compare with heroTable or equipTable, which are still unassigned
        // while makeTable runs.
        table->setTag(tag);
        // One step ahead of the album's own priority, so that the table has handled a touch and
        // reported its row before the album looks at it.
        table->setTouchPriority(kTouchPriority - 1);
        table->setDirection(kCCScrollViewDirectionVertical);
        table->setVerticalFillOrder(kCCTableViewFillTopDown);
        table->setAnchorPoint(CCPoint(0, 0));
        table->setPosition(CCPoint((winSize.width - perRow * kIconPitch) / 2, bottomHeight));
        addChild(table);
        table->reloadData();
        return table;
    };
    equipTable = makeTable(2);
    equipTable->setVisible(false);
    heroTable = makeTable(1);
}

void CollectionLayer::shutButtonCallBack(CCObject*, unsigned int) {
    playButtonSound();
    RootLayer::getInstance()->dismissAllDialog();
}

void CollectionLayer::RoleBtnCallBack(CCObject*, unsigned int) {
    playTabeffect();
    // Set before showCount, which chooses the numbers by tab. entryAt and ccTouchEnded read it
    // too, so it must match the visible table.
    tab = 1;
    heroTab->setEnabled(false);
    equipTab->setEnabled(true);
    captionLabel->setString("已收集角色：");
    showCount();
    heroTable->setVisible(true);
    equipTable->setVisible(false);
}

void CollectionLayer::EquipBtnCallBack(CCObject*, unsigned int) {
    playTabeffect();
    tab = 2;
    equipTab->setEnabled(false);
    heroTab->setEnabled(true);
    captionLabel->setString("已收集装备：");
    showCount();
    equipTable->setVisible(true);
    heroTable->setVisible(false);
}

unsigned int CollectionLayer::numberOfCellsInTableView(CCTableView* table) {
    if (perRow <= 0) return 0;
    const std::size_t n = table->getTag() == 1 ? heroEntries.size() : equipEntries.size();
    if (table->getTag() == 1) CCLog("m_iRoleCellNum%d", perRow);
    // Rounds up so that a partly filled last row gets a cell: 13 entries at 7 per row give (13 +
    // 6) / 7 = 2 rows, and no entries give 0.
    return static_cast<unsigned int>((n + perRow - 1) / perRow);
}

CCSize CollectionLayer::tableCellSizeForIndex(CCTableView* table, unsigned int) {
    const int tag = table->getTag();
    return tag == 1 || tag == 2 ? CCSize(perRow * kIconPitch, kIconPitch) : CCSize(0, 0);
}

// Builds one grid row by adding new plates, names and icons, so it relies on clearedCell returning
// a cell without the content of an earlier row.
CCTableViewCell* CollectionLayer::tableCellAtIndex(CCTableView* table, unsigned int idx) {
    CCTableViewCell* cell = CustomTableViewCell::clearedCell(table);
    const bool heroes = table->getTag() == 1;
    const std::size_t n = heroes ? heroEntries.size() : equipEntries.size();
    for (int j = 0; j < perRow; ++j) {
        // Row 1 at 7 per row starts at entry 7. With 13 entries it fills six places and stops at k
        // = 13, leaving the last place blank.
        const std::size_t k = static_cast<std::size_t>(idx) * perRow + j;
        if (k >= n) break;
        const bool grey = heroes ? heroEntries[k]->status == 0 : equipEntries[k]->status == 0;
        CCNode* icon = heroes ? PersonScreens::heroIcon(heroEntries[k]->row, grey, 0, false)
                              : HubScreens::weaponIcon(equipEntries[k]->row, grey);
        CCSprite* plate = personui::frameSprite("collect_bg.png", kWho);
        // The name is centred in the plate's own coordinates when there is a plate, and otherwise
        // goes straight into the cell at the spot where the plate would be.
        CCNode* nameParent = plate ? static_cast<CCNode*>(plate) : cell;
        if (plate) {
            // Centres lie half a pitch into their column: 80, 240, 400 and so on. entryAt divides
            // by the same pitch, so both must change together.
            plate->setPosition(CCPoint(80 + kIconPitch * j, 20));
            cell->addChild(plate);
            if (grey) plate->setColor(ccGRAY);
        }
        CCLabelTTF* name = personui::label(heroes ? heroEntries[k]->row._name : equipEntries[k]->row.name,
                                           personui::kFont, 24);
        name->setColor(ccc3(0, 0, 0));
        if (!heroes) name->setDimensions(CCSize(100, 30));
        name->setPosition(plate
                              ? CCPoint(plate->getContentSize().width / 2, plate->getContentSize().height / 2)
                              : CCPoint(80 + kIconPitch * j, 20));
        nameParent->addChild(name);
        if (icon) {
            icon->setAnchorPoint(CCPoint(0.5f, 0.5f));
            icon->setPosition(CCPoint(80 + kIconPitch * j, 90));
            cell->addChild(icon);
        }
    }
    // The tag carries the row number to tableCellTouched, which stores it as chosenCell.
    cell->setTag(static_cast<int>(idx));
    return cell;
}

void CollectionLayer::tableCellTouched(CCTableView*, CCTableViewCell* cell) {
    chosenCell = cell->getTag();
}

// Turns a row and a window x into a list index. Both tables share one x position, so heroTable's
// serves for either tab. With the table at x 8 and 7 columns, row 1 and x 500 give column 492 /
// 160 = 3 and entry 10. The right margin and the blank places of the last row give -1.
int CollectionLayer::entryAt(int row, float x) const {
    if (row < 0 || perRow <= 0 || !heroTable) return -1;
    const int column = static_cast<int>(x - heroTable->getPositionX()) / static_cast<int>(kIconPitch);
    if (column < 0 || column >= perRow) return -1;
    const long k = static_cast<long>(row) * perRow + column;
    const std::size_t n = tab == 1 ? heroEntries.size() : equipEntries.size();
    return k >= 0 && static_cast<std::size_t>(k) < n ? static_cast<int>(k) : -1;
}

bool CollectionLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    // A row stays chosen for its own touch only: the table reports this touch's row, if any,
    // before ccTouchEnded.
    chosenCell = -1;
    return true;
}

void CollectionLayer::ccTouchEnded(CCTouch* touch, CCEvent*) {
    CCLog("m_iChooseCell%d", chosenCell);
    // chosenCell is still -1 if the table reported no row for this touch, as after a drag, and
    // entryAt then finds nothing.
    const int k = entryAt(chosenCell, touch->getLocation().x);
    if (k < 0) return;
    if (tab == 1)
        openObjectDetails(1, heroEntries[k]->row._id);
    else
        openObjectDetails(2, equipEntries[k]->row.id);
    chosenCell = -1;
    playTabeffect();
}

void CollectionLayer::registerWithTouchDispatcher() {
    // The last argument swallows the touches the album claims, and ccTouchBegan claims each one it
    // gets, so they do not reach targeted delegates with a later priority.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}
