#pragma once
// One process-wide instance of T, built on the first getSingleton() call and destroyed
// at exit. T takes part by deriving from CCSingleton<T>; nothing deletes or replaces it.
#include "platform/CCPlatformMacros.h"

namespace cocos2d {

template <typename T>
class CCSingleton {
public:
    virtual ~CCSingleton() = default;

    // Thread-safe first construction; a constructor that throws leaves no instance,
    // so the next call tries again.
    static T* getSingleton() {
        static T instance;
        return &instance;
    }
};

}  // namespace cocos2d
