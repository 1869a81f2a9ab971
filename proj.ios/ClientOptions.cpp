/*
 * Turns the argument list into a filled options struct and works out fallback paths from the
 * environment. Parsing fills a local copy that reaches the caller only once the whole list is
 * accepted, so after a refusal the caller's struct is unchanged and only the error text and help
 * flag have been written. Parsing does not consult the fallback paths: a folder or settings file
 * that was not named stays empty, and the caller asks for the default itself.
 */
#include "ClientOptions.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

constexpr float kMaxScreenSide = 8192;

// An absolute value of the variable is returned as it stands, without the fallback part.
// Otherwise, with HOME=/home/u and the fallback ".config", the result is "/home/u/.config"; an
// unset or empty HOME gives a path relative to the current folder.
std::string homeRelative(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value && *value == '/') return value;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/" + fallback;
}

// May write one or both sides before returning false, so the caller must drop them on failure.
bool readScreen(const std::string& text, float& width, float& height) {
    std::string::size_type x = text.find('x');
    if (x == std::string::npos) return false;
    std::string w = text.substr(0, x), h = text.substr(x + 1);
    auto number = [](const std::string& s, float& out) {
        // Digits only, at most five, so stoi can neither throw nor overflow. "1136x640x2" splits
        // at the first x, and "640x2" is then refused here.
        if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos) return false;
        out = static_cast<float>(std::stoi(s));
        return out >= 1 && out <= kMaxScreenSide;
    };
    return number(w, width) && number(h, height);
}

}  // namespace

const char* ClientOptions::usage() {
    return "usage: wzclient [--resources DIR] [--writable DIR] [--settings FILE] [--script FILE|-]\n"
           "                [--manual-clock] [--screen WIDTHxHEIGHT] [--system-version N]\n";
}

bool ClientOptions::parse(const std::vector<std::string>& args, ClientOptions& out, std::string& error,
                          bool& help) {
    ClientOptions options;
    help = false;
    error.clear();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the following argument and moves the loop index past it. A leading dash is
        // accepted, which lets "--script -" through.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = arg + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        if (arg == "--resources") {
            if (!value(options.resources)) return false;
        } else if (arg == "--writable") {
            if (!value(options.writable)) return false;
        } else if (arg == "--settings") {
            if (!value(options.settingsFile)) return false;
            options.settingsGiven = true;
        } else if (arg == "--script") {
            if (!value(options.script)) return false;
        } else if (arg == "--manual-clock") {
            options.manualClock = true;
        } else if (arg == "--screen") {
            std::string text;
            if (!value(text)) return false;
            if (!readScreen(text, options.screenWidth, options.screenHeight)) {
                error = "--screen takes WIDTHxHEIGHT, e.g. 1136x640";
                return false;
            }
        } else if (arg == "--system-version") {
            std::string text;
            if (!value(text)) return false;
            // Empty text was refused above, so stoi sees one to three digits.
            if (text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) {
                error = "--system-version takes a whole number";
                return false;
            }
            options.systemVersion = std::stoi(text);
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a later bad argument still fails with help already
            // set.
            help = true;
        } else {
            error = "unknown argument " + arg;
            return false;
        }
    }
    out = options;
    return true;
}

std::string ClientOptions::defaultWritableFolder() {
    return homeRelative("XDG_DATA_HOME", ".local/share") + "/wzclient/";
}

std::string ClientOptions::defaultSettingsFile() {
    return homeRelative("XDG_CONFIG_HOME", ".config") + "/wzclient/settings.ini";
}

std::string ClientOptions::executableFolder() {
    std::error_code ec;
    // With the error code passed in, a failed read does not throw; the current folder stands in.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}
