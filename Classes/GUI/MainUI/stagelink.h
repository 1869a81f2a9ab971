#pragma once
// Where a drop link hands over to the campaign's stage list: one function, so the hand-over
// changes in one place. Until the stage list is part of the game it logs the stage it would
// open. Main thread only.

// The stage list of `chapter` in `mode` (2 normal stages, 3 elite stages) with `stage`
// selected, framed as a dialog.
void openStageList(int chapter, int mode, int stage);
