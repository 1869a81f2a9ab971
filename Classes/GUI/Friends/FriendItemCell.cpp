/*
 * Fills one reusable list row in one of four layouts: ranked friend, received gift, visitor or
 * search result. Each fill first prepares the row, then adds portrait, name, level and sex sign,
 * then its own texts and buttons, and finally shows its panel. Nodes created for a fill are
 * recorded so the next fill can take them out again, while the loaded scene stays. Taps that send
 * a request note which character it was for, because the row may show someone else when the reply
 * comes; the gift and friend-request handlers compare the two before touching buttons.
 */
#include "FriendItemCell.h"

#include "FriendHomeLayer.h"
#include "FriendRecords.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "StringUtil.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "equips_equips.h"
#include "friendui.h"
#include "items_items.h"
#include "mesk.pb.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemSprite.h"
#include "label_nodes/CCLabelAtlas.h"
#include "label_nodes/CCLabelTTF.h"
#include "network/CCHttpResponse.h"
#include "sprite_nodes/CCSprite.h"
#include "support/CCNotificationCenter.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

CCSprite* frameSprite(const char* frame) {
    return CCSprite::createWithSpriteFrameName(frame);
}

}  // namespace

FriendItemCell* FriendItemCell::create(int buttonPriority) {
    auto* cell = new FriendItemCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    // Stored before any fill, since the fill methods pass it on to the buttons and the portrait
    // menu.
    cell->buttonPriority = buttonPriority;
    cell->autorelease();
    return cell;
}

const char* FriendItemCell::giftIconFrame(int type) {
    switch (type) {
        case kGiftEnergy:
            return "strength_icon.png";
        case kGiftRobEnergy:
            return "sugar_icon.png";
        case kGiftLan:
            return "blue.png";
        // Any other type gets the gold icon, unknown values included. The blue icon is separate
        // even though initGiftCell gives its type the same commission text as gold.
        default:
            return "gold.png";
    }
}

// Loads the scene on the first fill only and notes the name's position and the visitor text before
// anything changes them. Later fills go through clearFill, which puts both back. Callers must run
// this before using panel.
void FriendItemCell::initCommonInfo(int panelTag) {
    if (sceneRoot) {
        clearFill();
    } else {
        sceneRoot = friendui::readScene(kSceneFile, this, "FriendItemCell");
        addChild(sceneRoot);
        if (CCNode* friends = sceneRoot->getChildByTag(kFriendPanel))
            if (CCNode* name = friends->getChildByTag(kName)) friendNameHome = name->getPosition();
        if (CCNode* visits = sceneRoot->getChildByTag(kVisitorPanel))
            visitTextHome = friendui::textOf(visits->getChildByTag(kVisitText));
    }
    for (int tag : {kFriendPanel, kGiftPanel, kVisitorPanel, kSearchPanel})
        friendui::show(sceneRoot->getChildByTag(tag), false);
    panel = sceneRoot->getChildByTag(panelTag);
    if (!panel) {
        panel = CCNode::create();
        sceneRoot->addChild(panel, 0, panelTag);
    }
}

// Undoes what the next fill might not overwrite, so nothing of the old row shows through. heroMenu
// is one of the nodes removed here and is cleared with them, otherwise it would point to a
// detached menu.
void FriendItemCell::clearFill() {
    for (CCNode* node : made) node->removeFromParentAndCleanup(true);
    made.clear();
    heroMenu = nullptr;
    if (CCNode* friends = sceneRoot->getChildByTag(kFriendPanel)) {
        for (int rank = 1; rank <= 3; ++rank)
            friendui::show(friends->getChildByTag(kMedalBase + rank), false);
        if (CCNode* name = friends->getChildByTag(kName)) name->setPosition(friendNameHome);
    }
    if (CCNode* visits = sceneRoot->getChildByTag(kVisitorPanel))
        friendui::setText(visits->getChildByTag(kVisitText), visitTextHome);
    // The player's own row hides its gift buttons, and a sent gift or friend request disables one;
    // both effects would otherwise carry over to the next player shown.
    for (CCNode* b : {robEnergyButton, energyButton, addButton}) {
        friendui::show(b, true);
        friendui::enable(b, true);
    }
    // A reused cell loses its callback here, so it has to be set after the fill, not before.
    giftSent = nullptr;
}

// Goes to the current panel, so initCommonInfo must have chosen it. Nodes created for a fill
// belong here: one added directly to the panel would survive clearFill and pile up with each
// reuse.
void FriendItemCell::addMade(CCNode* node) {
    panel->addChild(node);
    made.push_back(node);
}

CCNode* FriendItemCell::button(int tag) const {
    return panel ? panel->getChildByTag(tag) : nullptr;
}

// A given levelAt places level and sign at that point; null selects the friend layout, where the
// sign stands at the name. The portrait is left out if either icon is null.
void FriendItemCell::commonRow(int leaderId, const char* name, int level, int male, float iconX,
                               const CCPoint* levelAt) {
    // Two separate nodes are needed because the menu item takes both as children and a node has
    // one parent.
    CCNode* normal = friendui::heroIcon(leaderId);
    CCNode* selected = friendui::heroIcon(leaderId);
    if (normal && selected) {
        selected->setScale(1.06f);
        selected->setAnchorPoint(CCPoint(1.0f / 30, 1.0f / 45));
        CCMenuItemSprite* item =
            CCMenuItemSprite::create(normal, selected, this, menu_selector(FriendItemCell::PlayerHomeItem));
        CCMenu* menu = CCMenu::create(item, nullptr);
        menu->setPosition(CCPoint(iconX, 51));
        item->setPosition(CCPointZero);
        menu->setHandlerPriority(buttonPriority);
        addMade(menu);
        heroMenu = menu;
    }
    CCNode* nameLabel = panel->getChildByTag(kName);
    friendui::setFont(nameLabel, kFont);
    friendui::setText(nameLabel, name ? name : "");
    CCNode* levelNode = friendui::levelLabel(level);
    CCNode* sex = frameSprite(male ? "male.png" : "female.png");
    if (sex) sex->setAnchorPoint(CCPoint(0, 0.5f));
    if (levelAt) {
        levelNode->setPosition(*levelAt);
        addMade(levelNode);
        // The sign's left edge follows the level text: with levelAt x at 180 and a text 40 wide,
        // it starts at 220.
        if (sex) {
            sex->setPosition(CCPoint(levelAt->x + levelNode->getContentSize().width, levelAt->y));
            addMade(sex);
        }
    } else {
        // Friend rows: the sign takes the name's place and the name moves right.
        levelNode->setPosition(CCPoint(245, 33));
        addMade(levelNode);
        if (sex && nameLabel) {
            sex->setPosition(nameLabel->getPosition());
            addMade(sex);
            // Makes 30 units of room for the sign. A name at x 100 moves to 130; without the reset
            // in clearFill the next fill would push it to 160.
            nameLabel->setPosition(nameLabel->getPosition() + CCPoint(30, 0));
        } else if (sex) {
            addMade(sex);
        }
    }
}

bool FriendItemCell::initFriendCell(int rank, int leaderId, const char* name, int level, int score,
                                    bool robEnergySent, bool energySent, bool self, int id, bool full,
                                    int male) {
    initCommonInfo(kFriendPanel);
    charId = id;
    listFull = full;
    // Ranks from 4 up are written as a number, 1 to 3 show the medal tagged kMedalBase plus rank,
    // and zero or below shows neither.
    if (rank >= 4) {
        CCLabelTTF* label = CCLabelTTF::create(std::to_string(rank).c_str(), "Georgia-BoldItalic", 40);
        label->setPosition(CCPoint(47, 55));
        label->setColor(ccc3(125, 65, 1));
        addMade(label);
    } else if (rank >= 1) {
        friendui::show(panel->getChildByTag(kMedalBase + rank), true);
    }
    commonRow(leaderId, name, level, male, 152, nullptr);
    CCNode* scoreNode = nullptr;
    // The atlas maps characters by their distance from '0' in tiles of 36 by 47, so 7 takes the
    // tile with index 7. If it can't be created, a plain text label takes its place.
    if (CCLabelAtlas* atlas =
            CCLabelAtlas::create(std::to_string(score).c_str(), "public/score.png", 36, 47, '0'))
        scoreNode = atlas;
    else
        scoreNode = CCLabelTTF::create(std::to_string(score).c_str(), "Arial-BoldMT", 30);
    scoreNode->setAnchorPoint(CCPoint(0.5f, 0.5f));
    scoreNode->setPosition(CCPoint(480, 49));
    addMade(scoreNode);
    robEnergyButton = button(kRobEnergyButton);
    energyButton = button(kEnergyButton);
    friendui::wire(robEnergyButton, this, cccontrol_selector(FriendItemCell::FriendSugarBtnCall),
                   buttonPriority);
    friendui::wire(energyButton, this, cccontrol_selector(FriendItemCell::FriendBottleBtnCall),
                   buttonPriority);
    friendui::enable(robEnergyButton, !robEnergySent);
    friendui::enable(energyButton, !energySent);
    // Comes after the enabling above and overrides it, so the player's own row offers no gift
    // whatever the sent flags say.
    if (self) {
        for (CCNode* b : {robEnergyButton, energyButton}) {
            friendui::enable(b, false);
            friendui::show(b, false);
        }
    }
    panel->setVisible(true);
    return true;
}

bool FriendItemCell::initGiftCell(int leaderId, const char* name, int level, int type, int fightTimes,
                                  int amount, int id, int gift, bool full, int male) {
    initCommonInfo(kGiftPanel);
    charId = id;
    giftId = gift;
    giftType = type;
    listFull = full;
    const CCPoint levelAt(180, 70);
    commonRow(leaderId, name, level, male, 69, &levelAt);
    CCNode* text = panel->getChildByTag(kGiftText);
    CCNode* kind = panel->getChildByTag(kGiftKind);
    CCNode* amountLabel = panel->getChildByTag(kGiftAmount);
    // The three labels are filled together or not at all; if one is missing, the icon is skipped
    // too, but the accept button is still wired.
    if (text && kind && amountLabel) {
        friendui::setFont(text, kFont);
        if (auto* ttf = dynamic_cast<CCLabelTTF*>(text)) ttf->setColor(ccc3(79, 35, 0));
        friendui::setFont(kind, kFont);
        switch (type) {
            case kGiftEnergy:
                friendui::setText(text, "送了你体力并祝你玩得开心");
                friendui::setText(kind, "体力");
                break;
            case kGiftRobEnergy:
                friendui::setText(text, "送了你一颗糖果并祝你甜甜蜜蜜");
                friendui::setText(kind, "气力");
                break;
            // Types other than the two energies are worded as a commission for fighting side by
            // side. fightTimes is used only here, so 3 puts a 3 into the sentence.
            default:
                friendui::setText(
                    text, StringUtil::Format("%s%d%s", "和你并肩作战", fightTimes, "次，并奉上佣金作为谢礼"));
                friendui::setText(kind, "佣金");
                break;
        }
        if (CCSprite* icon = frameSprite(giftIconFrame(type))) {
            icon->setAnchorPoint(CCPoint(0, 0.5f));
            icon->setPosition(CCPoint(650, 33));
            addMade(icon);
        }
        text->setVisible(true);
        friendui::setText(amountLabel, std::to_string(amount));
    }
    friendui::wire(button(kGiftAccept), this, cccontrol_selector(FriendItemCell::GiftAccessBtnCall),
                   buttonPriority);
    panel->setVisible(true);
    return true;
}

bool FriendItemCell::initVisitorCell(int leaderId, const char* name, int level, int itemType, int id,
                                     int male, int itemId, bool full) {
    initCommonInfo(kVisitorPanel);
    charId = id;
    visitItemType = itemType;
    listFull = full;
    const CCPoint levelAt(170, 71);
    commonRow(leaderId, name, level, male, 69, &levelAt);
    if (CCNode* text = panel->getChildByTag(kVisitText)) {
        friendui::setFont(text, kFont);
        if (auto* ttf = dynamic_cast<CCLabelTTF*>(text)) ttf->setColor(ccc3(79, 35, 0));
        const std::string who = name ? name : "";
        const char* sign = nullptr;
        // The type also picks the table for itemId: 1 and 2 look in items_items, 3 in
        // equips_equips, while 0, 4 and 6 ignore it. Another value, such as 5, leaves the scene's
        // own text, which clearFill restores on reuse, and shows no sign.
        switch (itemType) {
            case 0:
                friendui::setText(text, StringUtil::Format("%s与你肉搏后，居然什么也没拿走!", who.c_str()));
                sign = "friends_fight_sign.png";
                break;
            case 1:
            case 2:
                friendui::setText(text, StringUtil::Format("%s与你肉搏后，盗走了%s等宝贝", who.c_str(),
                                                           items_items::findDataById(itemId).name.c_str()));
                sign = "friends_fight_sign.png";
                break;
            case 3:
                friendui::setText(text, StringUtil::Format("%s与你肉搏后，盗走了%s等宝贝", who.c_str(),
                                                           equips_equips::findDataById(itemId).name.c_str()));
                sign = "friends_fight_sign.png";
                break;
            case 4:
                friendui::setText(text, "探访了你家，由衷的崇拜，不禁攒了一下！");
                sign = "friends_love_sign.png";
                break;
            case 6:
                friendui::setText(text, "向你扔了一颗便便后迅速逃离现场");
                sign = "friends_shit_sign.png";
                break;
            default:
                break;
        }
        if (sign) {
            if (CCSprite* s = frameSprite(sign)) {
                s->setScale(0.3f);
                s->setAnchorPoint(CCPoint(0, 0.5f));
                s->setPosition(CCPoint(130, 33));
                addMade(s);
            }
        }
    }
    friendui::wire(button(kVisitButton), this, cccontrol_selector(FriendItemCell::PlayerHomeBtn),
                   buttonPriority);
    panel->setVisible(true);
    return true;
}

bool FriendItemCell::initSearchCell(int leaderId, const char* name, int level, int id, bool isFriend,
                                    bool full, int male) {
    initCommonInfo(kSearchPanel);
    charId = id;
    listFull = full;
    const CCPoint levelAt(181, 33);
    commonRow(leaderId, name, level, male, 69, &levelAt);
    addButton = button(kSearchAdd);
    friendui::wire(addButton, this, cccontrol_selector(FriendItemCell::AddFriendBtnCall), buttonPriority);
    // The button is hidden rather than removed, so clearFill can show it again when the cell is
    // reused for someone who is not yet a friend.
    if (isFriend) friendui::show(addButton, false);
    friendui::wire(button(kSearchVisit), this, cccontrol_selector(FriendItemCell::PlayerHomeBtn),
                   buttonPriority);
    panel->setVisible(true);
    return true;
}

// A menu item calls back without an event argument, so this supplies one and shares the button's
// path.
void FriendItemCell::PlayerHomeItem(CCObject* sender) {
    PlayerHomeBtn(sender, CCControlEventTouchUpInside);
}

void FriendItemCell::PlayerHomeBtn(CCObject*, unsigned int) {
    playButtonSound();
    sentCharId = charId;
    RequestCenter::getSingleton()->sendoneIntLabelInfo(
        this, httpresponse_selector(FriendItemCell::onHttpRequestHome), "social", "visit", sentCharId);
}

void FriendItemCell::FriendSugarBtnCall(CCObject*, unsigned int) {
    // Kind and id are noted before sending; onHttpRequestPresent uses them to report the gift and
    // to pick the button to disable.
    sentKind = kGiftRobEnergy;
    sentCharId = charId;
    RequestCenter::getSingleton()->sendtwoIntLabelInfo(
        this, httpresponse_selector(FriendItemCell::onHttpRequestPresent), "social", "gift", sentCharId,
        kGiftRobEnergy);
}

void FriendItemCell::FriendBottleBtnCall(CCObject*, unsigned int) {
    sentKind = kGiftEnergy;
    sentCharId = charId;
    RequestCenter::getSingleton()->sendtwoIntLabelInfo(
        this, httpresponse_selector(FriendItemCell::onHttpRequestPresent), "social", "gift", sentCharId,
        kGiftEnergy);
}

// Accepting sends no request from here; it posts the gift's id for listeners to act on. A gift for
// a stat that is already full is turned away first, so energy at 50 of 50 gives a tip while 49 of
// 50 goes through. Other types skip both tests.
void FriendItemCell::GiftAccessBtnCall(CCObject* sender, unsigned int) {
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    if (!login) return;
    const Characters& c = login->characters();
    CCNode* at = dynamic_cast<CCNode*>(sender);
    if (giftType == kGiftRobEnergy) {
        playTipSound();
        if (c.robenergy() >= c.maxrobenergy()) {
            friendui::tipAt(this, at, kRobEnergyFullTip);
            return;
        }
    }
    if (giftType == kGiftEnergy && c.energy() >= c.maxenergy()) {
        playTipSound();
        friendui::tipAt(this, at, kEnergyFullTip);
        return;
    }
    playButtonSound();
    CCNotificationCenter::sharedNotificationCenter()->postNotification(friendnote::kGiftlistID,
                                                                       sGiftlistID::create(giftId));
}

void FriendItemCell::AddFriendBtnCall(CCObject*, unsigned int) {
    if (listFull) {
        friendui::tipAt(this, addButton, kFullTip);
        return;
    }
    sentCharId = charId;
    RequestCenter::getSingleton()->sendoneIntLabelInfo(
        this, httpresponse_selector(FriendItemCell::onHttpRequestAddFriend), "social", "applyFriend",
        sentCharId);
}

void FriendItemCell::onHttpRequestHome(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    VisitResp reply;
    bool ok = WzModel::acceptReply(&reply, body, nullptr, 480, 320);
    // The reply must name a character, and the same one that was asked for. For a visit to 12, an
    // answer with 0 or 15 is reported and clears ok, so no home opens.
    if (ok && !(reply.has_friend_() && reply.friend_().charid() != 0)) {
        // A home of nobody: its actions would name character 0.
        WzModel::incompleteReply("social/visit", "friend", nullptr, 480, 320);
        ok = false;
    } else if (ok && reply.friend_().charid() != sentCharId) {
        WzModel::otherRecordReply("social/visit", "friend", sentCharId, reply.friend_().charid(), nullptr,
                                  480, 320);
        ok = false;
    }
    // A list closed meanwhile opens no home over whatever stands now.
    if (ok && isRunning()) {
        if (FriendHomeLayer* home = FriendHomeLayer::create(&reply, listFull))
            RootLayer::getInstance()->addDialog(home, true, false, 2, true);
    }
    WzLoading::stopLoading();
}

void FriendItemCell::onHttpRequestPresent(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    SendGiftResp reply;
    if (WzModel::acceptReply(&reply, body, nullptr, 480, 320)) {
        // The record of the row that sent it; the button only while the cell still shows that row.
        if (giftSent) giftSent(sentCharId, sentKind);
        if (charId == sentCharId) {
            // The button stays disabled only until the next fill, which sets it from the sent
            // flags again, so whoever supplies those flags has to record the gift through
            // giftSent.
            CCNode* sent = sentKind == kGiftEnergy ? energyButton : robEnergyButton;
            friendui::enable(sent, false);
            friendui::tipAt(this, sent, sentKind == kGiftEnergy ? kEnergySentTip : kRobEnergySentTip);
        }
    }
    WzLoading::stopLoading();
}

void FriendItemCell::onHttpRequestAddFriend(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    AddFriendResp reply;
    // kResultAlreadyFriend is passed as acceptable so that it gets its own tip below. Both
    // outcomes disable the button; if the cell now shows another player, neither is displayed and
    // only the loading sign is stopped.
    if (WzModel::acceptReply(&reply, body, nullptr, 480, 320, {kResultAlreadyFriend}) &&
        charId == sentCharId) {
        if (reply.result() == 0) {
            friendui::enable(addButton, false);
            friendui::tipAt(this, addButton, kInvitedTip);
        } else if (reply.result() == kResultAlreadyFriend) {
            friendui::enable(addButton, false);
            playTipSound();
            friendui::tipAt(this, addButton, kExistsTip);
        }
    }
    WzLoading::stopLoading();
}
