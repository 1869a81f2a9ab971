#pragma once
// A figure of the battle played by movement name: the skeletal armature when its files load,
// else a stand-in clock that fires the same events after default lengths, so that missing art
// costs the picture and never the rule (an attack still lands and returns, a skill is still
// delivered). Events go to one handler: a movement's frame label ("a", "s") and its end.
// A child of the fighter or of the layer; the handler's owner outlives it.
#include "base_nodes/CCNode.h"

#include <functional>
#include <string>

namespace dragonBones {
class CCDragonBones;
}

class FighterBody : public cocos2d::CCNode {
public:
    // (complete, movement, label): complete with an empty label, or a frame label.
    using Handler = std::function<void(bool, const std::string&, const std::string&)>;

    // Stand-in lengths of the movements, in seconds, and where their labels fall.
    static float standInLength(const std::string& movement);

    // "<folder>/<name>_skeleton.xml" and "<folder>/<name>_texture.xml"; the stand-in when they
    // do not load (noted once per file).
    static FighterBody* create(const std::string& folder, const std::string& name);
    ~FighterBody() override;

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    void gotoAndPlay(const std::string& movement);
    void stop();
    void play();
    // Ends every event for good (death, a won side).
    void dispose();
    dragonBones::CCDragonBones* getArmature() { return m_armature; }
    bool hasArt() const { return m_armature != nullptr; }
    const std::string& movement() const { return m_movement; }
    bool isDisposed() const { return m_disposed; }

private:
    void onArmatureEvent(cocos2d::CCNode* node, void* data);
    void playStandIn(const std::string& movement);
    void fire(bool complete, const std::string& movement, const std::string& label);

    dragonBones::CCDragonBones* m_armature = nullptr;  // child
    CCNode* m_clock = nullptr;                         // child: the stand-in's timeline
    Handler m_handler;
    std::string m_movement;
    bool m_disposed = false;
};
