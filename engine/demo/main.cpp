// Headless engine demo: a placeholder until the scene graph lands.
#include "cocos2d.h"

int main() {
    cocos2d::CCLog("engine demo");
    return 0;
}
