/*
 * Builds a small client installation in a temporary folder. SetUp points the settings at it, put()
 * stores assets, and start() packs the collected ones before the resource manager is initialised
 * over them.
 */
#include "HookFixture.h"

#include <filesystem>

#include "ResTestSupport.h"
#include "Settings.h"
#include "cocoa/CCAutoreleasePool.h"
#include "platform/CCFileUtils.h"

namespace restest {

const char* whereName(Where where) {
    switch (where) {
        case Where::kPackage:
            return "package";
        case Where::kLoose:
            return "resource folder";
        case Where::kWritable:
            return "writable folder";
    }
    return "?";
}

void HookFixture::SetUp() {
    std::filesystem::create_directories(root.path() / "bundle");
    wz::Settings::instance().set("paths.resources", (root.path() / "bundle").string());
    wz::Settings::instance().set("paths.writable", (root.path() / "data").string());
}

void HookFixture::TearDown() {
    // The pool is drained while the manager still exists, so objects waiting for release are gone
    // before it.
    cocos2d::CCAutoreleasePool::sharedPool()->clear();
    manager.reset();
    cocos2d::CCFileUtils::purgeFileUtils();
    // The settings are shared by the whole process, so the paths into this test's folder must not
    // stay behind.
    wz::Settings::instance().set("paths.resources", "");
    wz::Settings::instance().set("paths.writable", "");
}

void HookFixture::put(Where where, const std::string& name, const std::string& bytes) {
    switch (where) {
        case Where::kPackage:
            // A package asset is only remembered here and written by start(), so one added later
            // would never reach the package.
            ASSERT_FALSE(manager) << "packages are made at start";
            m_packed[name] = bytes;
            break;
        case Where::kLoose:
            root.write("bundle/" + name, bytes);
            break;
        case Where::kWritable:
            root.write("data/" + name, bytes);
            break;
    }
}

void HookFixture::start() {
    if (!m_packed.empty()) {
        ASSERT_TRUE(
            packAssets(m_packed, (root.path() / "staging").string(), (root.path() / "bundle").string()));
    }
    manager = std::make_unique<cocos2d::RpResourceManager>();
    manager->initialize();
}

}  // namespace restest
