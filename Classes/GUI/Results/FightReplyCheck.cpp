/*
 * Decides whether a fight reply may be applied, without changing the reply or the stored login.
 * Each public check first compares identities, fight and then player, and the end and sweep checks
 * go on to required balances, counters and award records. The first failure reports through
 * incomplete or otherRecord and ends the check, so a rejected reply raises one report. Callers
 * must run the check before they store anything.
 */
#include "FightReplyCheck.h"

#include "RewardMerge.h"
#include "WzModel.h"

namespace FightReplyCheck {

namespace {

constexpr float kTipX = 480;
constexpr float kTipY = 320;

// Returns false so that a check can report and fail in one return statement.
bool incomplete(const char* action, const char* what) {
    WzModel::incompleteReply(action, what, nullptr, kTipX, kTipY);
    return false;
}

bool otherRecord(const char* action, const char* what, long long sent, long long named) {
    WzModel::otherRecordReply(action, what, sent, named, nullptr, kTipX, kTipY);
    return false;
}

// The reply's character, when it names one, is the stored player.
bool samePlayer(const char* action, bool hasCharacter, const Characters& character, const LoginResp& login) {
    // Only a contradiction fails: a reply without a character, or with one lacking an id, passes.
    if (!hasCharacter || !character.has_charid() || character.charid() == login.characters().charid())
        return true;
    return otherRecord(action, "character", login.characters().charid(), character.charid());
}

// The caller decides what counts as naming a fight, because the sweep check tests for a nonzero id
// instead of field presence.
bool sameFight(const char* action, bool hasFight, std::int64_t named, std::int64_t sent) {
    if (!hasFight || named == sent) return true;
    return otherRecord(action, "fight", sent, named);
}

// Items and equipment are stored from their award's record; without it the award gives nothing.
bool awardsComplete(const char* action, const EndFightResp& reply) {
    for (const Award& award : reply.bagitemawards()) {
        // Other award types pass unchecked, as does an empty list, while one incomplete record
        // rejects the whole reply.
        const bool stored = award.awardtype() == AWARD_ROBOT_FRAGMENT ||
                            award.awardtype() == AWARD_ENHANCE_MATERIAL || award.awardtype() == AWARD_EQUIP;
        if (stored && !RewardMerge::complete(award)) return incomplete(action, "award record");
    }
    return true;
}

}  // namespace

bool endUsable(const EndFightResp& reply, const LoginResp& login, std::int64_t fightId) {
    constexpr const char* kAction = "scene/endFight";
    if (!sameFight(kAction, reply.has_fightid(), reply.fightid(), fightId)) return false;
    if (!samePlayer(kAction, reply.has_character(), reply.character(), login)) return false;
    // A lost fight is accepted here, before its balances or awards are looked at.
    if (!reply.won()) return true;
    // A win's gains reach the stored login only through the character's balances.
    const Characters& c = reply.character();
    // An absent character reads as a default message with no fields set, so a win of 50 gold
    // without a character fails here; a gain of 0 needs no balance.
    if (reply.gold() > 0 && !c.has_gold()) return incomplete(kAction, "gold balance");
    if (reply.lancoin() > 0 && !c.has_lancoin()) return incomplete(kAction, "premium coin balance");
    if (reply.robcoin() > 0 && !c.has_robcoin()) return incomplete(kAction, "rob coin balance");
    return awardsComplete(kAction, reply);
}

bool withdrawUsable(const WithdrawFightResp& reply, const LoginResp& login, std::int64_t fightId) {
    constexpr const char* kAction = "scene/withdrawFight";
    return sameFight(kAction, reply.has_fightid(), reply.fightid(), fightId) &&
           samePlayer(kAction, reply.has_character(), reply.character(), login);
}

bool sweepUsable(const EndFightResp& reply, const LoginResp& login, bool elite) {
    constexpr const char* kAction = "scene/wipeOut";
    // A result that names neither the fight kind nor anything it gave says nothing of a sweep.
    if (!(reply.has_fighttype() || reply.has_exp() || reply.has_gold() || reply.bagitemawards_size() > 0 ||
          reply.has_elitestagefighttimes()))
        return incomplete(kAction, "result");
    // With 0 as the id sent, any nonzero fight id is a mismatch, while an explicit 0 counts as
    // naming none.
    if (!sameFight(kAction, reply.fightid() != 0, reply.fightid(), 0)) return false;
    if (!samePlayer(kAction, reply.has_character(), reply.character(), login)) return false;
    if (!reply.has_energy() && !reply.character().has_energy()) return incomplete(kAction, "energy");
    // A normal sweep may omit the attempts; an elite one may not, though a present value of 0 is
    // accepted.
    if (elite && !reply.has_elitestagefighttimes()) return incomplete(kAction, "elite attempts");
    return awardsComplete(kAction, reply);
}

}  // namespace FightReplyCheck
