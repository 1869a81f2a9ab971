#include "BattleCall.h"

BattleCall* BattleCall::create(std::function<void()> call) {
    BattleCall* action = new BattleCall();
    action->m_call = std::move(call);
    action->autorelease();
    return action;
}

void BattleCall::update(float) {
    // A copy: the call may remove the node and with it this action.
    std::function<void()> call = m_call;
    if (call) call();
}

cocos2d::CCObject* BattleCall::copyWithZone(cocos2d::CCZone*) {
    BattleCall* copy = new BattleCall();
    copy->m_call = m_call;
    return copy;
}
