/*
 * Switches sprites between two shader programs and supplies the grey one. During static
 * initialisation a global object hands the shader cache a key and a builder function, not a
 * finished program, so that step itself compiles nothing. Greying and restoring then fetch a
 * program from the cache by key and set it on the sprite.
 */
#include "ColorUtils.h"

#include "platform/CCCommon.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccShaders.h"

using namespace cocos2d;

namespace {

// Luminance with the NTSC weights; the vertex colour is left out on purpose.
const GLchar* kGrayFragmentShader = R"(
precision lowp float;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
void main() {
    vec4 texel = texture2D(CC_Texture0, v_texCoord);
    float grey = dot(texel.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(grey, grey, grey, texel.a);
}
)";

CCGLProgram* makeGrayProgram() {
    CCGLProgram* program = new CCGLProgram();
    if (!program->initWithVertexShaderByteArray(ccPositionTextureColor_vert, kGrayFragmentShader)) {
        program->release();
        return nullptr;
    }
    // Attribute locations must be bound before link(), since OpenGL applies them only at link
    // time. Uniforms come last because their locations exist only in a linked program.
    program->addAttribute(kCCAttributeNamePosition, kCCVertexAttrib_Position);
    program->addAttribute(kCCAttributeNameColor, kCCVertexAttrib_Color);
    program->addAttribute(kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords);
    program->link();
    program->updateUniforms();
    return program;
}

// Part of the default shader set from program start.
struct GrayProgramRegistration {
    GrayProgramRegistration() { ColorUtils::registerGrayProgram(); }
} g_grayProgramRegistration;

}  // namespace

void ColorUtils::registerGrayProgram() {
    // Makes repeat calls do nothing, which AddColorGray relies on because it registers before
    // every lookup.
    if (CCShaderCache::isDefaultProgramRegistered(kShaderPositionTextureGray)) return;
    CCShaderCache::registerDefaultProgram(kShaderPositionTextureGray, kCCShader_PositionTextureColorAlphaTest,
                                          &makeGrayProgram);
}

void ColorUtils::AddColorGray(CCSprite* sprite) {
    if (!sprite) return;
    registerGrayProgram();
    sprite->setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kShaderPositionTextureGray));
}

void ColorUtils::RemoveColorGray(CCSprite* sprite) {
    if (!sprite) return;
    sprite->setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
}
