#pragma once
// Builds engine nodes from CocosBuilder scene files (".ccbi"). The file is read into the
// neutral tree (CCBDocumentReader), then each node is made by the loader its class name has in
// the node-loader library, properties in file order, children in order. A class without a
// loader becomes a plain CCNode with the common properties and its children (one log line).
// Sub-files (CCBFile nodes, scroll-view containers) are read through readNodeGraphFromFile of
// a reader sharing this one's library, owner and root path; their root takes the CCBFile
// node's place. A missing picture or frame leaves the node empty (one log line), so the graph
// is always complete. Selector blocks, member variables and timelines are not applied: the
// system finds nodes by tag and wires its buttons in code.
//
// Units, as the engine converts them (parent size: the parent node's content size, or for
// the root the parentSize argument): positions relative to a corner of the parent, in percent
// of it, or times the resolution scale; sizes absolute, the parent's less the value, in
// percent (both, width or height), or times the resolution scale; scales and font sizes
// marked so are multiplied by the resolution scale. Names of pictures, sheets and sub-files
// are prefixed with the root path ("" by default).
//
// Overridable: readNodeGraphFromFile is virtual, and setReadNodeGraphFromFileHook replaces how
// every reader turns a scene name into a graph (a client reading from resource packages
// installs one; it usually ends in readNodeGraphFromData).
//
// Ownership: readers and libraries are engine objects (the reader retains its library and,
// while reading, the owner); the returned root is autoreleased.
#include <functional>
#include <string>
#include <vector>

#include "base_nodes/CCNode.h"
#include "cocoa/CCData.h"
#include "cocoa/CCObject.h"
#include "extensions/CCBReader/CCBDocument.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"

namespace cocos2d {

class CCSpriteFrame;
class CCTexture2D;

namespace extension {

class CCBReader : public CCObject {
public:
    // Replaces the file route of readNodeGraphFromFile for every reader.
    typedef std::function<CCNode*(CCBReader* reader, const char* name, CCObject* owner,
                                  const CCSize& parentSize)>
        FileHook;

    // Deepest nesting of sub-files; deeper ones are refused as a loop.
    static constexpr int kMaxSubFileDepth = 16;

    explicit CCBReader(CCNodeLoaderLibrary* pCCNodeLoaderLibrary);
    ~CCBReader() override;

    // With no owner and the window size as parent size.
    CCNode* readNodeGraphFromFile(const char* pCCBFileName);
    CCNode* readNodeGraphFromFile(const char* pCCBFileName, CCObject* pOwner);
    // The hook when one is installed, else readNodeGraphFromFileDefault. Null when the file is
    // missing or corrupt (logged).
    virtual CCNode* readNodeGraphFromFile(const char* pCCBFileName, CCObject* pOwner,
                                          const CCSize& parentSize);
    // The engine's own route: a null or empty name gives null; ".ccbi" is appended unless the
    // name ends so; the bytes come from CCFileUtils::getResourceData.
    CCNode* readNodeGraphFromFileDefault(const char* pCCBFileName, CCObject* pOwner,
                                         const CCSize& parentSize);
    // The bytes of one scene file; null (logged) for null, empty or corrupt data.
    CCNode* readNodeGraphFromData(CCData* pData, CCObject* pOwner, const CCSize& parentSize);
    // A tree already read.
    CCNode* readNodeGraphFromDocument(const CCBDocument& document, CCObject* pOwner,
                                      const CCSize& parentSize);

    static void setReadNodeGraphFromFileHook(FileHook hook);
    static void setResolutionScale(float scale);
    static float getResolutionScale();

    void setCCBRootPath(const char* pCCBRootPath) { m_rootPath = pCCBRootPath ? pCCBRootPath : ""; }
    const std::string& getCCBRootPath() const { return m_rootPath; }
    CCObject* getOwner() const { return m_pOwner; }
    CCNodeLoaderLibrary* getNodeLoaderLibrary() const { return m_pLibrary; }
    // The scene file being read, for log lines ("<data>" for bytes without a name).
    std::string currentFile() const;

    // Conversions for loaders; parent null means the root's parent size.
    CCPoint convertPosition(const CCBPosition& position, CCNode* pParent) const;
    CCSize convertSize(const CCBSize& size, CCNode* pParent) const;
    void convertScale(const CCBScale& scale, float out[2]) const;
    float convertFloatScale(const CCBFloatScale& value) const;
    // A frame of a sheet, or a whole picture when the sheet is empty; null for an empty name
    // or a picture or frame that cannot be had (logged once).
    CCSpriteFrame* loadSpriteFrame(const CCBSpriteFrameRef& ref);
    CCTexture2D* loadTexture(const std::string& name);
    // The root of the sub-file a CCBFile property names, autoreleased; null when it cannot be
    // read or would include itself (logged).
    CCNode* readSubFile(const std::string& name, CCNode* pParent);

    // The unit rules alone.
    static CCPoint absolutePosition(const CCBPosition& position, const CCSize& container,
                                    float resolutionScale);
    static CCSize absoluteSize(const CCBSize& size, const CCSize& container, float resolutionScale);

private:
    CCNode* buildNode(const CCBNodeInfo& info, CCNode* pParent);
    CCSize containerSize(CCNode* pParent) const;

    CCNodeLoaderLibrary* m_pLibrary = nullptr;  // retained
    CCObject* m_pOwner = nullptr;               // retained while reading
    CCSize m_rootContainerSize;
    std::string m_rootPath;
    // The scene files being read, outermost first (a sub-file's reader starts with its
    // parent's chain).
    std::vector<std::string> m_fileChain;
};

}  // namespace extension
}  // namespace cocos2d
