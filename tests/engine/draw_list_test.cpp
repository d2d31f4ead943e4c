// A frame recorded as a draw list: equal to the last one exactly when the
// picture would be the same, and played into a renderer as drawn.

#include "engine/core/draw_list.h"

#include <gtest/gtest.h>

#include "engine/sprite.h"
#include "engine_test_support.h"
#include "recording_renderer.h"

namespace engine_tests {
namespace {

using engine::DrawList;

// Records the engine's frame into draw lists, compares them, and plays one back beside a direct
// render. SetUp builds a two-sprite scene and keeps its recording in last_, which is never
// retaken. sameAsLast records the present state into a new list and compares it with that
// baseline, so a case must put the sprites back before it can expect equality again.
class DrawListTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // All three are the same size and colour, so a texture swap alters which picture is drawn
        // but not a single pixel value.
        for (const char* f : {"back.png", "tool.png", "other.png"}) makeSolid(f, 4, 4);
        scene_ = runEmpty();
        scene_->addChild(engine::Sprite::create("back.png"));
        tool_ = scene_->addChild(engine::Sprite::create("tool.png"), 1);
        tool_->setPosition(100, 100);
        // Must come before the baseline, so that the statistics stay out of it as they do out of
        // later recordings.
        eng().setFrameStatsVisible(false);
        record(last_);
    }
    void record(DrawList& list) {
        list.clear();
        eng().core().render(list);
    }
    bool sameAsLast() {
        DrawList now;
        record(now);
        return now == last_;
    }

    engine::Scene* scene_ = nullptr;
    // Owned by the scene, which the director owns; valid only while that scene lives.
    engine::Sprite* tool_ = nullptr;
    DrawList last_;
};

TEST_F(DrawListTest, AFrameThatChangesNothingEqualsTheLast) {
    EXPECT_TRUE(sameAsLast());
    eng().frame();  // time passes, nothing moves
    EXPECT_TRUE(sameAsLast());
}

TEST_F(DrawListTest, AnyChangeThatShowsMakesTheFrameNew) {
    const std::function<void()> changes[] = {
        [&] { tool_->setPosition(101, 100); },
        [&] { tool_->setScale(0.9f); },
        [&] { tool_->setRotation(3); },
        [&] { tool_->setOpacity(200); },
        [&] {
            tool_->setColor({128, 128, 128});
        },
        [&] { tool_->setVisible(false); },
        [&] { tool_->setTexture(eng().textures().get("other.png")); },
        [&] { tool_->setZ(-1); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        // Undoes the previous round by restoring the values last_ was recorded with.
        tool_->setPosition(100, 100);
        tool_->setScale(1);
        tool_->setRotation(0);
        tool_->setOpacity(255);
        tool_->setColor({255, 255, 255});
        tool_->setVisible(true);
        tool_->setTexture(eng().textures().get("tool.png"));
        tool_->setZ(1);
        // Shows the reset was complete, so a difference below comes from this round's change
        // alone.
        ASSERT_TRUE(sameAsLast());
        changes[i]();
        EXPECT_FALSE(sameAsLast());
    }
}

TEST_F(DrawListTest, PlayingTheListDrawsWhatTheEngineDrew) {
    tool_->setOpacity(90);
    RecordingRenderer direct;
    eng().core().render(direct);
    DrawList list;
    record(list);
    RecordingRenderer played;
    list.playInto(played);
    // Stops here on a mismatch, as the loop indexes both lists by the same i.
    ASSERT_EQ(played.drawn.size(), direct.drawn.size());
    for (std::size_t i = 0; i < direct.drawn.size(); ++i) {
        EXPECT_EQ(played.drawn[i].file, direct.drawn[i].file);
        EXPECT_EQ(played.drawn[i].at, direct.drawn[i].at);
        EXPECT_EQ(played.drawn[i].opacity, direct.drawn[i].opacity);
    }
}

}  // namespace
}  // namespace engine_tests
