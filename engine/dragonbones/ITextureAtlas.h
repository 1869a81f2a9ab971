#pragma once
// A texture atlas as the factory holds it: a name and the means to let its data go.
#include <string>

namespace dragonBones {

class ITextureAtlas {
public:
    virtual ~ITextureAtlas() = default;
    virtual const std::string& getName() const = 0;
    virtual void dispose() = 0;
};

}  // namespace dragonBones
