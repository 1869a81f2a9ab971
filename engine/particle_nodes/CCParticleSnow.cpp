/*
 * Builds a snow emitter by running the base initialiser and then overwriting its motion, size,
 * life and colour settings. The base call has to come first, or its defaults would replace the
 * preset.
 */
#include "particle_nodes/CCParticleSnow.h"

#include "CCDirector.h"

namespace cocos2d {

CCParticleSnow* CCParticleSnow::create() {
    CCParticleSnow* system = new CCParticleSnow();
    if (system->init()) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

CCParticleSnow* CCParticleSnow::createWithTotalParticles(unsigned int numberOfParticles) {
    CCParticleSnow* system = new CCParticleSnow();
    if (system->initWithTotalParticles(numberOfParticles)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

bool CCParticleSnow::initWithTotalParticles(unsigned int numberOfParticles) {
    if (!CCParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;
    CCSize win = CCDirector::sharedDirector()->getWinSize();
    m_fDuration = kCCParticleDurationInfinity;
    m_nEmitterMode = kCCParticleModeGravity;
    m_tGravity = CCPoint(0, -1);
    m_fSpeed = 5;
    m_fSpeedVar = 1;
    m_fRadialAccel = 0;
    m_fRadialAccelVar = 1;
    m_fTangentialAccel = 0;
    m_fTangentialAccelVar = 1;
    // Ten units above the top edge at mid-width; with the variance below, an 800 wide window gives
    // x from 0 to 800.
    setPosition(CCPoint(win.width / 2, win.height + 10));
    m_tPosVar = CCPoint(win.width / 2, 0);
    m_fAngle = -90;
    m_fAngleVar = 5;
    // With the variance, lives run from 30 to 60 seconds.
    m_fLife = 45;
    m_fLifeVar = 15;
    m_fStartSize = 10;
    m_fStartSizeVar = 5;
    m_fEndSize = kCCParticleStartSizeEqualToEndSize;
    // Ten a second over a mean life of 45 seconds keeps about 450 alive, under the 700 that init
    // allows.
    m_fEmissionRate = 10;
    m_tStartColor = ccc4f(1, 1, 1, 1);
    m_tStartColorVar = ccc4f(0, 0, 0, 0);
    m_tEndColor = ccc4f(1, 1, 1, 0);
    m_tEndColorVar = ccc4f(0, 0, 0, 0);
    setBlendAdditive(false);
    return true;
}

}  // namespace cocos2d
