/*
 * Declares the loader that fills in particle emitters from a scene file. Its overrides split the
 * work by property type, and each one falls back to CCNodeLoader for names it does not take. The
 * class adds no fields, so whatever it reads goes straight into the node.
 */
#pragma once
// Loads CCParticleSystemQuad nodes: emitter mode, variances, rates, duration, particle count,
// life, sizes, spins, angle, gravity, speeds, accelerations, radii, texture, colours, blending.
#include "extensions/CCBReader/CCNodeLoader.h"
#include "particle_nodes/CCParticleSystemQuad.h"

namespace cocos2d {
namespace extension {

class CCParticleSystemQuadLoader : public CCNodeLoader {
public:
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(CCParticleSystemQuadLoader, loader)

protected:
    // The type named here must stay CCParticleSystemQuad or a class derived from it, because the
    // handlers cast the node to that type without a check.
    CCB_VIRTUAL_NEW_AUTORELEASE_CREATECCNODE_METHOD(CCParticleSystemQuad)
    void onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                        int pIntegerLabeled, CCBReader* pCCBReader) override;
    void onHandlePropTypePoint(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCPoint pPoint,
                               CCBReader* pCCBReader) override;
    void onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float pFloat,
                               CCBReader* pCCBReader) override;
    void onHandlePropTypeInteger(CCNode* pNode, CCNode* pParent, const char* pPropertyName, int pInteger,
                                 CCBReader* pCCBReader) override;
    // pFloatVar points to two floats, value then variance; the array is read during the call and
    // not kept.
    void onHandlePropTypeFloatVar(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float* pFloatVar,
                                  CCBReader* pCCBReader) override;
    // Same layout as the float pair: the colour, then its variance.
    void onHandlePropTypeColor4FVar(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                    ccColor4F* pCCColor4FVar, CCBReader* pCCBReader) override;
    void onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                   ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) override;
    void onHandlePropTypeTexture(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                 CCTexture2D* pCCTexture2D, CCBReader* pCCBReader) override;
};

}  // namespace extension
}  // namespace cocos2d
