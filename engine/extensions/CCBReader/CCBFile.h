#pragma once
// The node a scene file holds for a sub-file: it carries the sub-file's root node until the
// reader puts that root in its place (with the CCBFile node's position, rotation, scale, tag
// and visibility).
#include "base_nodes/CCNode.h"

namespace cocos2d {
namespace extension {

class CCBFile : public CCNode {
public:
    CCBFile();
    ~CCBFile() override;
    // Autoreleased.
    static CCBFile* create();

    CCNode* getCCBFileNode() const { return m_pCCBFileNode; }
    // Retained; null clears it.
    void setCCBFileNode(CCNode* pNode);

private:
    CCNode* m_pCCBFileNode = nullptr;  // retained
};

}  // namespace extension
}  // namespace cocos2d
