/*
 * Loads one mission row's node tree from the scene file, or substitutes an empty node, so that
 * root is set and attached once initCell returns. The row's owner then picks a panel by tag and
 * fills it.
 */
#include "WzMissionItemCell.h"

#include "missingart.h"
#include "cocos2d.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"

using namespace cocos2d;

WzMissionItemCell::WzMissionItemCell() = default;

WzMissionItemCell::~WzMissionItemCell() = default;

void WzMissionItemCell::initCell() {
    if (!missingart::known(kSceneFile)) {
        extension::CCBReader* reader =
            new extension::CCBReader(extension::CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
        root = reader->readNodeGraphFromFile(kSceneFile, this);
        reader->release();
        if (!root) missingart::note(kSceneFile, "WzMissionItemCell", "rows show no panels");
    }
    if (!root) root = CCNode::create();
    for (int tag : {kStoryPanel, kDailyPanel}) {
        if (CCNode* p = root->getChildByTag(tag)) {
            const CCSize r = root->getContentSize();
            const CCSize s = p->getContentSize();
            // Half the spare space goes on each side: a 900-wide panel in a 960-wide root gets x =
            // 30.
            p->setPosition(CCPoint((r.width - s.width) / 2, (r.height - s.height) / 2));
        }
    }
    addChild(root);
}

void WzMissionItemCell::draw() {
    CCNode::draw();
}
