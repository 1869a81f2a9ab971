#pragma once
// The guide fuzz's cases: what a player does besides following the ring (the upsets), and for
// each road of the guide table the ways its guided controls may refuse (money, energy,
// counters, locks, a cool-down, nothing to act on, each action the road sends refused by the
// server) and the props lesson's win that raises the player; each at both widths under seeds
// drawn from one generator, so that a failing case names its seed and replays.
#include "GuideRoad.h"
#include "GuideTable.h"
#include "BagModel.h"
#include "Hostile.h"
#include "mesk.pb.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace guidefuzz {

using namespace guiderun;
using wz::gameserver::Hostility;

// What the server says of the new player of guides 2 to 4 (over kScenario).
inline const std::string kNewPlayerScenario = std::string(WZ_SOURCE_DIR) + "/tests/e2e/guides/newplayer";

// ---------------------------------------------------------------------------
// What the player does besides following the ring

enum class Upset { None, OffHole, Drag, DoubleTap, Background };
constexpr Upset kUpsets[] = {Upset::None, Upset::OffHole, Upset::Drag, Upset::DoubleTap, Upset::Background};
constexpr int kUpsetKinds = 5;

inline const char* upsetName(Upset u) {
    switch (u) {
        case Upset::None:
            return "none";
        case Upset::OffHole:
            return "off-hole";
        case Upset::Drag:
            return "drag";
        case Upset::DoubleTap:
            return "double-tap";
        case Upset::Background:
            return "background";
    }
    return "?";
}

// ---------------------------------------------------------------------------
// What the server or the player's account makes the guided controls do

// A reply the server sends in place of the scenario's for one action: a refused header, or the
// scenario's reply edited (an empty `from` appends `to`), or a text of its own.
struct Override {
    enum Kind { kRefusedHeader, kEdited, kWhole };
    Kind kind;
    const char* action;                                           // "module/action"
    std::vector<std::pair<std::string, std::string>> edits = {};  // kEdited: (from, to)
    std::string text = {};                                        // kWhole
};

// The reply the roads' server sends for "module/action" (or "module/action.N", the Nth of a
// sequence): the guides' own, or the demo's.
inline std::string replyText(const std::string& action) {
    const std::string own = kScenario + "/" + action + ".txt";
    return wztest::readFile(std::ifstream(own).good() ? own : kDemoScenario + "/" + action + ".txt");
}

// Whether the message the scenario answers "module/action" with has a `result`, which a
// refusal inside the message sets.
inline bool answersWithResult(const std::string& action) {
    std::string file = kScenario + "/" + action + ".txt";
    if (!std::ifstream(file).good()) file = kScenario + "/" + action + ".1.txt";
    if (!std::ifstream(file).good()) file = kDemoScenario + "/" + action + ".txt";
    const std::string text = wztest::readFile(file);
    const std::string mark = "# type: ";
    const size_t at = text.find(mark);
    if (at == std::string::npos) return false;
    const size_t from = at + mark.size();
    const std::string type = text.substr(from, text.find_first_of(" \r\n", from) - from);
    const google::protobuf::Descriptor* message =
        google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(type);
    return message && message->FindFieldByName("result");
}

// The text an override serves; false, saying why, when an edit finds nothing to replace.
inline bool overrideText(const Override& o, std::string* text, std::string* error) {
    if (o.kind == Override::kRefusedHeader) {
        *text = "# head: result: 1002 prompt: \"服务器拒绝\"\n";
        return true;
    }
    if (o.kind == Override::kWhole) {
        *text = o.text;
        return true;
    }
    *text = replyText(o.action);
    for (const auto& [from, to] : o.edits) {
        if (from.empty()) {
            *text += to;
            continue;
        }
        const size_t at = text->find(from);
        if (at == std::string::npos) {
            *error = std::string(o.action) + " holds no \"" + from + "\"";
            return false;
        }
        text->replace(at, from.size(), to);
    }
    return true;
}

inline Override edited(const char* action, const std::string& from, const std::string& to) {
    return {Override::kEdited, action, {{from, to}}};
}

struct Variant {
    std::string name;  // the case's name; "Plain" for the road as the table plays it
    std::function<void(LoginResp&)> player = nullptr;  // the account beyond the road's own set-up
    std::vector<Override> replies = {};
    Hostility hostility = Hostility::kNone;  // for `hostileAction` only
    std::string hostileAction = {};
    int levelUp = 0;  // the lesson's win raises the player from the level below to this one
    // The progress the run ends with when no guide ended early; -1: the road's own.
    int progress = -1;
};

// The demo's end of the fight, raising the player from the level below to `level`.
inline Override levelUpEnd(int level) {
    const std::string lv = std::to_string(level);
    return {Override::kEdited,
            "scene/endFight",
            {{"level: 12", "level: " + lv},
             {"", "isUpgrade: true\nupgradeInfo { userId: 10001 previousLv: " + std::to_string(level - 1) +
                      " upgradedLv: " + lv + " upgradedExp: 0 }\n"}}};
}

using Account = std::function<void(LoginResp&)>;

inline Account gold(int amount) {
    return [amount](LoginResp& l) { l.mutable_characters()->set_gold(amount); };
}
// The daily counters of one type taken away.
inline Account noCounter(int type) {
    return [type](LoginResp& l) {
        google::protobuf::RepeatedPtrField<CharDailyCounter> kept;
        for (const CharDailyCounter& c : l.dailycounterlist())
            if (c.type() != type) *kept.Add() = c;
        *l.mutable_dailycounterlist() = kept;
    };
}

// The bag's entries of these items taken away.
inline Account without(std::initializer_list<int> items) {
    const std::vector<int> gone(items);
    return [gone](LoginResp& l) {
        google::protobuf::RepeatedPtrField<CharBag> kept;
        for (const CharBag& e : l.bagitems())
            if (std::find(gone.begin(), gone.end(), e.itemid()) == gone.end()) *kept.Add() = e;
        *l.mutable_bagitems() = kept;
    };
}
// The leader at `level` with `exp` of its level's 400.
inline Account leaderAt(int level, int exp) {
    return [level, exp](LoginResp& l) {
        for (RobotF& hero : *l.mutable_robotfs())
            if (hero.robot().isleader()) {
                hero.mutable_robot()->set_level(level);
                hero.mutable_robot()->set_exp(exp);
            }
    };
}
// Both of these.
inline Account both(Account a, Account b) {
    return [a, b](LoginResp& l) {
        a(l);
        b(l);
    };
}

// The new player's friends reply with a third friend (the demo's gold friend with `from` made
// `to`): with three rows the guide's point at the picker lies on the third.
inline Override threeFriends(const std::string& from, const std::string& to) {
    std::string friends = wztest::readFile(kNewPlayerScenario + "/scene/getFriends.txt");
    const size_t begin = friends.find("friends {");
    const std::string first = friends.substr(begin, friends.find("friends {", begin + 1) - begin);
    std::string third = first;
    auto swap = [](std::string& text, const std::string& a, const std::string& b) {
        const size_t at = text.find(a);
        if (at != std::string::npos) text.replace(at, a.size(), b);
    };
    swap(third, from, to);
    swap(third, "charId: 20002", "charId: 20009");
    friends.insert(friends.find("formationArr:"), third);
    return {Override::kWhole, "scene/getFriends", {}, friends};
}

// Every way a road's guided controls may refuse, by road: money, energy, counters, locks, a
// cool-down, nothing to act on, and each action the road sends refused by the server (a
// refused header, a refusal inside the message, a message left out).
inline std::vector<Variant> variantsOf(const std::string& road) {
    std::vector<Variant> all = {{"Plain"}};
    auto refused = [&](const char* action, int progress = -1) {
        std::string name = std::string(action).substr(std::string(action).find('/') + 1);
        name[0] = static_cast<char>(std::toupper(name[0]));
        all.push_back({"Refused" + name,
                       nullptr,
                       {{Override::kRefusedHeader, action}},
                       Hostility::kNone,
                       {},
                       0,
                       progress});
        if (answersWithResult(action))
            all.push_back({"Result7" + name, nullptr, {}, Hostility::kRefuseInMessage, action, 0, progress});
        all.push_back({"Empty" + name, nullptr, {}, Hostility::kEmptyMessage, action, 0, progress});
    };
    auto account = [&](const char* name, Account a) { all.push_back({name, std::move(a)}); };
    auto reply = [&](const char* name, Override o) { all.push_back({name, nullptr, {std::move(o)}}); };
    if (road == "Summon") {
        account("NoGold", gold(0));
        account("GoldBelowThePrice", gold(1000));
        reply("NoFreeSummonLeft", edited("lab/previousRefresh", "times: 2", "times: 0"));
        reply("FreeSummonCoolingDown", edited("lab/previousRefresh", "totalCd: 0", "totalCd: 600"));
        reply("NoSecondHeroOffered", {Override::kWhole,
                                      "lab/refreshHero",
                                      {},
                                      "# type: RefreshHeroResp\nresult: 0\nrobotXmlIds: 2\ntimes: 1\n"
                                      "maxTimes: 5\ntotalCd: 600\n"});
        all.push_back({"GoldForOneHeroOnly",
                       gold(2000),
                       {edited("lab/produce.1", "goldOfUser: 11300", "goldOfUser: 800")}});
        // With the leader, 22 heroes: the roster is full at level 12.
        account("RosterFull", [](LoginResp& l) {
            for (int i = 0; i < 21; ++i) {
                Robot* r = l.add_robotfs()->mutable_robot();
                r->set_id(40 + i);
                r->set_charid(l.characters().charid());
                r->set_robotid(2);
                r->set_level(1);
                r->set_fightable(0);
            }
        });
        reply("PurchaseWithoutHero",
              {Override::kWhole, "lab/produce.1", {}, "# type: ProduceResp\nresult: 0\ngoldOfUser: 11300\n"});
        refused("lab/previousRefresh");
        refused("lab/refreshHero");
        refused("lab/produce");
    }
    if (road == "LineUp") {
        // Both summoned heroes in the lineup already: there is no one to join.
        account("NoHeroToJoin", [](LoginResp& l) {
            for (RobotF& hero : *l.mutable_robotfs())
                if (!hero.robot().isleader()) hero.mutable_robot()->set_fightable(1);
            l.set_formationarr(4, 21);
            l.set_formationarr(7, 22);
        });
        refused("hero/joinArmy");
    }
    if (road == "FirstFight") {
        account("NoEnergy", [](LoginResp& l) { l.mutable_characters()->set_energy(0); });
        account("ChapterLocked", [](LoginResp& l) {
            for (ChapterStatus& c : *l.mutable_chapterstatuslist())
                if (c.chapterid() == 1) c.set_statustype(LOCK_CHAPTER);
        });
        reply("HireTooLittleGold", threeFriends("hireMoney: 300", "hireMoney: 90000"));
        reply(
            "HireFriendWithoutAHero",
            threeFriends(" robotF { robot { id: 801 charId: 20002 robotId: 2 fightable: 1 level: 8 atk: 210 "
                         "hp: 1200 spd: 66 } fightPower: 410 }",
                         ""));
        refused("scene/getFriends");
        // On the road from the map, so that the player comes back to the stage list.
        for (int level : {7, 13, 14, 24}) {
            Variant v{"LevelUpTo" + std::to_string(level)};
            v.player = [level](LoginResp& l) { l.mutable_characters()->set_level(level - 1); };
            v.replies = {levelUpEnd(level)};
            v.levelUp = level;
            all.push_back(v);
        }
    }
    // The start has made the next fight the props lesson before it sends (progress 5); the
    // player stays on the formation, where the next start plays the lesson.
    if (road == "Formation" || road == "FirstFight") refused("scene/startFight", 5);
    // No win reached the stored login: the lesson is still to come.
    if (road == "PropsLesson") refused("scene/endFight", 5);
    if (road == "EquipAttribute") {
        account("NoEquipment", [](LoginResp& l) {
            l.clear_equips();
            google::protobuf::RepeatedPtrField<CharBag> kept;
            for (const CharBag& e : l.bagitems())
                if (e.category() != BagModel::kEquipment) *kept.Add() = e;
            *l.mutable_bagitems() = kept;
        });
        account("ResetTooLittleCoin", [](LoginResp& l) { l.mutable_characters()->set_lancoin(0); });
        refused("equip/resetAttr");
    }
    if (road == "EquipWear") {
        // Every piece worn already: the list has nothing to put on.
        account("NothingToWear", [](LoginResp& l) {
            for (Equip& e : *l.mutable_equips()) e.set_robotid(11);
        });
        refused("hero/equip");
    }
    if (road == "Props") {
        account("GoldBelowTheUpgrade", gold(500));
        refused("props/evolve");
    }
    if (road == "Rob") {
        account("NoRobCounter", noCounter(11));
        account("RobEnergy3", [](LoginResp& l) { l.mutable_characters()->set_robenergy(3); });
        account("BelowTheRobLevel", [](LoginResp& l) { l.mutable_characters()->set_level(11); });
        reply("CoolDown", edited("social/robTargets", "robCD: 0", "robCD: 600"));
        refused("social/robTargets");
        refused("social/startRob");
    }
    if (road == "Challenge") {
        account("Energy3", [](LoginResp& l) { l.mutable_characters()->set_energy(3); });
        reply("FirstKindLocked", {Override::kWhole,
                                  "sos/status",
                                  {},
                                  "# type: GetSosStatusResp\nresult: 0\n"
                                  "status { sosType: 1 sosId: 1 fightedTimes: 1 cd: 0 }\n"});
        reply("FightsDone", edited("sos/status", "fightedTimes: 0", "fightedTimes: 3"));
        refused("sos/status");
        refused("sos/getNpc");
    }
    if (road == "HeroUpgrade") {
        account("NoGold", gold(0));
        // Below the guide's level 5, with nothing to feed the leader, or too little gold for it.
        account("NoMaterial", both(leaderAt(4, 40), without({2001, 2002})));
        account("UpgradeTooLittleGold", both(leaderAt(4, 390), gold(0)));
        refused("hero/upgrade");
        refused("user/signStatus");
    }
    if (road == "HeroSoul") {
        account("TooFewFragments", [](LoginResp& l) {
            for (CharBag& e : *l.mutable_bagitems())
                if (e.itemid() == 2101 || e.itemid() == 2102) e.set_count(1);
        });
        refused("bag/compose");
    }
    if (road == "HeroEvolution") {
        account("NoGold", gold(0));
        refused("hero/evolve");
    }
    return all;
}

// ---------------------------------------------------------------------------
// The cases

struct FuzzCase {
    std::string road;     // a run of the guide table
    std::string variant;  // one of variantsOf(road)
    int width;
    unsigned seed;
    int slot;  // the seed's place in its road's list: it shifts the schedule of upsets
};

inline void PrintTo(const FuzzCase& c, std::ostream* os) {
    *os << c.road << " " << c.variant << " at " << c.width << ", seed " << c.seed;
}

// The seeds come from one generator, so a failing case names its seed and replays; a run with
// WZ_GUIDE_FUZZ_SEED set plays other seeds from that start.
constexpr unsigned kMasterSeed = 20240611;
constexpr int kSeedsPerRoad = 20;  // each road at each width, the plain variant
constexpr int kSeedsPerVariant = 2;

inline std::vector<unsigned> seeds(int count, unsigned salt) {
    unsigned master = kMasterSeed;
    if (const char* given = std::getenv("WZ_GUIDE_FUZZ_SEED"))
        master = static_cast<unsigned>(std::atol(given));
    std::mt19937 gen(master ^ (salt * 2654435761u));
    std::vector<unsigned> out;
    for (int i = 0; i < count; ++i) out.push_back(gen() % 100000);
    return out;
}

inline unsigned saltOf(const std::string& text) {
    unsigned h = 2166136261u;
    for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

inline std::vector<FuzzCase> cases() {
    std::vector<FuzzCase> all;
    for (const GuideRun& run : runs())
        for (const Variant& v : variantsOf(run.name))
            for (int width : {960, 1136}) {
                const bool plain = v.name == "Plain";
                int slot = 0;
                for (unsigned seed : seeds(plain ? kSeedsPerRoad : kSeedsPerVariant,
                                           saltOf(std::string(run.name) + v.name) + width))
                    all.push_back({run.name, v.name, width, seed, slot++});
            }
    return all;
}

inline std::string caseName(const ::testing::TestParamInfo<FuzzCase>& info) {
    return info.param.road + "_" + info.param.variant + "_At" + std::to_string(info.param.width) + "Seed" +
           std::to_string(info.param.seed);
}

}  // namespace guidefuzz
