// The object details: each view's contents from the game data, the drop links (short lists,
// unknown stages, chapter 0, stages not reached), the go-to-stage hand-over to the stage list,
// the buy button, bad ids and the touch that closes the popup.
#include "CollectionLayer.h"
#include "ObjectdetailLayer.h"
#include "PersonTestSupport.h"
#include "WzBagDialog.h"
#include "WzHeroSprite.h"
#include "WzPassLayer.h"
#include "dragonbones/CCDragonBones.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using widgettest::text;

// The smallest skeleton the tests need: one bone and one movement, stand, of 20 frames at 20 a
// second. The armature and its animation share the given name, so a figure can be looked up by
// that name alone.
std::string skeleton(const std::string& name) {
    return "<dragonBones name=\"" + name + "\" frameRate=\"20\"><armature name=\"" + name +
           "\"><b name=\"body\"/></armature><animation name=\"" + name +
           "\"><mov name=\"stand\" dr=\"20\" lp=\"1\"><f dr=\"20\"/></mov></animation></dragonBones>";
}

// A target for type 3's action button.
class ActionTarget : public CCObject {
public:
    // The parameters are there to fit cccontrol_selector. Only the number of calls matters to the
    // test.
    void onAction(CCObject*, unsigned int*) { ++calls; }
    int calls = 0;
};

// The first argument of create picks the view: 1 a hero, 2 a piece of equipment, 3 an item for
// evolution. The popup puts itself into the tip container, so the tests look for it there.
class ObjectdetailLayerTest : public persontest::PersonTest {
protected:
    // The rows cover the edges in pairs. Hero 21 has art, a voice and texts, hero 22 has none and
    // carries the large-figure flag. The equipment lists two stages, one, none, and finally a
    // stage of chapter 0 beside an id without a row. Item 4001 lists the same stages as 1101 in
    // the opposite order.
    std::string extraRows() const override {
        return R"sql(
insert into heros_heros (id, name, star, atk_initial, hp_initial, spd_initial, skill_id, flag_boss, img_atk, sound_dubbing, race_desc, description) values
  (21, 'Archer', 3, 100, 1000, 60, 1, 0, 'archer', 'archer.mp3', 'from the woods', 'never misses'),
  (22, 'Giant', 1, 100, 1000, 50, 1, 1, '', '', '', '');
insert into equips_equips (id, name, hp_min, hp_max, atk_min, atk_max, spd_min, spd_max, get_info_arr) values
  (1101, 'Spear', 10, 20, 30, 40, 5, 6, '1001,1002'),
  (1102, 'Dagger', 1, 2, 3, 4, 0, 1, '1001'),
  (1103, 'Stick', 0, 0, 0, 0, 0, 0, ''),
  (1104, 'Relic', 0, 0, 0, 0, 0, 0, '1003,999');
insert into items_items (id, name, type, buy_price, buy_currency, drop_scene_ids) values
  (4001, 'Archer soul', 1, 10, 1, '1002,1001'),
  (4002, 'Ore', 2, 10, 1, '1001'),
  (110110, 'Soul stone', 1, 30, 1, '');
insert into scenes_scenes (id, name, type, chapter, stage) values (1003, 'Nowhere', 1, 0, 0);
)sql";
    }
    // The login and the writable resource directory come from the base, so it runs first. The
    // environment variable is cleared so that a value in the shell that runs the tests cannot
    // interfere with the setting written next.
    void SetUp() override {
        persontest::PersonTest::SetUp();
        unsetenv("WZ_ART_DEFAULT_HERO_ARMATURE");
        wz::Settings::instance().set(WzHeroSprite::kDefaultArmatureSetting, "hero_base");
        // Archer is the armature hero 21 names, hero_base the default one. Each gets a skeleton
        // and a matching texture description.
        for (const char* name : {"archer", "hero_base"}) {
            dir.write(std::string("res/effects/") + name + "_skeleton.xml", skeleton(name));
            dir.write(
                std::string("res/effects/") + name + "_texture.xml",
                std::string("<TextureAtlas name=\"") + name + "\" imagePath=\"" + name + "_texture.png\"/>");
        }
        // A virtual call, so the derived fixture can leave the scene files out and still use the
        // rest of this setup.
        if (withScenes()) {
            installScene("detailed");
            installScene("person_evolution");
        }
        // The stage list that a link opens knows its elite attempts and asks nothing.
        EliteFightTimesResp times;
        // Ten stages with 3 elite attempts each, stored for chapters 1 to 3. Without them the
        // stage list would ask the server, and the check that a link sends no request would fail.
        for (int s = 1; s <= 10; ++s) times.add_elitefighttimescell()->set_total(3);
        for (int c = 1; c <= 3; ++c) WzModelCenter::getSingleton()->fillEliteTimes(c, times);
    }
    virtual bool withScenes() const { return true; }
    // Dialogs and tips are removed and one frame is run while the base's surroundings still exist;
    // only then is the base taken down.
    void TearDown() override {
        RootLayer::getInstance()->dismissAllDialog();
        RootLayer::getInstance()->removeTip();
        driver.advanceFrames(1);
        persontest::PersonTest::TearDown();
    }
    // A null parent gives a null button, so a view without its frame shows up as a failed check.
    CCControlButton* button(CCNode* parent, int tag) {
        return parent ? dynamic_cast<CCControlButton*>(parent->getChildByTag(tag)) : nullptr;
    }
    // A missing button or title becomes a visible text, so the comparison fails with a readable
    // message and no null pointer is followed.
    std::string title(CCControlButton* b) {
        CCString* t = b ? b->getTitleForState(CCControlStateNormal) : nullptr;
        return t ? t->getCString() : "<none>";
    }
    // Chapter 2 reached with one elite stage (chapter 1 as the stored login has it).
    void reachChapterTwo() {
        // A chapter counts as reached only with entries in both lists, the chapter's status and
        // its stages' status. One normal and one elite entry open stage 1 of chapter 2 in both
        // modes.
        login()->add_chapterstatuslist()->set_chapterid(2);
        StagesOfChapterStatus* second = login()->add_stagesstatuslist();
        second->set_chapterid(2);
        second->add_commonstatustypes(STAR_1);
        second->add_difficultystatustypes(STAR_1);
    }
    // Null either when no dialog is open or when the first one holds no stage list, so the same
    // helper serves to prove that a link opened nothing.
    WzPassLayer* topStageList() {
        const auto& stack = RootLayer::getInstance()->getDialogStack();
        return stack.empty() ? nullptr : clienttest::findNode<WzPassLayer>(stack.front());
    }
    // The recorded sounds also include button clicks. Only paths that begin with the voice folder
    // are kept; rfind from position 0 is a test of the beginning.
    std::vector<std::string> voices() {
        std::vector<std::string> found;
        for (const std::string& s : played())
            if (s.rfind("music/talk/", 0) == 0) found.push_back(s);
        return found;
    }
    // The star sprites as "x,y".
    std::vector<std::string> stars(CCNode* root) {
        // Stars are told from the scene's other sprites by their z-order of 1. The coordinates are
        // cut to whole numbers so that they compare as text, in the order in which the stars were
        // added.
        std::vector<std::string> found;
        for (CCObject* o : root->getChildren()->data())
            if (auto* s = dynamic_cast<CCSprite*>(o))
                if (s->getZOrder() == 1)
                    found.push_back(std::to_string(static_cast<int>(s->getPositionX())) + "," +
                                    std::to_string(static_cast<int>(s->getPositionY())));
        return found;
    }
};

TEST_F(ObjectdetailLayerTest, TheHeroViewShowsTheHeroAsItStarts) {
    // Empties the record of played sounds, so that the voices found below belong to this popup.
    CocosDenshion::SimpleAudioEngine::end();
    ObjectdetailLayer* popup = ObjectdetailLayer::create(1, 21, 0, nullptr, nullptr);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getParent(), tips());
    CCNode* root = popup->getSceneRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(popup->getCloseArea(), root->getChildByTag(ObjectdetailLayer::kHeroBodyTag));
    EXPECT_EQ(popup->getEquipFrame(), nullptr);
    EXPECT_EQ(text(root->getChildByTag(ObjectdetailLayer::kNameTag)), "Archer");
    EXPECT_EQ(text(root->getChildByTag(ObjectdetailLayer::kQuoteTag)), "“never misses”");
    EXPECT_EQ(text(root->getChildByTag(ObjectdetailLayer::kTextTag)), "from the woods");
    EXPECT_EQ(text(root->getChildByTag(ObjectdetailLayer::kLevelTag)), "LV1");
    EXPECT_FALSE(root->getChildByTag(ObjectdetailLayer::kExpTag)->isVisible());
    EXPECT_FALSE(root->getChildByTag(ObjectdetailLayer::kHiddenTag)->isVisible());
    // Attack 100, a tenth of 1000 hit points, and speed 60 / 0.6 make the 300.
    EXPECT_EQ(text(root->getChildByTag(ObjectdetailLayer::kPowerTag)), "300") << "100 + 100 + 100";
    EXPECT_EQ(text(root->getChildByTag(ObjectdetailLayer::kHpTag)), "1000");
    EXPECT_EQ(text(root->getChildByTag(ObjectdetailLayer::kAtkTag)), "100");
    EXPECT_EQ(text(root->getChildByTag(ObjectdetailLayer::kSpdTag)), "60");
    // The text comes from the skill with the damage filled in: attack 100 at 15000 ten-thousandths
    // is 150.
    EXPECT_EQ(text(root->getChildByTag(ObjectdetailLayer::kSkillTextTag)), "hits 150 damage");
    const std::string y =
        std::to_string(static_cast<int>(root->getChildByTag(ObjectdetailLayer::kNameTag)->getPositionY()));
    // Three stars for a hero of star 3, set from right to left in steps of 25 at the height of the
    // name.
    EXPECT_EQ(stars(root), (std::vector<std::string>{"696," + y, "671," + y, "646," + y}));
    EXPECT_EQ(voices(), std::vector<std::string>{"music/talk/archer.mp3"});
    dragonBones::CCDragonBones* figure = popup->getFigure();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->getParent(), root);
    EXPECT_TRUE(figure->getPosition().equals(CCPoint(360, 446)));
    // A negative horizontal scale mirrors the figure, which keeps its full size.
    EXPECT_EQ(figure->getScaleX(), -1);
    EXPECT_EQ(figure->getScaleY(), 1);
    EXPECT_TRUE(logged("effects/archer_skeleton.xml>>>>>>>>>>>>>>effects/archer_texture.xml"));

    // No armature name and the large-figure flag: the default armature at half size, mirrored.
    ObjectdetailLayer* giant = ObjectdetailLayer::create(1, 22, 0, nullptr, nullptr);
    ASSERT_NE(giant, nullptr);
    // 100 + 100 + 83.33 is cut to 283.
    EXPECT_EQ(text(giant->getSceneRoot()->getChildByTag(ObjectdetailLayer::kPowerTag)), "283")
        << "the fraction of 50 / 0.6 is dropped";
    ASSERT_NE(giant->getFigure(), nullptr);
    EXPECT_TRUE(logged("effects/hero_base_skeleton.xml>>>>>>>>>>>>>>effects/hero_base_texture.xml"));
    // Half size and mirroring are combined in the horizontal scale, -0.5, while the vertical one
    // stays positive.
    EXPECT_EQ(giant->getFigure()->getScaleX(), -0.5f);
    EXPECT_EQ(giant->getFigure()->getScaleY(), 0.5f);
    // The count still includes the archer's voice from the first popup, so 1 means that the giant
    // added nothing.
    EXPECT_EQ(voices().size(), 1u) << "no voice file, no voice";

    EXPECT_EQ(ObjectdetailLayer::fightPower(100, 1000, 60), 300);
    EXPECT_EQ(ObjectdetailLayer::fightPower(100, 1005, 50), 283) << "183.5 + 83.3";
    // The second argument counts ten-thousandths: 15000 is one and a half times the attack. With
    // 33 that gives 49.5, of which 49 is kept.
    EXPECT_EQ(ObjectdetailLayer::skillDamage(100, 15000), 150);
    EXPECT_EQ(ObjectdetailLayer::skillDamage(33, 15000), 49) << "49.5 truncated";
}

TEST_F(ObjectdetailLayerTest, TheEquipmentViewShowsRangesCountAndDropLinks) {
    // The player owns equipment as separate entries, and the number shown is how many of them
    // carry this id.
    login()->add_equips()->set_equipid(1101);
    login()->add_equips()->set_equipid(1101);
    // Done before create, because the popup decides which links are open while it is being built.
    reachChapterTwo();
    ObjectdetailLayer* popup = ObjectdetailLayer::create(2, 1101, 0, nullptr, nullptr);
    ASSERT_NE(popup, nullptr);
    CCNode* root = popup->getSceneRoot();
    CCNode* frame = popup->getEquipFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame, root->getChildByTag(ObjectdetailLayer::kEquipFrameTag));
    EXPECT_TRUE(frame->isVisible());
    // The area that keeps the popup open is taken from the item frame even though that frame is
    // hidden in this view. It serves as a shape for touches and need not be drawn.
    EXPECT_EQ(popup->getCloseArea(), root->getChildByTag(ObjectdetailLayer::kFrameTag));
    EXPECT_FALSE(popup->getCloseArea()->isVisible());
    EXPECT_EQ(popup->getFigure(), nullptr);
    EXPECT_EQ(frame->getChildByTag(ObjectdetailLayer::kEquipIconTag)->getChildrenCount(), 1u);
    EXPECT_EQ(text(frame->getChildByTag(ObjectdetailLayer::kEquipNameTag)), "Spear");
    EXPECT_EQ(text(frame->getChildByTag(ObjectdetailLayer::kEquipCountTag)), "+2")
        << "the player's two spears";
    EXPECT_EQ(text(frame->getChildByTag(ObjectdetailLayer::kHpRangeTag)), "+10～20");
    EXPECT_EQ(text(frame->getChildByTag(ObjectdetailLayer::kAtkRangeTag)), "+30～40");
    EXPECT_EQ(text(frame->getChildByTag(ObjectdetailLayer::kSpdRangeTag)), "+5～6");
    EXPECT_EQ(popup->getSceneIds(), (std::vector<std::string>{"1001", "1002"}));
    CCControlButton* first = button(frame, ObjectdetailLayer::kFirstDropTag);
    CCControlButton* second = button(frame, ObjectdetailLayer::kSecondDropTag);
    // A link's title is made of the mode, the stage's name, and chapter and stage: scene 1001 is
    // Forest, chapter 1, stage 2, and scene 1002 is an elite stage, Cave, chapter 2, stage 1.
    EXPECT_EQ(title(first), "普通Forest1-2");
    EXPECT_TRUE(first->isEnabled());
    // In cocos2d a lower number is offered the touch earlier, so the links come before layers with
    // a higher value.
    EXPECT_EQ(first->getTouchPriority(), -130);
    EXPECT_EQ(title(second), "精英Cave2-1") << "tested against chapter 2's elite list";
    EXPECT_TRUE(second->isEnabled());
    // Exactly one handler, since a second would run the jump twice on one tap.
    EXPECT_EQ(first->handlerCount(CCControlEventTouchUpInside), 1u);
}

// Here the login has only chapter 1, so whether a link is shown and whether it is open can be
// checked apart from each other.
TEST_F(ObjectdetailLayerTest, DropLinksOfShortListsUnknownStagesAndChapterZero) {
    struct Case {
        int equip;
        bool firstShown, firstOn;
        const char* firstTitle;
        bool secondShown, secondOn;
        const char* secondTitle;
    } cases[] = {
        // Chapter 2 is not reached: the elite link is grey.
        {1101, true, true, "普通Forest1-2", true, false, "精英Cave2-1"},
        // One stage only: the second link is not shown.
        {1102, true, true, "普通Forest1-2", false, false, nullptr},
        // No stage at all.
        {1103, false, false, nullptr, false, false, nullptr},
        // Chapter 0 and an id without a row: shown, never open.
        {1104, true, false, "普通Nowhere0-0", true, false, "普通0-0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.equip);
        ObjectdetailLayer* popup = ObjectdetailLayer::create(2, c.equip, 0, nullptr, nullptr);
        ASSERT_NE(popup, nullptr);
        CCControlButton* first = button(popup->getEquipFrame(), ObjectdetailLayer::kFirstDropTag);
        CCControlButton* second = button(popup->getEquipFrame(), ObjectdetailLayer::kSecondDropTag);
        EXPECT_EQ(first->isVisible(), c.firstShown);
        EXPECT_EQ(first->isEnabled(), c.firstOn);
        // A title is compared only where one is expected, because a hidden link's text is of no
        // interest.
        if (c.firstTitle) {
            EXPECT_EQ(title(first), c.firstTitle);
        }
        EXPECT_EQ(second->isVisible(), c.secondShown);
        EXPECT_EQ(second->isEnabled(), c.secondOn);
        if (c.secondTitle) {
            EXPECT_EQ(title(second), c.secondTitle);
        }
        if (!c.secondOn) {
            if (c.secondShown) {
                EXPECT_EQ(second->getColor().r, ccGRAY.r);
            }
            // A stray press opens nothing and keeps the popup.
            popup->onGotoPass(second, nullptr);
            // The handler is called directly, past the disabled button, so it has to check for
            // itself whether the stage can be opened.
            EXPECT_EQ(topStageList(), nullptr);
            EXPECT_EQ(popup->getParent(), tips());
        }
    }
    // The stage without a row leaves a log line, while its link is still shown with 0-0 in place
    // of chapter and stage.
    EXPECT_TRUE(logged("drop stage 999 is not in the game data"));

    // Chapter 2 listed without its stage list: not reached, and nothing read past the list.
    login()->add_chapterstatuslist()->set_chapterid(2);
    // The chapter's status alone is there now. The lookup has to cope with the missing stage entry
    // and treat the chapter as closed.
    ObjectdetailLayer* popup = ObjectdetailLayer::create(2, 1101, 0, nullptr, nullptr);
    EXPECT_FALSE(button(popup->getEquipFrame(), ObjectdetailLayer::kSecondDropTag)->isEnabled());
    EXPECT_FALSE(ObjectdetailLayer::ispassCharpter(2, 1, 2));
    // The arguments are chapter, stage and kind, where 1 is normal and 2 elite. Stage 2 of chapter
    // 1 is open and stage 3 is not, which is the edge of the stored progress.
    EXPECT_TRUE(ObjectdetailLayer::ispassCharpter(1, 2, 1));
    EXPECT_FALSE(ObjectdetailLayer::ispassCharpter(1, 3, 1));
    EXPECT_FALSE(ObjectdetailLayer::ispassCharpter(1, 1, 2)) << "no elite stage in chapter 1";
}

// The same two stages are reached from both views. The item lists them in reverse, so its first
// link leads to the elite stage and its second to the normal one.
TEST_F(ObjectdetailLayerTest, AGoToStageClosesTheDialogsAndTipsAndOpensTheStageList) {
    reachChapterTwo();
    // The stage list counts its modes differently from ispassCharpter: a normal stage opens in
    // mode 2 and an elite one in mode 3.
    struct Case {
        int type, id, tag;
        int chapter, mode, stage;
    } cases[] = {
        {2, 1101, ObjectdetailLayer::kFirstDropTag, 1, 2, 2},
        {2, 1101, ObjectdetailLayer::kSecondDropTag, 2, 3, 1},
        {3, 4001, ObjectdetailLayer::kItemFirstDropTag, 2, 3, 1},
        {3, 4001, ObjectdetailLayer::kItemSecondDropTag, 1, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        GetCollectionResp reply;
        // An album and a plain tip are put up first, so that there is something besides the popup
        // for the jump to clear away.
        CollectionLayer* album = CollectionLayer::create(reply);
        RootLayer::getInstance()->addDialog(album, true, true, 2, true);
        RootLayer::getInstance()->BounchTip(nullptr, "a tip", 480, 320, false);
        ObjectdetailLayer* popup = ObjectdetailLayer::create(c.type, c.id, 1, nullptr, nullptr);
        ASSERT_NE(popup, nullptr);
        // The links sit in the equipment frame for type 2 and in the scene's child of tag 1 for
        // type 3.
        CCNode* frame = c.type == 2 ? popup->getEquipFrame() : popup->getSceneRoot()->getChildByTag(1);
        // With the earlier sounds dropped, the first one recorded after the tap has to be the
        // button's click.
        CocosDenshion::SimpleAudioEngine::end();
        const std::size_t requests = server.requests().size();
        ASSERT_TRUE(tap(button(frame, c.tag)));
        EXPECT_EQ(played().front(), "music/ui/button.caf");
        EXPECT_EQ(tipCount(), 0u) << "the popup and the tip are gone";
        ASSERT_EQ(RootLayer::getInstance()->getDialogStack().size(), 1u) << "the album is closed";
        WzPassLayer* list = topStageList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getChapter(), c.chapter);
        EXPECT_EQ(list->getMode(), c.mode);
        // Stages count from 1 and the list's selection from 0, so stage 2 is index 1.
        EXPECT_EQ(list->getSelectedIndex(), c.stage - 1);
        EXPECT_EQ(server.requests().size(), requests);
        // The opened stage list is removed before the next case, which expects to find exactly one
        // dialog of its own.
        RootLayer::getInstance()->dismissAllDialog();
        driver.advanceFrames(1);
    }
}

TEST_F(ObjectdetailLayerTest, TheEvolutionItemViewCountsNeedsAndActs) {
    // Each call adds an entry of its own, even for an item already in the bag.
    auto bag = [&](int item, int count) {
        CharBag* b = login()->add_bagitems();
        b->set_itemid(item);
        b->set_count(count);
    };
    bag(4001, 9);
    bag(4001, 5);  // the last entry counts
    // A new CCObject starts with one reference. The test holds it through every popup and gives it
    // back on the last line.
    ActionTarget* target = new ActionTarget();
    struct Case {
        int item, need;
        bool icon;
        const char* count;
        bool enabled;
    } cases[] = {{4001, 5, true, "5/5", true}, {4001, 6, true, "5/6", false}, {4002, 0, false, "0/0", true}};
    // The bag holds 5 of item 4001 by its last entry, so a need of 5 enables the action and a need
    // of 6 does not. Item 4002 is not in the bag at all, yet a need of 0 is met and the button is
    // on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.need);
        ObjectdetailLayer* popup =
            ObjectdetailLayer::create(3, c.item, c.need, target, cccontrol_selector(ActionTarget::onAction));
        ASSERT_NE(popup, nullptr);
        CCNode* frame = popup->getSceneRoot()->getChildByTag(ObjectdetailLayer::kFrameTag);
        EXPECT_EQ(popup->getCloseArea(), frame);
        EXPECT_TRUE(frame->isVisible());
        // Both frames belong to the same scene, and a view shows its own and hides the other.
        EXPECT_FALSE(popup->getEquipFrame()->isVisible());
        EXPECT_EQ(frame->getChildByTag(ObjectdetailLayer::kItemIconTag)->getChildrenCount(),
                  c.icon ? 1u : 0u);
        EXPECT_EQ(text(frame->getChildByTag(ObjectdetailLayer::kItemCountTag)), c.count);
        CCControlButton* action = button(frame, ObjectdetailLayer::kActionTag);
        EXPECT_EQ(action->isEnabled(), c.enabled);
        EXPECT_EQ(action->getTouchPriority(), -130);
        if (c.enabled) {
            // The target is shared by all cases, so the calls are compared with the count just
            // before the tap.
            const int before = target->calls;
            ASSERT_TRUE(tap(action));
            EXPECT_EQ(target->calls, before + 1);
        }
    }
    // Built without a selector this time, to show that the texts do not depend on an action being
    // given.
    ObjectdetailLayer* popup = ObjectdetailLayer::create(3, 4001, 5, target, nullptr);
    CCNode* frame = popup->getSceneRoot()->getChildByTag(ObjectdetailLayer::kFrameTag);
    EXPECT_EQ(text(frame->getChildByTag(ObjectdetailLayer::kItemNameTag)), "Archer soul");
    EXPECT_EQ(text(frame->getChildByTag(ObjectdetailLayer::kNeedTextTag)), "需要收集5个Archer soul");
    // Item 4001 lists 1002 before 1001, so the elite link comes first. Each link is judged on its
    // own: the first is closed and the second open.
    EXPECT_EQ(title(button(frame, ObjectdetailLayer::kItemFirstDropTag)), "精英Cave2-1");
    EXPECT_FALSE(button(frame, ObjectdetailLayer::kItemFirstDropTag)->isEnabled()) << "chapter 2 not reached";
    EXPECT_TRUE(button(frame, ObjectdetailLayer::kItemSecondDropTag)->isEnabled());
    target->release();
}

TEST_F(ObjectdetailLayerTest, TheBuyButtonOpensTheBuyPanelOfTheSoulStone) {
    // Item 4002 is shown on purpose, so that a buy panel for the item on view would be noticed.
    ObjectdetailLayer* popup = ObjectdetailLayer::create(3, 4002, 1, nullptr, nullptr);
    ASSERT_NE(popup, nullptr);
    CCControlButton* buy = button(popup->getSceneRoot()->getChildByTag(1), ObjectdetailLayer::kBuyTag);
    ASSERT_TRUE(tap(buy));
    WzBagDialog* dialog = clienttest::findNode<WzBagDialog>(tips());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getCurCharBag().itemid(), 110110) << "not the item shown";
    ASSERT_NE(dialog->getCurPanel(), nullptr);
    // The dialog must open directly on its buy panel, and that panel must already be filled with
    // the stone's name.
    EXPECT_EQ(dialog->getCurPanel(), dialog->getRootNode()->getChildByTag(WzBagDialog::kBuyPanel));
    EXPECT_EQ(text(dialog->getCurPanel()->getChildByTag(2)), "Soul stone");
    EXPECT_EQ(dialog->getParent(), tips());
    EXPECT_EQ(popup->getParent(), tips()) << "the details stay under it";
}

// An id without a row still gives a popup and a log line, while an unknown type gives no popup at
// all.
TEST_F(ObjectdetailLayerTest, BadIdsAndTypesLogAndNeverCrash) {
    for (int type : {1, 2, 3}) {
        SCOPED_TRACE(type);
        ObjectdetailLayer* popup = ObjectdetailLayer::create(type, 777777, 2, nullptr, nullptr);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getParent(), tips());
    }
    EXPECT_TRUE(logged("no hero 777777 in the game data"));
    EXPECT_TRUE(logged("no equipment 777777 in the game data"));
    EXPECT_TRUE(logged("no item 777777 in the game data"));
    // The popups pile up in the container, and the search finds the first, which belongs to the
    // hero because type 1 was created first.
    ObjectdetailLayer* hero = clienttest::findNode<ObjectdetailLayer>(tips());
    // Without a row there are no values to add up, so the power reads 0.
    EXPECT_EQ(text(hero->getSceneRoot()->getChildByTag(ObjectdetailLayer::kPowerTag)), "0");
    EXPECT_EQ(ObjectdetailLayer::create(4, 1, 0, nullptr, nullptr), nullptr);
    EXPECT_TRUE(logged("no view of type 4"));
}

TEST_F(ObjectdetailLayerTest, ATouchInsideKeepsThePopupAndOutsideEmptiesIt) {
    ObjectdetailLayer* popup = ObjectdetailLayer::create(2, 1102, 0, nullptr, nullptr);
    ASSERT_NE(popup, nullptr);
    // The middle of the screen lies inside the close area, the corner used next lies outside it.
    driver.tap(CCPoint(480, 320));
    EXPECT_FALSE(popup->isClosed());
    EXPECT_NE(popup->getSceneRoot(), nullptr);
    driver.tap(CCPoint(20, 620));
    EXPECT_TRUE(popup->isClosed());
    // Closing removes the contents but not the popup itself, which stays a child of the tip
    // container.
    EXPECT_EQ(popup->getChildrenCount(), 0u);
    EXPECT_EQ(popup->getParent(), tips()) << "it waits, empty, until the container is emptied";
    driver.tap(CCPoint(20, 620));  // no longer handled
    RootLayer::getInstance()->removeTip();
    // One more frame after the removal, so that anything still scheduled for the popup would show
    // itself.
    driver.advanceFrames(1);
}

// Runs on the same data, art and login as its base; only the scene files are left out.
class ObjectdetailLayerWithoutArtTest : public ObjectdetailLayerTest {
protected:
    bool withScenes() const override { return false; }
};

// Item 1101 has a valid row, so the missing scene is the only difference. With no close area every
// touch counts as outside, and the same tap in the middle that keeps a complete popup open closes
// this one.
TEST_F(ObjectdetailLayerWithoutArtTest, WithoutItsSceneThePopupClosesOnAnyTouch) {
    ObjectdetailLayer* popup = ObjectdetailLayer::create(2, 1101, 0, nullptr, nullptr);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(logged("ccb/detailed.ccbi is missing"));
    EXPECT_EQ(popup->getCloseArea(), nullptr);
    driver.tap(CCPoint(480, 320));
    EXPECT_TRUE(popup->isClosed());
    EXPECT_EQ(popup->getChildrenCount(), 0u);
}

}  // namespace
