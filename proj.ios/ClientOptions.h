#pragma once
// The command line of the headless client:
//
//     wzclient [--resources DIR] [--writable DIR] [--settings FILE] [--script FILE|-]
//              [--manual-clock] [--screen WIDTHxHEIGHT] [--system-version N]
//
// The resource folder defaults to "Resources" beside the executable, the writable folder
// to $XDG_DATA_HOME/wzclient (or ~/.local/share/wzclient), the settings file to
// $XDG_CONFIG_HOME/wzclient/settings.ini (or ~/.config/wzclient/settings.ini), read when it
// exists, and the script to standard input ("-"), read and run line by line. Folders given here win over the
// settings "paths.resources" and "paths.writable".
#include <string>
#include <vector>

struct ClientOptions {
    std::string resources;
    std::string writable;
    std::string settingsFile;
    // True when the settings file was named on the command line, so a missing one is an error.
    bool settingsGiven = false;
    std::string script = "-";
    bool manualClock = false;
    float screenWidth = 1136;
    float screenHeight = 640;
    int systemVersion = 7;

    // False with the reason in `error` on a bad command line; `help` is set by --help.
    static bool parse(const std::vector<std::string>& args, ClientOptions& out, std::string& error,
                      bool& help);
    static const char* usage();

    // The defaults above, for the folders and the file left unset. Environment values
    // that are not absolute paths are ignored, as the XDG rules say.
    static std::string defaultWritableFolder();
    static std::string defaultSettingsFile();
    static std::string executableFolder();
};
