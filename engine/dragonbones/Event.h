#pragma once
// Base of the events an armature sends to its listeners. A listener gets a pointer to the
// event as its data argument; the event lives only for that call.
#include <string>

namespace dragonBones {

class Armature;

class Event {
public:
    Event(const std::string& type_, Armature* armature_) : type(type_), armature(armature_) {}
    virtual ~Event() = default;
    const std::string& getType() const { return type; }

    std::string type;
    // The armature that sent the event; borrowed for the call.
    Armature* armature;
};

}  // namespace dragonBones
