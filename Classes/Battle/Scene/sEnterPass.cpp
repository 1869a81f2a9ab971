/*
 * Fills a new payload and autoreleases it; retain it to keep it.
 */
#include "sEnterPass.h"

sEnterPass* sEnterPass::create(int kind, int chapter, int stage) {
    sEnterPass* pass = new sEnterPass();
    pass->kind = kind;
    pass->chapter = chapter;
    pass->stage = stage;
    pass->autorelease();
    return pass;
}
