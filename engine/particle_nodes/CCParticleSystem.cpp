/*
 * Holds a particle emitter's settings and estimates its particle count from two clocks; no single
 * particle is simulated. Settings come from a plist or from defaults, and initialising schedules
 * update. While active, update advances m_fElapsed and stops the system once its duration is over;
 * after that m_fSinceStop measures the draining, at whose end the node can remove itself.
 * getParticleCount reads these same fields, so their order of change matters.
 */
#include "particle_nodes/CCParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cocoa/CCDictionary.h"
#include "platform/CCCommon.h"
#include "platform/CCPlatformMacros.h"
#include "textures/CCPlistObjects.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace cocos2d {

namespace {

float num(CCDictionary* d, const char* key) {
    return d->valueForKey(key)->floatValue();
}

// Joins the prefix with each channel name: "startColor" reads "startColorRed", "startColorGreen"
// and so on.
ccColor4F color(CCDictionary* d, const char* prefix) {
    std::string p(prefix);
    return ccc4f(num(d, (p + "Red").c_str()), num(d, (p + "Green").c_str()), num(d, (p + "Blue").c_str()),
                 num(d, (p + "Alpha").c_str()));
}

// The names of a variance colour: "startColorVarianceRed" and so on.
ccColor4F colorVar(CCDictionary* d, const char* prefix) {
    return color(d, (std::string(prefix) + "Variance").c_str());
}

}  // namespace

CCParticleSystem::CCParticleSystem() = default;

CCParticleSystem::~CCParticleSystem() {
    CC_SAFE_RELEASE(m_pTexture);
}

CCParticleSystem* CCParticleSystem::create(const char* plistFile) {
    CCParticleSystem* system = new CCParticleSystem();
    if (system->initWithFile(plistFile)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

CCParticleSystem* CCParticleSystem::createWithTotalParticles(unsigned int numberOfParticles) {
    CCParticleSystem* system = new CCParticleSystem();
    if (system->initWithTotalParticles(numberOfParticles)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

bool CCParticleSystem::init() {
    return initWithTotalParticles(150);
}

bool CCParticleSystem::initWithFile(const char* plistFile) {
    CCDictionary* dict = ccDictionaryWithContentsOfFile(plistFile);
    if (!dict) return false;  // the reader logged why
    std::string file(plistFile);
    size_t slash = file.rfind('/');
    // Keeps the slash, so "fx/snow.plist" gives "fx/" and textures are looked up beside the plist.
    // A bare file name gives an empty folder.
    std::string dirname = slash == std::string::npos ? "" : file.substr(0, slash + 1);
    if (!initWithDictionary(dict, dirname.c_str())) return false;
    // Set only after success; describe shows it when it is not empty.
    m_sPlistFile = file;
    return true;
}

bool CCParticleSystem::initWithDictionary(CCDictionary* d, const char* dirname) {
    if (!d) return false;
    int mode = d->valueForKey("emitterType")->intValue();
    if (mode != kCCParticleModeGravity && mode != kCCParticleModeRadius) {
        CCLog("CCParticleSystem: unknown emitter type %d", mode);
        return false;
    }
    int maxParticles = d->valueForKey("maxParticles")->intValue();
    // Tested before the cast, which would turn -1 into 4294967295.
    if (maxParticles < 0) {
        CCLog("CCParticleSystem: %d particles", maxParticles);
        return false;
    }
    // Must come before the settings below, because it resets the blend function and the emitter
    // mode. Both checks above run earlier, so a rejected dictionary leaves the node as it was.
    if (!initWithTotalParticles(static_cast<unsigned int>(maxParticles))) return false;
    m_fAngle = num(d, "angle");
    m_fAngleVar = num(d, "angleVariance");
    m_fDuration = num(d, "duration");
    m_tBlendFunc.src = static_cast<GLenum>(d->valueForKey("blendFuncSource")->intValue());
    m_tBlendFunc.dst = static_cast<GLenum>(d->valueForKey("blendFuncDestination")->intValue());
    m_tStartColor = color(d, "startColor");
    m_tStartColorVar = colorVar(d, "startColor");
    m_tEndColor = color(d, "finishColor");
    m_tEndColorVar = colorVar(d, "finishColor");
    m_fStartSize = num(d, "startParticleSize");
    m_fStartSizeVar = num(d, "startParticleSizeVariance");
    m_fEndSize = num(d, "finishParticleSize");
    m_fEndSizeVar = num(d, "finishParticleSizeVariance");
    setPosition(CCPoint(num(d, "sourcePositionx"), num(d, "sourcePositiony")));
    m_tPosVar = CCPoint(num(d, "sourcePositionVariancex"), num(d, "sourcePositionVariancey"));
    m_fStartSpin = num(d, "rotationStart");
    m_fStartSpinVar = num(d, "rotationStartVariance");
    m_fEndSpin = num(d, "rotationEnd");
    m_fEndSpinVar = num(d, "rotationEndVariance");
    m_nEmitterMode = mode;
    m_tGravity = CCPoint(num(d, "gravityx"), num(d, "gravityy"));
    m_fSpeed = num(d, "speed");
    m_fSpeedVar = num(d, "speedVariance");
    m_fRadialAccel = num(d, "radialAcceleration");
    m_fRadialAccelVar = num(d, "radialAccelVariance");
    m_fTangentialAccel = num(d, "tangentialAcceleration");
    m_fTangentialAccelVar = num(d, "tangentialAccelVariance");
    m_bRotationIsDir = d->valueForKey("rotationIsDir")->boolValue();
    // Particles start at the plist's maximum radius and end at its minimum. The end radius gets no
    // variance.
    m_fStartRadius = num(d, "maxRadius");
    m_fStartRadiusVar = num(d, "maxRadiusVariance");
    m_fEndRadius = num(d, "minRadius");
    m_fEndRadiusVar = 0;
    m_fRotatePerSecond = num(d, "rotatePerSecond");
    m_fRotatePerSecondVar = num(d, "rotatePerSecondVariance");
    m_fLife = num(d, "particleLifespan");
    m_fLifeVar = num(d, "particleLifespanVariance");
    // Chosen so that the living particles just reach the total: 300 particles with a life of 5
    // seconds give 60 a second. A life of zero gives no emission instead of a division by zero.
    m_fEmissionRate = m_fLife > 0 ? static_cast<float>(m_uTotalParticles) / m_fLife : 0;

    std::string texture = d->valueForKey("textureFileName")->getCString();
    if (!texture.empty()) {
        // A leading slash marks a full path; other names are joined to the plist's folder.
        std::string path = texture[0] == '/' ? texture : std::string(dirname ? dirname : "") + texture;
        // A missing texture leaves the system without one; the image loader logged it.
        setTexture(CCTextureCache::sharedTextureCache()->addImage(path.c_str()));
    }
    return true;
}

bool CCParticleSystem::initWithTotalParticles(unsigned int numberOfParticles) {
    if (!CCNode::init()) return false;
    m_uTotalParticles = numberOfParticles;
    m_bIsActive = true;
    m_fElapsed = 0;
    // Below zero means no draining is under way; stopSystem sets it to 0 to start the clock.
    m_fSinceStop = -1;
    m_tBlendFunc = {CC_BLEND_SRC, CC_BLEND_DST};
    m_ePositionType = kCCPositionTypeFree;
    m_nEmitterMode = kCCParticleModeGravity;
    m_bIsAutoRemoveOnFinish = false;
    scheduleUpdateWithPriority(1);
    return true;
}

std::string CCParticleSystem::describe() {
    char buf[96];
    std::snprintf(buf, sizeof buf, " particles=%u active=%d", m_uTotalParticles, m_bIsActive ? 1 : 0);
    std::string out = CCNode::describe() + buf;
    if (!m_sPlistFile.empty()) out += " file=" + m_sPlistFile;
    return out;
}

// A repeated call returns early, so it neither restarts the drain clock nor replaces the saved
// count.
void CCParticleSystem::stopSystem() {
    if (!m_bIsActive) return;
    // Taken before the flag changes, because getParticleCount uses another formula once the system
    // is inactive.
    m_uCountAtStop = getParticleCount();
    m_bIsActive = false;
    m_fSinceStop = 0;
}

void CCParticleSystem::resetSystem() {
    m_bIsActive = true;
    m_fElapsed = 0;
    m_fSinceStop = -1;
    m_uCountAtStop = 0;
}

unsigned int CCParticleSystem::getParticleCount() const {
    if (m_bIsActive) {
        // Growth ends after one lifetime, when losses match births: at 10 a second and a life of
        // 45, 20 seconds give 200 and 60 seconds give 450.
        float alive = m_fEmissionRate * std::min(m_fElapsed, m_fLife);
        return std::min(m_uTotalParticles, static_cast<unsigned int>(std::max(0.0f, alive)));
    }
    // The longest life a particle can have, so the last one is gone by then.
    float drain = m_fLife + m_fLifeVar;
    if (m_fSinceStop < 0 || m_fSinceStop >= drain || drain <= 0) return 0;
    // Falls in a straight line: 450 at the stop and a drain of 60 give 338 after 15 seconds (337.5
    // rounded up). Rounding up keeps a non-zero count at 1 or more until the drain is over, which
    // holds back the automatic removal.
    return static_cast<unsigned int>(std::ceil(m_uCountAtStop * (1.0f - m_fSinceStop / drain)));
}

void CCParticleSystem::update(float dt) {
    if (m_bIsActive) {
        m_fElapsed += dt;
        // The comparison is strict: with a duration of 2 and ticks of 0.5, the fourth tick goes on
        // and the fifth stops it. Draining starts to count on the tick after that.
        if (m_fDuration != kCCParticleDurationInfinity && m_fDuration < m_fElapsed) stopSystem();
        return;
    }
    if (m_fSinceStop < 0) return;
    m_fSinceStop += dt;
    // Without a parent there is nothing to leave, so the check is repeated on later ticks.
    if (m_bIsAutoRemoveOnFinish && getParticleCount() == 0 && m_pParent) {
        unscheduleUpdate();
        m_fSinceStop = -1;
        // The parent may hold the last reference; this one keeps the object alive until removal
        // has returned. The release may destroy it, so nothing may follow.
        retain();
        removeFromParentAndCleanup(true);
        release();
    }
}

bool CCParticleSystem::isBlendAdditive() const {
    return m_tBlendFunc.src == GL_SRC_ALPHA && m_tBlendFunc.dst == GL_ONE;
}

// The normal blend depends on the texture at the time of the call: straight alpha must be
// multiplied in by the blend, while premultiplied alpha or no texture takes the default pair.
// setTexture does not choose again, so call this after changing the texture.
void CCParticleSystem::setBlendAdditive(bool value) {
    if (value) {
        m_tBlendFunc = {GL_SRC_ALPHA, GL_ONE};
    } else if (m_pTexture && !m_pTexture->hasPremultipliedAlpha()) {
        m_tBlendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    } else {
        m_tBlendFunc = {CC_BLEND_SRC, CC_BLEND_DST};
    }
}

void CCParticleSystem::setTexture(CCTexture2D* texture) {
    if (texture == m_pTexture) return;
    // The new texture is retained before the old one is released. Null leaves the system without a
    // texture.
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_pTexture);
    m_pTexture = texture;
}

}  // namespace cocos2d
