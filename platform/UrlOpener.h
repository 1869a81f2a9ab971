#pragma once
// How another app reopens the game with a URL. The shell installs its handler (its
// "open URL from a source application" callback, which routes the URL to the sharing
// client it belongs to); the sharing stand-ins call open() from the main loop when their
// app "comes back" with a reply. URLs may carry what a service returns: never log them.
#include <functional>
#include <string>

namespace wzplatform {

class UrlOpener {
public:
    using Handler = std::function<bool(const std::string& url, const std::string& sourceApplication)>;

    // Replaces the handler; nullptr removes it.
    static void setHandler(Handler handler);
    // The handler's answer; false, with one log line, when no handler is installed.
    // Taken by value: the handler may change whatever the caller's strings live in.
    static bool open(std::string url, std::string sourceApplication);
};

}  // namespace wzplatform
