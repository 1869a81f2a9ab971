/*
 * Keeps the state of the prop slots and decides what a press, a payment or the end of a timed
 * overlay does to it. A press changes only slot flags; the sun is taken by a separate pay call,
 * which then refreshes the slots against the new balance. No time is counted here, so the caller
 * must report through cooldownEnd and lockEnd when its timers run out.
 */
#include "PropBoard.h"

void PropBoard::setProp(int number, const props_props& row) {
    if (Slot* s = slot(number)) {
        s->prop = row;
        s->prop->_level = number;
    }
}

PropBoard::Slot* PropBoard::slot(int number) {
    // Numbers start at 1 and indexes at 0: slot 4 is index 3, while 0 and 5 give null.
    return number >= 1 && number <= kSlots ? &slots[static_cast<size_t>(number - 1)] : nullptr;
}

const PropBoard::Slot* PropBoard::slot(int number) const {
    return number >= 1 && number <= kSlots ? &slots[static_cast<size_t>(number - 1)] : nullptr;
}

bool PropBoard::affordable(int number) const {
    const Slot* s = slot(number);
    return s && s->prop && s->cost() <= sun;
}

bool PropBoard::sheepInBossRound(int number) const {
    const Slot* s = slot(number);
    return s && s->prop && s->kind() == kSheepKind && round == props_props::kBossRound;
}

PropBoard::Press PropBoard::press(int number) {
    Slot* pressed = slot(number);
    // The refusals come before the first flag change, so a refused press leaves the board as it
    // was.
    if (!pressed || !pressed->prop) return Press::NoProp;
    if (!open) return Press::Closed;
    if (!affordable(number)) return Press::Unaffordable;
    if (sheepInBossRound(number)) return Press::SheepRefused;
    pressed->cooldownVisible = true;
    pressed->cooldownPaused = false;
    if (!tutorial) {
        for (int other = 1; other <= kSlots; ++other) {
            Slot* s = slot(other);
            if (other == number || !s->prop) continue;
            s->locked = true;
            s->enabled = false;
            if (s->cooldownVisible) {
                s->cooldownVisible = false;
                s->cooldownPaused = true;
            }
            if (s->sparkle) s->sparkleHidden = true;
        }
    }
    pressed->enabled = false;
    if (tutorial) pressed->masked = true;
    pressed->sparkle = false;
    pressed->sparkleHidden = false;
    return Press::Used;
}

bool PropBoard::pay(int number) {
    if (!affordable(number)) return false;
    sun -= slot(number)->cost();
    refresh();
    return true;
}

void PropBoard::refresh() {
    for (int number = 1; number <= kSlots; ++number) {
        Slot* s = slot(number);
        if (!s->prop) continue;
        // With 60 sun, paying 50 leaves 10, which masks each prop costing more than 10. The mask
        // also marks the slot for the branch below once the sun suffices.
        if (!affordable(number)) {
            s->masked = true;
            s->sparkle = false;
            continue;
        }
        if (!open || !s->masked || sheepInBossRound(number)) continue;
        if (!s->cooldownVisible) {
            s->enabled = true;
            s->masked = false;
            s->sparkle = true;
        } else if (s->cooldownVisible) {
            s->sparkle = false;
        }
    }
}

void PropBoard::cooldownEnd(int number) {
    Slot* s = slot(number);
    if (!s || !s->prop || tutorial) return;
    s->cooldownVisible = false;
    s->cooldownPaused = false;
    // The cooldown flags are cleared before this exit, so a later refresh finds a masked slot idle
    // and can make it usable.
    if (!open || !affordable(number)) return;
    s->masked = false;
    s->enabled = true;
    s->sparkle = true;
}

void PropBoard::lockEnd(int number) {
    Slot* s = slot(number);
    if (!s || !s->prop) return;
    s->locked = false;
    if (open && !s->masked && !s->cooldownVisible) {
        s->enabled = true;
        s->sparkle = true;
        s->sparkleHidden = false;
    }
    // A cooldown hidden by the lock runs on unseen until it ends; the slot is usable meanwhile.
    s->cooldownPaused = false;
}

void PropBoard::makeUsable(int number) {
    Slot* s = slot(number);
    if (!s || !s->prop) return;
    s->masked = false;
    s->cooldownVisible = false;
    s->enabled = true;
}
