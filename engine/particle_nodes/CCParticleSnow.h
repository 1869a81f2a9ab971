#pragma once
// The engine's snow preset: an endless fall from a line across the top of the window, with
// slow, long-lived particles that fade out. Callers usually set the texture and adjust the
// variance, speed and life.
#include "particle_nodes/CCParticleSystemQuad.h"

namespace cocos2d {

class CCParticleSnow : public CCParticleSystemQuad {
public:
    // Autoreleased. Without a texture until one is set.
    static CCParticleSnow* create();
    static CCParticleSnow* createWithTotalParticles(unsigned int numberOfParticles);

    bool init() override { return initWithTotalParticles(700); }
    bool initWithTotalParticles(unsigned int numberOfParticles) override;
};

}  // namespace cocos2d
