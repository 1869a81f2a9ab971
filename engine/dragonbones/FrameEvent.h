#pragma once
// Sent when the playing movement reaches a movement frame that carries an event label
// ("a", "s", ...).
#include "dragonbones/Event.h"

namespace dragonBones {

class FrameEvent : public Event {
public:
    static const std::string MOVEMENT_FRAME_EVENT;

    FrameEvent(const std::string& type_, Armature* armature_, const std::string& movementID_,
               const std::string& frameLabel_)
        : Event(type_, armature_), movementID(movementID_), frameLabel(frameLabel_) {}
    const std::string& getMovementID() const { return movementID; }
    const std::string& getFrameLabel() const { return frameLabel; }

    std::string movementID;
    std::string frameLabel;
};

}  // namespace dragonBones
