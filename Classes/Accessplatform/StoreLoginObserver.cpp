/*
 * Turns the platform's notifications into calls of StoreLoginGlue. A registration and a log-in
 * take the same path through takeAccount, so registering counts as logging in. A closed view
 * becomes a result code, and a log-out is passed straight on.
 */
#include "StoreLoginObserver.h"

#include "StoreLoginGlue.h"
#include "platform/CCCommon.h"

using cocos2d::CCLog;

namespace {

// The platform's result when its view closed.
constexpr int kViewClosedResult = 2;

// A key the notification lacks gives an empty string; find() is used because operator[] cannot
// insert into a const map.
std::string field(const StoreLoginObserver::Info& info, const char* name) {
    auto it = info.find(name);
    return it == info.end() ? std::string() : it->second;
}

}  // namespace

StoreLoginObserver* StoreLoginObserver::shareInstance() {
    static StoreLoginObserver observer;
    return &observer;
}

// The glue gets pointers into these local strings, so they are good only until the call returns.
void StoreLoginObserver::takeAccount(const Info& info) {
    const std::string userId = field(info, "userId");
    const std::string userName = field(info, "userName");
    const std::string sessionId = field(info, "sessionId");
    CCLog("userId: %s", userId.c_str());
    CCLog("userName: %s", userName.c_str());
    StoreLoginGlue::loginSuccessfulCallBack(userId.c_str(), userName.c_str(), sessionId.c_str());
}

void StoreLoginObserver::onRegistered(const Info& info) {
    takeAccount(info);
    CCLog("注册通知");
}

void StoreLoginObserver::onLoggedIn(const Info& info) {
    takeAccount(info);
    CCLog("登陆通知");
}

void StoreLoginObserver::onViewClosed() {
    CCLog("SDK View Closed");
    StoreLoginGlue::setResult(kViewClosedResult);
}

void StoreLoginObserver::onLoggedOut() {
    CCLog("Logout");
    StoreLoginGlue::logout();
}
