/*
 * Builds the standard shader programs from a table, slots registered extras in after their anchors
 * and keeps the results in a dictionary by key. The extras list lives outside the cache object, so
 * registerDefaultProgram works before the cache exists and its entries are used again on each
 * load. Programs are created with one reference; the loading code adds them to the cache and then
 * releases its own. Loading again puts new objects under the keys, and pointers fetched earlier
 * still refer to the old ones.
 */
#include "shaders/CCShaderCache.h"

#include "platform/CCCommon.h"
#include "platform/CCPlatformMacros.h"
#include "shaders/CCGLProgram.h"
#include "shaders/ccShaders.h"

namespace cocos2d {

namespace {

CCShaderCache* g_sharedShaderCache = nullptr;

struct ExtraProgram {
    std::string key;
    std::string afterKey;
    CCShaderCache::ProgramFactory factory;
};

std::vector<ExtraProgram>& extraPrograms() {
    // Constructed on the first call, so a registration made during static initialisation of
    // another source file finds the list ready.
    static std::vector<ExtraProgram> extras;
    return extras;
}

struct StandardProgram {
    const char* key;
    // The address of the source variable, not its text. The text is read when buildStandard
    // dereferences it, so the table does not depend on the order in which globals are initialised.
    const GLchar* const* vertex;
    const GLchar* const* fragment;
    bool color;
    bool texCoord;
};

const StandardProgram kStandardPrograms[] = {
    {kCCShader_PositionTextureColor, &ccPositionTextureColor_vert, &ccPositionTextureColor_frag, true, true},
    {kCCShader_PositionTextureColorAlphaTest, &ccPositionTextureColor_vert,
     &ccPositionTextureColorAlphaTest_frag, true, true},
    {kCCShader_PositionColor, &ccPositionColor_vert, &ccPositionColor_frag, true, false},
    {kCCShader_PositionTexture, &ccPositionTexture_vert, &ccPositionTexture_frag, false, true},
    {kCCShader_PositionTexture_uColor, &ccPositionTexture_uColor_vert, &ccPositionTexture_uColor_frag, false,
     true},
    {kCCShader_PositionTextureA8Color, &ccPositionTextureA8Color_vert, &ccPositionTextureA8Color_frag, true,
     true},
    {kCCShader_Position_uColor, &ccPosition_uColor_vert, &ccPosition_uColor_frag, false, false},
    {kCCShader_PositionLengthTexureColor, &ccPositionColorLengthTexture_vert,
     &ccPositionColorLengthTexture_frag, true, true},
};

// The caller takes over the one reference from new. Position is bound for each program; the
// table's flags decide the other two slots.
CCGLProgram* buildStandard(const StandardProgram& standard) {
    CCGLProgram* program = new CCGLProgram();
    program->initWithVertexShaderByteArray(*standard.vertex, *standard.fragment);
    program->addAttribute(kCCAttributeNamePosition, kCCVertexAttrib_Position);
    if (standard.color) program->addAttribute(kCCAttributeNameColor, kCCVertexAttrib_Color);
    if (standard.texCoord) program->addAttribute(kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords);
    program->link();
    program->updateUniforms();
    return program;
}

bool isStandardKey(const std::string& key) {
    for (const StandardProgram& standard : kStandardPrograms) {
        if (key == standard.key) return true;
    }
    return false;
}

}  // namespace

CCShaderCache* CCShaderCache::sharedShaderCache() {
    if (!g_sharedShaderCache) {
        // The pointer is set before loading, so a factory that calls sharedShaderCache gets this
        // instance instead of starting a second load.
        g_sharedShaderCache = new CCShaderCache();
        g_sharedShaderCache->loadDefaultShaders();
    }
    return g_sharedShaderCache;
}

void CCShaderCache::purgeSharedShaderCache() {
    // Clears the pointer too, so the next sharedShaderCache call builds a new cache with the
    // standard programs and the extras.
    CC_SAFE_RELEASE_NULL(g_sharedShaderCache);
}

CCShaderCache::CCShaderCache() : m_pPrograms(new CCDictionary()) {}

CCShaderCache::~CCShaderCache() {
    CC_SAFE_RELEASE(m_pPrograms);
}

void CCShaderCache::loadDefaultShaders() {
    for (const StandardProgram& standard : kStandardPrograms) {
        CCGLProgram* program = buildStandard(standard);
        addProgram(program, standard.key);
        program->release();
        // Runs before the next standard program is built, which gives an extra its place in the
        // order. Its factory can already find the anchor in the cache.
        buildExtrasAfter(standard.key);
    }
    // Extras whose anchor is not a standard program go last.
    for (const ExtraProgram& extra : extraPrograms()) {
        // These were handled in the first loop. An empty anchor, or one naming another extra,
        // matches no standard key and is built here.
        if (isStandardKey(extra.afterKey)) continue;
        if (CCGLProgram* program = extra.factory()) {
            addProgram(program, extra.key.c_str());
            program->release();
        }
    }
}

void CCShaderCache::buildExtrasAfter(const std::string& standardKey) {
    // Extras that share an anchor are built in registration order.
    for (const ExtraProgram& extra : extraPrograms()) {
        if (extra.afterKey != standardKey) continue;
        CCGLProgram* program = extra.factory();
        if (!program) {
            CCLog("CCShaderCache: the program %s could not be built", extra.key.c_str());
            continue;
        }
        addProgram(program, extra.key.c_str());
        program->release();
    }
}

CCGLProgram* CCShaderCache::programForKey(const char* key) {
    // A null key takes the same path as an unknown one: a log line and a null result.
    CCGLProgram* program =
        key ? static_cast<CCGLProgram*>(m_pPrograms->objectForKey(std::string(key))) : nullptr;
    if (!program) CCLog("CCShaderCache: no program %s", key ? key : "");
    return program;
}

void CCShaderCache::addProgram(CCGLProgram* program, const char* key) {
    if (!program || !key) return;
    // Only the first key is recorded. A program added again under a second key keeps its first
    // debug name.
    if (program->getDebugName().empty()) program->setDebugName(key);
    m_pPrograms->setObject(program, std::string(key));
}

std::vector<std::string> CCShaderCache::programKeys() {
    std::vector<std::string> keys;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(m_pPrograms, element) keys.push_back(element->getStrKey());
    return keys;
}

void CCShaderCache::registerDefaultProgram(const char* key, const char* afterKey, ProgramFactory factory) {
    if (!key || !factory) return;
    std::vector<ExtraProgram>& extras = extraPrograms();
    ExtraProgram entry{key, afterKey ? afterKey : "", factory};
    bool replaced = false;
    for (ExtraProgram& extra : extras) {
        if (extra.key == key) {
            // Overwriting in place keeps the entry's position among the extras, while its anchor
            // and factory both change.
            extra = entry;
            replaced = true;
        }
    }
    if (!replaced) extras.push_back(entry);
    // The anchor plays no part here: the program is built and added straight away. If the factory
    // returns null, the registration still stands for later loads.
    if (g_sharedShaderCache) {
        if (CCGLProgram* program = factory()) {
            g_sharedShaderCache->addProgram(program, key);
            program->release();
        }
    }
}

bool CCShaderCache::isDefaultProgramRegistered(const char* key) {
    if (!key) return false;
    // Searches the extras only, so a standard key gives false. True means registered, not that the
    // factory has produced a program.
    for (const ExtraProgram& extra : extraPrograms()) {
        if (extra.key == key) return true;
    }
    return false;
}

}  // namespace cocos2d
