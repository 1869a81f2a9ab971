/*
 * Gives callers of shared() a single client, built as a LocalChatShareClient on demand unless
 * install() supplied one.
 */
#include "ChatShareClient.h"

#include "LocalChatShareClient.h"

namespace wzplatform {

namespace {

std::unique_ptr<ChatShareClient>& installed() {
    static std::unique_ptr<ChatShareClient> client;
    return client;
}

}  // namespace

ChatShareClient& ChatShareClient::shared() {
    std::unique_ptr<ChatShareClient>& client = installed();
    if (!client) client = std::make_unique<LocalChatShareClient>();
    return *client;
}

void ChatShareClient::install(std::unique_ptr<ChatShareClient> client) {
    // After a null client the slot is empty, and shared() builds the local one again.
    installed() = std::move(client);
}

}  // namespace wzplatform
