#pragma once
// A shader program as the headless engine keeps it: its sources, its attribute bindings and
// whether it was linked. Nothing is compiled; the object is what nodes hold and what tests
// compare. Programs usually live in CCShaderCache under a key, which they also carry for
// scene dumps.
#include <map>
#include <string>

#include "cocoa/CCObject.h"
#include "include/ccTypes.h"

namespace cocos2d {

typedef char GLchar;

// Attribute slots and names of the engine's programs.
enum {
    kCCVertexAttrib_Position,
    kCCVertexAttrib_Color,
    kCCVertexAttrib_TexCoords,
    kCCVertexAttrib_MAX,
};
#define kCCAttributeNameColor "a_color"
#define kCCAttributeNamePosition "a_position"
#define kCCAttributeNameTexCoord "a_texCoord"

class CCGLProgram : public CCObject {
public:
    CCGLProgram();
    ~CCGLProgram() override;

    // Keeps both sources. False, with a log line, when either is null or empty.
    bool initWithVertexShaderByteArray(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray);
    // Reads both files through CCFileUtils; false, with a log line, when one cannot be read.
    bool initWithVertexShaderFilename(const char* vShaderFilename, const char* fShaderFilename);

    void addAttribute(const char* attributeName, GLuint index);
    // Succeeds for an initialised program.
    bool link();
    void use() {}
    void updateUniforms() { m_bUniformsUpdated = true; }
    void reset();

    const std::string& getVertexShaderSource() const { return m_vertexSource; }
    const std::string& getFragmentShaderSource() const { return m_fragmentSource; }
    // attribute name → slot
    const std::map<std::string, GLuint>& getAttributes() const { return m_attributes; }
    bool isLinked() const { return m_bLinked; }
    GLuint getProgram() const { return m_uProgram; }

    // The shader-cache key the program was added under ("" until then).
    const std::string& getDebugName() const { return m_debugName; }
    void setDebugName(const std::string& name) { m_debugName = name; }

private:
    std::string m_vertexSource;
    std::string m_fragmentSource;
    std::map<std::string, GLuint> m_attributes;
    bool m_bLinked = false;
    bool m_bUniformsUpdated = false;
    GLuint m_uProgram = 0;
    std::string m_debugName;
};

}  // namespace cocos2d
