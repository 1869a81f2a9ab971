#pragma once
// Sources of the engine's standard programs. Nothing compiles them headless; they are kept so
// that programs built on them (a client's extra programs reuse the vertex shaders) carry the
// same text they would on a device.
#include "shaders/CCGLProgram.h"

namespace cocos2d {

// Position, colour and texture coordinate per vertex; the textured-sprite program.
extern const GLchar* ccPositionTextureColor_vert;
extern const GLchar* ccPositionTextureColor_frag;
// The same, discarding texels at or below an alpha threshold.
extern const GLchar* ccPositionTextureColorAlphaTest_frag;
// Position and colour: untextured shapes.
extern const GLchar* ccPositionColor_vert;
extern const GLchar* ccPositionColor_frag;
// Position and texture coordinate only.
extern const GLchar* ccPositionTexture_vert;
extern const GLchar* ccPositionTexture_frag;
// Textured with one uniform colour.
extern const GLchar* ccPositionTexture_uColor_vert;
extern const GLchar* ccPositionTexture_uColor_frag;
// Alpha-only textures (glyphs) tinted by the vertex colour.
extern const GLchar* ccPositionTextureA8Color_vert;
extern const GLchar* ccPositionTextureA8Color_frag;
// Position with one uniform colour.
extern const GLchar* ccPosition_uColor_vert;
extern const GLchar* ccPosition_uColor_frag;
// Antialiased lines and dots of the draw node.
extern const GLchar* ccPositionColorLengthTexture_vert;
extern const GLchar* ccPositionColorLengthTexture_frag;

}  // namespace cocos2d
