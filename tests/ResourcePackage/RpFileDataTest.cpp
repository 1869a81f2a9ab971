/*
 * Real files in a temporary folder are read through RpFileData, checking the byte count, the
 * content and what a failed open leaves behind.
 */
#include "RpFileData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ResTestSupport.h"
#include "TempDir.h"

using cocos2d::RpFileData;

TEST(RpFileDataTest, ReadsWholeFilesInBinaryAndTextMode) {
    wztest::TempDir dir;
    // The newline in the middle would reveal a text mode that translates or stops at line ends:
    // both modes must count 10 bytes.
    const std::string ten = "0123\n56789";
    std::string path = dir.write("ten.bin", ten).string();

    RpFileData binary(path.c_str(), "rb");
    ASSERT_NE(nullptr, binary.getBytes());
    EXPECT_EQ(10u, binary.getSize());
    EXPECT_EQ(0, std::memcmp(ten.data(), binary.getBytes(), 10));

    RpFileData text(path.c_str(), "r");
    ASSERT_NE(nullptr, text.getBytes());
    EXPECT_EQ(10u, text.getSize());
    // Index 10 lies just past the reported size. Text mode keeps a terminating zero there that
    // getSize does not count.
    EXPECT_EQ('\0', text.getBytes()[10]);

    std::string empty = dir.write("empty", "").string();
    RpFileData none(empty.c_str(), "rb");
    EXPECT_EQ(0u, none.getSize());
}

TEST(RpFileDataTest, MissingFilesAndFoldersGiveNoBytes) {
    wztest::TempDir dir;
    restest::LogCapture log;
    const std::string missing = dir.str() + "/missing";
    const std::string folder = dir.str();
    // A folder is tried as well because its path exists, yet it must be turned down like a missing
    // file.
    for (const std::string& path : {missing, folder}) {
        RpFileData data(path.c_str(), "rb");
        EXPECT_EQ(nullptr, data.getBytes()) << path;
        EXPECT_EQ(0u, data.getSize()) << path;
    }
    EXPECT_TRUE(log.contains("not a regular file"));
}
