#pragma once
// The formation screen's lineup as plain state: the robot id in each of the nine player
// cells, where the hired friend stands, what a drag-and-drop does to the cells and the
// formation text of the start request. Cell i is grid hole i + 1.
#include "mesk.pb.h"

#include <array>
#include <string>

class heros_heros;

class FormationGrid {
public:
    static constexpr int kCells = 9;

    enum class Drop { Back, Swap, Move };

    // Cells from the cached formationArr when it has entries, else fightqArr; at most nine
    // values are read, the rest stay empty.
    void load(const LoginResp& login);
    // The friend's robot id into the first empty cell; its index, or -1 (not shown) when
    // every cell is taken or the id is 0.
    int placeFriend(int robotId);
    // A drop of the icon of `source` on `target` (-1: outside every cell); targetHasIcon
    // says whether the target cell shows an icon. Back leaves the cells as they were.
    Drop drop(int source, int target, bool targetHasIcon);
    // The start request's formation text, "%d" of each of the nine cells joined by commas,
    // whatever the length of formationArr. The cached formationArr's first nine entries take
    // the cells (a shorter list grows to nine; entries past the ninth stay); the friend's cell
    // is written 0 there (it is not the player's hero) and the friend's Robot sex takes its
    // cell index, where the battle layer places it.
    std::string formationText(LoginResp& login, RobotF* hiredFriend);

    int at(int cell) const { return cell >= 0 && cell < kCells ? cells[static_cast<size_t>(cell)] : 0; }
    void set(int cell, int robotId);
    int cellOf(int robotId) const;

    // An NPC's power at a level: d = level - base level, a = atk + atk grow × d, b and c
    // likewise for hit points and speed (32-bit ints), power = a + b / 10 + c / 0.6 in double
    // precision, truncated toward zero.
    static int npcPower(const heros_heros& hero, int level);

private:
    std::array<int, kCells> cells{};
};
