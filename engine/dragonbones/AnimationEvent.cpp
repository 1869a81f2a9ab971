/*
 * Defines the type strings by which listeners are matched to movement-end events.
 */
#include "dragonbones/AnimationEvent.h"

namespace dragonBones {

const std::string AnimationEvent::COMPLETE = "complete";
const std::string AnimationEvent::LOOP_COMPLETE = "loopComplete";

}  // namespace dragonBones
