/*
 * Exercises three shared engine services: the notification centre, the persistent key-value
 * settings and the audio engine. Observers write what they hear into a journal, so a test can
 * compare the order and the payload of deliveries in one go. The settings tests work in a
 * temporary folder and purge the shared store to force a fresh read from disk. The audio tests ask
 * the engine about its own state and history. Because the services are shared instances, the tests
 * clean up what they registered or stored.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "EngineTestSupport.h"
#include "TempDir.h"
#include "cocos2d.h"

using namespace cocos2d;
using CocosDenshion::SimpleAudioEngine;
using enginetest::LogCapture;

namespace {

// An observer that journals the object pointer as a number. It never follows the pointer, which
// lets the tests post small integers as if they were objects.
class Listener : public CCObject {
public:
    Listener(std::vector<std::string>* journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}
    void heard(CCObject* object) {
        journal_->push_back(name_ + ":" + std::to_string(reinterpret_cast<intptr_t>(object)));
        // Runs after the journal entry is written, so whatever the hook adds or removes cannot
        // hide this delivery. It is empty unless a test sets it.
        if (onHeard) onHeard();
    }
    std::vector<std::string>* journal_;
    std::string name_;
    std::function<void()> onHeard;
};

// The listeners are locals of the tests while the centre is shared, so a listener has to be
// removed from the centre before its test returns; otherwise a later post could reach a destroyed
// object.
class NotificationTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;
    headless::TestDriver driver;
    CCNotificationCenter* center() { return CCNotificationCenter::sharedNotificationCenter(); }
};

TEST_F(NotificationTest, PostsReachObserversInOrderWithTheRawObject) {
    Listener a(&journal, "a"), b(&journal, "b"), c(&journal, "c");
    center()->addObserver(&a, callfuncO_selector(Listener::heard), "synchroTime", nullptr);
    center()->addObserver(&b, callfuncO_selector(Listener::heard), "synchroTime", nullptr);
    center()->addObserver(&a, callfuncO_selector(Listener::heard), "synchroTime", nullptr);  // ignored
    center()->addObserver(&c, callfuncO_selector(Listener::heard), "other", nullptr);
    // An integer travels in the object slot and is never dereferenced.
    center()->postNotification("synchroTime", reinterpret_cast<CCObject*>(static_cast<intptr_t>(75)));
    center()->postNotification("nobody");
    EXPECT_EQ((std::vector<std::string>{"a:75", "b:75"}), journal);
    // The repeated registration of a did not add a third entry, and c is counted under its own
    // name.
    EXPECT_EQ(2, center()->observerCount("synchroTime"));
    center()->removeAllObservers(&a);
    center()->removeAllObservers(&b);
    center()->removeAllObservers(&c);
}

// An observer registered with an object hears posts of that object and posts without one; one
// registered with null hears them all. On an empty post the first kind receives its registered
// object, hence "a:1", and the second receives null, hence "any:0".
TEST_F(NotificationTest, ObjectFilteringAndRegisteredObjectOnEmptyPosts) {
    Listener a(&journal, "a"), any(&journal, "any");
    CCObject* mine = reinterpret_cast<CCObject*>(static_cast<intptr_t>(1));
    CCObject* other = reinterpret_cast<CCObject*>(static_cast<intptr_t>(2));
    center()->addObserver(&a, callfuncO_selector(Listener::heard), "n", mine);
    center()->addObserver(&any, callfuncO_selector(Listener::heard), "n", nullptr);
    center()->postNotification("n", other);
    center()->postNotification("n", mine);
    center()->postNotification("n");
    EXPECT_EQ((std::vector<std::string>{"any:2", "a:1", "any:1", "a:1", "any:0"}), journal);
    center()->removeObserver(&a, "n");
    center()->removeObserver(&any, "n");
    EXPECT_EQ(0, center()->observerCount("n"));
}

TEST_F(NotificationTest, RemovalAndAdditionInsideAPost) {
    Listener a(&journal, "a"), b(&journal, "b"), late(&journal, "late");
    center()->addObserver(&a, callfuncO_selector(Listener::heard), "n", nullptr);
    center()->addObserver(&b, callfuncO_selector(Listener::heard), "n", nullptr);
    // Changes made during a post: b is dropped before its turn and hears nothing, although it was
    // registered when the post began. The newcomer has to wait for the next post.
    a.onHeard = [&] {
        center()->removeObserver(&b, "n");
        center()->addObserver(&late, callfuncO_selector(Listener::heard), "n", nullptr);
    };
    center()->postNotification("n");
    EXPECT_EQ((std::vector<std::string>{"a:0"}), journal);
    // Now a removes itself while it is being called. The second post still reaches a and then
    // late; the third reaches late alone.
    a.onHeard = [&] { center()->removeAllObservers(&a); };
    center()->postNotification("n");
    center()->postNotification("n");
    EXPECT_EQ((std::vector<std::string>{"a:0", "a:0", "late:0", "late:0"}), journal);
    center()->removeAllObservers(&late);
}

// Gives every test an empty settings folder. The path is set before the purge, so the store that
// the next store() call creates reads from the new folder. TearDown drops the store while the
// folder still exists, since dir is destroyed after it.
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        CCFileUtils::sharedFileUtils()->setWritablePath(dir.str());
        CCUserDefault::purgeSharedUserDefault();
    }
    void TearDown() override { CCUserDefault::purgeSharedUserDefault(); }
    CCUserDefault* store() { return CCUserDefault::sharedUserDefault(); }
    wztest::TempDir dir;
};

TEST_F(UserDefaultTest, AbsentKeysGiveDefaultsAndValuesSurviveARestart) {
    EXPECT_FALSE(store()->getBoolForKey("SoundBG"));
    // Reading with a default stores nothing: the false returned just before has not become the
    // key's value.
    EXPECT_TRUE(store()->getBoolForKey("SoundBG", true));
    EXPECT_EQ(7, store()->getIntegerForKey("ID", 7));
    EXPECT_EQ("x", store()->getStringForKey("name", "x"));
    store()->setBoolForKey("SoundBG", true);
    store()->setBoolForKey("SoundEffect", false);
    store()->setIntegerForKey("ID", -12);
    store()->setFloatForKey("f", 0.1f);
    store()->setDoubleForKey("d", 1.0 / 3);
    // The markup characters and quotes would break the XML unless they are escaped on writing and
    // restored on reading, and the multi-byte text must come back unchanged.
    store()->setStringForKey("name", "名字 <&> \"quoted\"");
    // No flush: every set is already on disk.
    CCUserDefault::purgeSharedUserDefault();
    EXPECT_TRUE(CCUserDefault::isXMLFileExist());
    EXPECT_TRUE(store()->getBoolForKey("SoundBG"));
    // The default is the opposite of the stored value, which tells a stored false from a missing
    // key.
    EXPECT_FALSE(store()->getBoolForKey("SoundEffect", true));
    EXPECT_EQ(-12, store()->getIntegerForKey("ID"));
    EXPECT_FLOAT_EQ(0.1f, store()->getFloatForKey("f"));
    EXPECT_DOUBLE_EQ(1.0 / 3, store()->getDoubleForKey("d"));
    EXPECT_EQ("名字 <&> \"quoted\"", store()->getStringForKey("name"));
    EXPECT_EQ(dir.str() + "/UserDefault.xml", CCUserDefault::getXMLFilePath());
}

TEST_F(UserDefaultTest, ACorruptFileIsSetAsideAndLogged) {
    dir.write("UserDefault.xml", "<userDefaultRoot><entry key=\"a\">tru");
    // The capture has to be in place before the first store() call, because that call reads the
    // broken file and logs.
    LogCapture log;
    EXPECT_FALSE(store()->getBoolForKey("a"));
    EXPECT_TRUE(log.contains("not a settings file"));
    // The damaged text is kept unchanged under another name, so a fresh file can take its place
    // and store values again.
    EXPECT_EQ("<userDefaultRoot><entry key=\"a\">tru", wztest::readFile(dir.path() / "UserDefault.xml.bad"));
    store()->setBoolForKey("a", true);
    CCUserDefault::purgeSharedUserDefault();
    EXPECT_TRUE(store()->getBoolForKey("a"));
}

class AudioTest : public ::testing::Test {
protected:
    headless::TestDriver driver;
    SimpleAudioEngine* audio() { return SimpleAudioEngine::sharedEngine(); }
};

TEST_F(AudioTest, EffectsGetUniqueIdsAndAreRecorded) {
    unsigned int a = audio()->playEffect("music/ui/button.caf");
    unsigned int b = audio()->playEffect("music/talk/hero.mp3", true);
    EXPECT_NE(0u, a);
    EXPECT_NE(a, b);
    // Id 0 stands for failure, and the failed call adds nothing to the list of playing effects
    // checked next.
    EXPECT_EQ(0u, audio()->playEffect(nullptr));
    EXPECT_EQ((std::vector<unsigned int>{a, b}), audio()->playingEffects());
    audio()->pauseEffect(b);
    // A paused effect does not count as playing, though it keeps its id and can be resumed.
    EXPECT_FALSE(audio()->isEffectPlaying(b));
    audio()->resumeAllEffects();
    audio()->stopEffect(a);
    EXPECT_FALSE(audio()->isEffectPlaying(a));
    EXPECT_EQ("music/talk/hero.mp3", audio()->effectPath(b));
    audio()->stopAllEffects();
    EXPECT_TRUE(audio()->playingEffects().empty());
    // Stops the test here if the history is too short, since the next lines index into it. Entry 0
    // is this test's first call only if the history was empty at the start.
    ASSERT_GE(audio()->history().size(), 2u);
    EXPECT_EQ("playEffect", audio()->history()[0].op);
    EXPECT_EQ("music/ui/button.caf", audio()->history()[0].path);
    EXPECT_TRUE(audio()->history()[1].loop);
    // Old one-shot effects stop counting once many newer ones have started.
    for (size_t i = 0; i < SimpleAudioEngine::kMaxTrackedEffects + 10; ++i)
        audio()->playEffect("music/ui/tab.mp3");
    // Ten more effects were started than are tracked, and the count stays at the limit.
    EXPECT_EQ(SimpleAudioEngine::kMaxTrackedEffects, audio()->playingEffects().size());
}

TEST_F(AudioTest, BackgroundMusicStates) {
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->playBackgroundMusic("music/bg/map.mp3", true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio()->isBackgroundMusicLooping());
    audio()->pauseBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->resumeBackgroundMusic();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    // New music replaces the current track without a stop in between.
    audio()->playBackgroundMusic("music/bg/fight.mp3", true);
    EXPECT_EQ("music/bg/fight.mp3", audio()->backgroundMusicPath());
    // The flag decides whether the track is released: false stops it but keeps it loaded, true
    // unloads it as well.
    audio()->stopBackgroundMusic(false);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio()->isBackgroundMusicLoaded());
    audio()->stopBackgroundMusic(true);
    EXPECT_FALSE(audio()->isBackgroundMusicLoaded());
    // Volumes above the range are cut to 1.
    audio()->setBackgroundMusicVolume(3);
    EXPECT_FLOAT_EQ(1, audio()->getBackgroundMusicVolume());
}

}  // namespace
