#pragma once
// Device-identifier stand-in: a random (version 4) UUID in upper-case hex,
// "XXXXXXXX-XXXX-4XXX-YXXX-XXXXXXXXXXXX", drawn once per provider from OpenSSL's
// generator, or /dev/urandom when that fails.
#include "DeviceIdProvider.h"

#include <string>

namespace wzplatform {

class RandomDeviceIdProvider : public DeviceIdProvider {
public:
    std::string identifier() override;

    // A fresh random UUID; empty (and one log line) when no random bytes can be had.
    static std::string newUuid();

private:
    std::string m_identifier;
};

}  // namespace wzplatform
