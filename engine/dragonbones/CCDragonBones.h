#pragma once
// The armature node the screens and fighters add to their trees: an engine node that owns
// one armature and plays it on its own scheduler, so the movement's time is the engine's
// frame time. It only advances while it is running and not paused
// (`pauseSchedulerAndActions` on this node holds it; pausing a parent does not, as for
// any child node). Nothing is drawn.
//
// Events go to listeners registered by type and key; a listener is called as
// (target->*handler)(this node, the event) and must cast the event by its type
// (AnimationEvent or FrameEvent). Targets are not retained: a target that goes first
// removes its listeners. Removing, disposing or replaying the armature from inside a
// handler is safe: the later events of that frame are then dropped (replaying still lets
// the other listeners of the same event hear it).
#include <memory>
#include <string>
#include <vector>

#include "base_nodes/CCNode.h"
#include "dragonbones/Animation.h"

namespace dragonBones {

class Armature;

class CCDragonBones : public cocos2d::CCNode {
public:
    // Loads the skeleton (registered as `dataName`) and the atlas through the shared
    // factory and builds the armature `armatureName` with the movements of
    // `animationName` (its own when empty). Null, with one log line, when a file is
    // missing or unreadable or the skeleton has no such armature.
    static CCDragonBones* create(const std::string& skeletonFile, const std::string& atlasFile,
                                 const std::string& dataName, const std::string& armatureName,
                                 const std::string& animationName);

    ~CCDragonBones() override;
    std::string describe() override;
    void update(float dt) override;

    Armature* getArmature() { return m_armature.get(); }
    Animation* getAnimation();

    // As Animation::gotoAndPlay.
    void gotoAndPlay(const std::string& movementID, float fadeInTime = -1, float duration = -1,
                     float loop = NAN, unsigned int layer = 0, const std::string& group = "",
                     const std::string& fadeOutMode = Animation::SAME_LAYER_AND_GROUP,
                     bool displayControl = true, bool pauseFadeOut = true, bool pauseFadeIn = true);
    void stop();
    void play();
    void hide() { setVisible(false); }
    // Disposes the armature and drops every listener; the node stays in the tree until
    // its owner removes it.
    void dispose();

    // Listeners by event type and key: a second listener under the same type and key
    // replaces the first; listeners of a type are called in the order first added.
    void addEventListener(const std::string& type, const std::string& key, cocos2d::CCObject* target,
                          cocos2d::SEL_CallFuncND handler);
    bool hasEventListener(const std::string& type) const;
    void removeEventListener(const std::string& type, const std::string& key);

private:
    struct Listener {
        std::string type;
        std::string key;
        cocos2d::CCObject* target;  // borrowed
        cocos2d::SEL_CallFuncND handler;
    };

    explicit CCDragonBones(Armature* armature);
    bool stillListening(const Listener& listener) const;
    void dispatch(const Animation::Pending& pending);

    std::unique_ptr<Armature> m_armature;
    std::vector<Listener> m_listeners;
};

}  // namespace dragonBones
