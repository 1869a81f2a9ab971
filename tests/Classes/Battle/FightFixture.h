#pragma once
// A whole fight on the manual clock with the client's real set-up: the game data built by the
// wzdb tool, the resource manager over the bundle folder, the battle map and the battle layer
// in a running scene, and a recording scene that answers the talks at once. No art is shipped
// unless a test writes it: every figure runs on its stand-in times.
#include "BattleHeroLayer.h"
#include "BattleMapLayer.h"
#include "GameDataFixture.h"
#include "RecordingBattleScene.h"

#include "RpResourceManager.h"
#include "cocos2d.h"

#include <memory>
#include <string>

namespace battletest {

// Heroes 503 (ranged, poison skill) and 504 (melee, heal skill), NPC 501 (melee, row skill),
// boss 502; scene 101 has two rounds, 102 one round with an after-battle talk; challenge 7;
// every hole's first shot waits 1000 ms.
extern const char* kFightRows;

class FightFixture : public dbtest::GameDataFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Stores a login reply whose formation holds `count` heroes of `kind` with the numbers.
    void logIn(int count, int robotId, int attack, int hitPoints, int fightPower = 1000);
    // Map 1; map 2 puts the NPCs of holes 2 and 6 at x 0 and straight below hero hole 1.
    BattleMapLayer* makeMap(int id = 1);
    // A skeleton and an atlas "<folder>/<name>_*.xml" in the bundle, with every movement of a
    // fighter and its labels.
    void placeholderArmature(const std::string& folder, const std::string& name);
    // Adds the layer to the scene and answers its calls as a scene would.
    void enter(BattleHeroLayer* layer);
    // Runs frames until the scene has the end (or the guide's last step), at most `seconds`.
    void runToEnd(double seconds = 600);
    int reports() const { return static_cast<int>(scene.named("sendBattleEnd").size()); }

    std::unique_ptr<cocos2d::headless::TestDriver> driver;
    std::unique_ptr<cocos2d::RpResourceManager> manager;
    cocos2d::CCScene* running = nullptr;
    RecordingBattleScene scene;
    BattleHeroLayer* layer = nullptr;  // retained
    BattleMapLayer* map = nullptr;     // retained
};

}  // namespace battletest
