#pragma once
// Greys a sprite out and back by switching its shader program. The grey program lives in the
// engine's shader cache under kShaderPositionTextureGray; this file registers it with the
// cache's default programs (built right after the alpha-test program), so it exists from the
// first shader load. While grey, a sprite draws each texel as its NTSC luminance
// (0.299 R + 0.587 G + 0.114 B) with the texel's alpha; the node's colour and opacity are not
// applied.
#include "sprite_nodes/CCSprite.h"

// The shader-cache key of the grey program.
#define kShaderPositionTextureGray "ShaderPositionTextureGray"

class ColorUtils {
public:
    // Null sprites are ignored.
    static void AddColorGray(cocos2d::CCSprite* sprite);
    // Back to the engine's textured-sprite program.
    static void RemoveColorGray(cocos2d::CCSprite* sprite);

    // Registers the grey program with the shader cache (done at start; calling again is
    // harmless).
    static void registerGrayProgram();
};
