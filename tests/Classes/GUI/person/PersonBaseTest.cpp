// The hero screens' frame and the plain table cell: back and exit tell the roster what to do,
// the guide hears exit first, the title hint only for its kinds, and a reused cell is empty.
#include "CustomTableViewCell.h"
#include "PersonBase.h"
#include "PersonTestSupport.h"
#include "UpgradeLayer.h"
#include "HeroModel.h"
#include "heros_heros.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;

// Drives an UpgradeLayer, bare PersonBase frames and a small table through real taps and scrolls,
// then reads the traces they leave. Button taps are judged by the notifications collected in heard
// and by the depth of the dialog stack, the title hint by child counts before and after the call.
// The table part scrolls far enough that cells change rows and then counts what each one holds.
// Notifications must be registered with listen before the tap.
class PersonBaseTest : public persontest::PersonTest {};

TEST_F(PersonBaseTest, BackClosesOnlyTheScreenAndExitAlsoTellsTheRosterToClose) {
    listen({"RELOADING_HERO", "RemoveSelf", "ClickGuideBack"});
    HeroModel model(heros_heros::findDataById(1), heroRecord());
    // A plain layer stands in for the roster. It has no handler for RemoveSelf, so the stack goes
    // from 2 to 1 on either button and the difference between them shows in heard alone.
    CCLayer* roster = CCLayer::create();
    RootLayer::getInstance()->addDialog(roster, true, true, 2, true);
    UpgradeLayer* upgrade = UpgradeLayer::create(&model);
    ASSERT_NE(upgrade, nullptr);
    RootLayer::getInstance()->addDialog(upgrade, true, true, 2, true);
    ASSERT_EQ(RootLayer::getInstance()->getDialogStack().size(), 2u);
    ASSERT_TRUE(tap(upgrade->backButton));
    EXPECT_EQ(heard, (std::vector<std::string>{"RELOADING_HERO"}));
    EXPECT_EQ(RootLayer::getInstance()->getDialogStack().size(), 1u) << "the roster stays";

    // The lists are compared whole and in order, so what the first tap sent must be gone before
    // the second.
    heard.clear();
    upgrade = UpgradeLayer::create(&model);
    RootLayer::getInstance()->addDialog(upgrade, true, true, 2, true);
    ASSERT_TRUE(tap(upgrade->exitButton));
    EXPECT_EQ(heard, (std::vector<std::string>{"RemoveSelf"})) << "no guide running";
    EXPECT_EQ(RootLayer::getInstance()->getDialogStack().size(), 1u);

    heard.clear();
    WzModelCenter::getSingleton()->guideEnabled = true;
    upgrade = UpgradeLayer::create(&model);
    RootLayer::getInstance()->addDialog(upgrade, true, true, 2, true);
    ASSERT_TRUE(tap(upgrade->exitButton));
    EXPECT_EQ(heard, (std::vector<std::string>{"ClickGuideBack", "RemoveSelf"}));
    // The flag sits on a singleton, so it is put back here instead of staying on for later code.
    WzModelCenter::getSingleton()->guideEnabled = false;
}

TEST_F(PersonBaseTest, TheTitleHintIsOnlyForItsKinds) {
    struct Case {
        const char* kind;
        bool sign;
        const char* hint;
    } cases[] = {{"upgrade", true, "点击材料直接升级"},
                 {"equipment", true, "选择可用装备,提升战斗力！"},
                 {"evolution", false, nullptr},  // its sign frame is not in the fixture's sheets
                 {"roster", false, nullptr}};
    // The sign is a sprite frame from this sheet and has to be in the cache before initUpTitleDes
    // looks for it.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("person/upgrade.plist");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto* frame = new PersonBase();
        ASSERT_TRUE(frame->init());
        frame->autorelease();
        frame->initPersonBg();
        ASSERT_NE(frame->titleBackground, nullptr);
        // Taken after initPersonBg, so the background's own children are not counted as the hint.
        // The sign hangs on titleBackground and the hint on the frame itself, hence two separate
        // counts.
        const unsigned before = frame->getChildrenCount();
        frame->initUpTitleDes(c.kind);
        EXPECT_EQ(frame->titleBackground->getChildrenCount(), c.sign ? 1u : 0u);
        EXPECT_EQ(frame->getChildrenCount(), before + (c.hint ? 1u : 0u));
        if (c.hint) {
            EXPECT_NE(widgettest::findLabel(frame, c.hint), nullptr);
        }
    }
}

// 30 rows of 50 points make 1500 points of content, against a view of 100, so most rows are out of
// sight and their cells can be used again.
class Rows : public CCObject, public CCTableViewDataSource {
public:
    unsigned int numberOfCellsInTableView(CCTableView*) override { return count; }
    CCSize tableCellSizeForIndex(CCTableView*, unsigned int) override { return CCSize(100, 50); }
    CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int index) override {
        CCTableViewCell* cell = CustomTableViewCell::clearedCell(table);
        cell->addChild(CCLabelTTF::create(std::to_string(index).c_str(), "Arial", 12));
        return cell;
    }
    unsigned int count = 30;
};

TEST_F(PersonBaseTest, AReusedCellShowsNoneOfItsFormerContent) {
    Rows rows;
    CCTableView* table = CCTableView::create(&rows, CCSize(100, 100));
    RootLayer::getInstance()->getLayerContainer()->addChild(table);
    table->reloadData();
    // The two offsets lie 400 points, or eight rows, apart. That is more than the view's height,
    // so no row visible at the first stop is still visible at the second.
    table->setContentOffset(CCPoint(0, -1000));
    driver.advanceFrames(1);
    table->setContentOffset(CCPoint(0, -600));
    driver.advanceFrames(1);
    int cells = 0;
    for (CCObject* child : table->getContainer()->getChildren()->data()) {
        auto* cell = dynamic_cast<CCTableViewCell*>(child);
        if (!cell) continue;
        ++cells;
        EXPECT_NE(dynamic_cast<CustomTableViewCell*>(cell), nullptr);
        EXPECT_EQ(cell->getChildrenCount(), 1u) << "only the row's own label";
    }
    // Without this the test would pass on a container with no cells, since the loop would check
    // nothing.
    EXPECT_GT(cells, 0);
}

}  // namespace
