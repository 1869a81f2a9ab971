#pragma once
// The headless client's life as the executable runs it: the settings file and the folders,
// the shell's launch, the runner over the shell's hooks, and the engine's clean-up at the end.
// The executable and the in-process end-to-end tests share it, so a test runs the client
// exactly as a player's start does. One session at a time; main thread only.
#include "AppController.h"
#include "ClientOptions.h"
#include "ClientRunner.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class ClientSession {
public:
    // Loads the settings file the options name (or the default one, when it exists) and sets
    // up the resource and writable folders as the settings "paths.resources" and
    // "paths.writable". False, with the reason on `errors`, when either cannot be done.
    static bool prepare(const ClientOptions& options, std::ostream& errors);

    // Launches the shell (the application delegate must exist) and builds the runner, whose
    // output goes to `out`; `requestLog` answers the script's "requests" command.
    ClientSession(const ClientOptions& options, std::ostream& out,
                  std::function<std::vector<std::string>()> requestLog);
    // Closes the shell, then drops the HTTP client with what it still holds and what the last
    // frames autoreleased.
    ~ClientSession();
    ClientSession(const ClientSession&) = delete;
    ClientSession& operator=(const ClientSession&) = delete;

    AppController& controller() { return *m_controller; }
    ClientRunner& runner() { return *m_runner; }

private:
    std::unique_ptr<AppController> m_controller;
    std::unique_ptr<ClientRunner> m_runner;
};
