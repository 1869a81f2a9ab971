#pragma once
// The response-callback type of the HTTP client. Game callbacks take the client and the
// response, void (T::*)(CCHttpClient*, CCHttpResponse*); the macro casts them to this
// stored form, and the client calls it with the same two pointers cast back.
#include "cocoa/CCObject.h"

namespace cocos2d {
namespace extension {

typedef void (CCObject::*SEL_HttpResponse)(CCNode*, void*);

}  // namespace extension
}  // namespace cocos2d

#define httpresponse_selector(_SELECTOR) (cocos2d::extension::SEL_HttpResponse)(&_SELECTOR)
