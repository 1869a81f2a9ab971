#pragma once
// The snapping of the hero carousels (the roster and the leader choice): cells 230 wide in
// a horizontal table; after the last scroll report, once no finger holds it and no fling
// glides, the table settles on the hero cell under the window's centre, and the screen
// lights that hero only when the table rests exactly there (else it snaps again). The screens
// differ only in their timings, passed as a Timing. Stateless; the screens own their timers.

namespace cocos2d {
class CCNode;
namespace extension {
class CCTableView;
}
}  // namespace cocos2d

struct CarouselSnap {
    static constexpr float kCellWidth = 230;
    static constexpr float kCellHeight = 340;

    struct Timing {
        float settle;  // wait after the last scroll report before snapping
        float move;    // the snap's move
        float finish;  // from the snap's start to the selection
    };
    static constexpr Timing kRoster{0.02f, 0.1f, 0.2f};
    static constexpr Timing kLeader{0.1f, 0.05f, 0.06f};
    // A tap on a neighbour: its move and the selection after it.
    static constexpr float kTapMove = 0.5f;
    static constexpr float kTapFinish = 0.6f;

    // The index of the cell under the window's centre for the container's x.
    static int cellUnderCentre(float containerX, float windowWidth);
    // The content x that centres cell `cell`.
    static float snapOffset(int cell, float windowWidth);
    // The content x that centres a cell now at x `cellX` of the container.
    static float centreCellAt(float cellX, float windowWidth);
    // Whether a cell at window x `x` (cell x + container x) is the centred one.
    static bool isCentred(float x, float windowWidth);
    // Whether a cell at window x `x` has left the centre (its light goes).
    static bool leftCentre(float x, float windowWidth);
    // Empty cells at each end, so the first and last heroes can be centred.
    static int endCells(float windowWidth);

    // Takes the light (child `lightTag`, scale back to 1) off every cell that has left the centre.
    static void dropLightsOffCentre(cocos2d::extension::CCTableView* table, int lightTag, float windowWidth);
    // Moves the table so that the cell under the window's centre, kept within cells `first` to
    // `last` (the heroes, not the empty ends), is centred, in `timing.move`.
    static void snapToCentre(cocos2d::extension::CCTableView* table, const Timing& timing, float windowWidth,
                             int first, int last);
    // Whether the table moves now: a finger on it, a fling still gliding, or an animated move.
    static bool isMoving(cocos2d::extension::CCTableView* table);
    // Whether a finger holds the table or a fling still glides: a snap now would be carried off.
    static bool heldOrGliding(cocos2d::extension::CCTableView* table);
    // Whether the table stands still with a cell exactly centred: only then is a hero lit.
    static bool restsCentred(cocos2d::extension::CCTableView* table, float windowWidth);
    // The one cell that carries the light (child `lightTag`), or null.
    static cocos2d::CCNode* litCell(cocos2d::extension::CCTableView* table, int lightTag);
};
