#pragma once
// What a fight's end, withdraw or sweep reply must name and carry before anything of it is
// stored: the results screen and the sweep result apply only a reply that passes here. A reply
// that does not gets a log line naming the action and the unreadable-reply tip (WzModel) and
// counts as a failure: nothing stored, nothing given. Plain functions over the reply and the
// stored login; main thread only.
#include "mesk.pb.h"

#include <cstdint>

namespace FightReplyCheck {

// An accepted end reply of the fight `fightId`: it names that fight (or none) and the stored
// player (or none); a win carries the balance of each currency it gains (gold, premium coin,
// rob coin in its character) and every item or equipment award carries its record.
bool endUsable(const EndFightResp& reply, const LoginResp& login, std::int64_t fightId);
// An accepted withdraw reply of the fight `fightId`: it names that fight and the stored player.
bool withdrawUsable(const WithdrawFightResp& reply, const LoginResp& login, std::int64_t fightId);
// An accepted sweep reply: it says what the sweep gave, names no fight (a sweep has none) and
// the stored player, carries the energy the sweep took (in its character or beside it), in an
// elite sweep the attempts left, and every item or equipment award its record.
bool sweepUsable(const EndFightResp& reply, const LoginResp& login, bool elite);

}  // namespace FightReplyCheck
