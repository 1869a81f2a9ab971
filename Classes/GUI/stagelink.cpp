/*
 * Builds the campaign's stage list and hands it to the root layer as a dialog; if it cannot be
 * built, the screen stays as it is.
 */
#include "stagelink.h"

#include "RootLayer.h"
#include "WzPassLayer.h"

#include "platform/CCCommon.h"

void openStageList(int chapter, int mode, int stage) {
    cocos2d::CCLog("stage list: chapter %d, mode %d, stage %d", chapter, mode, stage);
    WzPassLayer* list = WzPassLayer::createWith(chapter, mode, stage);
    if (!list) {
        cocos2d::CCLog("stage list: chapter %d could not be built; nothing opens", chapter);
        return;
    }
    RootLayer::getInstance()->addDialog(list, true, true, 0, true);
}
