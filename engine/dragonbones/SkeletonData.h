#pragma once
// What a skeleton file says: its frame rate, the armatures with their bones, and the
// movement sets (one per armature name) with each movement's length, loop flag and the
// movement frames that carry event labels. Lengths are in frames of the file's rate.
#include <map>
#include <string>
#include <vector>

namespace dragonBones {

struct BoneData {
    std::string name;
    std::string parent;
    // The atlas sub-texture the bone shows; empty when it shows none.
    std::string display;
};

struct ArmatureData {
    std::string name;
    std::vector<BoneData> bones;
};

// A stretch of a movement; its event label (may be empty) fires when playback reaches
// the stretch's first frame.
struct MovementFrameData {
    int start = 0;
    int duration = 0;
    std::string event;
};

struct MovementData {
    std::string name;
    int duration = 0;
    // Fade-in length; the headless runtime blends nothing, so it is only kept.
    int durationTo = 0;
    bool loop = false;
    std::vector<MovementFrameData> frames;
};

struct AnimationData {
    std::string name;
    // In file order; the first is the armature's first movement.
    std::vector<MovementData> movements;
    const MovementData* getMovement(const std::string& name) const;
};

class SkeletonData {
public:
    std::string name;
    float frameRate = 0;

    void addArmature(const ArmatureData& armature) { m_armatures[armature.name] = armature; }
    void addAnimation(const AnimationData& animation) { m_animations[animation.name] = animation; }
    // Null when the file has none of that name.
    const ArmatureData* getArmature(const std::string& name) const;
    const AnimationData* getAnimation(const std::string& name) const;
    const std::map<std::string, ArmatureData>& getArmatures() const { return m_armatures; }

private:
    std::map<std::string, ArmatureData> m_armatures;
    std::map<std::string, AnimationData> m_animations;
};

}  // namespace dragonBones
