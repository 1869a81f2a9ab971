/*
 * Holds the battle formation as robot ids by cell, 0 meaning empty. The cells are loaded from the
 * login reply, edited by placing and dragging, and reach the reply again only through
 * formationText, which also returns them as text. npcPower stands apart and reads no cell.
 */
#include "FormationGrid.h"

#include "heros_heros.h"

#include <cstdio>

void FormationGrid::load(const LoginResp& login) {
    cells.fill(0);
    // The fallback list serves only when the first is empty; a first list holding nothing but
    // zeros still wins.
    const auto& source = login.formationarr_size() > 0 ? login.formationarr() : login.fightqarr();
    for (int i = 0; i < source.size() && i < kCells; ++i) cells[static_cast<size_t>(i)] = source.Get(i);
}

int FormationGrid::placeFriend(int robotId) {
    if (robotId == 0) return -1;
    for (int i = 0; i < kCells; ++i) {
        if (cells[static_cast<size_t>(i)] == 0) {
            cells[static_cast<size_t>(i)] = robotId;
            return i;
        }
    }
    return -1;
}

FormationGrid::Drop FormationGrid::drop(int source, int target, bool targetHasIcon) {
    if (source < 0 || source >= kCells || target < 0 || target >= kCells || target == source)
        return Drop::Back;
    // Ids trade places in both cases, so a move onto an empty cell carries its 0 back to the
    // source; targetHasIcon only picks the result.
    std::swap(cells[static_cast<size_t>(source)], cells[static_cast<size_t>(target)]);
    return targetHasIcon ? Drop::Swap : Drop::Move;
}

std::string FormationGrid::formationText(LoginResp& login, RobotF* hiredFriend) {
    const int friendId = hiredFriend ? hiredFriend->robot().id() : 0;
    // The grid has nine cells whatever the stored list's length: a shorter list grows to nine,
    // so that no cell (the friend's least of all) is left out; entries past the ninth are not
    // the grid's and stay.
    while (login.formationarr_size() < kCells) login.add_formationarr(0);
    std::string text;
    for (int i = 0; i < kCells; ++i) {
        const int value = at(i);
        // The friend stays in the text but is stored as 0, and the sex field carries its cell:
        // friend 77 in cell 2 gives "5,0,77,...", a stored 0 and sex 2.
        if (hiredFriend && friendId != 0 && value == friendId) {
            hiredFriend->mutable_robot()->set_sex(i);
            login.set_formationarr(i, 0);
        } else {
            login.set_formationarr(i, value);
        }
        char part[24];
        std::snprintf(part, sizeof part, i == 0 ? "%d" : ",%d", value);
        text += part;
    }
    return text;
}

void FormationGrid::set(int cell, int robotId) {
    if (cell >= 0 && cell < kCells) cells[static_cast<size_t>(cell)] = robotId;
}

// The lowest match wins, so id 0 finds the first empty cell.
int FormationGrid::cellOf(int robotId) const {
    for (int i = 0; i < kCells; ++i)
        if (cells[static_cast<size_t>(i)] == robotId) return i;
    return -1;
}

int FormationGrid::npcPower(const heros_heros& hero, int level) {
    // Growth counts from the hero's starting level: level 12 with a start of 10 adds two steps.
    const int d = level - hero._level_begin;
    const int a = hero._atk_initial + hero._atk_grow * d;
    const int b = hero._hp_initial + hero._hp_grow * d;
    const int c = hero._spd_initial + hero._spd_grow * d;
    return heros_heros::fightPower(a, b, c);
}
