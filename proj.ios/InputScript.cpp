/*
 * Turns script text into checked commands. parse feeds each line to parseLine, which cuts the
 * comment, looks the first word up in kWords and then takes one of two paths: echo and type keep
 * the rest of the line as text, while the other commands have their words read as numbers, checked
 * for count and range, and completed with defaults. A command that comes out is therefore ready to
 * run without further checks on its arguments.
 */
#include "InputScript.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

struct Word {
    const char* name;
    InputCommand::Kind kind;
};

// Searched by name when parsing and by kind in name(), so each spelling and each kind stands here
// once. A kind left out would be unknown to scripts and print as "?".
constexpr Word kWords[] = {
    {"tap", InputCommand::kTap},
    {"drag", InputCommand::kDrag},
    {"wait", InputCommand::kWait},
    {"frames", InputCommand::kFrames},
    {"settle", InputCommand::kSettle},
    {"background", InputCommand::kBackground},
    {"foreground", InputCommand::kForeground},
    {"dump", InputCommand::kDump},
    {"requests", InputCommand::kRequests},
    {"echo", InputCommand::kEcho},
    {"type", InputCommand::kType},
    {"usercentre", InputCommand::kUserCentre},
    {"quit", InputCommand::kQuit},
};

// A finite decimal number and nothing else.
bool readNumber(const std::string& word, double& out) {
    if (word.empty()) return false;
    // strtod sets errno on overflow but does not clear it, so an old error would reject a good
    // number. The end pointer rejects "12px", errno rejects "1e999", and isfinite rejects "inf"
    // and "nan", which strtod reads in full.
    errno = 0;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return errno == 0 && end == word.c_str() + word.size() && std::isfinite(out);
}

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

std::string withoutComment(const std::string& line) {
    // The first "#" cuts the line wherever it stands, so the text of echo and type cannot contain
    // one.
    std::string::size_type hash = line.find('#');
    return hash == std::string::npos ? line : line.substr(0, hash);
}

// The text after the command word, without the blanks around it.
std::string commandText(const std::string& line, const std::string& word) {
    // The command is the first word of the line, so the first match is the command itself even if
    // the text repeats it. For "  echo  a  b " the word starts at 2, the text runs from 8 to 11,
    // and "a  b" keeps its inner blanks. For "echo\r" the start is 4 and the end 3, which gives a
    // length of 0 and an empty text.
    std::string::size_type start = line.find(word);
    start = line.find_first_not_of(" \t", start + word.size());
    if (start == std::string::npos) return "";
    std::string::size_type end = line.find_last_not_of(" \t\r");
    return line.substr(start, end - start + 1);
}

bool takesNoArguments(InputCommand::Kind kind) {
    return kind == InputCommand::kBackground || kind == InputCommand::kForeground ||
           kind == InputCommand::kDump || kind == InputCommand::kRequests || kind == InputCommand::kQuit ||
           kind == InputCommand::kUserCentre;
}

// Checks the numeric arguments of one command; empty when they are good.
std::string checkNumbers(const InputCommand& command) {
    const std::vector<double>& n = command.numbers;
    // Indexes n without a bounds check, so the cases below test the count of numbers first.
    auto point = [&](size_t from, size_t count) {
        for (size_t i = from; i < from + count; ++i) {
            if (std::fabs(n[i]) > InputScript::kMaxCoordinate) return false;
        }
        return true;
    };
    auto whole = [](double v) { return std::floor(v) == v; };
    switch (command.kind) {
        case InputCommand::kTap:
            if (n.size() != 2) return "tap takes X Y";
            if (!point(0, 2)) return "point out of range";
            return "";
        case InputCommand::kDrag:
            if (n.size() != 4 && n.size() != 5) return "drag takes X1 Y1 X2 Y2 [STEPS]";
            if (!point(0, 4)) return "point out of range";
            if (n.size() == 5 && (!whole(n[4]) || n[4] < 1 || n[4] > InputScript::kMaxDragSteps))
                return "steps must be a whole number from 1 to 1000";
            return "";
        case InputCommand::kWait:
            if (n.size() != 1) return "wait takes SECONDS";
            if (n[0] < 0 || n[0] > InputScript::kMaxWaitSeconds) return "seconds must be from 0 to 3600";
            return "";
        case InputCommand::kFrames:
            if (n.size() != 1) return "frames takes N";
            if (!whole(n[0]) || n[0] < 0 || n[0] > InputScript::kMaxFrames)
                return "frames must be a whole number from 0 to 1000000";
            return "";
        case InputCommand::kSettle:
            if (n.size() > 1) return "settle takes at most SECONDS";
            // Zero is refused here though wait and frames accept it.
            if (n.size() == 1 && (n[0] <= 0 || n[0] > InputScript::kMaxWaitSeconds))
                return "seconds must be above 0 and at most 3600";
            return "";
        default:
            return "";
    }
}

}  // namespace

bool InputScript::parseLine(const std::string& raw, int lineNumber, InputCommand& out, bool& hasCommand,
                            std::string& error) {
    hasCommand = false;
    error.clear();
    // Returns false so that a caller can set the error and leave in one statement.
    auto fail = [&](const std::string& reason) {
        error = "line " + std::to_string(lineNumber) + ": " + reason;
        return false;
    };
    std::vector<std::string> words = splitWords(withoutComment(raw));
    if (words.empty()) return true;

    const Word* word = nullptr;
    for (const Word& candidate : kWords) {
        if (words[0] == candidate.name) word = &candidate;
    }
    if (!word) return fail("unknown command \"" + words[0] + "\"");

    InputCommand command;
    command.kind = word->kind;
    command.line = lineNumber;
    if (command.kind == InputCommand::kEcho || command.kind == InputCommand::kType) {
        command.text = commandText(withoutComment(raw), words[0]);
        if (command.kind == InputCommand::kType && command.text.empty()) return fail("type takes TEXT");
    } else {
        // Tested before the numbers are read, so "dump x" is told that dump takes no arguments,
        // not that x is no number.
        if (takesNoArguments(command.kind) && words.size() > 1)
            return fail(std::string(name(command.kind)) + " takes no arguments");
        for (size_t i = 1; i < words.size(); ++i) {
            double value = 0;
            if (!readNumber(words[i], value)) return fail("\"" + words[i] + "\" is not a number");
            command.numbers.push_back(value);
        }
        std::string bad = checkNumbers(command);
        if (!bad.empty()) return fail(bad);
        // Defaults go in after the checks, so "drag 0 0 10 10" leaves with five numbers, the last
        // being 5, and settle leaves with one. Code that runs the commands can index them without
        // asking whether the script gave them.
        if (command.kind == InputCommand::kDrag && command.numbers.size() == 4)
            command.numbers.push_back(kDefaultDragSteps);
        if (command.kind == InputCommand::kSettle && command.numbers.empty())
            command.numbers.push_back(kDefaultSettleSeconds);
    }
    // Reached only by a good command; a blank or bad line leaves the caller's out as it was.
    out = command;
    hasCommand = true;
    return true;
}

bool InputScript::parse(const std::string& text, std::vector<InputCommand>& out, std::string& error) {
    out.clear();
    error.clear();
    // Collected apart and swapped in at the end, so a bad line after good ones still leaves out
    // empty.
    std::vector<InputCommand> commands;
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        InputCommand command;
        bool hasCommand = false;
        // Counts blank and comment lines too, so the number in a message matches the script as an
        // editor shows it.
        if (!parseLine(raw, ++lineNumber, command, hasCommand, error)) return false;
        if (hasCommand) commands.push_back(command);
    }
    out.swap(commands);
    return true;
}

const char* InputScript::name(InputCommand::Kind kind) {
    for (const Word& word : kWords) {
        if (word.kind == kind) return word.name;
    }
    return "?";
}
