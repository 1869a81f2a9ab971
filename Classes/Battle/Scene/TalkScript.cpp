/*
 * Steps through a talk by index: start returns the first line, and advance the following ones
 * until null ends the talk.
 */
#include "TalkScript.h"

#include <utility>

TalkScript::TalkScript(std::vector<Line> lines) : talk(std::move(lines)) {}

const TalkScript::Line* TalkScript::start() {
    if (talk.empty()) return nullptr;
    nextLine = 1;
    return &talk.front();
}

const TalkScript::Line* TalkScript::advance() {
    if (finished) return nullptr;
    if (nextLine < talk.size()) return &talk[nextLine++];
    finished = true;
    return nullptr;
}
