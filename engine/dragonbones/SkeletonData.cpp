/*
 * Looks entries up by name and returns pointers into the containers, or null. Callers only borrow
 * them: they last no longer than the data object that holds them.
 */
#include "dragonbones/SkeletonData.h"

namespace dragonBones {

const MovementData* AnimationData::getMovement(const std::string& movementName) const {
    for (const MovementData& movement : movements) {
        // Of two movements with the same name, the first in the list wins.
        if (movement.name == movementName) return &movement;
    }
    return nullptr;
}

const ArmatureData* SkeletonData::getArmature(const std::string& armatureName) const {
    auto found = m_armatures.find(armatureName);
    return found == m_armatures.end() ? nullptr : &found->second;
}

const AnimationData* SkeletonData::getAnimation(const std::string& animationName) const {
    auto found = m_animations.find(animationName);
    return found == m_animations.end() ? nullptr : &found->second;
}

}  // namespace dragonBones
