/*
 * Defines the type string by which CCDragonBones::dispatch chooses FrameEvent over AnimationEvent.
 */
#include "dragonbones/FrameEvent.h"

namespace dragonBones {

const std::string FrameEvent::MOVEMENT_FRAME_EVENT = "movementFrameEvent";

}  // namespace dragonBones
