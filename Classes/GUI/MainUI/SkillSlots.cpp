/*
 * Keeps two records of the same arrangement in step: the position inside the copied props, and the
 * slot array that says which positions are taken. The constructor fills both from the stored
 * props, and drop and toggleBattle change both together, so every other lookup can go from a slot
 * through its position to the prop. Once the arrangement has been sent, savedReplyFits compares
 * the reply with the copy and keepIn carries the positions to the stored props.
 */
#include "SkillSlots.h"

#include "platform/CCCommon.h"

SkillSlots::SkillSlots(const google::protobuf::RepeatedPtrField<CharPropsStatus>& props) {
    for (const CharPropsStatus& p : props) {
        entries.push_back(p);
        const int position = p.position();
        if (position >= 1 && position <= kSlots) {
            slots[position - 1] = position;
        } else if (position != 0) {
            // A position the screen cannot show keeps the prop out of battle here.
            cocos2d::CCLog("skills: prop %d at position %d is outside the four slots", p.prop().id(),
                           position);
            entries.back().set_position(0);
        }
    }
}

// The slot array only says that a position is taken; the prop is found by searching the copy for
// that position, and the first match in list order wins.
int SkillSlots::propInSlot(int i) const {
    if (i < 0 || i >= kSlots || slots[i] == -1) return -1;
    for (std::size_t k = 0; k < entries.size(); ++k)
        if (entries[k].position() == slots[i]) return static_cast<int>(k);
    return -1;
}

int SkillSlots::freeSlot() const {
    for (int i = 0; i < kSlots; ++i)
        if (slots[i] == -1) return i;
    return -1;
}

bool SkillSlots::drop(int from, int to) {
    if (from < 0 || from >= kSlots || to < 0 || to >= kSlots || from == to) return false;
    const int source = propInSlot(from);
    if (source < 0) return false;
    // Looked up before the source takes position to + 1, since afterwards the search could find
    // the source itself. A drag from slot 0 to a filled slot 2 gives the source position 3 and the
    // other prop position 1.
    const int target = propInSlot(to);
    entries[source].set_position(to + 1);
    slots[to] = to + 1;
    if (target < 0) {
        slots[from] = -1;
    } else {
        entries[target].set_position(from + 1);
        slots[from] = from + 1;
    }
    return true;
}

bool SkillSlots::toggleBattle(int index) {
    if (index < 0 || index >= static_cast<int>(entries.size())) return false;
    CharPropsStatus& entry = entries[index];
    if (entry.position() == 0) {
        const int f = freeSlot();
        if (f < 0) return false;
        entry.set_position(f + 1);
        slots[f] = f + 1;
        return true;
    }
    const int position = entry.position();
    if (position >= 1 && position <= kSlots) slots[position - 1] = -1;
    entry.set_position(0);
    return true;
}

void SkillSlots::setPropRow(int propId, int propXmlId) {
    for (CharPropsStatus& p : entries)
        if (p.prop().id() == propId) p.mutable_prop()->set_propxmlid(propXmlId);
}

int SkillSlots::indexOf(int propId) const {
    for (std::size_t k = 0; k < entries.size(); ++k)
        if (entries[k].prop().id() == propId) return static_cast<int>(k);
    return -1;
}

std::string SkillSlots::saveText() const {
    std::string text;
    // Props 7 and 9 in slots 0 and 2 give "7,0,9,0".
    for (int i = 0; i < kSlots; ++i) {
        const int k = propInSlot(i);
        if (!text.empty()) text += ",";
        text += std::to_string(k < 0 ? 0 : entries[k].prop().id());
    }
    return text;
}

bool SkillSlots::savedReplyFits(const PropsSaveResp& reply,
                                const google::protobuf::RepeatedPtrField<CharPropsStatus>& stored) const {
    const auto isStored = [&](int id) {
        for (const CharPropsStatus& p : stored)
            if (p.prop().id() == id) return true;
        return false;
    };
    for (const auto* list : {&reply.oldpropsidlist(), &reply.newpropsidlist()})
        for (int id : *list)
            if (id != 0 && !isStored(id)) {
                cocos2d::CCLog("skills: the save reply names prop %d, which is not stored", id);
                return false;
            }
    if (reply.newpropsidlist_size() == 0) return true;
    for (int i = 0; i < reply.newpropsidlist_size(); ++i) {
        // An entry past the fourth is compared with 0, so a longer list passes only with zeros
        // there.
        const int k = i < kSlots ? propInSlot(i) : -1;
        const int sent = k < 0 ? 0 : entries[k].prop().id();
        if (reply.newpropsidlist(i) != sent) {
            cocos2d::CCLog("skills: the save reply puts prop %d in slot %d, the save sent %d",
                           reply.newpropsidlist(i), i + 1, sent);
            return false;
        }
    }
    return true;
}

// Matched by prop id and not by index, so the stored list may have changed its order or grown
// since the copy was made.
void SkillSlots::keepIn(google::protobuf::RepeatedPtrField<CharPropsStatus>* stored) const {
    for (const CharPropsStatus& edited : entries)
        for (CharPropsStatus& p : *stored)
            if (p.prop().id() == edited.prop().id()) p.set_position(edited.position());
}
