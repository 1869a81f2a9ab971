#pragma once
// A stand-in of the battle scene and its HUD that records every call of the battle engine as
// one line ("sendBattleEnd 1", "addGuideLayer 8", "battleEnd"), in order.
#include "BattleSceneDelegate.h"

#include <string>
#include <vector>

namespace battletest {

class RecordingBattleScene : public BattleSceneDelegate {
public:
    void loadingFinish() override { calls.push_back("loadingFinish"); }
    void addBossSay(scenes_scenes&) override { calls.push_back("addBossSay"); }
    void addBattleAfterSay(scenes_scenes&) override { calls.push_back("addBattleAfterSay"); }
    void sendBattleEnd(int result) override { calls.push_back("sendBattleEnd " + std::to_string(result)); }
    void addGuideLayer(int step, float, float) override {
        calls.push_back("addGuideLayer " + std::to_string(step));
    }
    void removeGuideLayer() override { calls.push_back("removeGuideLayer"); }
    void addStartGuideBattle() override { calls.push_back("addStartGuideBattle"); }
    void startFistScence() override { calls.push_back("startFistScence"); }
    void endFistScence() override { calls.push_back("endFistScence"); }
    void startSecondScence() override { calls.push_back("startSecondScence"); }
    void battleEnd() override { calls.push_back("battleEnd"); }
    void guideSecondScence() override { calls.push_back("guideSecondScence"); }
    void guideResume() override { calls.push_back("guideResume"); }
    void pauseHud() override { calls.push_back("pauseHud"); }
    void resumeHud() override { calls.push_back("resumeHud"); }

    // The calls that start with `prefix`.
    std::vector<std::string> named(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
        return out;
    }

    std::vector<std::string> calls;
};

}  // namespace battletest
