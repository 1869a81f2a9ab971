/*
 * Turns a scene name, raw bytes or a parsed document into a node tree. The file route puts the
 * name on the chain, fetches the bytes through the hook or the file utilities, parses them and
 * then builds nodes depth first, each loader calling back into the reader for unit conversion,
 * pictures and sub-files. Sub-files get a reader of their own that starts with a copy of the
 * chain, which is how loops are found. The resolution scale and the hook are shared by all
 * readers, while the owner and root container size are set anew for each document.
 */
#include "extensions/CCBReader/CCBReader.h"

#include <algorithm>

#include "CCDirector.h"
#include "base_nodes/CCSceneLookupAudit.h"
#include "extensions/CCBReader/CCBDocumentReader.h"
#include "extensions/CCBReader/CCBFile.h"
#include "extensions/CCBReader/CCNodeLoader.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/CCPlatformMacros.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace cocos2d {
namespace extension {

namespace {

float g_resolutionScale = 1.0f;

// A function-local static is constructed on first use, so a hook can be installed during static
// initialisation of another source file.
CCBReader::FileHook& fileHook() {
    static CCBReader::FileHook hook;
    return hook;
}

const char kSceneSuffix[] = ".ccbi";

// "menu" becomes "menu.ccbi" and "menu.ccbi" stays as it is. The chain stores names in this form,
// so both spellings compare equal in the loop test.
std::string withSceneSuffix(const std::string& name) {
    size_t n = sizeof(kSceneSuffix) - 1;
    if (name.size() >= n && name.compare(name.size() - n, n, kSceneSuffix) == 0) return name;
    return name + kSceneSuffix;
}

// Keeps the file on the reader's chain for the length of a read.
class ChainEntry {
public:
    ChainEntry(std::vector<std::string>& chain, const std::string& file) : m_chain(chain) {
        m_chain.push_back(file);
    }
    // Popping in the destructor keeps the chain balanced on every way out of a read.
    ~ChainEntry() { m_chain.pop_back(); }
    ChainEntry(const ChainEntry&) = delete;
    ChainEntry& operator=(const ChainEntry&) = delete;

private:
    std::vector<std::string>& m_chain;
};

// The node with only what every node has: a class the reader cannot build loads none of its
// own pictures or sub-files.
CCBNodeInfo commonPropertiesOf(const CCBNodeInfo& info) {
    static const char* const kCommon[] = {"position", "contentSize", "anchorPoint",
                                          "scale",    "rotation",    "skew",
                                          "tag",      "visible",     "ignoreAnchorPointForPosition"};
    CCBNodeInfo plain;
    plain.className = "CCNode";
    // Walking the node's own list outside keeps the properties in file order. Children are not
    // copied: buildNode takes them from the original info.
    for (const CCBProperty& p : info.properties) {
        for (const char* name : kCommon) {
            if (p.name == name) plain.properties.push_back(p);
        }
    }
    return plain;
}

}  // namespace

CCBReader::CCBReader(CCNodeLoaderLibrary* pCCNodeLoaderLibrary) : m_pLibrary(pCCNodeLoaderLibrary) {
    CC_SAFE_RETAIN(m_pLibrary);
}

CCBReader::~CCBReader() {
    CC_SAFE_RELEASE(m_pLibrary);
    CC_SAFE_RELEASE(m_pOwner);
}

CCNode* CCBReader::readNodeGraphFromFile(const char* pCCBFileName) {
    return readNodeGraphFromFile(pCCBFileName, nullptr);
}

CCNode* CCBReader::readNodeGraphFromFile(const char* pCCBFileName, CCObject* pOwner) {
    return readNodeGraphFromFile(pCCBFileName, pOwner, CCDirector::sharedDirector()->getWinSize());
}

CCNode* CCBReader::readNodeGraphFromFile(const char* pCCBFileName, CCObject* pOwner,
                                         const CCSize& parentSize) {
    // The name goes on the chain before the hook runs, so a hook that ends in
    // readNodeGraphFromData on this reader still logs the right file, and sub-files see their
    // parent. The default route adds no entry itself, so a hook may call it without the name
    // appearing twice.
    ChainEntry entry(m_fileChain, withSceneSuffix(pCCBFileName ? pCCBFileName : ""));
    if (fileHook()) return fileHook()(this, pCCBFileName, pOwner, parentSize);
    return readNodeGraphFromFileDefault(pCCBFileName, pOwner, parentSize);
}

CCNode* CCBReader::readNodeGraphFromFileDefault(const char* pCCBFileName, CCObject* pOwner,
                                                const CCSize& parentSize) {
    if (!pCCBFileName || !*pCCBFileName) {
        CCLog("CCBReader: no scene file name");
        return nullptr;
    }
    std::string file = withSceneSuffix(pCCBFileName);
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    std::vector<unsigned char> bytes;
    // Without an installed source, test first: the loose-file read would log a second line.
    bool reachable = files->getFileSource() || files->isFileExist(file);
    // An empty file counts as unreadable here, so the parser never sees zero bytes from this
    // route.
    if (!reachable || !files->getResourceData(file.c_str(), bytes) || bytes.empty()) {
        CCLog("CCBReader: cannot read %s", file.c_str());
        return nullptr;
    }
    CCData* data = CCData::create(bytes.data(), bytes.size());
    return readNodeGraphFromData(data, pOwner, parentSize);
}

CCNode* CCBReader::readNodeGraphFromData(CCData* pData, CCObject* pOwner, const CCSize& parentSize) {
    if (!pData || pData->getSize() == 0) {
        CCLog("CCBReader: %s: no data", currentFile().c_str());
        return nullptr;
    }
    std::unique_ptr<CCBDocument> document =
        CCBDocumentReader::parse(pData->getBytes(), pData->getSize(), currentFile());
    if (!document) return nullptr;  // the format layer logged why
    return readNodeGraphFromDocument(*document, pOwner, parentSize);
}

CCNode* CCBReader::readNodeGraphFromDocument(const CCBDocument& document, CCObject* pOwner,
                                             const CCSize& parentSize) {
    // Retaining before releasing matters when the same owner is passed again. The owner and the
    // container size must both be set before the build, since loaders reach them through this
    // reader.
    CC_SAFE_RETAIN(pOwner);
    CC_SAFE_RELEASE(m_pOwner);
    m_pOwner = pOwner;
    m_rootContainerSize = parentSize;
    CCNode* root = buildNode(document.root, nullptr);
    // The owner is held only during the build; afterwards getOwner gives null.
    CC_SAFE_RELEASE_NULL(m_pOwner);
    return root;
}

void CCBReader::setReadNodeGraphFromFileHook(FileHook hook) {
    // An empty function restores the default route, because the file read tests the hook before
    // calling it.
    fileHook() = std::move(hook);
}

void CCBReader::setResolutionScale(float scale) {
    g_resolutionScale = scale;
}

float CCBReader::getResolutionScale() {
    return g_resolutionScale;
}

std::string CCBReader::currentFile() const {
    return m_fileChain.empty() ? "<data>" : m_fileChain.back();
}

// In a 480 x 320 container, (10, 20) from the top left gives (10, 300), and from the top right
// (470, 300). As percent, (50, 25) gives (240, 80).
CCPoint CCBReader::absolutePosition(const CCBPosition& p, const CCSize& c, float scale) {
    switch (p.type) {
        case CCBPositionType::RelativeBottomLeft:
            return CCPoint(p.x, p.y);
        case CCBPositionType::RelativeTopLeft:
            return CCPoint(p.x, c.height - p.y);
        case CCBPositionType::RelativeTopRight:
            return CCPoint(c.width - p.x, c.height - p.y);
        case CCBPositionType::RelativeBottomRight:
            return CCPoint(c.width - p.x, p.y);
        case CCBPositionType::Percent:
            return CCPoint(c.width * p.x / 100.0f, c.height * p.y / 100.0f);
        case CCBPositionType::MultiplyResolution:
            return CCPoint(p.x * scale, p.y * scale);
    }
    // Reached only by a type value outside the cases above; the numbers are then taken as they
    // stand.
    return CCPoint(p.x, p.y);
}

// In a 480 x 320 container, a RelativeContainer size of 20 x 40 gives 460 x 280. The two one-sided
// percent types leave the other side absolute: HorizontalPercent with 50 x 40 gives 240 x 40.
CCSize CCBReader::absoluteSize(const CCBSize& s, const CCSize& c, float scale) {
    switch (s.type) {
        case CCBSizeType::Absolute:
            return CCSize(s.width, s.height);
        case CCBSizeType::Percent:
            return CCSize(c.width * s.width / 100.0f, c.height * s.height / 100.0f);
        case CCBSizeType::RelativeContainer:
            return CCSize(c.width - s.width, c.height - s.height);
        case CCBSizeType::HorizontalPercent:
            return CCSize(c.width * s.width / 100.0f, s.height);
        case CCBSizeType::VerticalPercent:
            return CCSize(s.width, c.height * s.height / 100.0f);
        case CCBSizeType::MultiplyResolution:
            return CCSize(s.width * scale, s.height * scale);
    }
    return CCSize(s.width, s.height);
}

// The resolution scale is read at conversion time, so changing it affects later loads and not
// nodes already placed.
CCPoint CCBReader::convertPosition(const CCBPosition& position, CCNode* pParent) const {
    return absolutePosition(position, containerSize(pParent), g_resolutionScale);
}

CCSize CCBReader::convertSize(const CCBSize& size, CCNode* pParent) const {
    return absoluteSize(size, containerSize(pParent), g_resolutionScale);
}

void CCBReader::convertScale(const CCBScale& scale, float out[2]) const {
    float factor = scale.type == CCBScaleType::MultiplyResolution ? g_resolutionScale : 1.0f;
    out[0] = scale.x * factor;
    out[1] = scale.y * factor;
}

float CCBReader::convertFloatScale(const CCBFloatScale& value) const {
    return value.type == CCBScaleType::MultiplyResolution ? value.value * g_resolutionScale : value.value;
}

CCSpriteFrame* CCBReader::loadSpriteFrame(const CCBSpriteFrameRef& ref) {
    if (ref.file.empty()) return nullptr;  // the designer set no picture
    if (ref.sheet.empty()) {
        std::string path = m_rootPath + ref.file;
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(path.c_str());
        if (!texture) return nullptr;  // the image loader logged it
        // The rectangle starts at the origin and covers the texture's whole content size, so the
        // frame shows the full picture.
        CCRect rect;
        rect.size = texture->getContentSize();
        CCSpriteFrame* frame = CCSpriteFrame::createWithTexture(texture, rect);
        frame->setDebugName(path);
        return frame;
    }
    std::string sheet = m_rootPath + ref.sheet;
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    cache->addSpriteFramesWithFile(sheet.c_str());
    // The lookup uses the bare frame name, without the root path; only the sheet's path is
    // prefixed.
    CCSpriteFrame* frame = cache->findSpriteFrame(ref.file.c_str());
    // A sheet that failed to load has logged already; a loaded sheet without the frame has not.
    if (!frame && cache->isSheetLoaded(sheet)) {
        CCLog("CCBReader: %s: no frame %s in %s", currentFile().c_str(), ref.file.c_str(), sheet.c_str());
    }
    return frame;
}

CCTexture2D* CCBReader::loadTexture(const std::string& name) {
    if (name.empty()) return nullptr;
    return CCTextureCache::sharedTextureCache()->addImage((m_rootPath + name).c_str());
}

CCNode* CCBReader::readSubFile(const std::string& name, CCNode* pParent) {
    if (name.empty()) return nullptr;
    std::string resource = CCBDocumentReader::subFileResourceName(m_rootPath, name);
    // If a.ccbi includes b.ccbi and that names "a", the chain already holds a.ccbi and the read is
    // refused. The depth limit also stops a nesting that never repeats a name: with 16 files on
    // the chain a further one is refused, with the same log line.
    if (std::find(m_fileChain.begin(), m_fileChain.end(), withSceneSuffix(resource)) != m_fileChain.end() ||
        static_cast<int>(m_fileChain.size()) >= kMaxSubFileDepth) {
        CCLog("CCBReader: %s: the sub-file %s would include itself", currentFile().c_str(), resource.c_str());
        return nullptr;
    }
    // A separate reader is needed because reading a document replaces the owner and the root
    // container size, which this reader still needs for the rest of its tree.
    CCBReader* reader = new CCBReader(m_pLibrary);
    reader->m_rootPath = m_rootPath;
    reader->m_fileChain = m_fileChain;
    // The size of the node that will hold the sub-file serves as its parent size, so percent and
    // corner units in the sub-file's root resolve against that node.
    CCNode* node = reader->readNodeGraphFromFile(resource.c_str(), m_pOwner, containerSize(pParent));
    // Balances the new above. The returned root is autoreleased and does not depend on the reader.
    reader->release();
    return node;
}

CCSize CCBReader::containerSize(CCNode* pParent) const {
    return pParent ? pParent->getContentSize() : m_rootContainerSize;
}

// Makes one node with its properties, swaps in a sub-file's root where there is one, then recurses
// into the children. The parent is passed for measuring only; attaching is left to the caller.
CCNode* CCBReader::buildNode(const CCBNodeInfo& info, CCNode* pParent) {
    CCNodeLoader* loader = m_pLibrary ? m_pLibrary->getCCNodeLoader(info.className.c_str()) : nullptr;
    CCNode* node = loader ? loader->loadCCNode(pParent, this, info) : nullptr;
    if (!node) {
        if (loader) {
            CCLog("CCBReader: %s: the %s loader made no node; built as CCNode", currentFile().c_str(),
                  info.className.c_str());
        } else {
            CCLog("CCBReader: %s: no loader for %s; built as CCNode", currentFile().c_str(),
                  info.className.c_str());
        }
        // The fallback still yields a node, so the children below keep a parent and their place in
        // the tree.
        node = CCNodeLoader::loader()->loadCCNode(pParent, this, commonPropertiesOf(info));
    }
    if (CCBFile* file = dynamic_cast<CCBFile*>(node)) {
        // Without a loaded sub-file the CCBFile node itself stays in the tree, as an empty holder
        // of the position and tag.
        if (CCNode* embedded = file->getCCBFileNode()) {
            // What the outer scene says about placement overrides the sub-file root's own values.
            // Content size and anchor point are not copied, so those remain as the sub-file set
            // them.
            embedded->setPosition(file->getPosition());
            embedded->setRotation(file->getRotation());
            embedded->setScaleX(file->getScaleX());
            embedded->setScaleY(file->getScaleY());
            embedded->setTag(file->getTag());
            embedded->setVisible(file->isVisible());
            embedded->ignoreAnchorPointForPosition(file->isIgnoreAnchorPointForPosition());
            // Clearing the holder drops its reference, so a temporary one is taken first and then
            // handed to the autorelease pool. That leaves the embedded root with the same
            // ownership as a node fresh from a loader.
            embedded->retain();
            file->setCCBFileNode(nullptr);
            embedded->autorelease();
            node = embedded;
        }
    }
    // Done after the swap, so the node noted is the one that ends up in the graph.
    if (scenelookup::watching()) scenelookup::noteSceneNode(node, currentFile());
    for (const CCBNodeInfo& childInfo : info.children) {
        // The child is built before it is added, but its units already resolve against this node's
        // content size, which the loader has set by now. Children listed under a CCBFile node are
        // measured against, and added to, the embedded root.
        if (CCNode* child = buildNode(childInfo, node)) node->addChild(child);
    }
    return node;
}

}  // namespace extension
}  // namespace cocos2d
