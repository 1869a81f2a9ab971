/*
 * Holds plain aggregates without constructors, so the helpers build them with braces in member
 * order, and reordering members would change what those braces fill. Colours come in two scales,
 * bytes up to 255 and floats where 1 is full, and the conversion helpers move between them by a
 * factor of 255. The named constants are only declared here and have their single definition in a
 * source file.
 */
#pragma once
// Small value types shared by the engine: GL scalar names, colours, blend functions and
// text alignment. Nothing is drawn headless; these carry what the game sets and reads.
namespace cocos2d {

typedef unsigned char GLubyte;
typedef signed char GLbyte;
typedef short GLshort;
typedef unsigned short GLushort;
typedef int GLint;
typedef unsigned int GLuint;
typedef unsigned int GLenum;
typedef int GLsizei;
typedef float GLfloat;
typedef unsigned char GLboolean;

// Blend factors, with the values of the graphics library.
enum : GLenum {
    GL_ZERO = 0,
    GL_ONE = 1,
    GL_SRC_COLOR = 0x0300,
    GL_ONE_MINUS_SRC_COLOR = 0x0301,
    GL_SRC_ALPHA = 0x0302,
    GL_ONE_MINUS_SRC_ALPHA = 0x0303,
    GL_DST_ALPHA = 0x0304,
    GL_ONE_MINUS_DST_ALPHA = 0x0305,
    GL_DST_COLOR = 0x0306,
    GL_ONE_MINUS_DST_COLOR = 0x0307,
};

struct ccColor3B {
    GLubyte r;
    GLubyte g;
    GLubyte b;
};

inline ccColor3B ccc3(GLubyte r, GLubyte g, GLubyte b) {
    return ccColor3B{r, g, b};
}
inline bool ccc3BEqual(const ccColor3B& a, const ccColor3B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

struct ccColor4B {
    GLubyte r;
    GLubyte g;
    GLubyte b;
    GLubyte a;
};

inline ccColor4B ccc4(GLubyte r, GLubyte g, GLubyte b, GLubyte o) {
    return ccColor4B{r, g, b, o};
}

struct ccColor4F {
    GLfloat r;
    GLfloat g;
    GLfloat b;
    GLfloat a;
};

inline ccColor4F ccc4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    return ccColor4F{r, g, b, a};
}
inline ccColor4F ccc4FFromccc3B(ccColor3B c) {
    // The three-byte colour carries no alpha, so the result is opaque. Dividing by a float keeps
    // the fraction: 127 becomes about 0.498.
    return ccColor4F{c.r / 255.f, c.g / 255.f, c.b / 255.f, 1.f};
}
inline ccColor4F ccc4FFromccc4B(ccColor4B c) {
    return ccColor4F{c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f};
}
inline ccColor4B ccc4BFromccc4F(ccColor4F c) {
    // The casts drop the fraction, so 0.5 gives 127.5 and then 127. Components must lie in 0 to 1,
    // since a float outside the byte's range has no defined conversion.
    return ccColor4B{(GLubyte)(c.r * 255), (GLubyte)(c.g * 255), (GLubyte)(c.b * 255), (GLubyte)(c.a * 255)};
}
inline bool ccc4FEqual(ccColor4F a, ccColor4F b) {
    // Exact comparison without tolerance: colours that differ only by rounding count as different.
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

extern const ccColor3B ccWHITE;
extern const ccColor3B ccYELLOW;
extern const ccColor3B ccBLUE;
extern const ccColor3B ccGREEN;
extern const ccColor3B ccRED;
extern const ccColor3B ccMAGENTA;
extern const ccColor3B ccBLACK;
extern const ccColor3B ccORANGE;
extern const ccColor3B ccGRAY;

struct ccVertex2F {
    GLfloat x;
    GLfloat y;
};

struct ccVertex3F {
    GLfloat x;
    GLfloat y;
    GLfloat z;
};

struct ccTex2F {
    GLfloat u;
    GLfloat v;
};

struct ccBlendFunc {
    GLenum src;
    GLenum dst;
};

extern const ccBlendFunc kCCBlendFuncDisable;

// This pair suits colours already multiplied by their alpha, hence the source factor of one.
#define CC_BLEND_SRC cocos2d::GL_ONE
#define CC_BLEND_DST cocos2d::GL_ONE_MINUS_SRC_ALPHA

enum CCTextAlignment {
    kCCTextAlignmentLeft,
    kCCTextAlignmentCenter,
    kCCTextAlignmentRight,
};

enum CCVerticalTextAlignment {
    kCCVerticalTextAlignmentTop,
    kCCVerticalTextAlignmentCenter,
    kCCVerticalTextAlignmentBottom,
};

}  // namespace cocos2d
