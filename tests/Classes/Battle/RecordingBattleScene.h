#pragma once
// A stand-in of the battle scene and its HUD that records every call of the battle engine as
// one line ("sendBattleEnd 1", "addGuideLayer 8", "battleEnd"), in order.
#include "BattleSceneDelegate.h"

#include <functional>
#include <string>
#include <vector>

namespace battletest {

class RecordingBattleScene : public BattleSceneDelegate {
public:
    void loadingFinish() override { record("loadingFinish"); }
    void addBossSay(scenes_scenes&) override { record("addBossSay"); }
    void addBattleAfterSay(scenes_scenes&) override { record("addBattleAfterSay"); }
    void sendBattleEnd(int result) override { record("sendBattleEnd " + std::to_string(result)); }
    void noEnemySide() override { record("noEnemySide"); }
    void addGuideLayer(int step, float, float) override { record("addGuideLayer " + std::to_string(step)); }
    void removeGuideLayer() override { record("removeGuideLayer"); }
    void addStartGuideBattle() override { record("addStartGuideBattle"); }
    void startFistScence() override { record("startFistScence"); }
    void endFistScence() override { record("endFistScence"); }
    void startSecondScence() override { record("startSecondScence"); }
    void battleEnd() override { record("battleEnd"); }
    void guideSecondScence() override { record("guideSecondScence"); }
    void guideResume() override { record("guideResume"); }
    void pauseHud() override { record("pauseHud"); }
    void resumeHud() override { record("resumeHud"); }

    // Records the call, then lets the test answer it as the scene would (close a talk, take
    // the guide's step).
    void record(const std::string& call) {
        calls.push_back(call);
        if (answer) answer(call);
    }
    std::function<void(const std::string&)> answer;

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
