/*
 * Forwards requests for a guide overlay to one installed pair of callbacks, so callers need not
 * know who builds it.
 */
#include "NewbieGuidePort.h"

#include "platform/CCCommon.h"

#include <utility>

namespace {

// Being a function-local static, it is built on first use, so install works even during another
// source file's static initialisation.
NewbieGuidePort::Maker& maker() {
    static NewbieGuidePort::Maker installedMaker;
    return installedMaker;
}

}  // namespace

void NewbieGuidePort::install(Maker m) { maker() = std::move(m); }

bool NewbieGuidePort::installed() { return static_cast<bool>(maker().create); }

cocos2d::CCNode* NewbieGuidePort::create(int guide, int subStep, OnEnd onEnd) {
    if (!maker().create) {
        cocos2d::CCLog("battle guide %d.%d: no newbie guide installed", guide, subStep);
        return nullptr;
    }
    return maker().create(guide, subStep, std::move(onEnd));
}

void NewbieGuidePort::point(cocos2d::CCNode* guide, float x, float y) {
    if (guide && maker().point) maker().point(guide, x, y);
}
