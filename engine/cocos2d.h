#pragma once
// Umbrella header of the engine stand-in: every public engine header.
#include "platform/CCPlatformMacros.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "include/ccMacros.h"
#include "include/ccTypes.h"
#include "include/ccTime.h"
#include "include/CCProtocols.h"

// Object model and containers
#include "cocoa/CCObject.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCAffineTransform.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCSet.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCFloat.h"
#include "cocoa/CCDouble.h"
#include "cocoa/CCBool.h"
#include "cocoa/CCData.h"
#include "cocoa/CCControlSelector.h"
#include "cocoa/CCHttpSelector.h"
#include "support/CCPointExtension.h"

// Scene graph
#include "base_nodes/CCNode.h"
#include "base_nodes/CCNodeRGBA.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "layers_scenes_transitions_nodes/CCLayerRGBA.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCScene.h"

// Textures, sprites, labels, menus and effects
#include "textures/CCImage.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "textures/CCPlistObjects.h"
#include "textures/CCTextMetrics.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccShaders.h"
#include "sprite_nodes/CCNS.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCAnimationFrame.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCScale9Sprite.h"
#include "label_nodes/CCLabelTTF.h"
#include "label_nodes/CCLabelAtlas.h"
#include "menu_nodes/CCMenuItem.h"
#include "menu_nodes/CCMenuItemSprite.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "menu_nodes/CCMenu.h"

// Controls, edit boxes, scroll and table views
#include "extensions/GUI/CCControlExtension/CCControl.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "extensions/GUI/CCEditBox/CCEditBox.h"
#include "extensions/GUI/CCScrollView/CCScrollView.h"
#include "extensions/GUI/CCScrollView/CCTableView.h"

// Main loop
#include "CCDirector.h"
#include "CCScheduler.h"
#include "CCTimer.h"
#include "platform/CCApplication.h"
#include "platform/CCEGLView.h"
#include "platform/CCTime.h"

// Actions
#include "actions/CCAction.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionManager.h"

// Touches
#include "touch_dispatcher/CCEvent.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDelegateProtocol.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

// Services
#include "support/CCNotificationCenter.h"
#include "support/user_default/CCUserDefault.h"
#include "SimpleAudioEngine.h"

// Headless test driver
#include "testing/TestDriver.h"
#include "testing/WidgetDriver.h"
