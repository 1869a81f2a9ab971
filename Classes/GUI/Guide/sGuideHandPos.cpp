/*
 * The pool owns the new object's one reference, so a keeper must retain it.
 */
#include "sGuideHandPos.h"

sGuideHandPos* sGuideHandPos::create(float x, float y) {
    sGuideHandPos* position = new sGuideHandPos();
    position->x = x;
    position->y = y;
    position->autorelease();
    return position;
}
