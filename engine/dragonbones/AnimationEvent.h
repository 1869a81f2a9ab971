#pragma once
// Sent when a movement ends: COMPLETE once a movement that does not loop (or has played
// its given number of loops) reaches its end, LOOP_COMPLETE at the end of every other loop.
// A movement that loops for ever therefore never sends COMPLETE.
#include "dragonbones/Event.h"

namespace dragonBones {

class AnimationEvent : public Event {
public:
    static const std::string COMPLETE;
    static const std::string LOOP_COMPLETE;

    AnimationEvent(const std::string& type_, Armature* armature_, const std::string& movementID_)
        : Event(type_, armature_), movementID(movementID_) {}
    const std::string& getMovementID() const { return movementID; }

    std::string movementID;
};

}  // namespace dragonBones
