/*
 * Keeps the stored login reply together with what is derived from it. initLoginInfo decodes into
 * the reply through WzModel::parseMessage and rebuilds both id indexes, one of which points into
 * the reply, so reply and indexes are replaced and dropped together. Two counters tell holders of
 * old data that it has ended: `sessions` moves at each stored login and each logout and dates
 * requests, while `logouts` moves only at logout and dates hero records, which may outlive a
 * second login. The elite table is addressed from 1 and range-checked before each access.
 */
#include "WzModelCenter.h"

#include "WzModel.h"
#include "platform/CCCommon.h"

WzModelCenter::Life WzModelCenter::life = WzModelCenter::Life::NotYet;

WzModelCenter::WzModelCenter() {
    life = Life::Alive;
}

WzModelCenter::~WzModelCenter() {
    // The flag is static, so it can still be read once the instance is gone.
    life = Life::Gone;
}

void WzModelCenter::initLoginInfo(const std::vector<char>* data) {
    if (!data) return;
    if (!loginInfo) loginInfo = std::make_unique<LoginResp>();
    // The outcome is not consulted: even a failed parse can clear the stored heroes that robotFMap
    // points to, so the indexes are rebuilt either way.
    WzModel::parseMessage(loginInfo.get(), data, nullptr, 480, 320);
    rebuildIndexes();
    // The elite attempts were the earlier login's account's: the stage list asks again.
    eliteTimes = {};
    eliteResetCost = 0;
    ++sessions;
}

bool WzModelCenter::holdsCharacter(const LoginResp& login) {
    return login.has_characters() && login.characters().charid() != 0;
}

int WzModelCenter::ownFigureSex() {
    const LoginResp* login = getLoginInfo();
    return login && holdsCharacter(*login) ? login->characters().sex() : kFigureBeforeRole;
}

void WzModelCenter::DeleteAllData() {
    loginInfo.reset();
    equipIdMap.reset();
    robotFMap.reset();
    // A hero remembered with serial 2 is no longer found once this is 3, even if the next login
    // holds the same hero id.
    ++logouts;
    ++sessions;
}

// Needs a stored reply. emplace keeps the entry already there, so of two equips with id 5 the
// first one counts. The maps are snapshots: a hero or equip added to the reply later is not in
// them until the next rebuild.
void WzModelCenter::rebuildIndexes() {
    equipIdMap = std::make_unique<std::map<int, int>>();
    for (const Equip& equip : loginInfo->equips()) equipIdMap->emplace(equip.id(), equip.equipid());
    robotFMap = std::make_unique<std::map<int, RobotF*>>();
    for (int i = 0; i < loginInfo->robotfs_size(); ++i) {
        RobotF* robotF = loginInfo->mutable_robotfs(i);
        robotFMap->emplace(robotF->robot().id(), robotF);
    }
}

CharDailyCounter* WzModelCenter::getDailyCounter(int type) {
    return loginInfo ? getDailyCounter(*loginInfo, type) : nullptr;
}

CharDailyCounter* WzModelCenter::getDailyCounter(LoginResp& login, int type) {
    return const_cast<CharDailyCounter*>(getDailyCounter(static_cast<const LoginResp&>(login), type));
}

// Runs through the whole list without stopping, so a later match replaces an earlier one: for
// types 3, 5, 3 a search for 3 gives the third counter.
const CharDailyCounter* WzModelCenter::getDailyCounter(const LoginResp& login, int type) {
    const CharDailyCounter* found = nullptr;
    for (const CharDailyCounter& counter : login.dailycounterlist())
        if (counter.type() == type) found = &counter;
    return found;
}

void WzModelCenter::setRespHead(const RespHead& head) {
    // `head` must not be the stored header itself, which this line would empty before the copy.
    lastHead.Clear();
    lastHead.CopyFrom(head);
}

void WzModelCenter::SetGuideShow() {
    if (guideEnabled) guideShow = true;
}

bool WzModelCenter::eliteCellInRange(int chapter, int stage, const char* caller) const {
    if (chapter >= 1 && chapter <= kEliteChapters && stage >= 1 && stage <= kEliteStages) return true;
    cocos2d::CCLog("%s: elite stage %d-%d is outside the table, ignored", caller, chapter, stage);
    return false;
}

void WzModelCenter::setEliteTimesInfo(int chapter, int stage, int value) {
    if (!eliteCellInRange(chapter, stage, "setEliteTimesInfo")) return;
    // Stage 2-3 is cell [1][2]. Only the attempts left change; the daily total stays.
    eliteTimes[chapter - 1][stage - 1].num = value;
}

WzModelCenter::EliteTimes WzModelCenter::getEliteTimes(int chapter, int stage) const {
    if (!eliteCellInRange(chapter, stage, "getEliteTimes")) return EliteTimes();
    return eliteTimes[chapter - 1][stage - 1];
}

void WzModelCenter::fillEliteTimes(int chapter, const EliteFightTimesResp& reply) {
    // Returns before the cost is read too, so a reply for a wrong chapter changes nothing.
    if (chapter < 1 || chapter > kEliteChapters) {
        cocos2d::CCLog("fillEliteTimes: chapter %d is outside the table, reply ignored", chapter);
        return;
    }
    int cells = reply.elitefighttimescell_size();
    if (cells > kEliteStages) {
        cocos2d::CCLog("fillEliteTimes: %d cells for chapter %d, only the first %d are used", cells, chapter,
                       kEliteStages);
        cells = kEliteStages;
    }
    // A reply with fewer than ten cells leaves the remaining stages as they were.
    for (int i = 0; i < cells; ++i) {
        const EliteFightTimesCell& cell = reply.elitefighttimescell(i);
        eliteTimes[chapter - 1][i] = EliteTimes{cell.num(), cell.total()};
    }
    // A reply without the cost keeps the one known.
    if (reply.has_elite_fight_times_cost()) eliteResetCost = reply.elite_fight_times_cost();
}

void WzModelCenter::setLoginInfo(const char* token) {
    loginToken = token ? token : "";
}

void WzModelCenter::setStoreSessionId(const char* sessionId) {
    if (sessionId) {
        storeSessionId = std::make_unique<std::string>(sessionId);
        storeState = 3;
    } else if (storeSessionId) {
        // Reached only when an id was held. Clearing with none held keeps the state, so a result
        // set by setStoreInitResult survives.
        storeSessionId.reset();
        storeState = 0;
    }
}

void WzModelCenter::setStoreInitResult(int result) {
    storeState = result;
}

// Compares addresses and never dereferences the argument, so a pointer to a record that no longer
// exists may be asked about.
bool WzModelCenter::holdsRobotF(const RobotF* robotF) const {
    if (!loginInfo) return false;
    for (const RobotF& stored : loginInfo->robotfs())
        if (&stored == robotF) return true;
    return false;
}

RobotF* WzModelCenter::storedRobotF(int heroId, unsigned serial) const {
    if (!loginInfo || serial != logouts) return nullptr;
    // Searches the list itself rather than robotFMap, so heroes added since the login are found as
    // well. Taking the first match agrees with the index.
    for (int i = 0; i < loginInfo->robotfs_size(); ++i) {
        RobotF* robotF = loginInfo->mutable_robotfs(i);
        if (robotF->robot().id() == heroId) return robotF;
    }
    return nullptr;
}
