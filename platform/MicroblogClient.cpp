/*
 * Holds the one installed client, which shared() creates on demand.
 */
#include "MicroblogClient.h"

#include "LocalMicroblogClient.h"

namespace wzplatform {

namespace {

std::unique_ptr<MicroblogClient>& installed() {
    static std::unique_ptr<MicroblogClient> client;
    return client;
}

}  // namespace

MicroblogClient& MicroblogClient::shared() {
    std::unique_ptr<MicroblogClient>& client = installed();
    if (!client) client = std::make_unique<LocalMicroblogClient>();
    return *client;
}

void MicroblogClient::install(std::unique_ptr<MicroblogClient> client) {
    // Destroys the previous client, ending references to it; after a null, shared() builds a new
    // local one.
    installed() = std::move(client);
}

}  // namespace wzplatform
