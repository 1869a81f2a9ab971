/*
 * Moves coin gold between two counts, pending and outstanding, around each report.
 */
#include "GoldCollector.h"

void GoldCollector::coinLanded(LoginResp& login) {
    login.set_goldcollectionlimit(login.goldcollectionlimit() - kCoinGold);
    Characters* c = login.mutable_characters();
    c->set_gold(c->gold() + kCoinGold);
    pending += kCoinGold;
}

int GoldCollector::takeForReport() {
    if (outstanding > 0 || pending <= 0) return 0;
    outstanding = pending;
    pending = 0;
    return outstanding;
}

void GoldCollector::reportAnswered(bool success, bool giveUpOnFailure) {
    // With 6 outstanding and 2 collected since, a failure leaves 8 pending.
    if (!success && !giveUpOnFailure) pending += outstanding;
    outstanding = 0;
}
