/*
 * Holds the provider that shared() returns, creating a RandomDeviceIdProvider when the slot is
 * empty.
 */
#include "DeviceIdProvider.h"

#include "RandomDeviceIdProvider.h"

namespace wzplatform {

namespace {

// The static is built at the first call, so it exists even for callers running during static
// initialisation.
std::unique_ptr<DeviceIdProvider>& installed() {
    static std::unique_ptr<DeviceIdProvider> provider;
    return provider;
}

}  // namespace

DeviceIdProvider& DeviceIdProvider::shared() {
    std::unique_ptr<DeviceIdProvider>& provider = installed();
    if (!provider) provider = std::make_unique<RandomDeviceIdProvider>();
    return *provider;
}

void DeviceIdProvider::install(std::unique_ptr<DeviceIdProvider> provider) {
    installed() = std::move(provider);
}

}  // namespace wzplatform
