#pragma once
// The screens' door to the two sharing clients: the microblog share and the chat share of
// the screenshot "share.png" in a folder (the writable folder, with its trailing separator).
// The shell installs its sharing functions at launch, so the client never includes the
// shell; with nothing installed a microblog share sends nothing and a chat share fails.
// Main thread only.
#include <functional>
#include <string>

class ShareBridge {
public:
    struct Functions {
        std::function<void(const std::string& folder)> microblog;
        // False when the chat client is missing or cannot share; nothing is sent then.
        std::function<bool(const std::string& folder)> chat;
    };
    // Replaces the installed functions; empty ones uninstall.
    static void install(Functions functions);

    static void shareToMicroblog(const std::string& folder);
    static bool shareToChat(const std::string& folder);
};
