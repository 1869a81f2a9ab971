/*
 * Holds one reference on the sub-file's root, dropped on replacement or destruction.
 */
#include "extensions/CCBReader/CCBFile.h"

#include "platform/CCPlatformMacros.h"

namespace cocos2d {
namespace extension {

CCBFile::CCBFile() = default;

CCBFile::~CCBFile() {
    CC_SAFE_RELEASE(m_pCCBFileNode);
}

CCBFile* CCBFile::create() {
    CCBFile* file = new CCBFile();
    file->init();
    file->autorelease();
    return file;
}

void CCBFile::setCCBFileNode(CCNode* pNode) {
    if (pNode == m_pCCBFileNode) return;
    // Retaining first keeps the new node alive should releasing the old one drop its last other
    // reference.
    CC_SAFE_RETAIN(pNode);
    CC_SAFE_RELEASE(m_pCCBFileNode);
    m_pCCBFileNode = pNode;
}

}  // namespace extension
}  // namespace cocos2d
