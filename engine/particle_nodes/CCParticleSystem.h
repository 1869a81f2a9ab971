#pragma once
// A particle emitter and its parameters, as the engine's particle definitions (".plist") hold
// them. Gravity mode moves particles by gravity, speed and accelerations; radius mode spins
// them around the emitter. A system with a duration stops emitting when it has run that long
// (kCCParticleDurationInfinity: never); a stopped system with autoRemoveOnFinish removes
// itself once its last particles have lived out (life + life variance seconds after the stop).
//
// Headless: no particle is simulated. The parameters are kept as set, the emitter's clock runs
// on the scheduler (update at priority 1 while running), and getParticleCount() estimates the
// live particles from the emission rate and the particle life.
#include <string>

#include "base_nodes/CCNode.h"
#include "include/CCProtocols.h"

namespace cocos2d {

class CCDictionary;
class CCTexture2D;

enum {
    kCCParticleDurationInfinity = -1,
    kCCParticleStartSizeEqualToEndSize = -1,
    kCCParticleStartRadiusEqualToEndRadius = -1,
};

enum {
    kCCParticleModeGravity,
    kCCParticleModeRadius,
};

typedef enum {
    kCCPositionTypeFree,
    kCCPositionTypeRelative,
    kCCPositionTypeGrouped,
} tCCPositionType;

class CCParticleSystem : public CCNode, public CCTextureProtocol {
public:
    CCParticleSystem();
    ~CCParticleSystem() override;

    // Autoreleased; null, with a log line, for a definition that is missing or corrupt.
    static CCParticleSystem* create(const char* plistFile);
    static CCParticleSystem* createWithTotalParticles(unsigned int numberOfParticles);

    bool init() override;
    virtual bool initWithFile(const char* plistFile);
    // dirname is the folder the texture name is relative to ("" or ending with "/").
    virtual bool initWithDictionary(CCDictionary* dictionary, const char* dirname = "");
    virtual bool initWithTotalParticles(unsigned int numberOfParticles);

    std::string describe() override;

    // Emission
    void stopSystem();
    void resetSystem();
    bool isActive() const { return m_bIsActive; }
    bool isFull() const { return getParticleCount() >= m_uTotalParticles; }
    unsigned int getParticleCount() const;
    float getElapsed() const { return m_fElapsed; }
    void update(float dt) override;

    // The file the system was read from ("" when built in code).
    const std::string& getPlistFile() const { return m_sPlistFile; }

    // Parameters, by the engine's names. Gravity-mode and radius-mode values are kept in
    // either mode.
    int getEmitterMode() const { return m_nEmitterMode; }
    void setEmitterMode(int mode) { m_nEmitterMode = mode; }
    float getDuration() const { return m_fDuration; }
    void setDuration(float duration) { m_fDuration = duration; }
    const CCPoint& getSourcePosition() const { return m_tSourcePosition; }
    void setSourcePosition(const CCPoint& position) { m_tSourcePosition = position; }
    const CCPoint& getPosVar() const { return m_tPosVar; }
    void setPosVar(const CCPoint& posVar) { m_tPosVar = posVar; }
    float getLife() const { return m_fLife; }
    void setLife(float life) { m_fLife = life; }
    float getLifeVar() const { return m_fLifeVar; }
    void setLifeVar(float lifeVar) { m_fLifeVar = lifeVar; }
    float getAngle() const { return m_fAngle; }
    void setAngle(float angle) { m_fAngle = angle; }
    float getAngleVar() const { return m_fAngleVar; }
    void setAngleVar(float angleVar) { m_fAngleVar = angleVar; }
    float getStartSize() const { return m_fStartSize; }
    void setStartSize(float size) { m_fStartSize = size; }
    float getStartSizeVar() const { return m_fStartSizeVar; }
    void setStartSizeVar(float sizeVar) { m_fStartSizeVar = sizeVar; }
    float getEndSize() const { return m_fEndSize; }
    void setEndSize(float size) { m_fEndSize = size; }
    float getEndSizeVar() const { return m_fEndSizeVar; }
    void setEndSizeVar(float sizeVar) { m_fEndSizeVar = sizeVar; }
    const ccColor4F& getStartColor() const { return m_tStartColor; }
    void setStartColor(const ccColor4F& color) { m_tStartColor = color; }
    const ccColor4F& getStartColorVar() const { return m_tStartColorVar; }
    void setStartColorVar(const ccColor4F& color) { m_tStartColorVar = color; }
    const ccColor4F& getEndColor() const { return m_tEndColor; }
    void setEndColor(const ccColor4F& color) { m_tEndColor = color; }
    const ccColor4F& getEndColorVar() const { return m_tEndColorVar; }
    void setEndColorVar(const ccColor4F& color) { m_tEndColorVar = color; }
    float getStartSpin() const { return m_fStartSpin; }
    void setStartSpin(float spin) { m_fStartSpin = spin; }
    float getStartSpinVar() const { return m_fStartSpinVar; }
    void setStartSpinVar(float spin) { m_fStartSpinVar = spin; }
    float getEndSpin() const { return m_fEndSpin; }
    void setEndSpin(float spin) { m_fEndSpin = spin; }
    float getEndSpinVar() const { return m_fEndSpinVar; }
    void setEndSpinVar(float spin) { m_fEndSpinVar = spin; }
    float getEmissionRate() const { return m_fEmissionRate; }
    void setEmissionRate(float rate) { m_fEmissionRate = rate; }
    unsigned int getTotalParticles() const { return m_uTotalParticles; }
    void setTotalParticles(unsigned int total) { m_uTotalParticles = total; }
    tCCPositionType getPositionType() const { return m_ePositionType; }
    void setPositionType(tCCPositionType type) { m_ePositionType = type; }
    bool isAutoRemoveOnFinish() const { return m_bIsAutoRemoveOnFinish; }
    void setAutoRemoveOnFinish(bool value) { m_bIsAutoRemoveOnFinish = value; }
    bool isBlendAdditive() const;
    void setBlendAdditive(bool value);

    // Gravity mode
    const CCPoint& getGravity() const { return m_tGravity; }
    void setGravity(const CCPoint& g) { m_tGravity = g; }
    float getSpeed() const { return m_fSpeed; }
    void setSpeed(float speed) { m_fSpeed = speed; }
    float getSpeedVar() const { return m_fSpeedVar; }
    void setSpeedVar(float speed) { m_fSpeedVar = speed; }
    float getTangentialAccel() const { return m_fTangentialAccel; }
    void setTangentialAccel(float t) { m_fTangentialAccel = t; }
    float getTangentialAccelVar() const { return m_fTangentialAccelVar; }
    void setTangentialAccelVar(float t) { m_fTangentialAccelVar = t; }
    float getRadialAccel() const { return m_fRadialAccel; }
    void setRadialAccel(float t) { m_fRadialAccel = t; }
    float getRadialAccelVar() const { return m_fRadialAccelVar; }
    void setRadialAccelVar(float t) { m_fRadialAccelVar = t; }
    bool getRotationIsDir() const { return m_bRotationIsDir; }
    void setRotationIsDir(bool t) { m_bRotationIsDir = t; }

    // Radius mode
    float getStartRadius() const { return m_fStartRadius; }
    void setStartRadius(float r) { m_fStartRadius = r; }
    float getStartRadiusVar() const { return m_fStartRadiusVar; }
    void setStartRadiusVar(float r) { m_fStartRadiusVar = r; }
    float getEndRadius() const { return m_fEndRadius; }
    void setEndRadius(float r) { m_fEndRadius = r; }
    float getEndRadiusVar() const { return m_fEndRadiusVar; }
    void setEndRadiusVar(float r) { m_fEndRadiusVar = r; }
    float getRotatePerSecond() const { return m_fRotatePerSecond; }
    void setRotatePerSecond(float degrees) { m_fRotatePerSecond = degrees; }
    float getRotatePerSecondVar() const { return m_fRotatePerSecondVar; }
    void setRotatePerSecondVar(float degrees) { m_fRotatePerSecondVar = degrees; }

    // Texture and blending
    CCTexture2D* getTexture() override { return m_pTexture; }
    void setTexture(CCTexture2D* texture) override;
    ccBlendFunc getBlendFunc() override { return m_tBlendFunc; }
    void setBlendFunc(ccBlendFunc blendFunc) override { m_tBlendFunc = blendFunc; }

protected:
    std::string m_sPlistFile;
    bool m_bIsActive = true;
    float m_fElapsed = 0;
    // Seconds since stopSystem (negative while emitting).
    float m_fSinceStop = -1;
    // Particles alive when emission stopped.
    unsigned int m_uCountAtStop = 0;
    bool m_bIsAutoRemoveOnFinish = false;

    int m_nEmitterMode = kCCParticleModeGravity;
    float m_fDuration = kCCParticleDurationInfinity;
    CCPoint m_tSourcePosition;
    CCPoint m_tPosVar;
    float m_fLife = 0, m_fLifeVar = 0;
    float m_fAngle = 0, m_fAngleVar = 0;
    float m_fStartSize = 0, m_fStartSizeVar = 0;
    float m_fEndSize = 0, m_fEndSizeVar = 0;
    ccColor4F m_tStartColor = {0, 0, 0, 0}, m_tStartColorVar = {0, 0, 0, 0};
    ccColor4F m_tEndColor = {0, 0, 0, 0}, m_tEndColorVar = {0, 0, 0, 0};
    float m_fStartSpin = 0, m_fStartSpinVar = 0;
    float m_fEndSpin = 0, m_fEndSpinVar = 0;
    float m_fEmissionRate = 0;
    unsigned int m_uTotalParticles = 0;
    tCCPositionType m_ePositionType = kCCPositionTypeFree;

    CCPoint m_tGravity;
    float m_fSpeed = 0, m_fSpeedVar = 0;
    float m_fTangentialAccel = 0, m_fTangentialAccelVar = 0;
    float m_fRadialAccel = 0, m_fRadialAccelVar = 0;
    bool m_bRotationIsDir = false;

    float m_fStartRadius = 0, m_fStartRadiusVar = 0;
    float m_fEndRadius = 0, m_fEndRadiusVar = 0;
    float m_fRotatePerSecond = 0, m_fRotatePerSecondVar = 0;

    CCTexture2D* m_pTexture = nullptr;  // retained
    ccBlendFunc m_tBlendFunc = {CC_BLEND_SRC, CC_BLEND_DST};
};

}  // namespace cocos2d
