#pragma once
// Where a drop link or a mission's go-to hands over to the campaign's stage list: one
// function, so the hand-over lives in one place. Logs the stage it opens. Main thread only.

// The stage list of `chapter` in `mode` (2 normal stages, 3 elite stages) with `stage`
// selected, framed as a dialog.
void openStageList(int chapter, int mode, int stage);
