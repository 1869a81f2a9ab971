#pragma once
// A run against a hostile server (the game server's Hostile.h): every reply the server turns
// hostile is checked as the client handles it. A refusal inside the message must leave the
// stored login byte for byte as it was and show a tip on the running scene; a reply that leaves
// its message out must never turn the character, a hero or a bag entry into zeros, nor lower a
// daily counter or change the gold, premium coin or rob coin (nothing is known to have been
// done, so nothing is charged or counted), and after any login or role creation the stored
// login names its character. A reply naming a record nobody holds must leave no such id in the
// stored login; one naming the next record must leave no two heroes, entries or pieces with one
// id, and, where the request named a stored hero, piece or prop (or a fight), change nothing
// stored and show a tip; one without what it charges must, for an action that takes or gives,
// change nothing stored and show a tip, and for any action zero no balance. Findings are
// kept, one line each, for the test to report. Installs itself as the HTTP client's dispatch
// observer for its lifetime; one at a time, main thread only.
#include "Hostile.h"

#include <functional>
#include <utility>
#include <string>
#include <vector>

namespace clienttest {

class HostileWatch {
public:
    // Which replies the server turns hostile, by module and action; the same rule as the server's.
    using Picker = std::function<bool(const std::string& module, const std::string& action)>;

    HostileWatch(wz::gameserver::Hostility mode, Picker picked);
    ~HostileWatch();
    HostileWatch(const HostileWatch&) = delete;
    HostileWatch& operator=(const HostileWatch&) = delete;

    // The mode named by the environment variable WZ_HOSTILE ("refuse", "empty", either followed
    // by ":" and a list of actions); kNone when unset.
    static wz::gameserver::Hostility fromEnvironment();
    // The actions a run turns hostile: those WZ_HOSTILE lists after its ":" ("module/action",
    // comma separated), so that a road reaches the handlers behind the others; every action
    // after the log-in when it lists none.
    static bool pickedByEnvironment(const std::string& module, const std::string& action);

    const std::vector<std::string>& findings() const { return m_findings; }
    // Hostile replies handled, and of them refusals inside the message.
    int checked() const { return m_checked; }
    int refusals() const { return m_refusals; }

private:
    struct Identity {
        int charId = 0;
        int zeroHeroes = 0;
        int emptyEntries = 0;
        int gold = 0;
        int lancoin = 0;
        int robcoin = 0;
        std::vector<std::pair<int, int>> counters;  // (type, value) in list order
    };
    void observe(void* response, bool done);  // a CCHttpResponse
    // The checks of the modes that name other records and that leave out the charge.
    void checkRecords(const std::string& where, const std::string& module, const std::string& action,
                      const std::vector<std::string>& values);
    void checkCharges(const std::string& where, const std::string& module, const std::string& action);
    // Whether the login is as it was before the reply, and a tip more shows.
    void expectUnchangedWithATip(const std::string& where, const std::string& why);
    // After any login or role creation, whether hostile or not, the stored login names its
    // character (a new account: its account).
    static bool isLogin(const std::string& module, const std::string& action);
    void checkLogin(const std::string& where);
    static constexpr int kNewAccountResult = 1005;

    wz::gameserver::Hostility m_mode;
    Picker m_picked;
    std::string m_before;
    Identity m_identity;
    std::vector<std::string> m_values;  // the request's p0, p1, ...
    // Before the reply: the stored ids no record reaches and the ids two records share.
    std::vector<std::string> m_unknownBefore;
    std::vector<std::string> m_sharedBefore;
    int m_tipsBefore = 0;
    int m_checked = 0;
    int m_refusals = 0;
    std::vector<std::string> m_findings;
};

}  // namespace clienttest
