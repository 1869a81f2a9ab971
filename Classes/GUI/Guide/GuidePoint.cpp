/*
 * Resolves a guide point by summing window share, weighted shift and constant for each axis.
 */
#include "GuidePoint.h"

using cocos2d::CCPoint;

CCPoint GuidePoint::at(const GuideFrame& frame) const {
    return CCPoint(x.ofWindow * frame.width + x.ofShift * frame.offsetX + x.plus,
                   y.ofWindow * frame.height + y.ofShift * frame.originY + y.plus);
}
