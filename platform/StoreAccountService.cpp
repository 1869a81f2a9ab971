/*
 * Holds the process's one account service in a function-local static, filled on first use.
 */
#include "StoreAccountService.h"

#include "LocalStoreAccountService.h"

namespace wzplatform {

namespace {

std::unique_ptr<StoreAccountService>& installed() {
    static std::unique_ptr<StoreAccountService> service;
    return service;
}

}  // namespace

StoreAccountService& StoreAccountService::shared() {
    std::unique_ptr<StoreAccountService>& service = installed();
    if (!service) service = std::make_unique<LocalStoreAccountService>();
    return *service;
}

// Destroys the previous service, so references from shared() must not be kept across this call.
void StoreAccountService::install(std::unique_ptr<StoreAccountService> service) {
    installed() = std::move(service);
}

}  // namespace wzplatform
