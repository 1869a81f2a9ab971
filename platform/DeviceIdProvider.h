#pragma once
// The source of the device identifier, asked once at the first launch on a device (the
// shell keeps the answer in the keychain). The identifier is never logged.
#include <memory>
#include <string>

namespace wzplatform {

class DeviceIdProvider {
public:
    // The installed provider; the random stand-in until install() gives another.
    static DeviceIdProvider& shared();
    static void install(std::unique_ptr<DeviceIdProvider> provider);

    virtual ~DeviceIdProvider() = default;
    // The same text at every call on one provider; empty only when none can be made.
    virtual std::string identifier() = 0;
};

}  // namespace wzplatform
