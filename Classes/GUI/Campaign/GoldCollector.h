#pragma once
// The gold that the map's running figure drops, as plain state. Each landed coin adds 2 to
// the player's gold at once and takes 2 from the collection limit; the amount collected on
// the client is reported in batches and stays counted here until the server confirms it, so
// a failed report loses nothing and the next report carries it again, unless the player left
// the map on it: that batch is given up, so a refusing server never holds the player there.
// One report is out at a time. A limit at or below 0 ends the collecting (an odd limit goes
// from 1 to -1).
#include "mesk.pb.h"

class GoldCollector {
public:
    static constexpr int kCoinGold = 2;

    // Whether the limit leaves nothing to collect.
    static bool limitReached(const LoginResp& login) { return login.goldcollectionlimit() <= 0; }
    // A coin landed: the limit falls and the player's gold rises by 2.
    void coinLanded(LoginResp& login);
    // The amount to report now, or 0 when there is nothing or a report is still out; the
    // amount is then out until confirmed or failed.
    int takeForReport();
    // The report's reply arrived: on success the amount is done with; otherwise it is
    // collected again for the next report, or dropped when `giveUpOnFailure`.
    void reportAnswered(bool success, bool giveUpOnFailure = false);

    int collected() const { return pending; }
    int reporting() const { return outstanding; }
    bool reportOut() const { return outstanding > 0; }

private:
    int pending = 0;      // collected, not reported
    int outstanding = 0;  // reported, not yet confirmed
};
