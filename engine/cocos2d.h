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
