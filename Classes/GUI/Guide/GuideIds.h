#pragma once
// The newbie guides by number: the guide ids of the overlay and the progress values of
// guideStatus that name them. The step tables (GuideScripts) and every screen that tests the
// progress or ends a guide name a guide through these, so a guide's number is written once.
namespace guideid {

enum : int {
    kNone = 0,
    kTutorial = 1,        // the tutorial fight (the battle scene and the formation screen)
    kSummon = 2,          // summoning a hero
    kLineUp = 3,          // the new hero into the battle line-up
    kFirstFight = 4,      // the first campaign fight, up to the hired-friend picker
    kPropsLesson = 5,     // the falling sun and the first prop in a fight
    kEquipAttribute = 6,  // equipment attributes in the bag
    kEquipWear = 7,       // wearing equipment
    kProps = 8,           // the props screen
    kRob = 9,             // robbing
    kSos = 10,            // the daily challenge
    kHeroUpgrade = 11,    // upgrading a hero
    kHeroSoul = 12,       // hero fragments in the bag
    kHeroEvolution = 13,  // evolving a hero
    kFormation = 14,      // the talk and the drag on the formation screen
};

}  // namespace guideid
