#pragma once
// Whether the player has reached a campaign stage, read from the stored login reply: the
// one check behind every "go to the stage" button. Chapters and stages count from 1; a
// chapter or stage below 1 (a broken drop list or a missing stage row) is never reached.
class LoginResp;

// type 1: the chapter's normal stages; any other type: its elite stages.
bool ispassCharpter(const LoginResp* login, int chapter, int stage, int type);
// The same on the stored login reply (false before login).
bool ispassCharpter(int chapter, int stage, int type);
