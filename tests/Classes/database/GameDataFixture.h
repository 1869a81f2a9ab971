#pragma once
// A game-data start on disk: a bundle folder that holds the shipped "Wz.sqlite" (made by the
// wzdb tool from the schema and the test's rows, with a random key), a writable folder, the
// key setting, and the engine log captured line by line.
#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dbtest {

class GameDataFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds bundle/Wz.sqlite from the schema plus `rowsSql`; layout "plain-header" or "whole-page".
    void ship(const std::string& rowsSql, const std::string& layout = "plain-header");
    // Plays a start of the application: the helper copies, opens and keys again.
    void start();
    bool logged(const std::string& line) const;
    bool anyLogContains(const std::string& text) const;

    std::string bundlePath() const { return dir.str() + "/bundle/Wz.sqlite"; }
    std::string copyPath() const { return dir.str() + "/writable/Wz.sqlite"; }

    static std::vector<std::string> logs;
    wztest::TempDir dir;
    std::string key;
};

}  // namespace dbtest
