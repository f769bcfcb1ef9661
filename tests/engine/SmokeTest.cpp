/*
 * Runs the engine headless from end to end: a sprite in a running scene, a timed action, a Korean
 * label, and two image loads that must fail with one log line each.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessEngine.h"

using namespace lf;

TEST(Smoke, Basics) {
    HeadlessEngine engine({{1280, 720}, 1.0f / 60, {LF_ENGINE_FIXTURES}, ""});
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Sprite* s = Sprite::create("box.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(40, 20));
    scene->addChild(s);
    int called = -1;
    s->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] {
                                      called = int(Director::getInstance()->getTotalFrames());
                                  })));
    // Half a second at 1/60 s a frame is 30 frames, and the callback reads a total of 29 there; 40
    // steps leave room to spare.
    engine.step(40);
    EXPECT_EQ(called, 29);
    LabelTTF* l = LabelTTF::create("안녕하세요", "", 30);
    EXPECT_GT(l->getContentSize().width, 50);
    EXPECT_GT(l->getContentSize().height, 20);
    LogCapture log;
    EXPECT_EQ(Sprite::create("nope.png"), nullptr);
    EXPECT_EQ(Sprite::create("broken.png"), nullptr);
    EXPECT_EQ(log.lines().size(), 2u);
}
