/*
 * Judges progress by list lengths alone: a stage is reached when its chapter's status list holds
 * at least that many entries, so chapter 2, stage 3 needs three entries at index 1.
 */
#include "stageprogress.h"

#include "WzModelCenter.h"

bool ispassCharpter(const LoginResp* login, int chapter, int stage, int type) {
    if (!login || chapter < 1 || stage < 1) return false;
    if (login->chapterstatuslist_size() < chapter) return false;
    if (login->stagesstatuslist_size() < chapter) return false;
    const StagesOfChapterStatus& status = login->stagesstatuslist(chapter - 1);
    const int reached = type == 1 ? status.commonstatustypes_size() : status.difficultystatustypes_size();
    return reached >= stage;
}

bool ispassCharpter(int chapter, int stage, int type) {
    return ispassCharpter(WzModelCenter::getSingleton()->getLoginInfo(), chapter, stage, type);
}
