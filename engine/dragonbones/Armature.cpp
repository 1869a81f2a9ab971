/*
 * Copies the name and bones out of the shared skeleton and passes the skeleton on to the
 * animation. After dispose the names stay readable, but the bones are gone.
 */
#include "dragonbones/Armature.h"

namespace dragonBones {

Armature::Armature(std::shared_ptr<const SkeletonData> skeleton, const ArmatureData& data,
                   const AnimationData* animation, const std::string& atlasName)
    : m_name(data.name),
      m_bones(data.bones),
      m_atlasName(atlasName),
      m_animation(std::move(skeleton), animation, data.name) {}

void Armature::dispose() {
    m_disposed = true;
    m_animation.dispose();
    m_bones.clear();
}

}  // namespace dragonBones
