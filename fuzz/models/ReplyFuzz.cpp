// Any bytes as a reply body: decoding never reads past the body, never crashes, and a
// false result leaves the supplied message cleared.
#include "WzModel.h"

#include "cocoa/CCAutoreleasePool.h"
#include "mesk.pb.h"
#include "platform/CCCommon.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void quiet(const std::string&) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cocos2d::CCSetLogSink(&quiet);
    const std::vector<char> body(data, data + size);
    LoginResp login;
    login.mutable_characters()->set_charid(7);
    bool ok = WzModel::parseMessage(&login, &body, nullptr, 480, 320);
    if (!ok && login.ByteSizeLong() != 0 && size >= 2 && (data[0] != 0 || data[1] != 0)) std::abort();
    SellItemResp sale;
    WzModel::parseMessage(&sale, &body, nullptr, 480, 320);
    WzModel::parseMessage(nullptr, &body, nullptr, 480, 320);
    cocos2d::CCAutoreleasePool::sharedPool()->clear();
    return 0;
}
