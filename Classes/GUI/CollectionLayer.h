#pragma once
// The collection album: two tabs (heroes, equipment), each a grid of the entries the
// server's collection status lists, grouped by stars 5 to 1 (grade 4 to 1 for equipment),
// collected ones in colour and the others greyed, with the collected count over the tab's
// total. A tap on an icon opens the object details of that hero (type 1) or piece (type 2).
// The album copies what it needs from the reply. A framed dialog at -9, its tables and
// buttons at -10. Main thread only.
#include "WzLayer.h"
#include "equips_equips.h"
#include "heros_heros.h"
#include "mesk.pb.h"
#include "extensions/GUI/CCScrollView/CCTableView.h"

#include <memory>
#include <vector>

namespace cocos2d {
class CCLabelTTF;
class CCSprite;
namespace extension {
class CCControlButton;
}
}  // namespace cocos2d

struct sHeroCollect {
    int status = 0;
    heros_heros row;
};
struct sEquipCollect {
    int status = 0;
    equips_equips row;
};

class CollectionLayer : public WzLayer,
                        public cocos2d::extension::CCTableViewDataSource,
                        public cocos2d::extension::CCTableViewDelegate {
public:
    static constexpr int kTouchPriority = -9;
    static constexpr float kIconPitch = 160;
    // Entries per tab at most, whatever the reply lists.
    static constexpr int kMaxEntries = 1000;

    static CollectionLayer* create(const GetCollectionResp& reply);
    bool initInfo(const GetCollectionResp& reply);
    void initBG();
    void initBtnText();
    void initList();
    void shutButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void RoleBtnCallBack(cocos2d::CCObject* sender, unsigned int event);
    void EquipBtnCallBack(cocos2d::CCObject* sender, unsigned int event);
    // The entry under a tap: grid row `row`, window x `x`; -1 for none.
    int entryAt(int row, float x) const;
    // Opens the object details popup (type 1 hero, 2 equipment) of `id` over the album.
    void openObjectDetails(int type, int id);

    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch*, cocos2d::CCEvent*) override {}
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch*, cocos2d::CCEvent*) override {}
    void registerWithTouchDispatcher() override;
    void scrollViewDidScroll(cocos2d::extension::CCScrollView*) override {}
    void scrollViewDidZoom(cocos2d::extension::CCScrollView*) override {}
    void tableCellTouched(cocos2d::extension::CCTableView* table,
                          cocos2d::extension::CCTableViewCell* cell) override;
    cocos2d::CCSize tableCellSizeForIndex(cocos2d::extension::CCTableView* table, unsigned int idx) override;
    cocos2d::extension::CCTableViewCell* tableCellAtIndex(cocos2d::extension::CCTableView* table,
                                                          unsigned int idx) override;
    unsigned int numberOfCellsInTableView(cocos2d::extension::CCTableView* table) override;

    cocos2d::extension::CCControlButton* heroTab = nullptr;
    cocos2d::extension::CCControlButton* equipTab = nullptr;
    cocos2d::CCLabelTTF* countLabel = nullptr;
    cocos2d::CCLabelTTF* captionLabel = nullptr;
    float bottomHeight = 0;
    cocos2d::extension::CCTableView* heroTable = nullptr;
    cocos2d::extension::CCTableView* equipTable = nullptr;
    std::vector<std::unique_ptr<sHeroCollect>> heroEntries;
    std::vector<std::unique_ptr<sEquipCollect>> equipEntries;
    int perRow = 0;
    int tab = 1;
    int chosenCell = -1;
    int collectedHeroes = 0;
    int collectedEquips = 0;

private:
    void showCount();
};
