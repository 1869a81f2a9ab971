/*
 * Fills a mission record and works out its displayed progress, the state after a claim and its
 * award picture.
 */
#include "missions_missions.h"

#include "recordRules.h"

void missions_missions::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}

MissionProgress missions_missions::progressOf(int accValue) const {
    if (is_acc == 0 && accValue > task_num) return {task_num, task_num};
    return {accValue, task_num};
}

void missions_missions::applyClaim(int& missionId, int& accValue) const {
    missionId = next_id;
    // With is_acc 0, a value of 7 against a target of 5 carries 2 over to the next mission.
    if (is_acc == 0 && accValue > task_num) accValue -= task_num;
}

const char* missions_missions::currencyAwardImage() const {
    return award1_xml_id == 0 ? awardImageName(award1_type) : nullptr;
}
