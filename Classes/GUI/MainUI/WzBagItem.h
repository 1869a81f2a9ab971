#pragma once
// One cell of the bag's grid: the scene "ccb/bag_item.ccbi" (empty-cell decoration, count
// badge, compose mark) under the grid's cell. The grid owns the cell. Main thread only.
#include "GridScrollViewItem.h"

class WzBagItem : public GridScrollViewItem {
public:
    static constexpr const char* kSceneFile = "ccb/bag_item.ccbi";
    enum SceneTag { kEmptyTag = 10, kCountBackTag = 11, kCountLabelTag = 12, kComposeMarkTag = 13 };

    WzBagItem();
    ~WzBagItem() override;
    // A cell with its scene loaded (an empty node when the file is missing), autoreleased.
    static WzBagItem* create();

    cocos2d::CCNode* m_itemRoot = nullptr;  // child of the cell
};
