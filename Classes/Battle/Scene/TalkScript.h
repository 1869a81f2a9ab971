#pragma once
// The lines of one battle talk and which comes next: every touch shows the following line,
// and the touch after the last one ends the talk. A talk without lines ends on the first.
#include <string>
#include <vector>

class TalkScript {
public:
    struct Line {
        int side = 0;  // 1 speaker on the left, 2 on the right
        std::string text;
        std::string speaker;  // image names under "boot/"
        std::string title;
        std::string listener;
    };

    explicit TalkScript(std::vector<Line> lines = {});

    const std::vector<Line>& lines() const { return talk; }
    // The first line when there is one; the next line to show is then the second.
    const Line* start();
    // A touch: the line to show now, or null when the talk has ended.
    const Line* advance();
    bool ended() const { return finished; }

private:
    std::vector<Line> talk;
    size_t nextLine = 0;
    bool finished = false;
};
