/*
 * Applies the particle-specific properties of a scene file to a CCParticleSystemQuad. The handler
 * called depends on the type of the property; inside it the property name picks the setter. A name
 * that the handler does not know goes on to the same handler of CCNodeLoader, which deals with the
 * properties common to nodes. Values that come with a variance arrive as a two-element array, the
 * base value first and the variance second. The handlers keep no state between calls.
 */
#include "extensions/CCBReader/CCParticleSystemQuadLoader.h"

#include <cstring>

#include "extensions/CCBReader/CCBReader.h"

namespace cocos2d {
namespace extension {

namespace {

// Compares the text, not the pointers, and is case-sensitive. Both strings must be non-null, as
// strcmp requires.
bool is(const char* a, const char* b) {
    return std::strcmp(a, b) == 0;
}

}  // namespace

void CCParticleSystemQuadLoader::onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent,
                                                                const char* pPropertyName,
                                                                int pIntegerLabeled, CCBReader* pCCBReader) {
    if (is(pPropertyName, "emitterMode")) {
        // The cast is unchecked. It holds because createCCNode of this loader makes a
        // CCParticleSystemQuad, so a node of another type must not be passed to these handlers.
        static_cast<CCParticleSystemQuad*>(pNode)->setEmitterMode(pIntegerLabeled);
    } else {
        CCNodeLoader::onHandlePropTypeIntegerLabeled(pNode, pParent, pPropertyName, pIntegerLabeled,
                                                     pCCBReader);
    }
}

void CCParticleSystemQuadLoader::onHandlePropTypePoint(CCNode* pNode, CCNode* pParent,
                                                       const char* pPropertyName, CCPoint pPoint,
                                                       CCBReader* pCCBReader) {
    CCParticleSystemQuad* system = static_cast<CCParticleSystemQuad*>(pNode);
    // Both names carry a point but mean different things to the emitter: posVar is a spread around
    // the position, gravity a vector. Other point properties are left to the base handler.
    if (is(pPropertyName, "posVar")) {
        system->setPosVar(pPoint);
    } else if (is(pPropertyName, "gravity")) {
        system->setGravity(pPoint);
    } else {
        CCNodeLoader::onHandlePropTypePoint(pNode, pParent, pPropertyName, pPoint, pCCBReader);
    }
}

void CCParticleSystemQuadLoader::onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent,
                                                       const char* pPropertyName, float pFloat,
                                                       CCBReader* pCCBReader) {
    CCParticleSystemQuad* system = static_cast<CCParticleSystemQuad*>(pNode);
    // These are the float properties without a variance. One that has a variance comes through
    // onHandlePropTypeFloatVar instead, so a new name must be added to the handler that matches
    // its type in the file.
    if (is(pPropertyName, "emissionRate")) {
        system->setEmissionRate(pFloat);
    } else if (is(pPropertyName, "duration")) {
        system->setDuration(pFloat);
    } else {
        CCNodeLoader::onHandlePropTypeFloat(pNode, pParent, pPropertyName, pFloat, pCCBReader);
    }
}

void CCParticleSystemQuadLoader::onHandlePropTypeInteger(CCNode* pNode, CCNode* pParent,
                                                         const char* pPropertyName, int pInteger,
                                                         CCBReader* pCCBReader) {
    if (is(pPropertyName, "totalParticles")) {
        static_cast<CCParticleSystemQuad*>(pNode)->setTotalParticles(
            pInteger < 0 ? 0u : static_cast<unsigned>(pInteger));
    } else {
        CCNodeLoader::onHandlePropTypeInteger(pNode, pParent, pPropertyName, pInteger, pCCBReader);
    }
}

// The array must hold at least two floats. For "life" with v = {2, 0.5} the calls are setLife(2)
// and setLifeVar(0.5). A new property needs both calls, or the variance keeps whatever value the
// node had before.
void CCParticleSystemQuadLoader::onHandlePropTypeFloatVar(CCNode* pNode, CCNode* pParent,
                                                          const char* pPropertyName, float* v,
                                                          CCBReader* pCCBReader) {
    CCParticleSystemQuad* s = static_cast<CCParticleSystemQuad*>(pNode);
    if (is(pPropertyName, "life")) {
        s->setLife(v[0]);
        s->setLifeVar(v[1]);
    } else if (is(pPropertyName, "startSize")) {
        s->setStartSize(v[0]);
        s->setStartSizeVar(v[1]);
    } else if (is(pPropertyName, "endSize")) {
        s->setEndSize(v[0]);
        s->setEndSizeVar(v[1]);
    } else if (is(pPropertyName, "startSpin")) {
        s->setStartSpin(v[0]);
        s->setStartSpinVar(v[1]);
    } else if (is(pPropertyName, "endSpin")) {
        s->setEndSpin(v[0]);
        s->setEndSpinVar(v[1]);
    } else if (is(pPropertyName, "angle")) {
        s->setAngle(v[0]);
        s->setAngleVar(v[1]);
    } else if (is(pPropertyName, "speed")) {
        s->setSpeed(v[0]);
        s->setSpeedVar(v[1]);
    } else if (is(pPropertyName, "tangentialAccel")) {
        s->setTangentialAccel(v[0]);
        s->setTangentialAccelVar(v[1]);
    } else if (is(pPropertyName, "radialAccel")) {
        s->setRadialAccel(v[0]);
        s->setRadialAccelVar(v[1]);
    } else if (is(pPropertyName, "startRadius")) {
        s->setStartRadius(v[0]);
        s->setStartRadiusVar(v[1]);
    } else if (is(pPropertyName, "endRadius")) {
        s->setEndRadius(v[0]);
        s->setEndRadiusVar(v[1]);
    } else if (is(pPropertyName, "rotatePerSecond")) {
        s->setRotatePerSecond(v[0]);
        s->setRotatePerSecondVar(v[1]);
    } else {
        // The array is passed on whole, so the base handler sees the same pair.
        CCNodeLoader::onHandlePropTypeFloatVar(pNode, pParent, pPropertyName, v, pCCBReader);
    }
}

// Works like the float pairs: c[0] is the colour and c[1] the variance of its channels, so c must
// point to two ccColor4F values.
void CCParticleSystemQuadLoader::onHandlePropTypeColor4FVar(CCNode* pNode, CCNode* pParent,
                                                            const char* pPropertyName, ccColor4F* c,
                                                            CCBReader* pCCBReader) {
    CCParticleSystemQuad* s = static_cast<CCParticleSystemQuad*>(pNode);
    if (is(pPropertyName, "startColor")) {
        s->setStartColor(c[0]);
        s->setStartColorVar(c[1]);
    } else if (is(pPropertyName, "endColor")) {
        s->setEndColor(c[0]);
        s->setEndColorVar(c[1]);
    } else {
        CCNodeLoader::onHandlePropTypeColor4FVar(pNode, pParent, pPropertyName, c, pCCBReader);
    }
}

// The source and destination factors travel together in one ccBlendFunc, so a single call sets
// both.
void CCParticleSystemQuadLoader::onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent,
                                                           const char* pPropertyName,
                                                           ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) {
    if (is(pPropertyName, "blendFunc")) {
        static_cast<CCParticleSystemQuad*>(pNode)->setBlendFunc(pCCBlendFunc);
    } else {
        CCNodeLoader::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, pCCBlendFunc, pCCBReader);
    }
}

void CCParticleSystemQuadLoader::onHandlePropTypeTexture(CCNode* pNode, CCNode* pParent,
                                                         const char* pPropertyName, CCTexture2D* pCCTexture2D,
                                                         CCBReader* pCCBReader) {
    if (is(pPropertyName, "texture")) {
        // A null texture leaves the node with the one it has. The property still counts as handled
        // and is not passed to the base handler.
        if (pCCTexture2D) static_cast<CCParticleSystemQuad*>(pNode)->setTexture(pCCTexture2D);
    } else {
        CCNodeLoader::onHandlePropTypeTexture(pNode, pParent, pPropertyName, pCCTexture2D, pCCBReader);
    }
}

}  // namespace extension
}  // namespace cocos2d
