#pragma once
// The scripted guides as data: for each guide, what happens when its step counter reaches a
// number. The overlay (NewbieguideLayer) runs the rows of the running guide whose steps hold
// the new step, in table order; a step no row names does nothing. The points are design
// positions of controls on other screens (see GuidePoint): the screens must place the guided
// controls there, and a control that moves is one edit in its table.
#include "GuidePoint.h"

#include <array>
#include <vector>

namespace guidescript {

// What a row does, applied in this order whatever order the flags are written in.
enum Op : unsigned {
    kHide = 1u << 0,              // HideHandGuide
    kSwitch = 1u << 1,            // switchGuide(value), then the step becomes nextStep
    kShow = 1u << 2,              // WzModelCenter::SetGuideShow
    kPoint = 1u << 3,             // pointing mode, setHandPosition(point)
    kFromFirstLine = 1u << 4,     // with kTalk: the line index goes back to 0
    kTalk = 1u << 5,              // conversation mode, HeroConversation
    kDelayedTalk = 1u << 6,       // kTalk (with kShow) one second later
    kWatchHandPoint = 1u << 7,    // aim at the point a screen posts with "PosGuideHand"
    kConfirmMaterials = 1u << 8,  // the confirmation of material `value`: the last one jumps
    kEnd = 1u << 9,               // the guide ends; the progress value becomes `value`
    kSignIn = 1u << 10,           // after kEnd: ask for the sign-in status (the calendar follows)
};

struct Row {
    std::array<int, 6> steps{};  // the steps the row runs at; 0 ends the list
    unsigned ops = 0;
    GuidePoint point{};
    int value = 0;     // kSwitch: the next guide; kEnd: the progress value; kConfirmMaterials: n
    int nextStep = 0;  // kSwitch: the step the next guide stands at

    bool runsAt(int step) const;
};

struct Script {
    int guide = 0;
    std::vector<Row> rows;
};

// The step at which every material of a recipe has been confirmed, so the next click goes on
// to the last confirmation (guide 13).
constexpr int kMaterialsDoneStep = 14;
// Material slots on the evolution screen, 1 to kMaterialSlots.
constexpr int kMaterialSlots = 6;

// The hub's controls that several guides start from.
extern const GuidePoint kHubSummon;
extern const GuidePoint kHubHeroes;
extern const GuidePoint kHubCampaign;
extern const GuidePoint kHubBag;
extern const GuidePoint kHubProps;
// Guide 8: the material button of the prop card it upgrades (the skills screen puts it there).
extern const GuidePoint kPropsMaterial;
// Guides 1 and 5: the tutorial fight's first target, before its creator aims the hand.
extern const GuidePoint kTutorialTarget;

// The script of a guide, or null for guides without one (1, 5, 14, and unknown ids).
const Script* scriptFor(int guide);

}  // namespace guidescript
