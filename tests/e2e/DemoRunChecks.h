#pragma once
// What every end-to-end run on the demo's data checks when it ends: each request the server
// saw found a reply (the scenario's or the test's own), and no screen looked for a scene
// file, a node of one or a sprite frame that the demo's files lack. The client reports the
// nodes it looked for and did not find as "scene lookup: " lines (the in-process runs through
// SceneLookupLog, wzclient with the setting "debug.scene_lookups").
#include "GameServer.h"
#include "base_nodes/CCSceneLookupAudit.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace e2echeck {

// The sheets in the frame cache while the hub stands: the login screen's that stay, the
// hub's scene file's and the hub's own. A screen opened in-process finds what it would find
// over the hub.
inline void loadHubSheets() {
    for (const char* sheet :
         {"public/public.plist", "map/map.plist", "main/hub.plist", "main/icon_remind.plist",
          "main/haojiao.plist", "main/standguang_.plist", "main/starstar_.plist", "map/stars.plist"})
        cocos2d::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
}

// Nodes that screens add to their scene files' nodes themselves and look for before they
// take them away again: no scene file holds them.
struct OwnNode {
    const char* file;
    int parentTag;
    int firstTag;
    int lastTag;
};
inline const std::vector<OwnNode>& ownNodes() {
    static const std::vector<OwnNode> nodes = {
        {"ccb/pass_normal.ccbi", 4, 11, 14},  // the stage panel's drop icons (place + 10)
        {"ccb/pass_high.ccbi", 4, 11, 14},
        {"ccb/fight.ccbi", 1, 10, 10},  // a formation hole's hero icon (holes 1 to 9)
        {"ccb/fight.ccbi", 2, 10, 10},
        {"ccb/fight.ccbi", 3, 10, 10},
        {"ccb/fight.ccbi", 4, 10, 10},
        {"ccb/fight.ccbi", 5, 10, 10},
        {"ccb/fight.ccbi", 6, 10, 10},
        {"ccb/fight.ccbi", 7, 10, 10},
        {"ccb/fight.ccbi", 8, 10, 10},
        {"ccb/fight.ccbi", 9, 10, 10},
        {"ccb/fight_skill.ccbi", 1, 10, 10},  // a prop slot's sparkle
        {"ccb/fight_skill.ccbi", 2, 10, 10},
        {"ccb/fight_skill.ccbi", 3, 10, 10},
        {"ccb/fight_skill.ccbi", 4, 10, 10},
        {"ccb/shop_duihuan.ccbi", 18, 16, 16},  // a goods cell's icon (none for currency goods)
        {"ccb/shop_duihuan.ccbi", 19, 16, 16},
        {"ccb/shop_duihuan.ccbi", 20, 16, 16},
        {"ccb/shop_duihuan.ccbi", 21, 16, 16},
        {"ccb/shop_duihuan.ccbi", 22, 16, 16},
        {"ccb/shop_duihuan.ccbi", 23, 16, 16},
        {"ccb/task_item.ccbi", 1, 100, 100},  // a mission's award icon (none for currencies)
        {"ccb/task_item.ccbi", 2, 100, 100},
        {"ccb/setting.ccbi", -1, 6, 6},  // the account box, made while no account is bound
    };
    return nodes;
}

inline bool ownNode(const std::string& line) {
    for (const OwnNode& n : ownNodes()) {
        for (int tag = n.firstTag; tag <= n.lastTag; ++tag) {
            const std::string said = std::string("scene lookup: ") + n.file + " has no node " +
                                     std::to_string(tag) + " below node " + std::to_string(n.parentTag);
            if (line.find(said) != std::string::npos) return true;
        }
    }
    return false;
}

// The log lines that name something the demo's files lack.
inline std::vector<std::string> missingArt(const std::string& log) {
    static const char* const kMarks[] = {
        "CCSpriteFrameCache: frame '",  // a frame no loaded sheet has
        "scene file: sprite frame \"",  // a scene file's frame
        "CCBReader: cannot read ",      // a scene file
        "scene lookup: ",               // a node of a scene file
    };
    std::vector<std::string> found;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        if (ownNode(line)) continue;
        for (const char* mark : kMarks)
            if (line.find(mark) != std::string::npos) {
                found.push_back(line);
                break;
            }
        // A scene file's frame missing from its sheet ("CCBReader: <file>: no frame <f> in <sheet>").
        if (line.rfind("CCBReader: ", 0) == 0 && line.find(": no frame ") != std::string::npos)
            found.push_back(line);
    }
    return found;
}

inline void expectNothingMissing(const std::string& log) {
    for (const std::string& line : missingArt(log)) ADD_FAILURE() << "the demo's files lack it: " << line;
}

inline void expectEveryRequestAnswered(const wz::gameserver::GameServer& server) {
    for (const wz::gameserver::RecordedRequest& r : server.unanswered())
        ADD_FAILURE() << "no reply for " << r.module << "/" << r.action;
}

// In-process runs: while alive, the nodes that screens look for in their scene files and do
// not find are noted; report() logs them as "scene lookup: " lines.
class SceneLookupLog {
public:
    SceneLookupLog() {
        cocos2d::scenelookup::setWatcher([](const cocos2d::scenelookup::Miss& miss) {
            cocos2d::CCLog("scene lookup: %s has no node %d below node %d", miss.file.c_str(), miss.tag,
                           miss.parentTag);
        });
    }
    ~SceneLookupLog() { cocos2d::scenelookup::setWatcher(nullptr); }
    SceneLookupLog(const SceneLookupLog&) = delete;
    SceneLookupLog& operator=(const SceneLookupLog&) = delete;
    void report() { cocos2d::scenelookup::report(); }
};

// An in-process fixture's checks: a member, finished in the fixture's TearDown with the
// server and the run's log as it reads after the report.
class InProcessChecks {
public:
    template <typename ReadLog>
    void finish(const wz::gameserver::GameServer& server, ReadLog readLog) {
        lookups.report();
        expectNothingMissing(readLog());
        expectEveryRequestAnswered(server);
    }

private:
    SceneLookupLog lookups;
};

}  // namespace e2echeck
