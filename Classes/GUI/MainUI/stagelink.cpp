/*
 * Logs the requested chapter, mode and stage, and opens no screen.
 */
#include "stagelink.h"

#include "platform/CCCommon.h"

void openStageList(int chapter, int mode, int stage) {
    cocos2d::CCLog("stage list: chapter %d, mode %d, stage %d (WzPassLayer is not part of the game yet)",
                   chapter, mode, stage);
}
