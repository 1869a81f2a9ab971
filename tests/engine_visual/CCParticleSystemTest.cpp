/*
 * Checks that particle systems load from a plist, reject bad definitions, and start, stop and
 * remove themselves at the right moment. The fixture runs an empty scene and builds a definition
 * in memory; a test stores it under a file name through assets, creates the system from that name
 * and adds it to the scene if time matters. Time then passes through driver, so the lifetime
 * checks rest on simulated seconds. Two further tests set up systems in code instead of from a
 * file.
 */
#include "particle_nodes/CCParticleSystemQuad.h"

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "VisualTestSupport.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "particle_nodes/CCParticleSnow.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using namespace cocos2d;
using visualtest::LogCapture;

namespace {

struct ParticleSystemTest : ::testing::Test, visualtest::VisualTest {
    CCScene* scene = nullptr;

    void SetUp() override {
        scene = CCScene::create();
        driver.runScene(scene);
    }

    // A gravity-mode definition of 50 particles that live 2 ± 0.5 s. The duration is in seconds,
    // with −1 for endless. Some keys are left out on purpose of no test value, such as
    // sourcePositionVariancey, which then reads as 0. The texture is named but not registered
    // here: a test that wants it must add the picture itself.
    CCPlistValue definition(double duration) {
        CCPlistValue d = CCPlistValue::dict();
        d.set("maxParticles", CCPlistValue::integer(50));
        d.set("duration", CCPlistValue::real(duration));
        d.set("particleLifespan", CCPlistValue::real(2));
        d.set("particleLifespanVariance", CCPlistValue::real(0.5));
        d.set("emitterType", CCPlistValue::integer(0));
        d.set("angle", CCPlistValue::real(90));
        d.set("angleVariance", CCPlistValue::real(10));
        d.set("speed", CCPlistValue::real(30));
        d.set("gravityx", CCPlistValue::real(1.5));
        d.set("gravityy", CCPlistValue::real(-2));
        d.set("sourcePositionx", CCPlistValue::real(100));
        d.set("sourcePositiony", CCPlistValue::real(200));
        d.set("sourcePositionVariancex", CCPlistValue::real(300));
        d.set("startColorRed", CCPlistValue::real(0.25));
        d.set("startColorAlpha", CCPlistValue::real(1));
        d.set("finishColorVarianceBlue", CCPlistValue::real(0.5));
        d.set("startParticleSize", CCPlistValue::real(12));
        // Stored as an integer, though the system reads it as a float; −1 means the end size
        // equals the start size.
        d.set("finishParticleSize", CCPlistValue::integer(-1));
        d.set("blendFuncSource", CCPlistValue::integer(770));
        d.set("blendFuncDestination", CCPlistValue::integer(1));
        d.set("rotationIsDir", CCPlistValue::boolean(true));
        d.set("textureFileName", CCPlistValue::string("spark.png"));
        return d;
    }
};

TEST_F(ParticleSystemTest, ReadsTheDefinitionAndItsTexture) {
    assets.png("main/spark.png", 8, 8);
    assets.plist("main/mountain.plist", definition(-1));
    CCParticleSystemQuad* system = CCParticleSystemQuad::create("main/mountain.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTotalParticles(), 50u);
    EXPECT_FLOAT_EQ(system->getDuration(), kCCParticleDurationInfinity);
    EXPECT_FLOAT_EQ(system->getLife(), 2);
    EXPECT_FLOAT_EQ(system->getLifeVar(), 0.5f);
    // No rate is stored in the file; it follows from the particle count and the life, 50 / 2 = 25
    // per second.
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 25);
    EXPECT_EQ(system->getEmitterMode(), kCCParticleModeGravity);
    EXPECT_FLOAT_EQ(system->getAngleVar(), 10);
    EXPECT_TRUE(system->getGravity().equals(CCPoint(1.5f, -2)));
    EXPECT_TRUE(system->getPosition().equals(CCPoint(100, 200)));
    EXPECT_TRUE(system->getPosVar().equals(CCPoint(300, 0)));
    EXPECT_FLOAT_EQ(system->getStartColor().r, 0.25f);
    EXPECT_FLOAT_EQ(system->getEndColorVar().b, 0.5f);
    EXPECT_FLOAT_EQ(system->getEndSize(), kCCParticleStartSizeEqualToEndSize);
    EXPECT_TRUE(system->isBlendAdditive());
    EXPECT_TRUE(system->getRotationIsDir());
    ASSERT_NE(system->getTexture(), nullptr);
    // The name in the plist is resolved against the plist's own folder, so the cache key is
    // main/spark.png and not spark.png.
    EXPECT_EQ(system->getTexture(), CCTextureCache::sharedTextureCache()->textureForKey("main/spark.png"));
    EXPECT_TRUE(system->getTextureRect().equals(CCRect(0, 0, 8, 8)));
    EXPECT_EQ(system->getPlistFile(), "main/mountain.plist");
}

TEST_F(ParticleSystemTest, BadDefinitionsGiveNullWithOneLogLine) {
    assets.text("corrupt.plist", "<plist><dict><key>maxParticles</key><integer>x</integer></dict></plist>");
    CCPlistValue wrongMode = definition(-1);
    // Everything else in this definition is valid, so the mode alone causes the failure. No
    // spark.png is registered in this test, and a missing texture logs a line of its own, so the
    // count of one also shows that a bad mode is not followed by a texture message.
    wrongMode.set("emitterType", CCPlistValue::integer(7));
    assets.plist("mode.plist", wrongMode);
    for (const char* file : {"missing.plist", "corrupt.plist", "mode.plist"}) {
        LogCapture log;
        EXPECT_EQ(CCParticleSystemQuad::create(file), nullptr) << file;
        EXPECT_EQ(log.count(), 1u) << file;
    }
    // A missing texture leaves a working system without one.
    assets.plist("notex.plist", definition(-1));
    LogCapture log;
    CCParticleSystemQuad* system = CCParticleSystemQuad::create("notex.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTexture(), nullptr);
    EXPECT_EQ(log.count(), 1u);
}

TEST_F(ParticleSystemTest, DurationStopsAndAutoRemoveWaitsForTheLastParticles) {
    assets.plist("burst.plist", definition(1.0));
    CCParticleSystemQuad* system = CCParticleSystemQuad::create("burst.plist");
    system->setAutoRemoveOnFinish(true);
    scene->addChild(system);
    driver.advanceSeconds(0.5);
    EXPECT_TRUE(system->isActive());
    EXPECT_GT(system->getParticleCount(), 0u);
    // Now at 1.1 s, past the duration of 1 s: emission has ended, but living particles keep the
    // system in the scene.
    driver.advanceSeconds(0.6);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParent(), scene);
    // Particles live up to 2.5 s after the stop.
    driver.advanceSeconds(2.0);
    EXPECT_EQ(system->getParent(), scene);
    // A particle born just before 1 s can last until about 3.5 s. The check at 3.1 s therefore
    // still finds the system and this one, at 3.7 s, must not.
    driver.advanceSeconds(0.6);
    // Asks the scene and not the system, whose pointer may be dangling once it has been removed.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, EndlessSystemsRunUntilStopped) {
    CCParticleSystemQuad* system = CCParticleSystemQuad::createWithTotalParticles(10);
    system->setLife(1);
    // A rate of 100 per second would fill the 10 places in about 0.1 s; from then on the capacity
    // is the limit, which keeps the system full.
    system->setEmissionRate(100);
    scene->addChild(system);
    driver.advanceSeconds(5);
    EXPECT_TRUE(system->isActive());
    EXPECT_TRUE(system->isFull());
    system->stopSystem();
    // Twice the life set above, enough for the remaining particles to die out.
    driver.advanceSeconds(2);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getParent(), scene);  // not auto-removed
    // A stopped system can be used again: the reset makes it active and sets its clock back to 0.
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    EXPECT_FLOAT_EQ(system->getElapsed(), 0);
}

TEST_F(ParticleSystemTest, SnowPresetTakesTheCallersSettings) {
    assets.png("map/snow_single.png", 4, 4);
    CCParticleSnow* snow = CCParticleSnow::create();
    ASSERT_NE(snow, nullptr);
    EXPECT_FLOAT_EQ(snow->getDuration(), kCCParticleDurationInfinity);
    EXPECT_EQ(snow->getEmitterMode(), kCCParticleModeGravity);
    EXPECT_LT(snow->getGravity().y, 0);
    EXPECT_FALSE(snow->isBlendAdditive());
    // From here on the caller's values replace the preset's; the getters below confirm that the
    // preset does not win.
    snow->setTexture(CCTextureCache::sharedTextureCache()->addImage("map/snow_single.png"));
    snow->setScale(0.7f);
    snow->setPosition(CCPoint(2020.8f, 515));
    snow->setPosVar(CCPoint(300, 0));
    snow->setSpeed(50);
    snow->setLife(12);
    snow->setLifeVar(2);
    EXPECT_FLOAT_EQ(snow->getSpeed(), 50);
    EXPECT_FLOAT_EQ(snow->getLife(), 12);
    EXPECT_NE(snow->getTexture(), nullptr);
    scene->addChild(snow);
    // Many times the longest life of 12 + 2 s, which shows that the snow does not run out by
    // itself.
    driver.advanceSeconds(100);
    EXPECT_TRUE(snow->isActive());
    EXPECT_NE(driver.dumpScene().find("CCParticleSnow"), std::string::npos);
}

}  // namespace
