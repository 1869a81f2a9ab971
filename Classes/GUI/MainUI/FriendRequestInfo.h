#pragma once
// One pending friend request as the hub keeps it: who asked, copied from a FriendBasic of
// the request list. A value type.
#include "mesk.pb.h"

#include <string>

struct FriendRequestInfo {
    int charId = 0;
    std::string nickName;
    int level = 0;
    int leaderXmlId = 0;

    FriendRequestInfo() = default;
    explicit FriendRequestInfo(const FriendBasic& asker)
        : charId(asker.charid()),
          nickName(asker.nickname()),
          level(asker.level()),
          leaderXmlId(asker.leaderxmlid()) {}
};
