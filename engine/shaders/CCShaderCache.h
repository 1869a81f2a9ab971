#pragma once
// The process-wide cache of shader programs by key. Created with the engine's standard
// programs loaded; clients add their own with addProgram, or register an extra default
// program with registerDefaultProgram so that it is built whenever the defaults are loaded
// (at start and after a reload), in its place in the default order.
#include <string>
#include <vector>

#include "cocoa/CCDictionary.h"
#include "cocoa/CCObject.h"

namespace cocos2d {

class CCGLProgram;

// Keys of the standard programs, in the order loadDefaultShaders builds them.
#define kCCShader_PositionTextureColor "ShaderPositionTextureColor"
#define kCCShader_PositionTextureColorAlphaTest "ShaderPositionTextureColorAlphaTest"
#define kCCShader_PositionColor "ShaderPositionColor"
#define kCCShader_PositionTexture "ShaderPositionTexture"
#define kCCShader_PositionTexture_uColor "ShaderPositionTexture_uColor"
#define kCCShader_PositionTextureA8Color "ShaderPositionTextureA8Color"
#define kCCShader_Position_uColor "ShaderPosition_uColor"
#define kCCShader_PositionLengthTexureColor "ShaderPositionLengthTextureColor"

class CCShaderCache : public CCObject {
public:
    // Builds a new program with one reference that the caller takes over; null on failure.
    typedef CCGLProgram* (*ProgramFactory)();

    static CCShaderCache* sharedShaderCache();
    static void purgeSharedShaderCache();

    CCShaderCache();
    ~CCShaderCache() override;

    // Builds the standard programs and the registered extras, replacing what the keys held.
    void loadDefaultShaders();
    void reloadDefaultShaders() { loadDefaultShaders(); }

    // Null, with a log line, for an unknown key.
    CCGLProgram* programForKey(const char* key);
    // Stores the program under the key (retained), replacing what was there; the program takes
    // the key as its debug name when it has none.
    void addProgram(CCGLProgram* program, const char* key);
    // Keys in the order they were first added.
    std::vector<std::string> programKeys();

    // Registers an extra default program: loadDefaultShaders builds it right after the
    // standard program afterKey (at the end when afterKey names none). Registering a key again
    // replaces its factory. Applies to the shared cache at once when it already exists.
    // Registrations outlive purgeSharedShaderCache.
    static void registerDefaultProgram(const char* key, const char* afterKey, ProgramFactory factory);
    static bool isDefaultProgramRegistered(const char* key);

private:
    void buildExtrasAfter(const std::string& standardKey);

    CCDictionary* m_pPrograms;  // owned; key → CCGLProgram
};

}  // namespace cocos2d
