#pragma once
// An armature built from skeleton data: its bones and its animation. The armature node
// (CCDragonBones) owns it; the skeleton data is shared with the factory, so freeing the
// factory's data leaves a built armature playing.
#include <memory>
#include <string>
#include <vector>

#include "dragonbones/Animation.h"
#include "dragonbones/SkeletonData.h"

namespace dragonBones {

class Armature {
public:
    Armature(std::shared_ptr<const SkeletonData> skeleton, const ArmatureData& data,
             const AnimationData* animation, const std::string& atlasName);

    const std::string& getName() const { return m_name; }
    const std::vector<BoneData>& getBones() const { return m_bones; }
    const std::string& getTextureAtlasName() const { return m_atlasName; }
    Animation* getAnimation() { return &m_animation; }

    // Stops the animation for good; the node then sends no more events.
    void dispose();
    bool isDisposed() const { return m_disposed; }

private:
    std::string m_name;
    std::vector<BoneData> m_bones;
    std::string m_atlasName;
    Animation m_animation;
    bool m_disposed = false;
};

}  // namespace dragonBones
