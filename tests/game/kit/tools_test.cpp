/*
 * Checks the helpers the scenes use to handle tools: tint and pulse, stroke sounds, fading levels,
 * picking entries under a point, and the rule for taking a tool up. Tints and pulses run over
 * time, so those tests put the sprite in a running scene and read it after measured waits. The
 * level and entry helpers work on arrays and callbacks supplied by the caller, who also owns the
 * flags that say a sound is on or a tool is in hand. The helpers read and change those flags by
 * reference.
 */
#include "game/kit/tools.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "engine/sprite.h"
#include "support/headless_fixture.h"

namespace {

class ToolsTest : public testing_support::HeadlessTest {};

TEST_F(ToolsTest, AToolGreyedPickedUpAndPutHome) {
    auto scene = std::make_unique<engine::Scene>("Probe");
    auto* tool = scene->addChild(engine::Sprite::create("c_towel.png"));
    tool->setPosition(300, 300);
    // The scene object only changes owner here, so the raw tool pointer stays good while the scene
    // runs.
    runScene(std::move(scene));

    game::greyOut(tool);
    wait(0.5);
    EXPECT_EQ(tool->color(), game::kGrey);

    game::pulse(tool, 0.3);
    // Half of the first 0.3 s half, so the pulse is caught between its full and its small size
    // when the tool is picked up.
    wait(0.15);
    game::pickUp(tool);
    EXPECT_EQ(tool->scale(), 1.0f) << "the pulse is stopped at full size";
    wait(0.25);
    // The tint back to white is gradual: after 0.25 s red lies strictly between 128 and 255, and
    // by 0.55 s it has arrived.
    EXPECT_GT(tool->color().r, 128);
    EXPECT_LT(tool->color().r, 255);
    wait(0.3);
    EXPECT_EQ(tool->color(), game::kWhite);
    EXPECT_EQ(tool->scale(), 1.0f);

    tool->setPosition(50, 60);
    game::putHome(tool, {520, 128});
    EXPECT_EQ(tool->position(), (engine::Vec2{520, 128}));
    wait(0.5);
    EXPECT_NEAR(tool->scale(), 0.9f, 0.01) << "slow pulse, 0.5 s halves";
    wait(0.5);
    EXPECT_NEAR(tool->scale(), 1.0f, 0.01);
}

// Tint and pulse run side by side: the scale is at 0.9 after 0.3 s, white is reached by 0.5 s, and
// the scale is back at 1.0 after 0.6 s.
TEST_F(ToolsTest, AToolMadeAvailableTurnsWhiteAndPulsesQuickly) {
    auto scene = std::make_unique<engine::Scene>("Probe");
    auto* tool = scene->addChild(engine::Sprite::create("c_comb.png"));
    runScene(std::move(scene));
    game::greyOut(tool);
    wait(0.5);

    game::makeAvailable(tool);
    wait(0.3);
    EXPECT_NEAR(tool->scale(), 0.9f, 0.01) << "0.3 s halves";
    wait(0.2);
    EXPECT_EQ(tool->color(), game::kWhite);
    wait(0.1);
    EXPECT_NEAR(tool->scale(), 1.0f, 0.01);
}

TEST_F(ToolsTest, AStrokeSoundStartsOnceUntilItsFlagIsCleared) {
    bool isStrokeSoundOn = false;
    game::startStrokeSound(isStrokeSoundOn, "m_towel.mp3");
    // The first call set the flag, so this one adds no sound. Without that, every move of a stroke
    // would start the sound again.
    game::startStrokeSound(isStrokeSoundOn, "m_towel.mp3");
    EXPECT_TRUE(isStrokeSoundOn);
    isStrokeSoundOn = false;
    game::startStrokeSound(isStrokeSoundOn, "m_comb.mp3", true);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"m_towel.mp3", "m_comb.mp3"}));
    EXPECT_EQ(countEvents("effect", "m_comb.mp3"), 1);
    EXPECT_TRUE(eng().events().back().loop) << "a rubbing sound loops";
}

// The count says how many entries are in use, and the rest of the arrays must not be touched. Full
// less 10 gives 245 in the first three, while the fourth keeps its 7, so the same test fails as
// soon as it covers four entries.
TEST_F(ToolsTest, LevelsAreSetSteppedAndTestedOnTheUsedEntriesOnly) {
    auto layer = std::make_unique<engine::Layer>();
    std::array<engine::Sprite*, 4> pictures{};
    for (auto& picture : pictures) picture = layer->addChild(engine::Sprite::create("c_towel.png"));
    std::array<int, 4> levels{7, 7, 7, 7};

    game::setLevels(levels, pictures, 3, game::kFullLevel);
    game::stepLevels(levels, pictures, 3, -10);
    EXPECT_EQ(levels, (std::array<int, 4>{245, 245, 245, 7}));
    EXPECT_EQ(pictures[0]->opacity(), 245);
    EXPECT_EQ(pictures[3]->opacity(), 255) << "an unused entry is left alone";
    EXPECT_TRUE(game::everyLevel(levels, 3, [](int level) { return level == 245; }));
    EXPECT_FALSE(game::everyLevel(levels, 4, [](int level) { return level == 245; }));
    game::setLevels(levels, pictures, 3, 0);
    EXPECT_TRUE(game::everyLevel(levels, 3, game::isEmpty));
    EXPECT_FALSE(game::everyLevel(levels, 3, game::isFull));
}

// Which entries one move at a point works, by the list's rule, and what the
// rest of the move does once an entry lets go of the tool.
struct EntryCase {
    const char* what;
    engine::Vec2 point;
    game::MatchRule rule;
    int letsGoAt;  // the entry whose work lets go of the tool, or -1
    std::vector<int> worked;
};

// A rule of n makes the first n entries a group in which just the first match is worked; later
// entries still count on their own. At (210, 210) entry 0 ends at 200 and misses, entry 1 reaches
// 220 and takes the group's turn, and entry 3 follows.
TEST(ToolsEntries, AMoveWorksTheEntriesUnderThePointWhileTheToolIsHeld) {
    using engine::Rect;
    // Entries 0 and 1 overlap round (150, 150); 2 lies apart; 3 covers them all.
    const std::vector<Rect> rects{
        {100, 100, 100, 100}, {120, 120, 100, 100}, {400, 400, 50, 50}, {0, 0, 500, 500}};
    const EntryCase cases[] = {
        {"every entry on its own", {150, 150}, {}, -1, {0, 1, 3}},
        {"a first-match group of two", {150, 150}, {2}, -1, {0, 3}},
        {"a group of three, the first to match", {150, 150}, {3}, -1, {0, 3}},
        {"a group whose first entry misses", {210, 210}, {2}, -1, {1, 3}},
        {"the first entry lets go", {150, 150}, {}, 0, {0}},
        {"a later entry lets go", {150, 150}, {}, 1, {0, 1}},
        {"letting go in a group", {150, 150}, {2}, 0, {0}},
    };
    for (const EntryCase& c : cases) {
        bool isInHand = true;
        std::vector<int> worked;
        game::forEachEntryAt(
            c.point, static_cast<int>(rects.size()), isInHand,
            [&rects](int i) -> const Rect& { return rects[i]; },
            [&](int i) {
                worked.push_back(i);
                // Changes the flag that the walk was given by reference, so the entries after this
                // one are skipped.
                if (i == c.letsGoAt) isInHand = false;
            },
            c.rule);
        EXPECT_EQ(worked, c.worked) << c.what;
    }
}

// Levels outside 0 to 255 wrap round and are not clamped: 300 - 256 = 44, and -1 has all its low
// bits set, which gives 255.
TEST(Tools, LevelOpacityIsTheLowEightBits) {
    const std::pair<int, int> cases[] = {{0, 0},   {219, 219}, {255, 255},
                                         {256, 0}, {300, 44},  {-1, 255}};
    for (auto [level, opacity] : cases) EXPECT_EQ(game::levelOpacity(level), opacity) << level;
}

}  // namespace

namespace {

// A tool is taken up only by a touch on it, while it is free and its stage
// is open; a scene holds one tool at a time.
TEST(ToolPickUp, OnlyAFreeToolOfAnOpenStageIsTakenUp) {
    struct Case {
        const char* what;
        engine::Vec2 at;
        bool active, done, busy, stageOpen;
        bool picked;
    };
    // The first row meets every condition, and each later row breaks just one of them, so a
    // failing row names the condition at fault.
    const Case cases[] = {
        {"a touch on it", {50, 50}, false, false, false, true, true},
        {"a touch beside it", {150, 50}, false, false, false, true, false},
        {"already in hand", {50, 50}, true, false, false, true, false},
        {"its stage done", {50, 50}, false, true, false, true, false},
        {"the scene busy", {50, 50}, false, false, true, true, false},
        {"its stage not open yet", {50, 50}, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        // The touch is judged by the stored rect, so no sprite is needed here.
        game::Tool tool{.sprite = nullptr,
                        .home = {},
                        .rect = {0, 0, 100, 100},
                        .isActive = c.active,
                        .isDone = c.done};
        EXPECT_EQ(tool.canPick(c.at, c.busy, c.stageOpen), c.picked) << c.what;
    }
}

TEST(ToolPickUp, TheToolInHandIsTheActiveOne) {
    game::Tool a, b, c;
    // With no active tool the answer is null, so callers have to check it before use.
    EXPECT_EQ(game::heldTool({&a, &b, &c}), nullptr);
    b.isActive = true;
    EXPECT_EQ(game::heldTool({&a, &b, &c}), &b);
}

}  // namespace
