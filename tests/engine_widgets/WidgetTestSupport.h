#pragma once
// Helpers shared by the widget tests: a running scene on a manual clock, and a screen-like
// target whose control handlers record what they hear.
#include <string>
#include <vector>

#include "cocos2d.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"

namespace widgettest {

// A driver with an empty scene running; widgets go into scene().
class Stage {
public:
    Stage() {
        m_scene = cocos2d::CCScene::create();
        m_driver.runScene(m_scene);
    }
    cocos2d::headless::TestDriver& driver() { return m_driver; }
    cocos2d::CCScene* scene() { return m_scene; }
    // Adds the node to the scene; touch handlers register at once since the scene runs.
    template <typename T>
    T* add(T* node) {
        m_scene->addChild(node);
        return node;
    }

private:
    cocos2d::headless::TestDriver m_driver;
    cocos2d::CCScene* m_scene = nullptr;
};

// Screens derive from a game class first and CCObject later, so the CCObject part sits at a
// non-zero offset, which is where a wrongly cast member pointer goes astray.
struct OtherBase {
    virtual ~OtherBase() = default;
    int marker = 42;
};

class HandlerScreen : public OtherBase, public cocos2d::CCObject {
public:
    void onValue(cocos2d::CCObject* sender, cocos2d::extension::CCControlEvent event) {
        heard.push_back("value:" + std::to_string(event));
        lastSender = sender;
    }
    void onPointer(cocos2d::CCObject* sender, unsigned int* event) {
        heard.push_back("pointer:" + std::to_string(event ? *event : 0));
        lastSender = sender;
    }
    std::vector<std::string> heard;
    cocos2d::CCObject* lastSender = nullptr;
};

inline std::string event(const char* shape, unsigned int value) {
    return std::string(shape) + ":" + std::to_string(value);
}

}  // namespace widgettest
