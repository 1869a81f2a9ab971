#pragma once
// The four battle slots of the skills screen as a working copy of the player's props: drags
// and battle buttons edit the copy; the stored login takes the arrangement sent when the
// server accepts a save, or as it stands when the player goes back. Slot i (0 to 3) holds i + 1
// while a prop sits in it, -1 while empty; a prop in slot i has position i + 1.
// Plain state; main thread only.
#include "mesk.pb.h"

#include <array>
#include <string>
#include <vector>

class SkillSlots {
public:
    static constexpr int kSlots = 4;

    // A copy of the stored props, in their order.
    explicit SkillSlots(const google::protobuf::RepeatedPtrField<CharPropsStatus>& props);

    const std::vector<CharPropsStatus>& props() const { return entries; }
    int slot(int i) const { return i >= 0 && i < kSlots ? slots[i] : -1; }
    // The index in props() of the prop in slot i, or -1.
    int propInSlot(int i) const;
    // The first empty slot, or -1 when all four are filled.
    int freeSlot() const;
    // A drag of slot `from` dropped on slot `to`: move, or swap with the prop there. An empty
    // source, a bad index or the same slot change nothing. True when something moved.
    bool drop(int from, int to);
    // The battle button of prop `index`: out of its slot, or into the first free one. False
    // (nothing changes) for a bad index or when a prop out of battle finds every slot full.
    bool toggleBattle(int index);
    // An upgraded prop's new props_props row, on every entry with the prop id.
    void setPropRow(int propId, int propXmlId);
    // The index in props() of the prop with the id, or -1.
    int indexOf(int propId) const;
    // The save request's text: four entries, the prop id or 0, joined by commas.
    std::string saveText() const;
    // Whether a save reply accepts this arrangement: every prop its lists name is a stored one,
    // and its new list, when it carries one, holds this arrangement's four slots (a longer list
    // only zeros beyond them). A reply without lists accepts the arrangement as sent.
    bool savedReplyFits(const PropsSaveResp& reply,
                        const google::protobuf::RepeatedPtrField<CharPropsStatus>& stored) const;
    // The copy's positions written into the stored props of the same prop id.
    void keepIn(google::protobuf::RepeatedPtrField<CharPropsStatus>* stored) const;

private:
    std::vector<CharPropsStatus> entries;
    std::array<int, kSlots> slots{-1, -1, -1, -1};
};
