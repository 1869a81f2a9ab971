#pragma once
// What the battle engine calls on the battle scene and its in-battle bar (HUD). The battle
// scene implements it and hands itself to the battle layer's factory; tests hand a recording
// stand-in. The engine never owns it and never calls it after the layer is gone.
#include "scenes_scenes.h"

class BattleSceneDelegate {
public:
    virtual ~BattleSceneDelegate() = default;

    // Scene.
    // Both sides stand and have their art: the scene goes on to the talks or round 1.
    virtual void loadingFinish() = 0;
    virtual void addBossSay(scenes_scenes& scene) = 0;
    virtual void addBattleAfterSay(scenes_scenes& scene) = 0;
    // 1 won, 0 lost.
    virtual void sendBattleEnd(int result) = 0;
    // The fight has no enemy side: it is not fought and no result is reported.
    virtual void noEnemySide() = 0;
    virtual void addGuideLayer(int step, float x, float y) = 0;
    virtual void removeGuideLayer() = 0;
    // The tutorial's first guide step, 1.0 s after its round starts.
    virtual void addStartGuideBattle() = 0;

    // HUD; a scene without a HUD ignores these.
    virtual void startFistScence() = 0;
    virtual void endFistScence() = 0;
    virtual void startSecondScence() = 0;
    virtual void battleEnd() = 0;
    virtual void guideSecondScence() = 0;
    virtual void guideResume() = 0;
    // Engine pause and resume of the HUD node (tutorial).
    virtual void pauseHud() = 0;
    virtual void resumeHud() = 0;
};
