/*
 * Stores shader sources, attribute slots and a link flag for a program, with a counter standing in
 * for the name a graphics driver would give. Both init methods end in
 * initWithVertexShaderByteArray, which assigns that name; link succeeds only once it is non-zero.
 */
#include "shaders/CCGLProgram.h"

#include <vector>

#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"

namespace cocos2d {

namespace {

// Reads a file without the loose-file reader's own log line for a missing one.
bool readSource(const char* name, std::vector<unsigned char>& out) {
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    // With a source installed the existence check is skipped, because isFileExist sees only loose
    // files and would reject a name that only the source can supply.
    if (!name || !*name || !(files->getFileSource() || files->isFileExist(name))) return false;
    return files->getResourceData(name, out);
}

GLuint nextProgramName() {
    static GLuint counter = 0;
    // Counting starts at 1, which leaves 0 to mean a program that is not initialised.
    return ++counter;
}

}  // namespace

CCGLProgram::CCGLProgram() = default;

CCGLProgram::~CCGLProgram() = default;

bool CCGLProgram::initWithVertexShaderByteArray(const GLchar* vShaderByteArray,
                                                const GLchar* fShaderByteArray) {
    if (!vShaderByteArray || !*vShaderByteArray || !fShaderByteArray || !*fShaderByteArray) {
        CCLog("CCGLProgram: a shader source is missing");
        return false;
    }
    m_vertexSource = vShaderByteArray;
    m_fragmentSource = fShaderByteArray;
    // Initialising again drops the old bindings and the link, so addAttribute and link have to be
    // called afresh.
    m_attributes.clear();
    m_bLinked = false;
    m_uProgram = nextProgramName();
    return true;
}

bool CCGLProgram::initWithVertexShaderFilename(const char* vShaderFilename, const char* fShaderFilename) {
    std::vector<unsigned char> vertex, fragment;
    if (!readSource(vShaderFilename, vertex) || !readSource(fShaderFilename, fragment)) {
        CCLog("CCGLProgram: cannot read the shaders %s and %s", vShaderFilename ? vShaderFilename : "",
              fShaderFilename ? fShaderFilename : "");
        return false;
    }
    // The file bytes carry no terminating zero; the string copies add the one that c_str needs.
    std::string v(vertex.begin(), vertex.end()), f(fragment.begin(), fragment.end());
    return initWithVertexShaderByteArray(v.c_str(), f.c_str());
}

void CCGLProgram::addAttribute(const char* attributeName, GLuint index) {
    if (attributeName) m_attributes[attributeName] = index;
}

bool CCGLProgram::link() {
    m_bLinked = m_uProgram != 0;
    return m_bLinked;
}

// The debug name survives a reset.
void CCGLProgram::reset() {
    m_vertexSource.clear();
    m_fragmentSource.clear();
    m_attributes.clear();
    m_bLinked = false;
    m_bUniformsUpdated = false;
    m_uProgram = 0;
}

}  // namespace cocos2d
