#pragma once
// Umbrella header of the engine stand-in.
#include "platform/CCPlatformMacros.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "cocoa/CCObject.h"
#include "cocoa/CCAutoreleasePool.h"
