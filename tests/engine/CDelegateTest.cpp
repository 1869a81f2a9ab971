#include "support/CDelegate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace cocos2d;

namespace {

// Sits at a non-zero offset in its derived class, where a member pointer cast goes astray.
struct OtherBase {
    virtual ~OtherBase() = default;
    int marker = 7;
};

struct Owner : OtherBase {
    void one(int value) { heard.push_back("one:" + std::to_string(value)); }
    void two(int value) { heard.push_back("two:" + std::to_string(value)); }
    void three(const char* a, int b, float c) {
        heard.push_back(std::string(a) + ":" + std::to_string(b) + ":" + std::to_string(static_cast<int>(c)));
    }
    // Re-binds the holder it is called through, then reads its own state.
    void rebind(int value) {
        if (holder) *holder = newDelegate(this, &Owner::two);
        heard.push_back("rebind:" + std::to_string(value) + ":" + std::to_string(marker));
    }
    std::vector<std::string> heard;
    CDelegate1<int>* holder = nullptr;
};

TEST(CDelegateTest, AHolderCallsItsOneBindingAndAnEmptyOneDoesNothing) {
    Owner owner;
    CDelegate1<int> callback;
    EXPECT_TRUE(callback.empty());
    callback(1);  // nothing bound: nothing happens

    callback = newDelegate(&owner, &Owner::one);
    EXPECT_FALSE(callback.empty());
    callback(2);
    callback = newDelegate(&owner, &Owner::two);  // replaces, does not add
    callback(3);
    callback = nullptr;
    callback(4);
    EXPECT_EQ((std::vector<std::string>{"one:2", "two:3"}), owner.heard);

    CDelegate3<const char*, int, float> three = newDelegate(&owner, &Owner::three);
    three("x", 5, 6.0f);
    EXPECT_EQ("x:5:6", owner.heard.back());

    // A binding to no object is a holder that does nothing.
    CDelegate1<int> toNobody = newDelegate(static_cast<Owner*>(nullptr), &Owner::one);
    toNobody(9);
    EXPECT_EQ(3u, owner.heard.size());
}

TEST(CDelegateTest, AHandlerMayRebindTheHolderItIsCalledThrough) {
    Owner owner;
    CDelegate1<int> callback = newDelegate(&owner, &Owner::rebind);
    owner.holder = &callback;
    callback(1);
    callback(2);
    EXPECT_EQ((std::vector<std::string>{"rebind:1:7", "two:2"}), owner.heard);
}

}  // namespace
