/*
 * Shows a hero beside its next form, lets the player fill the recipe's material slots, and asks
 * the server for the evolution. Filling a slot through the bag dialog only sets a flag in filled;
 * the evolve button collects hero, player and recipe values into Facts, and checkEvolve either
 * names the first obstacle or lets the request go. The reply is compared with the values noted at
 * sending, and only then are hero, gold and bag changed in the stored login. If the screen is
 * still running, it plays its effects and rebuilds itself around the new form and that form's
 * recipe.
 */
#include "HeroEvolutionLayer.h"

#include "AnalyticsReporter.h"
#include "CCNewHeroAniLayer.h"
#include "GuideIds.h"
#include "HeroModel.h"
#include "NewbieguideLayer.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "StringUtil.h"
#include "UserInfoParam.h"
#include "WzBagDialog.h"
#include "WzHeroInfo.h"
#include "WzHeroSprite.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "heroExps_heroExps.h"
#include "heros_heros.h"
#include "items_items.h"
#include "personui.h"
#include "recordRules.h"
#include "skills_skills.h"
#include "userLevels_userLevels.h"
#include "CCDirector.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"
#include "network/CCHttpResponse.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCScale9Sprite.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCNotificationCenter.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

#include <algorithm>

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {
const char* const kWho = "HeroEvolutionLayer";
// One list for loading in init and for removal in the destructor, so the two cannot drift apart.
const char* const kSheets[] = {"person/evolution.plist", "person/person_headimage.plist",
                               "person/person_grow.plist"};
}  // namespace

// Returns an autoreleased screen that the caller must add or retain, or nullptr when init fails,
// for example because the hero is null.
HeroEvolutionLayer* HeroEvolutionLayer::create(HeroModel* hero) {
    auto* screen = new HeroEvolutionLayer(hero);
    if (screen->init()) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

// A null hero is tolerated here and turned away by init. The observer is registered this early, so
// it exists even for a screen whose init fails.
HeroEvolutionLayer::HeroEvolutionLayer(HeroModel* model) : hero(model) {
    if (hero) recipe = heroEvolves_heroEvolves::findDataById(hero->getHeroRecord()._id);
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(HeroEvolutionLayer::RefreshEatTouchButton),
        WzBagDialog::kRefreshNotification, nullptr);
}

HeroEvolutionLayer::~HeroEvolutionLayer() {
    // The notification center does not retain its observers. Without this line, a later refresh
    // notice would call into a deleted screen.
    CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    for (const char* sheet : kSheets)
        CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(sheet);
}

// The touch priority is set first because the buttons take theirs from it. The title bar is used
// for placing the sign and the slot boxes, so the background has to be built before them.
bool HeroEvolutionLayer::init() {
    if (!PersonBase::init() || !hero) return false;
    for (const char* sheet : kSheets)
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
    touchPriority = kTouchPriority;
    setTouchPriority(kTouchPriority);
    initPersonBg();
    initBackExitBUtton();
    if (titleBackground) {
        if (CCSprite* sign = personui::frameSprite("evolution_sign.png", kWho)) {
            sign->setAnchorPoint(CCPoint(0, 0.5f));
            sign->setPosition(
                CCPoint(visibleOrigin.x + 12,
                        titleBackground->getPositionY() + titleBackground->getContentSize().height / 2));
            addChild(sign, 11);
        }
    }
    // A hero without a recipe still gets the full screen; checkEvolve refuses the tap on the
    // button later.
    if (!hasRecipe())
        CCLog("%s: hero %d has no evolution recipe; evolving is refused", kWho, hero->getHeroRecord()._id);
    initDownButton();
    // A final form has nothing to feed, so no material boxes are built for it.
    if (hero->getHeroRecord()._next_id != 0) initEatButton();
    initEvolutionHeroInfo();
    return true;
}

// The look of the button before the conditions are met. showEvolveLookIfReady swaps in the
// matching ready frame, using the same stage limit.
const char* HeroEvolutionLayer::idleFrame(int stage) {
    return stage >= kTopStage ? "unhard_btn.png" : "notevolution_btn.png";
}

// hp / 10 is an integer division, and the sum loses its fraction at the end. Attack 120, hp 1005
// and speed 31 give 120 + 100 + 51.67 = 271.67, shown as 271.
int HeroEvolutionLayer::previewPower(int atk, int hp, int spd) {
    return static_cast<int>(static_cast<float>(atk + hp / 10) + static_cast<float>(spd) / 0.6f);
}

// Clamps the recipe's number of item types to 0..kMaxSlots, so that loops over slots stay inside
// filled and slotAt. No recipe means no slots.
int HeroEvolutionLayer::slotCount() const {
    if (!hasRecipe()) return 0;
    return recipe._item_types < 0 ? 0 : recipe._item_types > kMaxSlots ? kMaxSlots : recipe._item_types;
}

int HeroEvolutionLayer::getPlacedCount() const {
    int placed = 0;
    for (int k = 0; k < slotCount(); ++k) placed += filled[k] ? 1 : 0;
    return placed;
}

// Gives the recipe's numbered item columns an index, counted from 0. An index out of range yields
// an empty slot instead of reading past the array.
heroEvolves_heroEvolves::ItemSlot HeroEvolutionLayer::slotAt(int k) const {
    const int pairs[kMaxSlots][2] = {
        {recipe._item1_id, recipe._item1_num}, {recipe._item2_id, recipe._item2_num},
        {recipe._item3_id, recipe._item3_num}, {recipe._item4_id, recipe._item4_num},
        {recipe._item5_id, recipe._item5_num}, {recipe._item6_id, recipe._item6_num}};
    if (k < 0 || k >= kMaxSlots) return {};
    return {pairs[k][0], pairs[k][1]};
}

// The caption and the cost label are children of the gold icon and move with it. If the icon's art
// is missing, costLabel is not created, so later uses test it first.
void HeroEvolutionLayer::initDownButton() {
    if (CCSprite* gold = personui::fileSprite("main/gold.png", kWho)) {
        gold->setPosition(CCPoint(visibleOrigin.x + 520, buttonRowY));
        addChild(gold);
        const CCSize s = gold->getContentSize();
        CCLabelTTF* caption = personui::label("花费:", personui::kFont, 24);
        caption->setColor(ccPEOPLE_TITLE_COLOR);
        // Anchored on its right edge, the caption grows to the left of the icon, while the cost is
        // anchored on its left edge and grows to the right. Longer texts therefore do not run over
        // the icon.
        caption->setAnchorPoint(CCPoint(1, 0.5f));
        caption->setPosition(CCPoint(10, s.height / 2));
        gold->addChild(caption);
        costLabel = personui::label(StringUtil::Format("%d", recipe._need_gold), personui::kNumberFont, 24);
        costLabel->setColor(ccPEOPLE_TITLE_COLOR);
        costLabel->setAnchorPoint(CCPoint(0, 0.5f));
        costLabel->setPosition(CCPoint(s.width + 5, s.height / 2));
        gold->addChild(costLabel);
    }
    evolveButton = personui::frameButton(
        idleFrame(hero->getHeroRecord()._evo_state), CCSize(148, 75), getTouchPriority() - 1, this,
        cccontrol_selector(HeroEvolutionLayer::evolutionButtonCallBack), kWho);
    evolveButton->setPosition(CCPoint(715, buttonRowY));
    addChild(evolveButton);
    evolveButton->setEnabled(true);
}

// Builds both halves of the comparison and removes the earlier widgets first, so it serves init as
// well as the refresh after an evolution.
void HeroEvolutionLayer::initEvolutionHeroInfo() {
    const float cx = visibleCenter.x;
    const float cy = visibleCenter.y;
    // Windows wider than 960 push the two figures 30 further out. With a figure 200 wide, the
    // current one stands 130 left of the middle and the next one 130 right of it; on a wide window
    // both distances become 160.
    const float off = winSize.width > 960 ? 30 : 0;
    if (arrow) arrow->removeFromParentAndCleanup(true);
    arrow = personui::frameSprite("arrow.png", kWho);
    if (arrow) {
        arrow->setPosition(CCPoint(cx, cy - 130));
        addChild(arrow);
    }
    if (currentPanel) currentPanel->removeFromParentAndCleanup(true);
    currentPanel = WzHeroInfo::createMidInfo(hero);
    float panelWidth = 0;
    if (currentPanel) {
        panelWidth = currentPanel->getContentSize().width;
        currentPanel->setPosition(CCPoint(panelWidth / 2, visibleOrigin.y + 263));
        currentPanel->setTag(kCurrentPanelTag);
        addChild(currentPanel);
    }
    if (currentFigure) currentFigure->removeFromParentAndCleanup(true);
    currentFigure = WzHeroSprite::createHeroSprite(hero, false, false);
    float figureWidth = 0;
    if (currentFigure) {
        figureWidth = currentFigure->getContentSize().width;
        currentFigure->setPosition(CCPoint(cx - figureWidth + 70 - off, cy + 30));
        addChild(currentFigure);
    }
    if (nextPanel) nextPanel->removeFromParentAndCleanup(true);
    if (nextFigure) nextFigure->removeFromParentAndCleanup(true);
    // Cleared explicitly, because the branch for a final form builds no figure and would otherwise
    // leave a pointer to a removed one.
    nextPanel = nullptr;
    nextFigure = nullptr;
    const heros_heros& row = hero->getHeroRecord();
    const CCPoint nextAt(visibleSize.width + visibleOrigin.y - panelWidth / 2, visibleOrigin.y + 263);
    const RobotF* robot = hero->getRobotNet();
    if (row._next_id != 0 && robot) {
        heros_heros next = heros_heros::findDataById(row._next_id);
        // The preview is a changed copy, so the stored record stays as it is. Fields not set below
        // keep the current hero's values.
        RobotF preview;
        preview.CopyFrom(*robot);
        Robot* r = preview.mutable_robot();
        r->set_exp(0);
        r->set_expmax(heroExps_heroExps::forLevel(row._exp_id, robot->robot().level())._exp_total);
        r->set_level(row._level_limit);
        // The next form is shown with the initial values from its table row, not with anything
        // derived from the current hero's growth.
        r->set_atk(next._atk_initial);
        r->set_hp(next._hp_initial);
        r->set_spd(next._spd_initial);
        r->set_nextstarid(next._next_id);
        preview.set_fightpower(previewPower(next._atk_initial, next._hp_initial, next._spd_initial));
        // Not a record of the stored login: borrowed only while the widgets are built.
        HeroModel model(next, &preview);
        if (WzHeroInfo* panel = WzHeroInfo::createMidInfo(&model)) {
            panel->setPosition(nextAt);
            panel->setTag(kNextPanelTag);
            addChild(panel);
            nextPanel = panel;
        }
        nextFigure = WzHeroSprite::createHeroSprite(&model, false, false);
        if (nextFigure) {
            nextFigure->setPosition(CCPoint(cx + figureWidth - 70 + off, cy + 30));
            addChild(nextFigure);
        }
    } else {
        // With no next form, or no stored record to copy, a text picture takes the place of the
        // panel. It is kept in nextPanel too, so the next rebuild removes it in the same way.
        nextPanel = personui::frameSprite("evolution_text.png", kWho);
        if (nextPanel) {
            nextPanel->setPosition(nextAt);
            addChild(nextPanel);
        }
    }
}

// Returns the tip for the first condition that fails, or an empty string when evolving is allowed.
// It works from Facts alone, so the caller must fill in every field. The order decides which tip
// wins: hero level, gold, slots, then the player's stage limit.
std::string HeroEvolutionLayer::checkEvolve(const Facts& f) {
    // Reaching the cap is enough: at a cap of 40, level 39 is refused and level 40 passes. Gold
    // equal to the cost passes as well.
    if (f.level < f.levelCap) return StringUtil::Format(kLevelTip, f.levelCap);
    if (f.cost > f.gold) return kGoldTip;
    if (!f.hasRecipe || f.placed != f.slots) return kSlotsTip;
    // playerEvolveMax must be above the current stage. At stage 2 with a maximum of 2, the tip
    // names the player level that allows stage 3; if no level does, the other tip is used.
    if (f.playerEvolveMax <= f.stage) {
        std::optional<int> level = userLevels_userLevels::levelAllowingStage(f.stage + 1);
        return level ? StringUtil::Format(kPlayerLevelTip, *level) : std::string(kStagesTip);
    }
    return "";
}

void HeroEvolutionLayer::evolutionButtonCallBack(CCObject*, unsigned int*) {
    const RobotF* robot = hero->getRobotNet();
    const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    // Both records are needed to judge and to send, so without them the tap only leaves a log
    // line.
    if (!robot || !login) {
        CCLog("%s: the hero has no record in the stored login; nothing sent", kWho);
        return;
    }
    const heros_heros& row = hero->getHeroRecord();
    Facts f;
    f.hasRecipe = hasRecipe();
    f.level = robot->robot().level();
    f.levelCap = row._level_limit;
    f.gold = login->characters().gold();
    f.cost = recipe._need_gold;
    f.placed = getPlacedCount();
    // The count is taken unclamped here, unlike slotCount. A recipe that lists more types than
    // kMaxSlots can thus never match the placed count and is refused, instead of being accepted
    // with materials left out.
    f.slots = hasRecipe() ? recipe._item_types : 0;
    f.stage = row._evo_state;
    f.playerEvolveMax = userLevels_userLevels::findDataById(login->characters().level()).evolve_max;
    const std::string tip = checkEvolve(f);
    if (!tip.empty()) {
        playTipSound();
        const CCPoint at = evolveButton ? evolveButton->getPosition() : CCPointZero;
        RootLayer::getInstance()->BounchTip(this, tip.c_str(), at.x, at.y, false);
        // The evolution guide's last point: a refusal there would only repeat.
        NewbieguideLayer::endForRefusal(guideid::kHeroEvolution, "the evolve button", tip.c_str());
        return;
    }
    personui::guideClickBack();
    playButtonSound();
    // Noted before sending. The reply is held against these values, because the model may show
    // another form, or be gone, by the time it arrives.
    sentRobotId = robot->robot().id();
    sentNextForm = row._next_id;
    // Collects the kinds the recipe asks for and passes over its empty slots. usedStacksFit later
    // accepts only stacks of these kinds.
    sentMaterials.clear();
    for (const heroEvolves_heroEvolves::ItemSlot& slot : recipe.itemSlots())
        if (slot.itemId != 0 && slot.count > 0) sentMaterials.push_back(slot.itemId);
    RequestCenter::getSingleton()->sendevolveHero(
        this, httpresponse_selector(HeroEvolutionLayer::onHttpEvoHeroCallBack), "hero", "evolve",
        robot->robot().id());
}

// Runs all checks before the first write. Each check is skipped once ok is false, so a reply fails
// at its first fault and the stored hero, gold and bag stay untouched.
void HeroEvolutionLayer::onHttpEvoHeroCallBack(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    EvolveResp reply;
    bool ok = WzModel::acceptReply(&reply, body, nullptr, 480, 320);
    // The hero the request named in the form it asked for: another hero, one not stored, or
    // the hero in any other form is not this evolution.
    if (ok && !personui::acceptHeroRecord("hero/evolve", sentRobotId, reply.has_robotf(), reply.robotf(),
                                          sentNextForm, true))
        ok = false;
    // An evolution takes its gold and its materials: a reply without them is none.
    if (ok && !reply.has_cost()) {
        WzModel::incompleteReply("hero/evolve", "cost", nullptr, WzLayer::kDesignCenterX,
                                 WzLayer::kDesignCenterY);
        ok = false;
    }
    // A recipe without materials may come back with no used stacks; any other recipe must report
    // some.
    if (ok && !sentMaterials.empty() && reply.consumeditems_size() == 0) {
        WzModel::incompleteReply("hero/evolve", "consumedItems", nullptr, WzLayer::kDesignCenterX,
                                 WzLayer::kDesignCenterY);
        ok = false;
    }
    if (ok && !usedStacksFit(reply.consumeditems(), sentMaterials)) ok = false;
    // The evolution guide waits for the new hero's show, which a refusal does not bring.
    if (!ok)
        NewbieguideLayer::endForRefusal(guideid::kHeroEvolution, "the evolution", "the server refused it");
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    // The hero the request named, found in the stored login: the screen's model may have gone
    // with the roster when the screen has closed.
    RobotF* record = ok ? personui::storedHero(sentRobotId) : nullptr;
    if (ok && login && record) {
        const bool shown = isRunning();
        // Has to run before the recipe and the widgets change: it puts one effect on each slot of
        // the old recipe and reads the positions of the old figures. The effects are children of
        // the layer, so rebuilding the figures afterwards does not remove them.
        if (shown) RefreshEvolutionAni();
        personui::storeHeroRecord(record, reply.robotf());
        Characters* c = login->mutable_characters();
        // The reply's cost counts, not the recipe's: 5000 gold and a cost of 1200 leave 3800.
        c->set_gold(c->gold() - reply.cost());
        UserInfoParam* param = UserInfoParam::create();
        param->goldChanged = true;
        // Posted after the gold is written, so that a listener reading the stored login finds the
        // new amount.
        CCNotificationCenter::sharedNotificationCenter()->postNotification("UPDATE_UIINFO", param);
        for (const CharBag& item : reply.consumeditems()) changeItemInBag(item);
        // Reports fixed values, one use per evolution, whatever materials the recipe took.
        wzplatform::AnalyticsReporter::shared().itemUsed("灵魂石", "合成与召唤", 1, "英雄进阶");
        CCNotificationCenter::sharedNotificationCenter()->postNotification("RefreshStandHero");
        if (shown) {
            // From here on the screen belongs to the new form. recipe is replaced before the boxes
            // and the cost label are refreshed, and the model before the figures are rebuilt,
            // since those steps read them.
            heros_heros next = heros_heros::findDataById(record->robot().robotid());
            recipe = heroEvolves_heroEvolves::findDataById(next._id);
            hero->setHeroRecord(next);
            if (costLabel) costLabel->setString(StringUtil::Format("%d", recipe._need_gold).c_str());
            initEatButton();
            initEvolutionHeroInfo();
            // No slot of the new recipe has been tapped yet.
            selectedSlot = -1;
            if (evolveButton) {
                // The new slots start empty, so the button goes back from its ready look to the
                // idle one.
                personui::setNormalFrame(evolveButton, idleFrame(next._evo_state), kWho);
                evolveButton->setEnabled(true);
            }
        }
    }
    // Reached by accepted and refused replies alike, so the loading display does not outlive a
    // refusal.
    WzLoading::stopLoading();
}

// The count in a reply entry is what remains in the stack, not what was used. For a stack of 5, a
// count of 3 stores 3 and a count of 0 removes the stack. An id that is not in the bag changes
// nothing.
void HeroEvolutionLayer::changeItemInBag(const CharBag& item) {
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    // A negative count says nothing of the stack.
    if (!login || !item.has_count() || item.count() < 0) return;
    auto* bag = login->mutable_bagitems();
    for (int i = 0; i < bag->size(); ++i) {
        // Stacks of one item are told apart by their own id.
        if (bag->Get(i).id() != item.id()) continue;
        if (item.count() > 0) {
            bag->Mutable(i)->set_count(item.count());
        } else {
            // Swapping with the last entry before removing it avoids shifting the rest, but the
            // last stack moves to index i. Bag order is therefore not kept, and the loop must end
            // here.
            bag->SwapElements(i, bag->size() - 1);
            bag->RemoveLast();
        }
        return;
    }
}

// Checks used stacks without changing them, so that one bad entry refuses the reply before any
// stack is written. An entry must name a stored stack by id, agree with its item if it carries
// one, and belong to a material of the request.
bool HeroEvolutionLayer::usedStacksFit(const google::protobuf::RepeatedPtrField<CharBag>& used,
                                       const std::vector<int>& materials) {
    const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    const float x = WzLayer::kDesignCenterX;
    const float y = WzLayer::kDesignCenterY;
    for (const CharBag& entry : used) {
        const CharBag* stack = nullptr;
        if (login && entry.id() != 0)
            for (const CharBag& b : login->bagitems())
                if (b.id() == entry.id()) stack = &b;
        if (!stack || (entry.has_itemid() && entry.itemid() != stack->itemid()) ||
            std::find(materials.begin(), materials.end(), stack->itemid()) == materials.end()) {
            WzModel::otherRecordReply("hero/evolve", "used stack", stack ? stack->itemid() : 0, entry.id(),
                                      nullptr, x, y);
            return false;
        }
        // changeItemInBag skips an entry without a count, which would leave the used material in
        // the bag; the whole reply is refused instead.
        if (!entry.has_count()) {
            WzModel::incompleteReply("hero/evolve", "count of a used stack", nullptr, x, y);
            return false;
        }
    }
    return true;
}

// Starts the slot effects and one growth effect over each figure. Only the effect on the current
// figure ends in RemoveNodeThenAni, so the new hero's show opens once; the other merely removes
// itself.
void HeroEvolutionLayer::RefreshEvolutionAni() {
    playSound("ui/upgrade.mp3", false);
    for (int i = 0; i < slotCount(); ++i) RefreshEffect(i);
    // Plays the effect over a figure and calls done with the effect's node at the end. Twelve
    // frames at 0.1 seconds take 1.2 seconds.
    auto grow = [this](CCNode* over, SEL_CallFuncN done) {
        if (!over) return;
        CCSprite* effect = personui::frameSprite("person_grow_1.png", kWho);
        if (!effect) {
            // Without the art the effect's time still passes before what follows it.
            if (done == callfuncN_selector(HeroEvolutionLayer::RemoveNodeThenAni)) {
                // The delay runs on an empty node added to the layer. CCCallFuncN hands that node
                // to the callback, which removes it just as it would remove an effect sprite.
                CCNode* timer = CCNode::create();
                addChild(timer);
                timer->runAction(CCSequence::create(CCDelayTime::create(kRevealDelay),
                                                    CCCallFuncN::create(this, done), nullptr));
            }
            return;
        }
        effect->setAnchorPoint(CCPoint(0.5f, 0));
        // Only x follows the figure; the effect stands with its foot at a fixed height of 100.
        effect->setPosition(CCPoint(over->getPositionX(), 100));
        addChild(effect, 12);
        personui::playFrames(effect, "person_grow_%d.png", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 0.1f,
                             this, done);
    };
    grow(nextFigure, callfuncN_selector(HeroEvolutionLayer::RemoveNode));
    // Without a current figure there is nothing to play the effect over, so a timer alone leads on
    // to the show.
    if (currentFigure) {
        grow(currentFigure, callfuncN_selector(HeroEvolutionLayer::RemoveNodeThenAni));
    } else {
        CCNode* timer = CCNode::create();
        addChild(timer);
        timer->runAction(CCSequence::create(
            CCDelayTime::create(kRevealDelay),
            CCCallFuncN::create(this, callfuncN_selector(HeroEvolutionLayer::RemoveNodeThenAni)), nullptr));
    }
}

// Uses the same position formula as placeBox, so a change to one must be made in the other. Order
// 12 puts the effect over the boxes at 11, and the frames run up to 5 and back, ending as they
// began.
void HeroEvolutionLayer::RefreshEffect(int slot) {
    CCSprite* effect = personui::frameSprite("person_headimage_1.png", kWho);
    if (!effect) return;
    const float y = titleBackground ? titleBackground->getPositionY() + 75 : 75;
    effect->setPosition(CCPoint(360 + 105 * slot, y));
    addChild(effect, 12);
    personui::playFrames(effect, "person_headimage_%d.png", {1, 2, 3, 4, 5, 5, 4, 3, 2, 1}, 0.1f, this,
                         callfuncN_selector(HeroEvolutionLayer::RemoveNode));
}

void HeroEvolutionLayer::RemoveNode(CCNode* node) {
    if (!node) return;
    node->setVisible(false);
    node->removeFromParentAndCleanup(true);
}

// Runs after the effect or the delay, when the reply handler has long given the model its new
// record. The id read here is therefore that of the new form.
void HeroEvolutionLayer::RemoveNodeThenAni(CCNode* node) {
    RemoveNode(node);
    CCNewHeroAniLayer::create(hero->getHeroRecord()._id, 2);
}

// ---------------------------------------------------------------------------
// Material slots

bool HeroEvolutionLayer::isHaveInBag(int itemId, int count) {
    // An empty recipe slot asks for nothing and does not count as being in the bag.
    if (itemId == 0 || count == 0) return false;
    const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    // A single stack has to cover the whole count. Two stacks of 3 do not satisfy a need for 5, as
    // counts are not added up.
    if (login)
        for (const CharBag& bag : login->bagitems())
            if (bag.itemid() == itemId && bag.count() >= count) return true;
    return false;
}

// The bag is searched only for an empty box, to tell whether it could be filled; for a filled one
// the search is skipped.
CCScale9Sprite* HeroEvolutionLayer::boxFace(int itemId, int count, bool empty) {
    return personui::materialBox(itemId, count, empty, empty && isHaveInBag(itemId, count), kWho);
}

CCScale9Sprite* HeroEvolutionLayer::getNoAddHeroBoxSprite(int itemId, int count) {
    return boxFace(itemId, count, true);
}

CCScale9Sprite* HeroEvolutionLayer::getItemBoxSprite(int itemId, int count) {
    return boxFace(itemId, count, false);
}

// Replaces the box of slot k, counted from 0, and records its state in filled. The tag is k + 1,
// so tags 1 to kMaxSlots on this layer belong to the boxes. Slot 2 stands at x 360 + 210 = 570.
void HeroEvolutionLayer::placeBox(int k, bool empty) {
    if (CCNode* old = getChildByTag(k + 1)) old->removeFromParentAndCleanup(true);
    const heroEvolves_heroEvolves::ItemSlot slot = slotAt(k);
    CCControlButton* box = CCControlButton::create(empty ? getNoAddHeroBoxSprite(slot.itemId, slot.count)
                                                         : getItemBoxSprite(slot.itemId, slot.count));
    const float y = titleBackground ? titleBackground->getPositionY() + 75 : 75;
    box->setPosition(CCPoint(360 + 105 * k, y));
    box->setPreferredSize(CCSize(94, 98));
    box->setTag(k + 1);
    box->setAnchorPoint(CCPoint(0.5f, 0.5f));
    box->setTouchEnabled(true);
    box->setTouchPriority(getTouchPriority() - 1);
    box->addTargetWithActionForControlEvents(
        this, cccontrol_selector(HeroEvolutionLayer::touchEatHeroItemButtonCallBack),
        CCControlEventTouchUpInside);
    addChild(box, 11);
    // A filled box no longer reacts to taps, so a slot cannot be filled twice. filled must change
    // together with the box, since getPlacedCount reads the array and not the boxes.
    box->setEnabled(empty);
    filled[k] = !empty;
}

// Clears tags up to kMaxSlots and not just up to slotCount, because the former recipe may have had
// more slots than the new one.
void HeroEvolutionLayer::initEatButton() {
    for (int tag = 1; tag <= kMaxSlots; ++tag)
        if (CCNode* old = getChildByTag(tag)) old->removeFromParentAndCleanup(true);
    filled.fill(false);
    // Would otherwise point at a box that has just been removed.
    currentSlotBox = nullptr;
    for (int k = 0; k < slotCount(); ++k) placeBox(k, true);
}

void HeroEvolutionLayer::touchEatHeroItemButtonCallBack(CCObject* sender, unsigned int*) {
    auto* box = dynamic_cast<CCControlButton*>(sender);
    if (!box) return;
    // selectedSlot keeps the tag, which counts from 1; setEatButton subtracts one again.
    selectedSlot = box->getTag();
    const heroEvolves_heroEvolves::ItemSlot slot = selectedSlot >= 1 && selectedSlot <= kMaxSlots
                                                       ? slotAt(selectedSlot - 1)
                                                       : heroEvolves_heroEvolves::ItemSlot{};
    CCLog("currentSelectItemIdx%d", selectedSlot);
    CCLog("item%d", slot.itemId);
    CCLog("WzBagDialog%d", slot.count);
    auto* popup = new WzBagDialog();
    // The delegate is attached only to a popup that initialised. The release below gives up the
    // reference from new in both cases, so the popup must not be used after it.
    if (popup->init(this, slot.itemId, kDialogMaterial, 1, kSourceEvolution, slot.count))
        popup->m_useDelegate = newDelegate(this, &HeroEvolutionLayer::UserCallBtnCall);
    popup->release();
    personui::guideClickBack();
    playSound("ui/selectperson.mp3", false);
    // Remembered so that the answer from the dialog, or a refresh notice, can find the box it
    // concerns.
    currentSlotBox = box;
}

// Called by the bag dialog through the delegate set above. The slot must be marked as filled
// before the look is tested, because the test counts filled slots.
void HeroEvolutionLayer::UserCallBtnCall(int) {
    playSound("ui/selectperson.mp3", false);
    RootLayer::getInstance()->removeTip();
    personui::guideClickBack();
    setEatButton();
    showEvolveLookIfReady();
}

// Swaps the tapped box for a filled one. currentSlotBox is null afterwards, so a later refresh
// notice does not empty the slot again.
void HeroEvolutionLayer::setEatButton() {
    const int k = selectedSlot - 1;
    if (currentSlotBox) {
        currentSlotBox->removeFromParentAndCleanup(true);
        currentSlotBox = nullptr;
    }
    if (k < 0 || k >= slotCount()) return;
    placeBox(k, false);
}

// Changes only the picture. The button can be tapped at all times and checkEvolve decides; the
// player's stage limit is not tested here, so a button that looks ready may still answer with a
// tip.
void HeroEvolutionLayer::showEvolveLookIfReady() {
    const RobotF* robot = hero->getRobotNet();
    const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    if (!robot || !login || !evolveButton || !hasRecipe()) return;
    const heros_heros& row = hero->getHeroRecord();
    if (getPlacedCount() == recipe._item_types && robot->robot().level() >= row._level_limit &&
        recipe._need_gold <= login->characters().gold())
        personui::setNormalFrame(evolveButton,
                                 row._evo_state >= kTopStage ? "hard_btn.png" : "evolution_btn.png", kWho);
}

// Answers the bag dialog's refresh notice by rebuilding the tapped box as empty, which makes
// boxFace look into the bag again. With no box waiting it does nothing, so filled slots are left
// alone.
void HeroEvolutionLayer::RefreshEatTouchButton(CCObject*) {
    if (!currentSlotBox) return;
    const int k = currentSlotBox->getTag() - 1;
    currentSlotBox->removeFromParentAndCleanup(true);
    currentSlotBox = nullptr;
    if (k >= 0 && k < slotCount()) placeBox(k, true);
}

// ---------------------------------------------------------------------------
// Skill tips

CCRect HeroEvolutionLayer::skillIconRect(CCNode* panel) const {
    // The result is in this layer's space, or an empty rectangle when the panel or its icon is
    // absent.
    if (!panel) return CCRectZero;
    CCNode* holder = panel->getChildByTag(100);
    CCNode* icon = holder ? holder->getChildByTag(100) : nullptr;
    if (!icon) return CCRectZero;
    CCRect r = icon->boundingBox();
    // The icon's box is moved by the panel's lower left corner, which assumes a panel anchored at
    // its centre. A panel of 300 x 200 at (150, 263) has its corner at (0, 163), so an icon at
    // (20, 30) is found at (20, 193).
    r.origin.x += panel->getPositionX() - panel->getContentSize().width / 2;
    r.origin.y += panel->getPositionY() - panel->getContentSize().height / 2;
    return r;
}

void HeroEvolutionLayer::showSkillTip(int tag, const CCRect& at, const std::string& text) {
    // The tag identifies the tip, so one that is already up is not stacked on itself.
    if (getChildByTag(tag)) return;
    CCSprite* tip = personui::frameSprite("evolution_tips_bg.png", kWho);
    if (!tip) return;
    tip->setAnchorPoint(CCPoint(0.5f, 0));
    // Places the middle of the tip's lower edge 25 right of and 50 above the icon's corner: an
    // icon at (20, 193) gets its tip at (45, 243).
    tip->setPosition(CCPoint(at.origin.x + 25, at.origin.y + 50));
    tip->setTag(tag);
    CCLabelTTF* label =
        CCLabelTTF::create(text.c_str(), personui::kFont, 24, CCSize(220, 100), kCCTextAlignmentLeft);
    label->setPosition(CCPoint(tip->getContentSize().width / 2, tip->getContentSize().height / 2));
    tip->addChild(label);
    addChild(tip, 20);
}

// Shows the tip of the skill icon under the finger. It claims the touch wherever it lands, which
// keeps it from layers below and brings the later move and end events here.
bool HeroEvolutionLayer::ccTouchBegan(CCTouch* touch, CCEvent*) {
    const CCPoint at = convertTouchToNodeSpace(touch);
    const RobotF* robot = hero->getRobotNet();
    const CCRect current = skillIconRect(currentPanel);
    // The width test matters because containsPoint includes the edges: an empty rectangle would
    // still contain the point (0, 0).
    if (current.size.width > 0 && current.containsPoint(at)) {
        const skills_skills& skill = hero->getSkillItem();
        const int atk = robot ? robot->robot().atk() : 0;
        showSkillTip(
            kCurrentTipTag, current,
            StringUtil::Format(
                "%s%d%s", skill._desc_prefix.c_str(),
                static_cast<int>(static_cast<float>(clampedProduct(atk, skill._damage_factor)) / 10000),
                skill._desc_suffix.c_str()));
    }
    const CCRect next = skillIconRect(nextPanel);
    if (next.size.width > 0 && next.containsPoint(at)) {
        // The next form has no record yet, so its skill and its initial attack are read from the
        // tables.
        heros_heros form = heros_heros::findDataById(hero->getHeroRecord()._next_id);
        skills_skills skill = skills_skills::findDataById(form._skill_id);
        showSkillTip(
            kNextTipTag, next,
            StringUtil::Format(
                "%s%d%s", skill._desc_prefix.c_str(),
                static_cast<int>(static_cast<float>(clampedProduct(form._atk_initial, skill._damage_factor)) /
                                 10000),
                skill._desc_suffix.c_str()));
    }
    return true;
}

// Removes a tip once the finger leaves its icon. Moving back does not bring it up again, as only a
// new touch opens one.
void HeroEvolutionLayer::ccTouchMoved(CCTouch* touch, CCEvent*) {
    const CCPoint at = convertTouchToNodeSpace(touch);
    if (CCNode* tip = getChildByTag(kCurrentTipTag))
        if (!skillIconRect(currentPanel).containsPoint(at)) tip->removeFromParentAndCleanup(true);
    if (CCNode* tip = getChildByTag(kNextTipTag))
        if (!skillIconRect(nextPanel).containsPoint(at)) tip->removeFromParentAndCleanup(true);
}

void HeroEvolutionLayer::ccTouchEnded(CCTouch*, CCEvent*) {
    // Both tags are tried, since the end event does not tell which tip is open.
    for (int tag : {kCurrentTipTag, kNextTipTag})
        if (CCNode* tip = getChildByTag(tag)) tip->removeFromParentAndCleanup(true);
}

void HeroEvolutionLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

void HeroEvolutionLayer::registerWithTouchDispatcher() {
    // Registered as swallowing, so a touch claimed in ccTouchBegan goes no further.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}
