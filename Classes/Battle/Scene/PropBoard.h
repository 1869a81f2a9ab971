#pragma once
// The rules of the in-battle bar's four prop slots and the sun the player holds: what a
// press costs, which slots it locks, when a slot becomes usable again. The bar's nodes show
// this state and run the timed parts (cooldown and 2.0 s lock overlays), calling back here
// when each ends. Slots are numbered 1 to 4.
#include "props_props.h"

#include <array>
#include <optional>

class PropBoard {
public:
    static constexpr int kSlots = 4;
    static constexpr float kLockSeconds = 2.0f;
    static constexpr int kSheepKind = 2;

    struct Slot {
        // Empty when the slot has no prop, or its props_props row is missing.
        std::optional<props_props> prop;
        bool masked = true;
        bool cooldownVisible = true;
        bool cooldownPaused = false;
        bool locked = false;
        bool enabled = false;
        bool sparkle = false;
        bool sparkleHidden = false;

        int cost() const { return prop ? prop->_consume_num : 0; }
        int kind() const { return prop ? prop->_type : 0; }
    };

    // Closed: no round runs (before round 1, between the rounds, after the fight).
    enum class Press { NoProp, Closed, Unaffordable, SheepRefused, Used };

    // A prop row for slot 1 to 4; column 4 takes the slot number.
    void setProp(int slot, const props_props& row);
    Slot* slot(int number);
    const Slot* slot(int number) const;

    int sun = 0;
    int round = 0;
    bool tutorial = false;
    // A round runs: presses count and slots may become usable. Between the rounds and after
    // the fight no end of a cooldown or a lock, and no refresh, makes a slot usable.
    bool open = false;

    // A press of slot's button. Used: the slot's cooldown restarts shown, the pressed button
    // is disabled and loses its sparkle; outside the tutorial every other slot is locked for
    // 2.0 s (button off, cooldown and sparkle hidden and paused); in the tutorial the pressed
    // slot is masked instead. The bar's prop handler then pays the sun and applies the prop.
    Press press(int slot);
    // Pays the prop of the slot when affordable (and then refreshes); false otherwise.
    bool pay(int slot);
    // The counter's refresh: red and masked when unaffordable; otherwise a masked, idle slot
    // (not a sheep in round 2) is made usable. Never disables a button.
    void refresh();
    bool affordable(int slot) const;
    bool sheepInBossRound(int slot) const;
    // The slot's cooldown overlay ran out (not in the tutorial): usable when affordable.
    void cooldownEnd(int slot);
    // The 2.0 s lock of the slot ended: usable when neither masked nor cooling down; a
    // hidden cooldown goes on running.
    void lockEnd(int slot);
    // A slot made usable by the tutorial's script.
    void makeUsable(int slot);

private:
    std::array<Slot, kSlots> slots;
};
