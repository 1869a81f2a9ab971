#pragma once
// The headless client's input in place of a touch screen: a small line-based script of
// touches, waits, lifecycle events and scene dumps. One command per line; "#" starts a
// comment; blank lines are skipped. Points are design-space points with the origin at the
// lower left (the space node positions use). The grammar:
//
//     tap X Y                      touch down and up at one point
//     drag X1 Y1 X2 Y2 [STEPS]     touch down, move in STEPS steps (default 5), touch up
//     wait SECONDS                 let that much game time pass
//     frames N                     run N frames
//     settle [SECONDS]             run frames without game time until no request is in
//                                  flight and no platform reply is queued, for at most
//                                  SECONDS of real time (default 10)
//     background | foreground      the application leaves or comes back to the screen
//     dump                         print the scene tree
//     requests                     print the requests sent so far
//     echo TEXT                    print TEXT (labels the output)
//     type TEXT                    type TEXT into the text box whose keyboard is open, then
//                                  press its return key
//     usercentre                   the store platform's user centre opens over the game, as
//                                  the service's own entry on a device opens it (its log-off
//                                  and close are then tapped as any control)
//     quit                         end the run here
//
// A script file is parsed whole before anything runs, so a bad line stops the run before its
// first command, with the line number and the reason. A script on standard input is read and
// run one line at a time (parseLine), so a program can read a dump before it decides on the
// next command.
#include <string>
#include <vector>

struct InputCommand {
    enum Kind {
        kTap,
        kDrag,
        kWait,
        kFrames,
        kSettle,
        kBackground,
        kForeground,
        kDump,
        kRequests,
        kEcho,
        kType,
        kUserCentre,
        kQuit
    };

    Kind kind = kQuit;
    // Points and amounts in the order of the grammar above.
    std::vector<double> numbers;
    // The text of echo and type.
    std::string text;
    // 1-based line in the script, for messages.
    int line = 0;
};

class InputScript {
public:
    // Real-time cap of settle when the script gives none, in seconds.
    static constexpr double kDefaultSettleSeconds = 10.0;
    // Drag steps when the script gives none.
    static constexpr int kDefaultDragSteps = 5;
    // Limits that keep a typing slip from running for ever.
    static constexpr double kMaxWaitSeconds = 3600.0;
    static constexpr int kMaxFrames = 1000000;
    static constexpr int kMaxDragSteps = 1000;
    static constexpr double kMaxCoordinate = 100000.0;

    // Parses the whole text. On failure returns false, leaves `out` empty and sets `error`
    // to "line N: reason".
    static bool parse(const std::string& text, std::vector<InputCommand>& out, std::string& error);
    // Parses one line (number `lineNumber`, for messages). True with `hasCommand` false for a
    // blank or comment line; false with `error` set to "line N: reason" for a bad one.
    static bool parseLine(const std::string& line, int lineNumber, InputCommand& out, bool& hasCommand,
                          std::string& error);

    // The command's name as the script spells it.
    static const char* name(InputCommand::Kind kind);
};
