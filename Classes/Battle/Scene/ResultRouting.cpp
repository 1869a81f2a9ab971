/*
 * Turns the plain facts of a fight into a list of notifications and sends such a list on request.
 * The route functions choose by fight type, and winning and losing share the raid and challenge
 * exits. An empty route means nothing is posted. Only post reaches the notification centre, so a
 * route can be computed early and sent later.
 */
#include "ResultRouting.h"

#include "sEnterPass.h"
#include "support/CCNotificationCenter.h"

#include <cstdint>

namespace {

constexpr int kCampaign = 1;
constexpr int kChallenge = 2;
constexpr int kRaid = 3;
constexpr int kEliteStage = 2;

ResultRouting::Post pass(const ResultRouting::Fight& fight, int stage) {
    ResultRouting::Post post;
    post.name = ResultRouting::kEnterPass;
    post.kind = ResultRouting::passKind(fight.stageType);
    post.chapter = fight.chapter;
    post.stage = stage;
    return post;
}

ResultRouting::Post named(const char* name, int pointerValue = 0) {
    ResultRouting::Post post;
    post.name = name;
    post.pointerValue = pointerValue;
    return post;
}

// Raid and challenge exits of the results screen.
ResultRouting::Route otherFightExit(const ResultRouting::Fight& fight) {
    if (fight.fightType == kRaid) {
        // The 1 travels as the notification's object; withdraw posts the same name with a null
        // object.
        if (fight.raidReply) return {named(ResultRouting::kEnterFriendHome, 1)};
        return {};
    }
    if (fight.fightType == kChallenge) return {named(ResultRouting::kEnterSos)};
    return {};
}

}  // namespace

int ResultRouting::passKind(int stageType) {
    // Stage type 2 becomes list mode 3, so the two numberings must not be mixed; other types
    // become mode 1.
    return stageType == kEliteStage ? sEnterPass::kElite : sEnterPass::kNormal;
}

ResultRouting::Route ResultRouting::win(const Fight& fight) {
    if (fight.fightType != kCampaign) return otherFightExit(fight);
    // Exact complement of postsNewGuide: a campaign win has a route only under statuses for which
    // that returns false.
    if (!(fight.guideStatus <= 1 || fight.guideStatus == 5)) return {};
    // Stage 9 leads to the list at stage 10; stage 10 leads to the map.
    if (fight.stage < kLastStage) return {pass(fight, fight.stage + 1)};
    return {named(kCampainMap, fight.newChapter ? 1 : 0)};
}

ResultRouting::Route ResultRouting::lose(const Fight& fight) {
    if (fight.fightType == kCampaign) return {pass(fight, fight.stage)};
    return otherFightExit(fight);
}

ResultRouting::Route ResultRouting::levelUp(const Fight& fight) {
    const int level = fight.upgradedLevel;
    // These levels replace the win route whatever the fight type; level 8, for instance, falls
    // through to win.
    if (level == 7 || level == 14 || level == 24) return {named(kNewFunction)};
    return win(fight);
}

ResultRouting::Route ResultRouting::withdraw(const Fight& fight) {
    switch (fight.fightType) {
        case kCampaign:
            return {pass(fight, fight.stage)};
        case kChallenge:
            return {named(kEnterSos)};
        case kRaid:
            return fight.raidReply ? Route{named(kEnterFriendHome)} : Route{};
        default:
            return {};
    }
}

void ResultRouting::post(const Route& route) {
    cocos2d::CCNotificationCenter* center = cocos2d::CCNotificationCenter::sharedNotificationCenter();
    for (const Post& entry : route) {
        cocos2d::CCObject* object = nullptr;
        // The name is a std::string, so this compares text, not pointers.
        if (entry.name == kEnterPass) {
            object = sEnterPass::create(entry.kind, entry.chapter, entry.stage);
        } else if (entry.pointerValue != 0) {
            // The object slot carries a number here; observers never dereference it.
            object = reinterpret_cast<cocos2d::CCObject*>(static_cast<std::intptr_t>(entry.pointerValue));
        }
        center->postNotification(entry.name.c_str(), object);
    }
}
