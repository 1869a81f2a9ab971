#pragma once
// A client start-up in a temporary folder: assets placed in a package (made by the respack
// packer) or as loose files of the resource or writable folder, then a resource manager
// initialised over them, which installs the engine hooks. The engine is reset around
// each test.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "RpResourceManager.h"
#include "TempDir.h"
#include "testing/TestDriver.h"

namespace restest {

enum class Where { kPackage, kLoose, kWritable };

const char* whereName(Where where);

class HookFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Before start(): the asset goes into the package; loose files may be added at any time.
    void put(Where where, const std::string& name, const std::string& bytes);
    // Packs what was put in the package (if anything) and initialises the manager.
    void start();

    cocos2d::headless::TestDriver driver;
    wztest::TempDir root;
    std::unique_ptr<cocos2d::RpResourceManager> manager;

private:
    std::map<std::string, std::string> m_packed;
};

}  // namespace restest
