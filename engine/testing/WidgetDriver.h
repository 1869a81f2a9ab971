#pragma once
// Widget gestures for tests and scripted runs, on top of a TestDriver: taps on controls and
// table cells, drags of scroll views and typing into edit boxes. Every gesture goes through the window and
// the touch dispatcher like a finger would, so priorities, swallowing and visibility apply. A widget that is
// not part of the running scene is refused with a log line.
#include <string>

#include "cocoa/CCGeometry.h"
#include "testing/TestDriver.h"

namespace cocos2d {

class CCNode;

namespace extension {
class CCControl;
class CCEditBox;
class CCScrollView;
class CCTableView;
}  // namespace extension

namespace headless {

// The middle of the node's content, in world (GL design) space.
CCPoint worldCentreOf(CCNode* node);

// Down and up at the middle of the control.
bool tapControl(TestDriver& driver, extension::CCControl* control);

// Down at the middle of the view rectangle, moves in steps (one frame after each) to the
// point delta away, up there. Mind that the move that starts a drag scrolls nothing.
bool dragScrollView(TestDriver& driver, extension::CCScrollView* view, const CCPoint& delta, int steps = 5);

// Down and up at the middle of the cell shown for the index; false when it is not shown.
bool tapTableCell(TestDriver& driver, extension::CCTableView* table, unsigned int idx);

// Types into an edit box as a player would: taps it when its keyboard is not open yet
// (begin), types the text one UTF-8 character at a time (a change per accepted character;
// characters past the maximum length are dropped, as the keyboard drops them), then, when
// asked, presses return (end, return). False, with a log line, when the box is not on stage
// or the tap did not open its keyboard (covered, disabled or hidden).
bool typeText(TestDriver& driver, extension::CCEditBox* box, const std::string& text,
              bool pressReturn = true);

}  // namespace headless
}  // namespace cocos2d
