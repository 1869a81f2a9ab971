/*
 * Builds quad particle systems and keeps each one's texture and texture rect in step. The
 * factories share one helper that runs an init step and hands out the object only when that step
 * succeeds. Sprite frames and plain textures both end in setTextureWithRect, which stores the pair
 * together.
 */
#include "particle_nodes/CCParticleSystemQuad.h"

#include "platform/CCCommon.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"

namespace cocos2d {

namespace {

template <typename Init>
CCParticleSystemQuad* makeQuad(Init init) {
    // The new object joins the autorelease pool only after init succeeds, so a caller that wants
    // to keep it must retain it.
    CCParticleSystemQuad* system = new CCParticleSystemQuad();
    if (init(system)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

}  // namespace

CCParticleSystemQuad::CCParticleSystemQuad() = default;

CCParticleSystemQuad::~CCParticleSystemQuad() = default;

CCParticleSystemQuad* CCParticleSystemQuad::create(const char* plistFile) {
    return makeQuad([&](CCParticleSystemQuad* s) { return s->initWithFile(plistFile); });
}

CCParticleSystemQuad* CCParticleSystemQuad::create() {
    return makeQuad([](CCParticleSystemQuad* s) { return s->init(); });
}

CCParticleSystemQuad* CCParticleSystemQuad::createWithTotalParticles(unsigned int numberOfParticles) {
    return makeQuad([&](CCParticleSystemQuad* s) { return s->initWithTotalParticles(numberOfParticles); });
}

void CCParticleSystemQuad::setTextureWithRect(CCTexture2D* texture, const CCRect& rect) {
    // The call is qualified because the override below calls this method; an unqualified call
    // would recurse without end.
    CCParticleSystem::setTexture(texture);
    m_tTextureRect = rect;
}

void CCParticleSystemQuad::setDisplayFrame(CCSpriteFrame* spriteFrame) {
    if (!spriteFrame) {
        // A null frame leaves the current texture and rect as they were.
        CCLog("CCParticleSystemQuad: setDisplayFrame without a frame");
        return;
    }
    setTextureWithRect(spriteFrame->getTexture(), spriteFrame->getRect());
}

void CCParticleSystemQuad::setTexture(CCTexture2D* texture) {
    CCRect whole;
    if (texture) whole.size = texture->getContentSize();
    setTextureWithRect(texture, whole);
}

}  // namespace cocos2d
