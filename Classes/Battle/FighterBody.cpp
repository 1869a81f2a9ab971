/*
 * Plays a figure's movements and passes their events to one handler, whether or not the art is
 * there. gotoAndPlay uses the armature when it knows the movement and otherwise builds a timed
 * sequence on m_clock. Both sources end in fire, so the handler cannot tell them apart. stop and
 * play act on both, and dispose shuts both down.
 */
#include "FighterBody.h"

#include "BattleCall.h"
#include "actions/CCActionInterval.h"
#include "dragonbones/AnimationEvent.h"
#include "dragonbones/CCDragonBones.h"
#include "dragonbones/FrameEvent.h"
#include "missingart.h"

#include <algorithm>

using namespace cocos2d;
using dragonBones::AnimationEvent;
using dragonBones::CCDragonBones;
using dragonBones::FrameEvent;

namespace {

// One default movement: how long it lasts and, if label is not empty, when its frame label falls.
struct StandIn {
    const char* movement;
    float length;  // 0: loops, never completes
    const char* label;
    float labelAt;
};

// Lengths of typical figures at 24 frames per second.
constexpr StandIn kStandIns[] = {
    {"stand", 0, "", 0},          {"win", 0, "", 0},       {"anger", 0, "", 0},
    {"attack", 0.5f, "a", 0.25f}, {"ready", 0.25f, "", 0}, {"attacked", 0.4f, "", 0},
    {"skill", 0.75f, "s", 0.4f},  {"treat", 0.75f, "", 0},
};
// Used for a name that is not in the table: it completes after half a second and fires no label.
constexpr float kEffectLength = 0.5f;

const StandIn* standInOf(const std::string& movement) {
    for (const StandIn& s : kStandIns)
        if (movement == s.movement) return &s;
    return nullptr;
}

}  // namespace

float FighterBody::standInLength(const std::string& movement) {
    const StandIn* s = standInOf(movement);
    return s ? s->length : kEffectLength;
}

FighterBody* FighterBody::create(const std::string& folder, const std::string& name) {
    FighterBody* body = new FighterBody();
    body->init();
    body->autorelease();
    body->m_clock = CCNode::create();
    body->addChild(body->m_clock);
    std::string skeleton = folder + "/" + name + "_skeleton.xml";
    if (!name.empty() && !missingart::known(skeleton)) {
        body->m_armature =
            CCDragonBones::create(skeleton, folder + "/" + name + "_texture.xml", name, name, "");
        if (body->m_armature) {
            body->addChild(body->m_armature);
            body->m_armature->addEventListener(AnimationEvent::COMPLETE, "body", body,
                                               callfuncND_selector(FighterBody::onArmatureEvent));
            body->m_armature->addEventListener(FrameEvent::MOVEMENT_FRAME_EVENT, "body", body,
                                               callfuncND_selector(FighterBody::onArmatureEvent));
        } else {
            missingart::note(skeleton, "battle", "the figure is not drawn; its movements keep their times");
        }
    }
    return body;
}

FighterBody::~FighterBody() = default;

void FighterBody::gotoAndPlay(const std::string& movement) {
    if (m_disposed) return;
    m_movement = movement;
    // The old timeline goes first, or the end of the previous movement could still fire during the
    // new one. The resume undoes an earlier stop().
    m_clock->stopAllActions();
    m_clock->resumeSchedulerAndActions();
    if (m_armature) {
        std::vector<std::string> list = m_armature->getAnimation()->getMovementList();
        if (std::find(list.begin(), list.end(), movement) != list.end()) {
            m_armature->gotoAndPlay(movement);
            return;
        }
        // The armature lacks this movement, so it is halted and the clock supplies the events.
        m_armature->stop();
    }
    playStandIn(movement);
}

void FighterBody::playStandIn(const std::string& movement) {
    const StandIn* s = standInOf(movement);
    float length = s ? s->length : kEffectLength;
    if (length <= 0) return;
    CCArray* steps = CCArray::create();
    float at = 0;
    if (s && s->label[0]) {
        std::string label = s->label;
        steps->addObject(CCDelayTime::create(s->labelAt));
        // The strings are captured by value because the call runs long after this function's
        // arguments are gone.
        steps->addObject(BattleCall::create([this, movement, label] { fire(false, movement, label); }));
        at = s->labelAt;
    }
    steps->addObject(CCDelayTime::create(length - at));
    steps->addObject(BattleCall::create([this, movement] { fire(true, movement, ""); }));
    m_clock->runAction(CCSequence::create(steps));
}

void FighterBody::stop() {
    if (m_armature) m_armature->stop();
    m_clock->pauseSchedulerAndActions();
}

void FighterBody::play() {
    if (m_disposed) return;
    if (m_armature) m_armature->play();
    m_clock->resumeSchedulerAndActions();
}

// The flag is set before anything is stopped, so an event raised during the shutdown is dropped by
// fire. It also keeps gotoAndPlay and play from starting the figure again.
void FighterBody::dispose() {
    m_disposed = true;
    m_handler = nullptr;
    m_clock->stopAllActions();
    if (m_armature) m_armature->dispose();
}

// Translates armature events into the handler's form: a frame event carries its label, a
// completion an empty one. Other event types are ignored.
void FighterBody::onArmatureEvent(CCNode*, void* data) {
    auto* event = static_cast<dragonBones::Event*>(data);
    if (event->getType() == FrameEvent::MOVEMENT_FRAME_EVENT) {
        auto* frame = static_cast<FrameEvent*>(event);
        fire(false, frame->getMovementID(), frame->getFrameLabel());
    } else if (event->getType() == AnimationEvent::COMPLETE) {
        fire(true, static_cast<AnimationEvent*>(event)->getMovementID(), "");
    }
}

void FighterBody::fire(bool complete, const std::string& movement, const std::string& label) {
    if (m_disposed || !m_handler) return;
    // A copy: the handler may dispose this body.
    Handler handler = m_handler;
    handler(complete, movement, label);
}
