/*
 * Builds one mail row from its scene file and puts an empty node in its place when that scene
 * can't be had, so creation still yields a row.
 */
#include "WzSystemMessageItemCell.h"

#include "missingart.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"

using namespace cocos2d;

WzSystemMessageItemCell* WzSystemMessageItemCell::create() {
    WzSystemMessageItemCell* cell = new WzSystemMessageItemCell();
    cell->initCell();
    cell->autorelease();
    return cell;
}

bool WzSystemMessageItemCell::initCell() {
    if (!missingart::known(kSceneFile)) {
        extension::CCBReader* reader =
            new extension::CCBReader(extension::CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
        sceneRoot = reader->readNodeGraphFromFile(kSceneFile, this);
        reader->release();
        if (!sceneRoot) missingart::note(kSceneFile, "WzSystemMessageItemCell", "mail rows stand empty");
    }
    if (!sceneRoot) sceneRoot = CCNode::create();
    for (int tag : {kReadGroup, kUnreadGroup}) {
        CCNode* group = sceneRoot->getChildByTag(tag);
        if (group) group->centerInParent();
    }
    addChild(sceneRoot);
    return true;
}
