/*
 * Each program is a pair of GLSL texts: the vertex stage applies CC_MVPMatrix to a_position and
 * hands colour or texture coordinates to the fragment stage through varyings. Varyings link by
 * name and type, so renaming one means changing both stages. Where programs share a stage, one
 * pointer is copied from another, and an edit to that text reaches them all.
 */
#include "shaders/ccShaders.h"

namespace cocos2d {

const GLchar* ccPositionTextureColor_vert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 CC_MVPMatrix;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

const GLchar* ccPositionTextureColor_frag = R"(
precision lowp float;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
}
)";

// Fits ccPositionTextureColor_vert, whose varyings it reads. The test uses the texture's alpha
// before tinting: at a threshold of 0.5, a texel of 0.5 is dropped and 0.6 stays, however faint
// the vertex colour.
const GLchar* ccPositionTextureColorAlphaTest_frag = R"(
precision lowp float;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
uniform float CC_alpha_value;
void main() {
    vec4 texel = texture2D(CC_Texture0, v_texCoord);
    if (texel.a <= CC_alpha_value) discard;
    gl_FragColor = texel * v_fragmentColor;
}
)";

const GLchar* ccPositionColor_vert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 CC_MVPMatrix;
varying lowp vec4 v_fragmentColor;
void main() {
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

const GLchar* ccPositionColor_frag = R"(
precision lowp float;
varying vec4 v_fragmentColor;
void main() {
    gl_FragColor = v_fragmentColor;
}
)";

const GLchar* ccPositionTexture_vert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 CC_MVPMatrix;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = CC_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

const GLchar* ccPositionTexture_frag = R"(
precision lowp float;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
void main() {
    gl_FragColor = texture2D(CC_Texture0, v_texCoord);
}
)";

// The pointer is copied at initialisation, so the source it names must be defined above.
const GLchar* ccPositionTexture_uColor_vert = ccPositionTexture_vert;

const GLchar* ccPositionTexture_uColor_frag = R"(
precision lowp float;
uniform vec4 u_color;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
void main() {
    gl_FragColor = texture2D(CC_Texture0, v_texCoord) * u_color;
}
)";

const GLchar* ccPositionTextureA8Color_vert = ccPositionTextureColor_vert;

// Colour comes from the vertex alone, because an alpha-only texture samples as black; alphas
// multiply, so 0.5 and 0.5 give 0.25.
const GLchar* ccPositionTextureA8Color_frag = R"(
precision lowp float;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
void main() {
    gl_FragColor = vec4(v_fragmentColor.rgb, v_fragmentColor.a * texture2D(CC_Texture0, v_texCoord).a);
}
)";

const GLchar* ccPosition_uColor_vert = R"(
attribute vec4 a_position;
uniform mat4 CC_MVPMatrix;
uniform vec4 u_color;
uniform float u_pointSize;
varying lowp vec4 v_fragmentColor;
void main() {
    gl_Position = CC_MVPMatrix * a_position;
    gl_PointSize = u_pointSize;
    v_fragmentColor = u_color;
}
)";

// Works because the vertex stage passes u_color on as v_fragmentColor.
const GLchar* ccPosition_uColor_frag = ccPositionColor_frag;

// Premultiplies the colour: (1, 0.5, 0) at alpha 0.5 leaves as (0.5, 0.25, 0), so blending must
// not multiply by source alpha again.
const GLchar* ccPositionColorLengthTexture_vert = R"(
attribute mediump vec4 a_position;
attribute mediump vec2 a_texCoord;
attribute mediump vec4 a_color;
uniform mat4 CC_MVPMatrix;
varying mediump vec4 v_color;
varying mediump vec2 v_texcoord;
void main() {
    v_color = vec4(a_color.rgb * a_color.a, a_color.a);
    v_texcoord = a_texCoord;
    gl_Position = CC_MVPMatrix * a_position;
}
)";

// Coordinate (0.6, 0.8) has length 1 and is still drawn; anything longer multiplies to zero.
const GLchar* ccPositionColorLengthTexture_frag = R"(
varying mediump vec4 v_color;
varying mediump vec2 v_texcoord;
void main() {
    // Fades to nothing at the rim of the stroke.
    gl_FragColor = v_color * step(0.0, 1.0 - length(v_texcoord));
}
)";

}  // namespace cocos2d
