// The hero, fragment, equipment and material icons: frames by quality, race and grade
// marks, level and count badges, and their grey forms.
#include "WzHeroSprite.h"
#include "WzMaterialScaleSrpite.h"
#include "WzMaterialSrpite.h"
#include "WzWeaponSrpite.h"

#include "WidgetTestSupport.h"
#include "equips_equips.h"
#include "heros_heros.h"
#include "items_items.h"
#include "label_nodes/CCLabelAtlas.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

#include <string>
#include <vector>

namespace {

using namespace cocos2d;

const ccColor3B kWhite = {255, 255, 255};
const ccColor3B kPortraitGrey = {100, 100, 100};
// The same value as the engine's ccGRAY. Fragments and materials use it, whereas hero portraits
// and equipment take the darker grey above.
const ccColor3B kItemGrey = {166, 166, 166};

bool sameColour(const ccColor3B& a, const ccColor3B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

std::string frameName(CCNode* node) {
    auto* sprite = dynamic_cast<CCSprite*>(node);
    return sprite ? sprite->getDisplayFrameName() : "<none>";
}

// Black stands for a node without a colour. It equals none of the three constants above, so such a
// node fails every comparison with them.
ccColor3B colour(CCNode* node) {
    auto* rgba = dynamic_cast<CCRGBAProtocol*>(node);
    return rgba ? rgba->getColor() : ccColor3B{0, 0, 0};
}

template <class T>
std::vector<T*> childrenOf(CCNode* node) {
    std::vector<T*> found;
    // The engine creates the child array with the first child, so getChildren() may be null for a
    // node without any. Only direct children are searched, which lets the tests tell an icon's
    // children from its frame's.
    if (!node || node->getChildrenCount() == 0) return found;
    for (CCObject* child : node->getChildren()->data())
        if (auto* t = dynamic_cast<T*>(child)) found.push_back(t);
    return found;
}

// The three rows are ready to use but open to change: tests overwrite single fields and create a
// new icon, since an icon takes its look from the row when it is created.
class WzIconsTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        widgettest::WidgetTest::SetUp();
        // The positions expected below follow from these sizes: a 100 wide hero frame puts its
        // race mark at 100 - 4, and a 92 wide material background puts its picture at 46.
        sheet("icons/icons.plist", "icons/icons.png",
              {{"whiteStar_box.png", CCSize(100, 104)},
               {"greenStar_box.png", CCSize(100, 104)},
               {"blueStar_box.png", CCSize(100, 104)},
               {"purpleStar_box.png", CCSize(100, 104)},
               {"orangeStar_box.png", CCSize(100, 104)},
               {"text_person.png", CCSize(30, 30)},
               {"text_demon.png", CCSize(30, 30)},
               {"text_god.png", CCSize(30, 30)},
               {"leader.png", CCSize(40, 30)},
               {"fragment.png", CCSize(60, 60)},
               {"weapon_white_weabox.png", CCSize(96, 96)},
               {"weapon_green_weabox.png", CCSize(96, 96)},
               {"weapon_blue_weabox.png", CCSize(96, 96)},
               {"weapon_purple_weabox.png", CCSize(96, 96)},
               {"material_bg.png", CCSize(92, 92)},
               {"material_bg_gray.png", CCSize(92, 92)}});
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("icons/icons.plist");
        png("rolesmall/knight.png", 96, 96);
        png("public/levelNumber.png", 190, 25);
        png("public/bag_num_bg.png", 30, 24);
        png("public/bag_numgray_bg.png", 30, 24);
        png("weapons/sword.png", 70, 70);
        png("material/stone.png", 64, 64);
        png("material/material_1_gray.png", 64, 64);
        // Hero and fragment differ in star and race, so a mark or frame taken from the wrong row
        // shows up.
        hero._img_head = "knight.png";
        hero._star = 3;
        hero._race = 2;
        fragment.type = 1;
        fragment.icon = "knight.png";
        fragment.star = 4;
        fragment.race = 3;
        material.id = 20002;
        // The type decides whether a material icon is built: 2 is accepted, and the tests switch
        // to 1 to get an empty one.
        material.type = 2;
        material.icon = "stone";
    }
    // The icon on stage, so its actions run.
    template <class T>
    T* show(T* icon) {
        if (icon) RootLayer::getInstance()->getLayerContainer()->addChild(icon);
        return icon;
    }
    // The cache returns the texture it already holds for a path, so comparing pointers tells
    // whether a sprite uses that picture.
    CCTexture2D* texture(const char* path) { return CCTextureCache::sharedTextureCache()->addImage(path); }
    // Fills the bag the way the game does, through a login answer. The entry ids run from 1, as
    // the size is read after the entry is added. Calling it again is expected to replace the
    // earlier bag.
    void bag(const std::vector<std::pair<int, int>>& entries) {
        LoginResp login;
        login.mutable_characters()->set_charid(1);
        for (auto [item, count] : entries) {
            CharBag* entry = login.add_bagitems();
            entry->set_id(static_cast<int>(login.bagitems_size()));
            entry->set_itemid(item);
            entry->set_count(count);
        }
        logIn(login);
    }

    heros_heros hero;
    items_items fragment;
    items_items material;
};

TEST_F(WzIconsTest, HeroAndFragmentFramesByQualityAndMarksByRace) {
    struct Case {
        int quality;
        int race;
        const char* frame;
        // Null when the race has no mark.
        const char* mark;
    };
    // Qualities 0, 1 and 6 all end at the white frame, so values outside the range fall back to
    // it. Only races 1 to 3 have a mark; 0 and 4 stand for the values on either side.
    const Case cases[] = {
        {0, 1, "whiteStar_box.png", "text_person.png"}, {1, 2, "whiteStar_box.png", "text_demon.png"},
        {2, 3, "greenStar_box.png", "text_god.png"},    {3, 0, "blueStar_box.png", nullptr},
        {4, 4, "purpleStar_box.png", nullptr},          {5, 1, "orangeStar_box.png", "text_person.png"},
        {6, 1, "whiteStar_box.png", "text_person.png"}};
    for (const Case& c : cases) {
        hero._star = fragment.star = c.quality;
        hero._race = fragment.race = c.race;
        // Both kinds of icon share the frame and mark rules, so each case runs through both.
        for (WzHeroSprite* icon : {WzHeroSprite::createHeroIcon(&hero, false, 0, false),
                                   WzHeroSprite::createFragmentHeroIcon(&fragment, 0, false)}) {
            ASSERT_NE(nullptr, icon);
            // Tag 1 is used on two levels: the frame under the icon, and the race mark under the
            // frame.
            CCNode* frame = icon->getChildByTag(1);
            ASSERT_NE(nullptr, frame) << c.quality;
            EXPECT_EQ(c.frame, frameName(frame)) << c.quality;
            EXPECT_EQ(0, frame->getZOrder());
            CCNode* mark = frame->getChildByTag(1);
            EXPECT_EQ(c.mark ? c.mark : "<none>", frameName(mark)) << c.race;
            if (mark) {
                // Anchored at its lower right corner, the mark ends 4 points inside the frame's
                // right edge whatever its own width.
                EXPECT_TRUE(mark->getAnchorPoint().equals(ccp(1, 0)));
                EXPECT_TRUE(mark->getPosition().equals(ccp(100 - 4, 12)));
            }
            // The centre of the 96 x 96 portrait, lowered by 2.
            EXPECT_TRUE(frame->getPosition().equals(ccp(48, 48 - 2)));
        }
    }
    EXPECT_EQ(nullptr, WzHeroSprite::getRaceByHero(nullptr));
}

TEST_F(WzIconsTest, GradeMarksTakeTurnsWithTheRaceMarkFromGradeTen) {
    // The last grade without a number; 10 is the first and shows "+1".
    hero._evo_state = 9;
    WzHeroSprite* plain = show(WzHeroSprite::createHeroIcon(&hero, false, 0, false));
    EXPECT_EQ(nullptr, widgettest::findLabel(plain, "+0"));
    EXPECT_EQ(0u, plain->getChildByTag(1)->getChildByTag(1)->numberOfRunningActions());

    hero._evo_state = 10;
    WzHeroSprite* icon = show(WzHeroSprite::createHeroIcon(&hero, false, 0, false));
    CCNode* frame = icon->getChildByTag(1);
    CCNode* race = frame->getChildByTag(1);
    CCLabelTTF* grade = widgettest::findLabel(frame, "+1");
    ASSERT_NE(nullptr, grade);
    EXPECT_TRUE(grade->getPosition().equals(ccp(100 - 30, 25)));
    // Hidden from the start, so both marks never show together before the first turn.
    EXPECT_FALSE(grade->isVisible());
    // Turns of 2.1 s: race mark first, then the grade, then the race mark again.
    struct Moment {
        double at;
        bool raceShown;
        bool gradeShown;
    };
    double now = 0;
    // The race mark has 0 to 2.1 s and 4.2 to 6.3 s, the grade 2.1 to 4.2 s and 6.3 to 8.4 s. The
    // moments 4.0 and 4.5 close in on one switch from both sides.
    for (const Moment& m : {Moment{1.0, true, false}, Moment{2.5, false, true}, Moment{4.0, false, true},
                            Moment{4.5, true, false}, Moment{6.7, false, true}}) {
        driver.advanceSeconds(m.at - now);
        now = m.at;
        EXPECT_EQ(m.raceShown, race->isVisible()) << m.at;
        EXPECT_EQ(m.gradeShown, grade->isVisible()) << m.at;
    }

    // Without a race mark, no grade mark either.
    hero._race = 0;
    // The grade is still 10 here, so only the missing race mark can be the reason for the missing
    // number.
    WzHeroSprite* noRace = WzHeroSprite::createHeroIcon(&hero, false, 0, false);
    EXPECT_EQ(nullptr, widgettest::findLabel(noRace, "+1"));
}

TEST_F(WzIconsTest, LevelAndLeaderMarks) {
    struct Case {
        bool lineUp;
        int level;
        const char* shown;  // null: no number
    };
    // Level 0 is the difference between the forms: the plain icon leaves the number out, the
    // battle icon writes "0".
    for (const Case& c :
         {Case{false, 0, nullptr}, Case{false, 7, "7"}, Case{true, 0, "0"}, Case{true, 35, "35"}}) {
        WzHeroSprite* icon = c.lineUp ? WzHeroSprite::createBattleHeroIcon(&hero, c.level)
                                      : WzHeroSprite::createHeroIcon(&hero, false, c.level, false);
        std::vector<CCLabelAtlas*> numbers = childrenOf<CCLabelAtlas>(icon);
        ASSERT_EQ(c.shown ? 1u : 0u, numbers.size()) << c.level;
        if (c.shown) {
            EXPECT_STREQ(c.shown, numbers[0]->getString());
            // Anchored at its upper right corner, the number grows to the left, so "35" stays
            // inside the portrait as "7" does.
            EXPECT_TRUE(numbers[0]->getAnchorPoint().equals(ccp(1, 1)));
            EXPECT_TRUE(numbers[0]->getPosition().equals(ccp(96 - 10, 96 - 10)));
        }
    }
    WzHeroSprite* leader = WzHeroSprite::createHeroIcon(&hero, false, 0, true);
    std::vector<CCSprite*> marks;
    // The frame is a sprite among the same children, so the mark has to be picked out by name.
    for (CCSprite* s : childrenOf<CCSprite>(leader))
        if (frameName(s) == "leader.png") marks.push_back(s);
    ASSERT_EQ(1u, marks.size());
    EXPECT_TRUE(marks[0]->getPosition().equals(ccp(0, 100)));
    // A null row: an empty portrait that still gets its marks.
    WzHeroSprite* empty = WzHeroSprite::createHeroIcon(nullptr, true, 4, true);
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(nullptr, empty->getChildByTag(1));
    // The level number and the leader mark; neither the portrait frame nor the race mark can be
    // chosen without a row.
    EXPECT_EQ(2u, empty->getChildrenCount());
}

TEST_F(WzIconsTest, GreyFormsAndOpacityReachFrameAndRaceMark) {
    WzHeroSprite* portrait = WzHeroSprite::createHeroIcon(&hero, true, 0, false);
    CCNode* frame = portrait->getChildByTag(1);
    // The race mark is two levels below the portrait, so this checks that the grey is passed all
    // the way down.
    for (CCNode* n : {static_cast<CCNode*>(portrait), frame, frame->getChildByTag(1)})
        EXPECT_TRUE(sameColour(kPortraitGrey, colour(n)));
    // Set after creation, unlike the grey, so the portrait has to forward later changes to its
    // frame and race mark as well.
    portrait->setOpacity(80);
    EXPECT_EQ(80, portrait->getOpacity());
    EXPECT_EQ(80, dynamic_cast<CCRGBAProtocol*>(frame)->getOpacity());
    EXPECT_EQ(80, dynamic_cast<CCRGBAProtocol*>(frame->getChildByTag(1))->getOpacity());

    // Fragments: mirrored portrait, engine grey on icon, frame, fragment mark, race and badge.
    WzHeroSprite* piece = WzHeroSprite::createFragmentHeroIcon(&fragment, 3, true);
    EXPECT_TRUE(piece->isFlipX());
    CCNode* pieceFrame = piece->getChildByTag(1);
    EXPECT_EQ("purpleStar_box.png", frameName(pieceFrame));
    EXPECT_EQ("text_god.png", frameName(pieceFrame->getChildByTag(1)));
    std::vector<CCSprite*> badges;
    // The race mark is also a sprite under the frame; the badge is the one that holds the count.
    for (CCSprite* s : childrenOf<CCSprite>(pieceFrame))
        if (widgettest::findLabel(s, "3")) badges.push_back(s);
    ASSERT_EQ(1u, badges.size());
    EXPECT_TRUE(badges[0]->getPosition().equals(ccp(88, 90)));
    // The text keeps its black in the grey form; only the badge behind it turns grey.
    EXPECT_TRUE(sameColour(ccBLACK, widgettest::findLabel(badges[0], "3")->getColor()));
    CCSprite* mark = nullptr;
    for (CCSprite* s : childrenOf<CCSprite>(piece))
        if (frameName(s) == "fragment.png") mark = s;
    ASSERT_NE(nullptr, mark);
    for (CCNode* n : {static_cast<CCNode*>(piece), pieceFrame, pieceFrame->getChildByTag(1),
                      static_cast<CCNode*>(badges[0]), static_cast<CCNode*>(mark)})
        EXPECT_TRUE(sameColour(kItemGrey, colour(n)));

    WzHeroSprite* noBadge = WzHeroSprite::createFragmentHeroIcon(&fragment, 0, false);
    // A count of 0 means no badge at all, not a badge with "0".
    EXPECT_TRUE(childrenOf<CCSprite>(noBadge->getChildByTag(1)).size() == 1u);  // the race mark only
    EXPECT_TRUE(sameColour(kWhite, colour(noBadge)));
    EXPECT_NE(nullptr, WzHeroSprite::createFragmentHeroIcon(nullptr, 3, true));
}

TEST_F(WzIconsTest, EquipmentFramesByQualityAndTheirGreyForm) {
    equips_equips equip;
    equip.icon = "sword.png";
    // Indexed by quality. 0 and 5 lie outside the four known frames and leave the name empty.
    const char* frames[] = {"",
                            "weapon_white_weabox.png",
                            "weapon_green_weabox.png",
                            "weapon_blue_weabox.png",
                            "weapon_purple_weabox.png",
                            ""};
    for (int quality = 0; quality <= 5; ++quality) {
        equip.quality = quality;
        WzWeaponSrpite* icon = WzWeaponSrpite::createWeaponIcon(&equip, false);
        ASSERT_NE(nullptr, icon);
        EXPECT_EQ(frames[quality], icon->getDisplayFrameName()) << quality;
        // The weapon's picture is there even when the quality has no frame.
        ASSERT_EQ(1u, icon->getChildrenCount());
    }
    equip.quality = 2;
    WzWeaponSrpite* grey = WzWeaponSrpite::createWeaponIcon(&equip, true);
    // at() throws on an empty list, which fails the test instead of reading past its end.
    CCSprite* image = childrenOf<CCSprite>(grey).at(0);
    EXPECT_TRUE(image->getPosition().equals(ccp(48, 48)));
    EXPECT_TRUE(sameColour(kPortraitGrey, grey->getColor()));
    EXPECT_TRUE(sameColour(kPortraitGrey, image->getColor()));
    EXPECT_EQ(0u, WzWeaponSrpite::createWeaponIcon(nullptr, true)->getChildrenCount());
}

TEST_F(WzIconsTest, MaterialIconsOnlyForMaterialsWithOrWithoutTheEnding) {
    WzMaterialSrpite* icon = WzMaterialSrpite::createMaterialIcon(&material, false);
    EXPECT_EQ("material_bg.png", icon->getDisplayFrameName());
    ASSERT_EQ(1u, icon->getChildrenCount());
    CCSprite* image = childrenOf<CCSprite>(icon).at(0);
    EXPECT_TRUE(image->getPosition().equals(ccp(46, 46)));
    // The same picture, now named with its ending. Equal textures show that "stone" and
    // "stone.png" lead to one file.
    material.icon = "stone.png";
    WzMaterialSrpite* named = WzMaterialSrpite::createMaterialIcon(&material, true);
    CCSprite* sameImage = childrenOf<CCSprite>(named).at(0);
    EXPECT_EQ(image->getTexture(), sameImage->getTexture());
    EXPECT_TRUE(sameColour(kItemGrey, named->getColor()));
    EXPECT_TRUE(sameColour(kItemGrey, sameImage->getColor()));

    // The row is otherwise complete, so the type alone must keep both background and picture away.
    material.type = 1;
    WzMaterialSrpite* notMaterial = WzMaterialSrpite::createMaterialIcon(&material, false);
    EXPECT_EQ("", notMaterial->getDisplayFrameName());
    EXPECT_EQ(0u, notMaterial->getChildrenCount());
    EXPECT_EQ(0u, WzMaterialSrpite::createMaterialIcon(nullptr, false)->getChildrenCount());
}

TEST_F(WzIconsTest, NineSliceMaterialCountsAndGreyForms) {
    struct Case {
        int itemId;
        std::vector<std::pair<int, int>> bag;
        // A count above 0 is shown as it is; 0 asks for the number in the bag.
        int count;
        bool grey;
        // What is expected, as opposed to grey, which is what is asked for. They differ in the
        // first case: an item the bag does not hold turns grey unasked.
        bool greyForm;
        const char* shown;
        const char* image;  // null: none
    };
    // With two entries of 20002 the later one wins: 5, not 3 and not the sum 8. In the grey form
    // 20002 has a grey picture of its own, while 20003 ends up with none and keeps only its badge.
    const Case cases[] = {
        {20002, {}, 0, false, true, "0", "material/material_1_gray.png"},
        {20002, {{20002, 7}}, 2, false, false, "2", "material/stone.png"},
        {20002, {{20002, 7}}, 0, false, false, "7", "material/stone.png"},
        {20002, {{20002, 3}, {20001, 9}, {20002, 5}}, 0, false, false, "5", "material/stone.png"},
        {20003, {{20003, 4}}, 0, true, true, "4", nullptr},
        {20002, {{20002, 4}}, 0, true, true, "4", "material/material_1_gray.png"},
    };
    for (const Case& c : cases) {
        // The bag has to be filled before the icon is created, because the count and the grey form
        // depend on it.
        bag(c.bag);
        material.id = c.itemId;
        WzMaterialScaleSrpite* icon = WzMaterialScaleSrpite::createMaterialIcon(&material, c.count, c.grey);
        ASSERT_NE(nullptr, icon);
        ASSERT_NE(nullptr, icon->getSpriteFrame()) << c.itemId;
        CCSpriteFrame* expected = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(
            c.greyForm ? "material_bg_gray.png" : "material_bg.png");
        // Frames live in the shared cache, so the same pointer means the same background.
        EXPECT_EQ(expected, icon->getSpriteFrame()) << c.shown;
        std::vector<CCSprite*> sprites = childrenOf<CCSprite>(icon);
        CCSprite* badge = nullptr;
        CCSprite* image = nullptr;
        // Sorts the children by whether they hold the expected count. If the count is wrong, no
        // badge is found and the check below stops the test; image stays null when there is no
        // picture.
        for (CCSprite* s : sprites) (widgettest::findLabel(s, c.shown) ? badge : image) = s;
        ASSERT_NE(nullptr, badge) << c.shown;
        EXPECT_TRUE(badge->getPosition().equals(ccp(88, 90)));
        EXPECT_EQ(texture(c.greyForm ? "public/bag_numgray_bg.png" : "public/bag_num_bg.png"),
                  badge->getTexture());
        if (c.image) {
            ASSERT_NE(nullptr, image) << c.shown;
            EXPECT_EQ(texture(c.image), image->getTexture());
            EXPECT_TRUE(image->getPosition().equals(ccp(46, 46)));
        } else {
            EXPECT_EQ(nullptr, image);
        }
    }
    material.type = 1;
    // A count of 2 would otherwise give a badge, so an empty icon shows that the type is checked
    // first.
    EXPECT_EQ(0u, WzMaterialScaleSrpite::createMaterialIcon(&material, 2, false)->getChildrenCount());
}

TEST_F(WzIconsTest, MissingArtCostsOnlyItsPicture) {
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrames();
    hero._img_head = "nobody.png";
    // Grade 11 would show "+2", but with the frames gone there is no race mark for it to alternate
    // with.
    hero._evo_state = 11;
    WzHeroSprite* icon = WzHeroSprite::createHeroIcon(&hero, true, 3, true);
    ASSERT_NE(nullptr, icon);
    // The number comes from a file of its own and survives the emptied frame cache; portrait,
    // frame and leader mark are lost.
    EXPECT_EQ(1u, icon->getChildrenCount());  // the level number
    equips_equips equip;
    equip.quality = 1;
    equip.icon = "none.png";
    // Neither the frame nor the picture exists, yet the icon itself is still created.
    EXPECT_EQ(0u, WzWeaponSrpite::createWeaponIcon(&equip, false)->getChildrenCount());
    EXPECT_NE(nullptr, WzMaterialScaleSrpite::createMaterialIcon(&material, 1, false));
}

}  // namespace
