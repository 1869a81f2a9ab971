/*
 * Holds the step tables of the guides and the lookup that finds one by its number. A caller gets a
 * table from scriptFor, then asks each row through runsAt whether it applies to the current step.
 * Tables are chained by kSwitch rows: guide 2 leads to 3 and 3 to 4, while guide 6 leads to 7. The
 * other chains stop at a kEnd row, whose value is 0 except in guide 4, which leaves kFormation as
 * the progress. Rows name steps by number, so inserting a step means renumbering the rows after
 * it.
 */
#include "GuideScripts.h"

#include "GuideIds.h"

namespace guidescript {

using guidepoint::design;
using guidepoint::fixed;
using guidepoint::share;

bool Row::runsAt(int step) const {
    for (int s : steps) {
        // Unused entries of the array are 0, so the end test must come before the comparison: step
        // 0 then matches no row. Guide 7 relies on this, since guide 6 hands over to it at step 0
        // and its first row waits for step 1. A row with six steps has no closing 0 and ends with
        // the loop.
        if (s == 0) return false;
        if (s == step) return true;
    }
    return false;
}

// The hub points are pure shares of both sides and so move with the window: this one is at about
// (448, 58) on 960x640 and at x 531 on a window 1136 wide.
const GuidePoint kHubSummon{share(0.467f), share(0.091f)};
const GuidePoint kHubHeroes{share(0.793f), share(0.089f)};
const GuidePoint kHubCampaign{share(0.93f), share(0.102f)};
const GuidePoint kHubBag{share(0.262f), share(0.091f)};
const GuidePoint kHubProps{share(0.687f), share(0.091f)};
// Both coordinates are fixed, so this point ignores the window's size and its shift.
const GuidePoint kPropsMaterial{fixed(610), fixed(475)};
// Step 2 of guide 12 starts from the same position but writes the numbers out itself, so a change
// here does not reach it.
const GuidePoint kTutorialTarget{design(636), fixed(280)};

namespace {

// The close button in the top bar's corner.
const GuidePoint kCornerClose{share(1, -55), fixed(50)};

// Guide 2, summoning a hero.
const Script kSummon{guideid::kSummon,
                     {
                         {{1}, kPoint, kHubSummon},
                         {{2}, kPoint, {design(150), share(0.091f)}},
                         {{3}, kPoint, {design(132), fixed(260)}},
                         {{4, 8}, kShow | kPoint, {design(500), fixed(80)}},
                         {{5, 9}, kShow | kPoint, {design(580), fixed(240)}},
                         {{6, 10}, kHide},
                         {{7}, kShow | kPoint, {design(372), fixed(260)}},
                         {{11}, kShow | kTalk},
                         {{12}, kShow | kPoint, {share(1, -55), fixed(55)}},
                         {{13}, kSwitch | kShow | kPoint, kHubHeroes, guideid::kLineUp, 1},
                     }};

// Guide 3, the new hero into the battle line-up. Step 1 is where it starts (from the hub, or
// from guide 2's step 13).
const GuidePoint kLineUpSlot{share(0.5f, 235), share(0.5f, -160)};
// Steps 3 and 5 aim at the same slot, which is (715, 160) on 960x640: 480 + 235 and 320 - 160.
// Steps 4 and 6 share the next target in the same way. Step 8 carries no kPoint, so its point
// stays empty. By the order of the ops, the hand is hidden and guide 4 is already set at step 1
// before the conversation starts from its first line.
const Script kLineUp{guideid::kLineUp,
                     {
                         {{1}, kShow | kPoint, kHubHeroes},
                         {{2}, kHide | kFromFirstLine | kTalk},
                         {{3}, kShow | kPoint, kLineUpSlot},
                         {{5}, kPoint, kLineUpSlot},
                         {{4, 6}, kShow | kPoint, {fixed(584), fixed(50)}},
                         {{7}, kPoint, kCornerClose},
                         {{8}, kHide | kSwitch | kShow | kFromFirstLine | kTalk, {}, guideid::kFirstFight, 1},
                     }};

// Guide 4, the first campaign fight.
const Script kFirstFight{guideid::kFirstFight,
                         {
                             {{1, 2}, kShow | kPoint, kHubCampaign},
                             {{3}, kPoint, {fixed(288), fixed(370)}},
                             {{4}, kPoint, {fixed(100), fixed(155)}},
                             {{5}, kShow | kHide | kTalk},
                             {{6}, kShow | kPoint, {design(389), fixed(280)}},
                             {{7}, kEnd, {}, guideid::kFormation},
                         }};

// Guide 6, equipment attributes.
const Script kEquipAttribute{guideid::kEquipAttribute,
                             {
                                 {{1}, kShow | kPoint, kHubBag},
                                 {{2}, kPoint, {design(540), fixed(480)}},
                                 {{3}, kShow | kPoint, {design(320, 0.5f), fixed(180)}},
                                 {{4}, kShow | kPoint, {share(0.2552f), fixed(170)}},
                                 {{5}, kHide | kTalk},
                                 {{6}, kShow | kPoint, {share(0.94f), share(0.078f)}},
                                 {{7}, kShow | kHide | kSwitch | kTalk, {}, guideid::kEquipWear, 0},
                             }};

// Guide 7, wearing equipment.
const Script kEquipWear{guideid::kEquipWear,
                        {
                            {{1}, kShow | kPoint, kHubHeroes},
                            {{2}, kPoint, {fixed(421), fixed(50)}},
                            {{3}, kShow | kPoint, {share(0.5f, 255), design(380)}},
                            {{4}, kShow | kPoint, {fixed(80), fixed(510)}},
                            {{5}, kShow | kPoint, {fixed(250), fixed(50)}},
                            {{6}, kHide | kShow | kTalk},
                            {{7}, kShow | kPoint, kCornerClose},
                            {{8}, kShow | kPoint, kHubCampaign},
                            {{9}, kPoint, {fixed(288), fixed(350)}},
                            {{10}, kEnd, {}, 0},
                        }};

// Guide 8, the props screen.
const Script kProps{guideid::kProps,
                    {
                        {{1}, kShow | kPoint, kHubProps},
                        {{2}, kPoint, kPropsMaterial},
                        {{3}, kShow | kPoint, {fixed(404), fixed(208)}},
                        {{4}, kShow | kPoint, {share(0.5f), fixed(160)}},
                        {{5}, kShow | kPoint, {fixed(570), fixed(200)}},
                        {{6}, kEnd, {}, 0},
                    }};

// Guide 9, robbing.
const Script kRob{guideid::kRob,
                  {
                      {{1}, kShow | kPoint, kHubCampaign},
                      {{2}, kShow | kPoint, {share(0.593f), share(0.09f)}},
                      {{3}, kHide | kTalk},
                      {{4}, kShow | kPoint, {design(158.4f), fixed(164)}},
                      {{5}, kEnd, {}, 0},
                  }};

// Guide 10, the daily challenge.
const Script kSos{guideid::kSos,
                  {
                      {{1}, kShow | kPoint, kHubCampaign},
                      {{2}, kPoint, {fixed(593), fixed(480)}},
                      {{3}, kPoint, {design(210), fixed(220)}},
                      {{4}, kShow | kPoint, {design(150), fixed(200)}},
                      {{5}, kEnd, {}, 0},
                  }};

// Guide 11, upgrading a hero; its end opens the sign-in calendar.
const GuidePoint kUpgradeButton{design(855), fixed(310)};
// Steps 3 to 7 keep the hand on one button, and only the last of them also carries kShow. The
// button follows the shift on x alone: with offsetX 88 it is at 943, while y stays 310. Step 8
// hides the hand at once, but its talk comes a second later. In step 10 the progress is set to 0
// before the sign-in status is requested.
const Script kHeroUpgrade{guideid::kHeroUpgrade,
                          {
                              {{1}, kShow | kPoint, kHubHeroes},
                              {{2}, kPoint, {fixed(100), fixed(50)}},
                              {{3, 4, 5, 6}, kPoint, kUpgradeButton},
                              {{7}, kShow | kPoint, kUpgradeButton},
                              {{8}, kHide | kDelayedTalk},
                              {{9}, kShow | kPoint, kCornerClose},
                              {{10}, kEnd | kSignIn, {}, 0},
                          }};

// Guide 12, hero fragments in the bag: step 2 waits for the bag to post the item's place.
const Script kHeroSoul{guideid::kHeroSoul,
                       {
                           {{1}, kShow | kPoint, kHubBag},
                           {{2}, kShow | kPoint | kWatchHandPoint, {design(636), fixed(280)}},
                           {{3}, kShow | kPoint, {design(331), fixed(180)}},
                           {{4}, kShow | kPoint, {design(240), fixed(175)}},
                           {{5}, kEnd, {}, 0},
                       }};

// Guide 13, evolving a hero: material slot k (1 to 6) at (360 + 105 (k - 1), 500), each
// followed by its confirmation; the confirmation of the recipe's last material jumps to
// kMaterialsDoneStep.
constexpr GuidePoint slot(int k) {
    // Slot 1 is at x 360 and slot 6 at 885. Slot k is pointed at in step 2k + 1 and confirmed in
    // step 2k + 2, so slot 3 takes steps 7 and 8.
    return {fixed(360 + 105 * (k - 1)), fixed(500)};
}
// One position serves the confirmation of every slot, in the middle of the window's width.
const GuidePoint kEvolveConfirm{share(0.5f), fixed(160)};
// Steps 4 to 12 with even numbers match two rows, and table order matters: the hand is placed
// first, then the material count is checked. With a recipe of three materials, the check at step 8
// has value 3 and finds the last one, so the counter jumps to 14 and steps 9 to 13 are passed
// over. Step 14 needs no check, because six materials arrive there by plain counting. Renumbering
// these rows also means changing kMaterialsDoneStep.
const Script kHeroEvolution{guideid::kHeroEvolution,
                            {
                                {{1}, kShow | kPoint, kHubHeroes},
                                {{2}, kPoint, {fixed(270), fixed(50)}},
                                {{3}, kPoint, slot(1)},
                                {{4, 6, 8, 10, 12, 14}, kShow | kPoint, kEvolveConfirm},
                                {{4}, kConfirmMaterials, {}, 1},
                                {{6}, kConfirmMaterials, {}, 2},
                                {{8}, kConfirmMaterials, {}, 3},
                                {{10}, kConfirmMaterials, {}, 4},
                                {{12}, kConfirmMaterials, {}, 5},
                                {{5}, kShow | kPoint, slot(2)},
                                {{7}, kShow | kPoint, slot(3)},
                                {{9}, kShow | kPoint, slot(4)},
                                {{11}, kShow | kPoint, slot(5)},
                                {{13}, kShow | kPoint, slot(6)},
                                {{15}, kShow | kPoint, {fixed(720), fixed(50)}},
                                {{16}, kHide},
                                {{17}, kShow | kHide | kTalk},
                                {{18}, kEnd, {}, 0},
                            }};

}  // namespace

const Script* scriptFor(int guide) {
    // A new table is found only once its address is listed here. The pointers refer to constants
    // that live as long as the program, so the caller must not delete them.
    static const Script* const scripts[] = {&kSummon,      &kLineUp,   &kFirstFight,   &kEquipAttribute,
                                            &kEquipWear,   &kProps,    &kRob,          &kSos,
                                            &kHeroUpgrade, &kHeroSoul, &kHeroEvolution};
    for (const Script* script : scripts)
        if (script->guide == guide) return script;
    // Null is a normal answer for a guide that has no table, so callers must test for it.
    return nullptr;
}

}  // namespace guidescript
