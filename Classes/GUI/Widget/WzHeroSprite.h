#pragma once
// A hero drawn from the game data, in two sets of forms. The icon forms are a portrait in
// its quality frame with race, grade, level and leader marks (also the line-up and the
// hero-fragment icons); the figure forms are a star-sign plate with name, race and level
// over the hero's skeletal armature, which can stand still, stand animated, celebrate and
// run an idle cycle of random short actions every 3 s.
//
// Rows and models are borrowed: an icon reads its row only while it is built; a figure
// keeps its HeroModel pointer (the caller's, which must outlive the figure) and its hero id.
// The armature is a child of the figure. Missing art costs its picture; a figure whose
// armature files are missing shows plate and labels only and ignores every pose call.
// Main thread only.
#include <string>

#include "sprite_nodes/CCSprite.h"

class HeroModel;
class heros_heros;
class items_items;

namespace dragonBones {
class CCDragonBones;
}

class WzHeroSprite : public cocos2d::CCSprite {
public:
    // The armature of a hero whose row names none (heros_heros column 26 empty).
    static constexpr const char* kDefaultArmatureSetting = "art.default_hero_armature";
    static constexpr const char* kDefaultArmatureName = "hero_default";
    static std::string defaultArmatureName();
    // Armature files of a name: "effects/%s_skeleton.xml" and "effects/%s_texture.xml".
    static std::string skeletonFile(const std::string& armatureName);
    static std::string atlasFile(const std::string& armatureName);

    // Animations of the hero armatures.
    static constexpr const char* kStand = "stand";
    static constexpr const char* kWin = "win";
    static constexpr const char* kAnger = "anger";
    static constexpr const char* kAttack = "attack";

    WzHeroSprite() = default;
    ~WzHeroSprite() override;

    // Icon forms. Autoreleased, null only when the sprite cannot be initialised.
    static WzHeroSprite* createHeroIcon(heros_heros* hero, bool grey, int level, bool leader);
    bool initHeroIcon(heros_heros* hero, bool grey, int level, bool leader);
    // The level is always shown, also 0; never grey, no leader mark.
    static WzHeroSprite* createBattleHeroIcon(heros_heros* hero, int level);
    bool initBattleHeroIcon(heros_heros* hero, int level);
    // Count 0 shows no badge.
    static WzHeroSprite* createFragmentHeroIcon(items_items* item, int count, bool grey);
    bool initFragmentHeroIcon(items_items* item, int count, bool grey);
    // Frame (child tag 1), race mark (its child tag 1) and grade marks of the stored row.
    void loadHeroIcon(bool grey);
    // A new race-mark sprite for heros_heros column 2; null for a null row or another race.
    static cocos2d::CCSprite* getRaceByHero(heros_heros* hero);
    // Also the frame (tag 1) and its race mark (tag 1), so fades take the marks along.
    void setOpacity(cocos2d::GLubyte opacity) override;

    // Figure forms. A null model gives a figure with nothing on it.
    static WzHeroSprite* createHeroSprite(HeroModel* model, bool still, bool celebrate);
    bool initHeroSprite(HeroModel* model, bool still, bool celebrate);
    // A hero without a server record (the summon screen).
    static WzHeroSprite* createHeroSprite(heros_heros& hero, int level);
    bool initHeroSPrite(heros_heros& hero, int level);
    // Loads and adds the armature of a hero id (kept as the figure's hero id).
    void loadStandHeroSprite(int heroId, bool still);
    // Loads and adds the armature of a row; the hero id is left alone.
    void loadHeroSprite(heros_heros hero);

    // Poses: with `action`, one random idle action; else still (animation stopped, scale
    // 1.0) or animated ("stand", scale 1.08, or 1.06 for a half-size hero).
    void setStatusStandorStatic(bool still, bool action);
    // Starts (every 3 s; starting again keeps the one schedule) or stops the idle cycle;
    // stopping also stops the armature node's engine actions.
    void FollowTimeAni(bool on);
    // One idle step: "win" for 1 s, or "anger" or "attack" until it completes.
    void AniChangeMoveState(float dt = 0);
    // Back to "stand": once, after a celebration or a "win" step.
    void AniStand(float dt);
    // Back to "stand": the armature's completion listener.
    void AniEnd(cocos2d::CCNode* armature, void* event);

    HeroModel* getHeroModel() const { return m_heroModel; }
    int getHeroId() const { return m_heroId; }
    dragonBones::CCDragonBones* getArmature() const { return m_armature; }

private:
    dragonBones::CCDragonBones* makeArmature(heros_heros& row);
    void play(const char* animation);

    HeroModel* m_heroModel = nullptr;  // borrowed from the screen (figure forms)
    heros_heros* m_heroRow = nullptr;  // borrowed while an icon is built, then cleared
    int m_heroId = 0;
    dragonBones::CCDragonBones* m_armature = nullptr;  // a child
};
