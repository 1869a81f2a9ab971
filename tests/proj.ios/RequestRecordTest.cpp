// The executable's record of requests for the script's "requests" command: only request lines,
// and a bounded number of them however long the run.
#include "RequestRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(RequestRecordTest, KeepsOnlyRequestLinesWithoutTheirPrefix) {
    RequestRecord record;
    record.note("request: user/loginByPPToken");
    record.note("reply: user/loginByPPToken refused with result 7");
    record.note("request: gm/notices");
    record.note("a request: not at the start");
    EXPECT_EQ(record.lines(), (std::vector<std::string>{"user/loginByPPToken", "gm/notices"}));
}

TEST(RequestRecordTest, ALongRunKeepsTheNewestAndSaysHowManyWentBefore) {
    RequestRecord record(3);
    for (int i = 1; i <= 10; ++i) record.note("request: online/goldCollect " + std::to_string(i));
    EXPECT_EQ(record.lines(),
              (std::vector<std::string>{"(7 earlier requests not kept)", "online/goldCollect 8",
                                        "online/goldCollect 9", "online/goldCollect 10"}));
    RequestRecord standard;
    for (std::size_t i = 0; i < 3 * RequestRecord::kCapacity; ++i) standard.note("request: gm/notices");
    EXPECT_EQ(standard.lines().size(), RequestRecord::kCapacity + 1);
}

}  // namespace
