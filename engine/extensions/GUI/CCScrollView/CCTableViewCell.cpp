/*
 * Extends the node's own dump text with the cell's index, or with "none" while the cell shows no
 * index.
 */
#include "extensions/GUI/CCScrollView/CCTableViewCell.h"

#include <cstdio>

namespace cocos2d {
namespace extension {

std::string CCTableViewCell::describe() {
    char buf[32];
    if (m_uIdx == CC_INVALID_INDEX) {
        std::snprintf(buf, sizeof buf, " idx=none");
    } else {
        std::snprintf(buf, sizeof buf, " idx=%u", m_uIdx);
    }
    return CCNode::describe() + buf;
}

}  // namespace extension
}  // namespace cocos2d
