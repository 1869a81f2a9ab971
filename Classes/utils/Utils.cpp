/*
 * Turns small numbers into Chinese numerals, saves the running scene as an image and expands a
 * battle line code into three hole numbers. The line lookup appends through pushTargetHole, so
 * results from several codes can gather in one vector.
 */
#include "Utils.h"

#include "CCDirector.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "misc_nodes/CCRenderTexture.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"

namespace {

// Chapter numerals, indexed by value.
constexpr const char* kNumerals[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
constexpr int kNumeralCount = static_cast<int>(sizeof kNumerals / sizeof kNumerals[0]);

}  // namespace

std::string Utils::getNum2Charater(int n) {
    // Both ends are checked because n indexes the table directly.
    if (n < 0 || n >= kNumeralCount) return std::string();
    return kNumerals[n];
}

void Utils::ScreenShoot() {
    using namespace cocos2d;
    CCDirector* director = CCDirector::sharedDirector();
    CCSize size = director->getWinSize();
    CCRenderTexture* canvas = CCRenderTexture::create(
        static_cast<int>(size.width), static_cast<int>(size.height), kCCTexture2DPixelFormat_RGBA8888);
    if (!canvas) return;
    canvas->setPosition(CCPoint(size.width / 2, size.height / 2));
    canvas->begin();
    // Drawing between begin() and end() lands in the canvas; without a running scene the image is
    // still saved, with nothing drawn.
    if (CCScene* scene = director->getRunningScene()) scene->visit();
    canvas->end();
    canvas->saveToFile(kScreenshotFile, kCCImageFormatPNG);
    CCLog("%s", CCFileUtils::sharedFileUtils()->getWritablePath().c_str());
}

void Utils::getBattleHorizontalVerticalTargetsByPos(int lineCode, std::vector<int>& out) {
    if (lineCode >= 1 && lineCode <= 3) {
        // Code 2 gives (2 - 1) * 3 + 1 = 4, hence holes 4, 5 and 6.
        int first = (lineCode - 1) * 3 + 1;
        pushTargetHole(out, first, first + 1, first + 2);
    } else if (lineCode >= 4 && lineCode <= 6) {
        // Code 5 gives 2, and steps of 3 walk down the column: 2, 5, 8.
        int first = lineCode - 3;
        pushTargetHole(out, first, first + 3, first + 6);
    }
}

void Utils::pushTargetHole(std::vector<int>& out, int a, int b, int c) {
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}
