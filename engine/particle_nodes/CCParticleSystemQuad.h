#pragma once
// The particle system the engine draws with one textured quad per particle; a texture rect
// or a sprite frame picks the part of the texture each quad shows.
#include "particle_nodes/CCParticleSystem.h"

namespace cocos2d {

class CCSpriteFrame;

class CCParticleSystemQuad : public CCParticleSystem {
public:
    CCParticleSystemQuad();
    ~CCParticleSystemQuad() override;

    // Autoreleased; null, with a log line, for a definition that is missing or corrupt.
    static CCParticleSystemQuad* create(const char* plistFile);
    static CCParticleSystemQuad* create();
    static CCParticleSystemQuad* createWithTotalParticles(unsigned int numberOfParticles);

    // The part of the texture each particle shows (the whole texture by default).
    void setTextureWithRect(CCTexture2D* texture, const CCRect& rect);
    void setDisplayFrame(CCSpriteFrame* spriteFrame);
    const CCRect& getTextureRect() const { return m_tTextureRect; }
    void setTexture(CCTexture2D* texture) override;

protected:
    CCRect m_tTextureRect;
};

}  // namespace cocos2d
