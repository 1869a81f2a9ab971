#include "UrlOpener.h"

#include "platform/CCCommon.h"

#include <utility>

namespace wzplatform {

namespace {

UrlOpener::Handler& handler() {
    static UrlOpener::Handler installed;
    return installed;
}

}  // namespace

void UrlOpener::setHandler(Handler h) {
    handler() = std::move(h);
}

bool UrlOpener::open(std::string url, std::string sourceApplication) {
    // A copy: the handler may replace itself while it runs.
    Handler h = handler();
    if (!h) {
        cocos2d::CCLog("app: reopened by %s, but no URL handler is installed", sourceApplication.c_str());
        return false;
    }
    return h(url, sourceApplication);
}

}  // namespace wzplatform
