/*
 * Builds a bag cell from its scene file and gives the cell the scene's size, for the bag's grid to
 * fill with icon and count.
 */
#include "WzBagItem.h"

#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "missingart.h"

using namespace cocos2d;
using namespace cocos2d::extension;

WzBagItem::WzBagItem() = default;
WzBagItem::~WzBagItem() = default;

WzBagItem* WzBagItem::create() {
    auto* item = new WzBagItem();
    if (!item->init()) {
        delete item;
        return nullptr;
    }
    CCBReader* reader = new CCBReader(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
    item->m_itemRoot = reader->readNodeGraphFromFile(kSceneFile, item);
    reader->release();
    if (!item->m_itemRoot) {
        missingart::note(kSceneFile, "bag cell", "the cell is empty");
        item->m_itemRoot = CCNode::create();
    }
    item->addChild(item->m_itemRoot);
    item->setContentSize(item->m_itemRoot->getContentSize());
    item->autorelease();
    return item;
}
