#pragma once
// An instant action that runs a function: the callbacks of the battle's sequences (a landing,
// a bar run's end, a fade's end). It runs on the node it was given to, so removing that node
// with clean-up, or stopping its actions, drops the call.
#include "actions/CCActionInstant.h"

#include <functional>

class BattleCall : public cocos2d::CCActionInstant {
public:
    static BattleCall* create(std::function<void()> call);
    void update(float time) override;
    cocos2d::CCObject* copyWithZone(cocos2d::CCZone* zone) override;

private:
    std::function<void()> m_call;
};
