#pragma once
// A row (or column) of a table view. The table gives the cell its index when it places it
// and takes it back with reset() when the cell leaves the visible range; the cell is then
// kept by the table for reuse (dequeueCell). Screens subclass it and may construct it
// directly (new, then autorelease) without init.
//
// Game addition: an extra offset (the add point) that the table adds to the cell's position
// whenever it places the cell. reset() keeps it, so a reused cell keeps the offset it was
// last given until it is given another.
#include "base_nodes/CCNode.h"
#include "cocoa/CCArray.h"

namespace cocos2d {
namespace extension {

class CCTableViewCell : public CCNode {
public:
    CCTableViewCell() = default;
    ~CCTableViewCell() override = default;

    // The index the cell shows; CC_INVALID_INDEX while it shows none.
    unsigned int getIdx() const { return m_uIdx; }
    void setIdx(unsigned int uIdx) { m_uIdx = uIdx; }
    // Forgets the index (the table calls it when the cell leaves the visible range).
    void reset() { m_uIdx = CC_INVALID_INDEX; }

    // Extra offset added to the table's position for the cell; (0, 0) at first.
    void setAddPoint(const CCPoint& point) { m_addPoint = point; }
    const CCPoint& getAddPoint() const { return m_addPoint; }

    // The key the table sorts its cells by: the index.
    void setObjectID(unsigned int uIdx) { m_uIdx = uIdx; }
    unsigned int getObjectID() const { return m_uIdx; }

    std::string describe() override;

private:
    CCPoint m_addPoint;
    unsigned int m_uIdx = CC_INVALID_INDEX;
};

}  // namespace extension
}  // namespace cocos2d
