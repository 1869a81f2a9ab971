#pragma once
// A stand-in for a screen the hub leads to that is not part of the game yet: a small panel
// naming the screen, with a close button, opened where the real screen will open (framed in
// the top bar, unframed, or in the tip container). The hub logs each one it opens. Created
// through create(); main thread only.
#include "WzLayer.h"

#include <string>

class PlaceholderScreen : public WzLayer {
public:
    // Tags of its nodes: the contract with the tests and the demo script.
    static constexpr int kNameLabelTag = 1;
    static constexpr int kCloseButtonTag = 2;
    // Ahead of the top bar's swallowing handler (priority 1), behind its own "+" buttons.
    static constexpr int kCloseTouchPriority = 0;
    // Where the close button stands in a 960 x 640 design; the demo script taps it.
    static constexpr float kCloseX = 480;
    static constexpr float kCloseY = 200;

    // How the stand-in was opened, which is how its close button closes it.
    enum Where { kFramed, kUnframed, kTip, kCampaignMap };

    // `screen` is the real screen's class name.
    static PlaceholderScreen* create(const std::string& screen, Where where);
    bool initWith(const std::string& screen, Where where);
    const std::string& screenName() const { return name; }
    void onClose(cocos2d::CCObject* sender, unsigned int event);

private:
    std::string name;
    Where where = kFramed;
};
