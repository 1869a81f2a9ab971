#pragma once
// The object details: a modal popup describing one thing of the game data by type, 1 a hero
// as it starts (level 1, base stats, skill, voice and figure), 2 a piece of equipment (its
// bonus ranges and the two stages that drop it), 3 an item needed for evolution (owned and
// needed counts, drop stages, the caller's action and a buy button). The collection album
// opens types 1 and 2. A go-to-stage button closes the top dialog and every popup and tip,
// this one too, and opens the stage list on that stage; the buy button opens the item
// popup's buy panel.
//
// Lives in the root layer's tip container from create until a touch outside its frame
// empties it (it then waits there, empty, until the container is next emptied) or the tip
// container is emptied. Swallows every touch at -129; its buttons take -130. The caller is
// borrowed and only used by type 3's action button. Main thread only.
#include "WzLayer.h"
#include "equips_equips.h"
#include "items_items.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"

#include <string>
#include <vector>

namespace dragonBones {
class CCDragonBones;
}
namespace cocos2d {
namespace extension {
class CCControlButton;
}
}  // namespace cocos2d
class scenes_scenes;

class ObjectdetailLayer : public WzLayer {
public:
    static constexpr int kTouchPriority = -129;
    static constexpr int kButtonPriority = kTouchPriority - 1;
    enum Type { kHero = 1, kEquip = 2, kEvolutionItem = 3 };
    static constexpr const char* kHeroScene = "ccb/person_detail.ccbi";
    static constexpr const char* kEquipScene = "ccb/detailed.ccbi";
    static constexpr const char* kEvolutionScene = "ccb/person_evolution.ccbi";
    // The item the buy button always offers, whatever the popup shows.
    static constexpr int kBuyItemId = 110110;
    static constexpr const char* kStarFrame = "public_star.png";
    static constexpr float kFigureX = 360;
    static constexpr float kFigureY = 446;
    static constexpr float kFirstStarX = 696;
    static constexpr float kStarPitch = 25;
    // Scene root nodes.
    enum RootTag { kFrameTag = 1, kEquipFrameTag = 3, kHeroBodyTag = 20 };
    // Hero view, under the scene root.
    enum HeroTag {
        kNameTag = 1,
        kQuoteTag = 2,
        kTextTag = 3,
        kLevelTag = 4,
        kExpTag = 5,
        kHiddenTag = 7,
        kPowerTag = 8,
        kHpTag = 9,
        kAtkTag = 11,
        kSpdTag = 13,
        kSkillTextTag = 15,
        kSkillIconTag = 16
    };
    // Equipment view, under the equipment frame.
    enum EquipTag {
        kEquipIconTag = 1,
        kEquipNameTag = 2,
        kEquipCountTag = 3,
        kHpRangeTag = 4,
        kFirstDropTag = 5,
        kAtkRangeTag = 7,
        kSpdRangeTag = 8,
        kSecondDropTag = 9
    };
    // Evolution-item view, under the frame.
    enum EvolutionTag {
        kItemIconTag = 1,
        kItemNameTag = 2,
        kItemCountTag = 3,
        kBuyTag = 4,
        kNeedTextTag = 5,
        kItemFirstDropTag = 6,
        kItemSecondDropTag = 7,
        kActionTag = 8
    };

    // Null when the layer cannot be built or the type is none of the three. `need` is the
    // needed count (type 3); `target` and `handler` answer type 3's action button.
    static ObjectdetailLayer* create(int type, int id, int need, cocos2d::CCObject* target,
                                     cocos2d::extension::SEL_CCControlHandler handler);
    ObjectdetailLayer();
    ~ObjectdetailLayer() override;

    bool initInfo(int type, int id, int need, cocos2d::CCObject* target,
                  cocos2d::extension::SEL_CCControlHandler handler);
    void initMaskColorLayer();
    void initRole(int id);
    void initEquip(int id);
    void initEvolution(int id, int need, cocos2d::CCObject* target,
                       cocos2d::extension::SEL_CCControlHandler handler);

    void onGotoPass(cocos2d::CCObject* sender, unsigned int* event);
    static bool ispassCharpter(int chapter, int stage, int type);
    void BuyBtnCall(cocos2d::CCObject* sender, unsigned int* event);

    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    // The hero view's numbers: atk + hp / 10 + spd / 0.6 in single precision, truncated; the
    // skill damage (atk × factor) / 10000, the product in integers.
    static int fightPower(int atk, int hp, int spd);
    static int skillDamage(int atk, int factor);
    // The count the equipment view shows: the player's pieces of that equipment.
    static int ownedPieces(int equipId);
    // The owned count of the evolution-item view: the last bag entry of the item, else 0.
    static int ownedItems(int itemId);

    // What the popup shows (tests and diagnostics).
    int getType() const { return m_type; }
    cocos2d::CCNode* getSceneRoot() const { return m_rootNode; }
    cocos2d::CCNode* getCloseArea() const { return m_closeArea; }
    cocos2d::CCNode* getEquipFrame() const { return m_equipFrame; }
    const std::vector<std::string>& getSceneIds() const { return m_sceneIds; }
    dragonBones::CCDragonBones* getFigure() const { return m_figure; }
    bool isClosed() const { return m_closed; }

private:
    void setUpGotoButton(cocos2d::CCNode* parent, int tag, std::size_t index);
    // The scene id the button leads to, or -1 for a button of none.
    int sceneIdOf(int tag) const;
    void close();

    cocos2d::CCNode* m_rootNode = nullptr;    // child
    cocos2d::CCNode* m_closeArea = nullptr;   // under the root
    cocos2d::CCNode* m_equipFrame = nullptr;  // under the root
    equips_equips m_equipRow;
    std::vector<std::string> m_sceneIds;
    items_items m_itemRow;
    int m_type = 0;
    cocos2d::CCObject* m_caller = nullptr;           // borrowed from create's caller
    dragonBones::CCDragonBones* m_figure = nullptr;  // under the root
    // Without its scene the popup shows nothing to stay open for: any touch closes it.
    bool m_sceneMissing = false;
    bool m_closed = false;
};
