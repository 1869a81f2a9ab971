// The first fight's guide played through the executable's pipe: a program reads each dump of
// `wzclient --script -` and taps only where the ring points, from the login to the stage list.
#include "GuideRoad.h"
#include "ClientProcessSupport.h"
#include "PipedClient.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace guiderun;

// One node of a dump: its depth, its class, its line, whether it and every parent show, and
// its box in world points.
struct DumpNode {
    int depth = 0;
    std::string type;
    std::string line;
    bool shown = false;
    CCRect world;
};

std::vector<DumpNode> parseDump(const std::string& text) {
    std::vector<DumpNode> nodes;
    std::vector<bool> shownAt;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t at = line.find(" world=(");
        const size_t start = line.find_first_not_of(' ');
        if (at == std::string::npos || start == std::string::npos) continue;
        DumpNode node;
        node.depth = static_cast<int>(start / 2);
        node.type = line.substr(start, line.find(' ', start) - start);
        node.line = line;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        std::sscanf(line.c_str() + at, " world=(%f,%f,%f,%f)", &x0, &y0, &x1, &y1);
        node.world = CCRect(x0, y0, x1 - x0, y1 - y0);
        shownAt.resize(static_cast<size_t>(node.depth));
        const bool visible = line.find(" visible=1 ") != std::string::npos;
        node.shown = visible;
        for (bool parent : shownAt) node.shown = node.shown && parent;
        shownAt.push_back(visible);
        nodes.push_back(node);
    }
    return nodes;
}

CCPoint centre(const CCRect& r) {
    return CCPoint(r.getMidX(), r.getMidY());
}

class GuidePipeTest : public e2echeck::ClientProcessTest {};

// A new player's first fight, as a program plays it through `wzclient --script -`: it logs in
// as the demo does, then reads each dump and taps only where the guide's ring points (the talks
// anywhere, the stage's own talk anywhere, the formation's hint dragged to hole 1), letting the
// clock run on half a second after each tap, from the hub through the props lesson and the
// results to the stage list. The seed makes the run one that can be replayed.
TEST_F(GuidePipeTest, TheFirstFightsGuidePlayedThroughThePipeEndsOnTheStageList) {
    constexpr int kSeed = 3;
    constexpr double kPace = 0.5;
    ASSERT_TRUE(wz::gameserver::Scenario::install(kDemoScenario, server, server.port()));
    ASSERT_TRUE(wz::gameserver::Scenario::install(kScenario, server, server.port()));
    ASSERT_TRUE(wz::gameserver::Scenario::install(kFirstFightScenario, server, server.port()));
    e2echeck::PipedClient client(
        {WZ_CLIENT_EXE, "--manual-clock", "--screen", "1136x640", "--resources", kDemoFolder + "/Resources",
         "--settings", kDemoFolder + "/demo.ini", "--writable", dir.str() + "/writable", "--script", "-"},
        {"WZ_SERVER_GATE_HOST=" + std::string(wz::gameserver::kLoopbackHost),
         "WZ_SERVER_GATE_PORT=" + std::to_string(server.port()), "WZ_DEBUG_SCENE_LOOKUPS=true",
         "WZ_DEBUG_RANDOM_SEED=" + std::to_string(kSeed)},
        dir.str() + "/client.log");
    ASSERT_TRUE(client.started());
    // The login as the demo's script does it: the server bar, its second row, the login button.
    client.send(
        "settle\nwait 1\ntap 568 146\nwait 0.5\ntap 568 290\nwait 0.5\ntap 568 80\nsettle\nwait 0.5\n"
        "echo logged in\n");
    ASSERT_NE(client.readUntil("logged in\n"), "") << clientLog();

    auto tap = [&](const CCPoint& at) {
        char line[96];
        std::snprintf(line, sizeof line, "tap %.1f %.1f\nsettle\nwait %g\n", at.x, at.y, kPace);
        client.send(line);
    };
    std::string trace;  // what the player did, for the failure messages
    bool fought = false;
    bool ended = false;
    constexpr int kLooks = 3000;  // 0.1 s each: far above the guide's length
    for (int look = 0; look < kLooks && !ended; ++look) {
        client.send("settle\nwait 0.1\ndump\n");
        const std::string dump = client.readUntil("\n---\n");
        ASSERT_NE(dump, "") << "the client stopped answering; " << trace << clientLog();
        const std::vector<DumpNode> nodes = parseDump(dump);
        auto up = [&](const char* type) {
            for (const DumpNode& n : nodes)
                if (n.type == type && n.shown) return true;
            return false;
        };
        bool battle = false;
        for (const DumpNode& n : nodes) battle = battle || n.type == "BattleSceneLayer";
        fought = fought || up("BattleSkillLayer");
        if (fought && !battle && up("WzPassLayer")) {
            ended = true;
            break;
        }
        // The guide on top: the last overlay in drawing order, its talk box and its ring.
        int guides = 0;
        const DumpNode* talkBox = nullptr;
        const DumpNode* ring = nullptr;
        const DumpNode* hint = nullptr;
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i].type != "NewbieguideLayer") continue;
            ++guides;
            talkBox = ring = nullptr;
            for (size_t k = i + 1; k < nodes.size() && nodes[k].depth > nodes[i].depth; ++k) {
                if (nodes[k].depth != nodes[i].depth + 1 || !nodes[k].shown) continue;
                if (nodes[k].line.find("texture=boot/boot_talk_bg.png") != std::string::npos)
                    talkBox = &nodes[k];
                if (nodes[k].line.find("frame=ydgx_") != std::string::npos) ring = &nodes[k];
            }
        }
        if (guides > 1) {
            std::string layers;
            for (const DumpNode& n : nodes)
                if (n.type == "NewbieguideLayer") layers += n.line + "\n";
            FAIL() << "seed " << kSeed << ": " << guides << " guide layers at once; " << trace << "\n"
                   << layers;
        }
        if (guides == 0) {
            // The formation guide's hint: its ring, outside any overlay.
            for (const DumpNode& n : nodes)
                if (n.shown && n.line.find("frame=ydgx_") != std::string::npos) hint = &n;
        }
        if (talkBox) {
            trace += "talk ";
            tap(CCPoint(568, 600));
        } else if (ring) {
            trace += "ring(" + std::to_string(static_cast<int>(ring->world.getMidX())) + "," +
                     std::to_string(static_cast<int>(ring->world.getMidY())) + ") ";
            tap(centre(ring->world));
        } else if (hint) {
            const DumpNode* holeOne = nullptr;
            for (const DumpNode& n : nodes)
                if (n.shown && n.line.find("frame=fight_cell.png") != std::string::npos &&
                    n.line.find(" tag=1 ") != std::string::npos)
                    holeOne = &n;
            ASSERT_NE(holeOne, nullptr) << "the formation's hole 1; " << dump;
            trace += "drag ";
            char line[128];
            const CCPoint from = centre(hint->world);
            const CCPoint to = centre(holeOne->world);
            std::snprintf(line, sizeof line, "drag %.1f %.1f %.1f %.1f\nsettle\nwait %g\n", from.x, from.y,
                          to.x, to.y, kPace);
            client.send(line);
        } else if (up("BattleGuideLayer")) {
            trace += "stage-talk ";
            tap(CCPoint(568, 320));
        }
    }
    client.send("quit\n");
    EXPECT_EQ(client.wait(), 0);
    const std::string log = clientLog();
    ASSERT_TRUE(ended) << "seed " << kSeed << ": the player did not come back to the stage list; " << trace
                       << "\n"
                       << log;
    auto count = [&log](const std::string& text) {
        int n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("battle scene: guide step 9\n"), 3)
        << "a sun step for each of the lesson's suns; " << trace;
    EXPECT_EQ(count("battle scene: guide step 11\n"), 1) << trace;
    EXPECT_EQ(count("battle scene: guide step 10\n"), 1) << trace;
    EXPECT_EQ(count("replaces the guide layer"), 0) << "no guide layer had to make room for another";
    // The suns, then the prop, then the fight won, then the results' step.
    const size_t prop = log.find("battle scene: guide step 11");
    const size_t won = log.find("battle scene: the fight ends, result 1");
    EXPECT_LT(log.rfind("battle scene: guide step 9"), prop);
    EXPECT_LT(prop, won);
    EXPECT_LT(won, log.find("battle scene: guide step 10"));
    std::vector<std::string> paths;
    for (const wz::gameserver::RecordedRequest& r : server.requests()) paths.push_back(r.path);
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/meskw/scene/startFight"), paths.end());
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/meskw/scene/endFight"), paths.end());
}

}  // namespace
