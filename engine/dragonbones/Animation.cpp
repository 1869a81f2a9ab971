/*
 * Moves a position, counted in frames, through one movement and reports what it passes.
 * gotoAndPlay() looks the movement up and resets the playback state; advanceTime() then adds the
 * scaled time and appends labels and loop ends to the caller's list, calling no listener itself.
 * stop() and play() only switch a flag, so position and loop count survive a pause. After
 * dispose() the movement pointers are null, and starting, resuming or advancing does nothing.
 */
#include "dragonbones/Animation.h"

#include <algorithm>

#include "dragonbones/AnimationEvent.h"
#include "dragonbones/FrameEvent.h"
#include "dragonbones/SkeletonData.h"
#include "platform/CCCommon.h"

namespace dragonBones {

namespace {
// Float frame times may fall a hair short of a frame boundary they reached.
const double kFrameTolerance = 1e-3;
// Bound on loop ends in one advance, for very short movements under a very long frame.
const int kMaxLoopsPerAdvance = 1000;
}  // namespace

const std::string Animation::SAME_LAYER_AND_GROUP = "sameLayerAndGroup";

Animation::Animation(std::shared_ptr<const SkeletonData> skeleton, const AnimationData* animation,
                     const std::string& armatureName)
    : m_skeleton(std::move(skeleton)), m_animation(animation), m_armatureName(armatureName) {}

void Animation::gotoAndPlay(const std::string& movementID, float /*fadeInTime*/, float duration, float loop,
                            unsigned int /*layer*/, const std::string& /*group*/,
                            const std::string& /*fadeOutMode*/, bool /*displayControl*/,
                            bool /*pauseFadeOut*/, bool /*pauseFadeIn*/) {
    if (m_disposed) return;
    const MovementData* movement = m_animation ? m_animation->getMovement(movementID) : nullptr;
    if (!movement) {
        if (m_unknownLogged.insert(movementID).second) {
            cocos2d::CCLog("armature %s: no movement \"%s\"", m_armatureName.c_str(), movementID.c_str());
        }
        return;
    }
    m_movement = movement;
    m_movementID = movementID;
    m_position = 0;
    m_speed = 1;
    if (duration > 0 && movement->duration > 0 && m_skeleton->frameRate > 0) {
        // Natural length in seconds over the wanted length: 40 frames at 20 a second last 2 s, so
        // a duration of 1 gives speed 2, and one second then advances 1 * 20 * 2 = 40 frames.
        m_speed = movement->duration / m_skeleton->frameRate / duration;
    }
    // NaN has to be caught first: it is not below zero, and converting it to int is undefined.
    // Other counts are truncated, so 2.7 plays twice.
    if (std::isnan(loop)) {
        m_loops = movement->loop ? 0 : 1;
    } else {
        m_loops = loop < 0 ? 1 : static_cast<int>(loop);
    }
    m_loopsDone = 0;
    m_nextFrame = 0;
    m_started = false;
    m_playing = true;
    m_complete = false;
    ++m_generation;
}

void Animation::stop() {
    m_playing = false;
}

void Animation::play() {
    if (m_movement && !m_complete && !m_disposed) m_playing = true;
}

bool Animation::getIsPlaying() const {
    return m_playing && !m_complete;
}

std::vector<std::string> Animation::getMovementList() const {
    std::vector<std::string> names;
    if (m_animation && !m_disposed) {
        for (const MovementData& movement : m_animation->movements) names.push_back(movement.name);
    }
    return names;
}

void Animation::advanceTime(float seconds, std::vector<Pending>& out) {
    if (m_disposed || !m_movement || !m_playing || m_complete) return;
    if (!m_started) {
        m_started = true;
        seconds = 0;
    }
    if (seconds > 0) m_position += seconds * m_skeleton->frameRate * m_speed;
    const double length = m_movement->duration;
    for (int loops = 0; loops < kMaxLoopsPerAdvance; ++loops) {
        // The cursor stops at the first frame not yet reached, so frames must be sorted by start;
        // it also keeps a label from firing twice in one loop.
        while (m_nextFrame < m_movement->frames.size() &&
               m_movement->frames[m_nextFrame].start <= m_position + kFrameTolerance) {
            const MovementFrameData& frame = m_movement->frames[m_nextFrame++];
            if (!frame.event.empty()) {
                out.push_back(Pending{FrameEvent::MOVEMENT_FRAME_EVENT, m_movementID, frame.event});
            }
        }
        if (m_position + kFrameTolerance < length) return;
        ++m_loopsDone;
        // With m_loops at 2, the first end reports LOOP_COMPLETE and the second COMPLETE; at 0
        // this branch is never taken.
        if (m_loops != 0 && m_loopsDone >= m_loops) {
            out.push_back(Pending{AnimationEvent::COMPLETE, m_movementID, ""});
            // Overshoot is dropped at the final end, so a finished movement reads exactly its
            // length.
            m_position = length;
            m_complete = true;
            m_playing = false;
            return;
        }
        out.push_back(Pending{AnimationEvent::LOOP_COMPLETE, m_movementID, ""});
        // Overshoot carries into the next loop: at position 12 of 10 it becomes 2, and the next
        // pass fires the labels up to frame 2. The clamp covers an end reached through the
        // tolerance, where the difference is slightly negative.
        m_position = length > 0 ? std::max(0.0, m_position - length) : 0;
        m_nextFrame = 0;
        // An empty looping movement ends once per advance.
        if (length <= 0) return;
    }
}

void Animation::dispose() {
    m_disposed = true;
    m_playing = false;
    // Both raw pointers lead into data owned by m_skeleton, so they are cleared along with the
    // reference that keeps it alive.
    m_movement = nullptr;
    m_movementID.clear();
    m_animation = nullptr;
    m_skeleton.reset();
    ++m_generation;
}

}  // namespace dragonBones
