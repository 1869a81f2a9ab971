#pragma once
// Plays one armature's movements on time it is given (advanceTime), as plain state: the
// armature node feeds it the scheduler's frame time and sends the events it reports.
//
// Timing: the first advance after gotoAndPlay starts the movement's clock without counting
// its delta (as the engine's actions do), so a movement of N frames at R frames a second
// reaches its end N / R seconds after that first advance. A labelled movement frame fires
// on the advance that reaches its first frame (a label on frame 0 fires on the first
// advance); labels fire before the end of the same advance. Headless, nothing is blended:
// fade-in, layer, group, fade-out mode, display control and the pause flags are taken and
// ignored, and a new movement replaces the playing one at once.
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace dragonBones {

struct AnimationData;
struct MovementData;
class SkeletonData;

class Animation {
public:
    static const std::string SAME_LAYER_AND_GROUP;

    // What one advance produced, in order: a label of the movement, or its end.
    struct Pending {
        std::string type;
        std::string movementID;
        std::string frameLabel;
    };

    // `animation` may be null (an armature without movements); `skeleton` keeps it alive.
    Animation(std::shared_ptr<const SkeletonData> skeleton, const AnimationData* animation,
              const std::string& armatureName);

    // Starts the named movement from its first frame. Negative fadeInTime and duration
    // (seconds) take the movement's own; a positive duration stretches the movement to it.
    // loop NaN takes the movement's loop flag (for ever, or once), 0 loops for ever, n > 0
    // plays n times, a negative count once. An unknown name changes nothing and is logged
    // once per name.
    void gotoAndPlay(const std::string& movementID, float fadeInTime = -1, float duration = -1,
                     float loop = NAN, unsigned int layer = 0, const std::string& group = "",
                     const std::string& fadeOutMode = SAME_LAYER_AND_GROUP, bool displayControl = true,
                     bool pauseFadeOut = true, bool pauseFadeIn = true);
    // Holds the movement where it is; play() goes on from there. A finished movement
    // stays finished.
    void stop();
    void play();
    bool getIsPlaying() const;
    bool getIsComplete() const { return m_complete; }
    // The movement started last; empty before the first and after dispose.
    const std::string& getMovementID() const { return m_movementID; }
    // Every movement's name, in file order.
    std::vector<std::string> getMovementList() const;
    // Frames played in the current loop.
    double getCurrentFrame() const { return m_position; }
    // Changes with every gotoAndPlay and dispose, so a sender can tell its events went stale.
    unsigned int getGeneration() const { return m_generation; }

    void advanceTime(float seconds, std::vector<Pending>& out);

    // Stops for good and lets the movement data go.
    void dispose();
    bool isDisposed() const { return m_disposed; }

private:
    std::shared_ptr<const SkeletonData> m_skeleton;
    const AnimationData* m_animation;  // held by m_skeleton
    std::string m_armatureName;
    const MovementData* m_movement = nullptr;  // held by m_skeleton
    std::string m_movementID;
    std::set<std::string> m_unknownLogged;
    double m_position = 0;  // frames
    double m_speed = 1;
    int m_loops = 1;  // 0: for ever
    int m_loopsDone = 0;
    size_t m_nextFrame = 0;
    bool m_started = false;
    bool m_playing = false;
    bool m_complete = false;
    bool m_disposed = false;
    unsigned int m_generation = 0;
};

}  // namespace dragonBones
