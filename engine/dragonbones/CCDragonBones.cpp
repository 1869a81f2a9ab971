/*
 * Joins an armature to the engine's node tree: create loads the data through the shared factory
 * and schedules the node, and each update advances the animation, then hands the events it
 * gathered to the listeners. The advance is finished before any handler runs, so a handler that
 * replays, disposes or removes the node cannot disturb it. Because handlers can do so, update and
 * dispatch check the node's state again before going on. The armature object itself stays until
 * the node is destroyed, even after dispose.
 */
#include "dragonbones/CCDragonBones.h"

#include "dragonbones/AnimationEvent.h"
#include "dragonbones/Armature.h"
#include "dragonbones/Cocos2dxFactory.h"
#include "dragonbones/ITextureAtlas.h"
#include "dragonbones/SkeletonData.h"
#include "dragonbones/FrameEvent.h"
#include "platform/CCCommon.h"

namespace dragonBones {

CCDragonBones* CCDragonBones::create(const std::string& skeletonFile, const std::string& atlasFile,
                                     const std::string& dataName, const std::string& armatureName,
                                     const std::string& animationName) {
    Cocos2dxFactory* factory = Cocos2dxFactory::factory();
    std::shared_ptr<const SkeletonData> data = factory->loadSkeleton(skeletonFile, dataName);
    if (!data) return nullptr;
    // A failure from here on leaves the skeleton registered, so a later create with the same
    // non-empty dataName finds it without reading the file.
    ITextureAtlas* atlas = factory->loadAtlas(atlasFile);
    if (!atlas) return nullptr;
    // Where the factory registered the skeleton (see Cocos2dxFactory::loadSkeleton).
    std::string key = dataName.empty() ? data->name : dataName;
    if (key.empty()) key = skeletonFile;
    Armature* armature = factory->buildArmature(armatureName, animationName, key, atlas->getName());
    if (!armature) {
        cocos2d::CCLog("skeleton %s: no armature \"%s\"", skeletonFile.c_str(), armatureName.c_str());
        return nullptr;
    }
    // The node takes ownership of the armature. The autorelease below gives up create's own
    // reference, so the caller must retain the node or add it to a parent to keep it.
    CCDragonBones* node = new CCDragonBones(armature);
    node->init();
    node->scheduleUpdate();
    node->autorelease();
    return node;
}

CCDragonBones::CCDragonBones(Armature* armature) : m_armature(armature) {}

// Defined here, where Armature is a complete type, because unique_ptr must be able to delete it;
// the header only forward-declares the class.
CCDragonBones::~CCDragonBones() = default;

std::string CCDragonBones::describe() {
    std::string text = CCNode::describe() + " armature=" + m_armature->getName();
    if (m_armature->isDisposed()) return text + " disposed";
    const Animation* animation = m_armature->getAnimation();
    if (animation->getMovementID().empty()) return text;
    text += " movement=" + animation->getMovementID();
    if (animation->getIsComplete()) return text + " complete";
    return text + (animation->getIsPlaying() ? " playing" : " stopped");
}

void CCDragonBones::update(float dt) {
    Animation* animation = m_armature->getAnimation();
    std::vector<Animation::Pending> events;
    animation->advanceTime(dt, events);
    if (events.empty()) return;
    // A handler may release this node (remove it from its parent) or replay it.
    retain();
    // Taken after the advance, so that only a change made by a handler differs from it. If the
    // handler of the first of three events replays the movement, the other two are dropped.
    const unsigned int generation = animation->getGeneration();
    for (const Animation::Pending& pending : events) {
        if (m_armature->isDisposed() || !isRunning() || animation->getGeneration() != generation) break;
        dispatch(pending);
    }
    // This may destroy the node, so no member may be touched after it.
    release();
}

Animation* CCDragonBones::getAnimation() {
    return m_armature->getAnimation();
}

void CCDragonBones::gotoAndPlay(const std::string& movementID, float fadeInTime, float duration, float loop,
                                unsigned int layer, const std::string& group, const std::string& fadeOutMode,
                                bool displayControl, bool pauseFadeOut, bool pauseFadeIn) {
    m_armature->getAnimation()->gotoAndPlay(movementID, fadeInTime, duration, loop, layer, group, fadeOutMode,
                                            displayControl, pauseFadeOut, pauseFadeIn);
}

void CCDragonBones::stop() {
    m_armature->getAnimation()->stop();
}

void CCDragonBones::play() {
    m_armature->getAnimation()->play();
}

void CCDragonBones::dispose() {
    m_armature->dispose();
    m_listeners.clear();
    unscheduleUpdate();
}

void CCDragonBones::addEventListener(const std::string& type, const std::string& key,
                                     cocos2d::CCObject* target, cocos2d::SEL_CallFuncND handler) {
    if (!target || !handler || m_armature->isDisposed()) return;
    for (Listener& listener : m_listeners) {
        if (listener.type == type && listener.key == key) {
            // Overwritten in place, so the replacement keeps the first listener's turn in the
            // calling order.
            listener.target = target;
            listener.handler = handler;
            return;
        }
    }
    m_listeners.push_back(Listener{type, key, target, handler});
}

bool CCDragonBones::hasEventListener(const std::string& type) const {
    for (const Listener& listener : m_listeners) {
        if (listener.type == type) return true;
    }
    return false;
}

void CCDragonBones::removeEventListener(const std::string& type, const std::string& key) {
    for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
        if (it->type == type && it->key == key) {
            // addEventListener keeps each pair of type and key unique, so one erase is enough;
            // returning at once avoids using the invalidated iterator.
            m_listeners.erase(it);
            return;
        }
    }
}

// Compares target and handler too: a listener replaced under the same type and key during a
// dispatch no longer matches its copy, so the old target is not called.
bool CCDragonBones::stillListening(const Listener& listener) const {
    for (const Listener& current : m_listeners) {
        if (current.type == listener.type && current.key == listener.key &&
            current.target == listener.target && current.handler == listener.handler)
            return true;
    }
    return false;
}

void CCDragonBones::dispatch(const Animation::Pending& pending) {
    // Handlers may add or remove listeners, which would upset a loop over m_listeners, so the
    // matching ones are copied first. A listener added by a handler hears the next event at the
    // earliest.
    std::vector<Listener> listeners;
    for (const Listener& listener : m_listeners) {
        if (listener.type == pending.type) listeners.push_back(listener);
    }
    for (const Listener& listener : listeners) {
        if (m_armature->isDisposed() || !isRunning()) return;
        if (!stillListening(listener)) continue;
        if (pending.type == FrameEvent::MOVEMENT_FRAME_EVENT) {
            FrameEvent event(pending.type, m_armature.get(), pending.movementID, pending.frameLabel);
            (listener.target->*listener.handler)(this, &event);
        } else {
            AnimationEvent event(pending.type, m_armature.get(), pending.movementID);
            (listener.target->*listener.handler)(this, &event);
        }
    }
}

}  // namespace dragonBones
