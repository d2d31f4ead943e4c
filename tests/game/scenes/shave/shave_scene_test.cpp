// The shave-and-trim scenes as a child plays them: the three tools open one
// after another, each region changes step by step under its tool and
// finishes on a fixed move, and the customers differ in the regions and the
// rules their tables give.

#include <string>
#include <vector>

#include "engine/engine.h"
#include "shave_fixture.h"

namespace shave_tests {
namespace {

constexpr engine::Color3 kGrey{128, 128, 128};
constexpr engine::Color3 kWhite{255, 255, 255};

void expectAt(const engine::Node* node, Vec2 at, const char* what) {
    EXPECT_FLOAT_EQ(node->position().x, at.x) << what;
    EXPECT_FLOAT_EQ(node->position().y, at.y) << what;
}

// Building -------------------------------------------------------------------

TEST_P(ShaveTest, BuildsTheCustomersFaceWithBeardUnderStubbleUnderCream) {
    open();
    EXPECT_TRUE(shown(c().customerPicture));
    EXPECT_TRUE(shown(c().eyesClosed)) << "the blink starts with the eyes closed";
    EXPECT_FALSE(shown(c().eyesOpen));
    if (c().lips) {
        EXPECT_EQ(shown(c().lips), c().lipsVisible);
        expectAt(node(c().lips), c().lipsAt, "lips");
    } else {
        EXPECT_EQ(findByPicture("p1_after_shave_lips.png"), nullptr);
        EXPECT_EQ(findByPicture("p9_lips.png"), nullptr);
    }
    for (const char* beard : c().beards) {
        EXPECT_TRUE(shown(beard));
        EXPECT_EQ(opacity(beard), 255) << beard;
        for (const char* stubble : c().stubbleShownBy) {
            EXPECT_EQ(opacity(stubble), 0) << stubble;
            EXPECT_LT(drawIndex(beard), drawIndex(stubble)) << stubble << " over " << beard;
            for (const char* cream : c().creams) {
                EXPECT_EQ(opacity(cream), 0) << cream;
                EXPECT_LT(drawIndex(stubble), drawIndex(cream)) << cream << " over " << stubble;
            }
        }
    }
    EXPECT_EQ(trimmer()->z(), c().trimmerZ);
    EXPECT_EQ(shavingCream()->z(), c().shavingCreamZ);
    EXPECT_EQ(razor()->z(), c().razorZ);
    EXPECT_FALSE(shown("c_btn_next.png"));
}

TEST_P(ShaveTest, ToolsSlideInAndOnlyTheTrimmerComesInColour) {
    open();
    expectAt(trimmer(), {760, -2}, "trimmer start");
    expectAt(shavingCream(), {960, 148}, "cream start");
    expectAt(razor(), {1160, 148}, "razor start");
    wait(1.0);
    // The trimmer is on its way: its place at home takes no touch yet, and
    // neither does the corner where the rectangles wait until it arrives.
    tap(120, 30);
    tap(0, 0);
    EXPECT_TRUE(effectsPlayed().empty());
    wait(1.0);
    expectAt(trimmer(), {120, -2}, "trimmer home");
    expectAt(shavingCream(), {320, 148}, "cream home");
    expectAt(razor(), {520, 148}, "razor home");
    EXPECT_EQ(trimmer()->color(), kWhite);
    EXPECT_EQ(shavingCream()->color(), kGrey);
    EXPECT_EQ(razor()->color(), kGrey);
    pick(trimmer());
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"m_select.mp3", "m_shaving.mp3"}));
}

// A locked or finished tool takes no touch: no sound, and moving the finger
// moves nothing.
TEST_P(ShaveTest, LockedAndFinishedToolsDoNothing) {
    openReady();
    const Vec2 trimmerGrip = grip(trimmer());
    const Vec2 creamGrip = grip(shavingCream());
    const Vec2 razorGrip = grip(razor());
    auto expectDead = [&](Vec2 at, const char* when) {
        eng().clearEvents();
        const Vec2 trimmerAt = trimmer()->position();
        const Vec2 creamAt = shavingCream()->position();
        const Vec2 razorAt = razor()->position();
        down(at.x, at.y);
        move(at.x + 40, at.y + 300);
        up(at.x + 40, at.y + 300);
        EXPECT_TRUE(effectsPlayed().empty()) << when;
        expectAt(trimmer(), trimmerAt, when);
        expectAt(shavingCream(), creamAt, when);
        expectAt(razor(), razorAt, when);
    };
    expectDead(creamGrip, "cream while trimming");
    expectDead(razorGrip, "razor while trimming");
    finishTrimming();
    wait(1.1);
    expectDead(trimmerGrip, "trimmer's place after trimming");
    expectDead(razorGrip, "razor while creaming");
    finishCream();
    wait(1.1);
    expectDead(trimmerGrip, "trimmer's place while shaving");
    expectDead(creamGrip, "cream's place while shaving");
}

// Progress ---------------------------------------------------------------------

TEST_P(ShaveTest, EachEntryFinishesOnItsLastMoveAndNotOneBefore) {
    openReady();
    pick(trimmer());
    for (std::size_t i = 0; i < c().beards.size(); ++i) {
        const Vec2 p = onlyIn(c().trimRects, i);
        movesAt(p, kTrimMoves - 1);
        expectAt(trimmer(), {p.x, p.y - c().trimmerOffset}, "the trimmer hangs below the finger");
        EXPECT_EQ(opacity(c().beards[i]), 255 - 5 * 46) << c().beards[i];
        EXPECT_EQ(opacity(c().stubbleShownBy[i]), 5 * 46) << c().stubbleShownBy[i];
        movesAt(p, 1);
        EXPECT_EQ(opacity(c().beards[i]), 0) << c().beards[i];
        EXPECT_EQ(opacity(c().stubbleShownBy[i]), 255) << c().stubbleShownBy[i];
    }
    release();

    pick(shavingCream());
    for (std::size_t i = 0; i < c().creams.size(); ++i) {
        const Vec2 p = onlyIn(c().creamRects, i);
        movesAt(p, kCreamMoves - 1);
        expectAt(shavingCream(), {p.x, p.y + 25}, "the cream sits above the finger");
        EXPECT_EQ(opacity(c().creams[i]), 5 * 43) << c().creams[i];
        movesAt(p, 1);
        EXPECT_EQ(opacity(c().creams[i]), 255) << c().creams[i];
    }
    release();

    pick(razor());
    for (std::size_t i = 0; i < c().creams.size(); ++i) {
        const Vec2 p = onlyIn(c().creamRects, i);
        for (const char* stubble : c().razorHides[i]) EXPECT_TRUE(shown(stubble)) << stubble;
        movesAt(p, 1);
        expectAt(razor(), {p.x, p.y + 10}, "the razor sits above the finger");
        for (const char* stubble : c().razorHides[i]) {
            EXPECT_FALSE(shown(stubble)) << stubble << " goes with the first stroke";
        }
        EXPECT_EQ(opacity(c().creams[i]), 250);
        movesAt(p, kShaveMoves - 2);
        EXPECT_EQ(opacity(c().creams[i]), 255 - 5 * 46) << c().creams[i];
        movesAt(p, 1);
        EXPECT_EQ(opacity(c().creams[i]), 0) << c().creams[i];
    }
    for (const char* stubble : c().stubbleShownBy) EXPECT_FALSE(shown(stubble)) << stubble;
}

TEST_P(ShaveTest, LiftingTheToolKeepsWhatWasDone) {
    openReady();
    const Vec2 p = onlyIn(c().trimRects, 0);
    pick(trimmer());
    movesAt(p, 20);
    release();
    expectAt(trimmer(), {120, -2}, "back home at once");
    wait(0.5);
    EXPECT_NEAR(trimmer()->scale(), 0.9f, 0.01) << "resting with the slow pulse";
    EXPECT_EQ(opacity(c().beards[0]), 155);
    pick(trimmer());
    movesAt(p, kTrimMoves - 21);
    EXPECT_EQ(opacity(c().beards[0]), 25);
    movesAt(p, 1);
    EXPECT_EQ(opacity(c().beards[0]), 0);
}

TEST_P(ShaveTest, StagesOpenOneAfterAnotherAndTheLastShowsTheNextButton) {
    openReady();
    finishTrimming();
    EXPECT_TRUE(stars()->isActive()) << "stars for the trimmed beard";
    wait(0.3);
    EXPECT_NEAR(shavingCream()->scale(), 0.9f, 0.01) << "the cream invites a touch";
    wait(0.8);
    expectAt(trimmer(), {960, 148}, "the trimmer has left");
    EXPECT_EQ(shavingCream()->color(), kWhite);
    EXPECT_EQ(razor()->color(), kGrey);
    EXPECT_FALSE(stars()->isActive());

    finishCream();
    EXPECT_TRUE(stars()->isActive()) << "stars for the cream";
    wait(0.3);
    EXPECT_NEAR(razor()->scale(), 0.9f, 0.01) << "the razor invites a touch";
    wait(0.8);
    expectAt(shavingCream(), {960, 348}, "the cream has left");
    EXPECT_EQ(razor()->color(), kWhite);
    EXPECT_FALSE(shown("c_btn_next.png"));

    finishShaving();
    EXPECT_TRUE(shown("c_btn_next.png"));
    EXPECT_TRUE(stars()->isActive()) << "stars for the shave";
    wait(1.1);
    expectAt(razor(), {960, 548}, "the razor has left");
}

TEST_P(ShaveTest, NextButtonLeadsToTheStyleScene) {
    openReady();
    finishTrimming();
    finishCream();
    finishShaving();
    wait(0.1);
    const Vec2 at = nextButton()->worldPosition();
    eng().clearEvents();
    tap(at.x, at.y);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"m_menuClick.mp3"});
    EXPECT_EQ(sceneNames(), std::vector<std::string>{c().nextScene});
}

// Sounds -------------------------------------------------------------------------

TEST_P(ShaveTest, SoundsFollowTheToolsAndTheStrokes) {
    openReady();
    eng().clearEvents();
    std::vector<std::string> expected{"m_select.mp3", "m_shaving.mp3 looped", "stop"};
    pick(trimmer());
    movesAt({600, 900}, 3);  // outside every region: the trimmer only hums
    release();

    finishTrimming();
    expected.insert(expected.end(), {"m_select.mp3", "m_shaving.mp3 looped", "stop", "adjust.mp3"});

    // One stroke sound per area, cut when the area is done; the stage's
    // sound comes after the last one.
    finishCream();
    expected.push_back("m_select.mp3");
    for (std::size_t i = 0; i < c().creams.size(); ++i)
        expected.insert(expected.end(), {"m_comb.mp3", "stop"});
    expected.insert(expected.end(), {"stop", "adjust.mp3"});

    finishShaving();
    expected.push_back("m_select.mp3");
    for (std::size_t i = 0; i < c().creams.size(); ++i)
        expected.insert(expected.end(), {"m_razer.mp3", "stop"});
    expected.insert(expected.end(), {"stop", "adjust.mp3"});

    EXPECT_EQ(sounds(), expected);
}

INSTANTIATE_TEST_SUITE_P(Customers, ShaveTest, ::testing::ValuesIn(customerParams()), customerName);

// The customers' own rules -----------------------------------------------------

enum class Stage { trimming, cream, shaving };

struct OverlapCase {
    const char* scene;
    Stage stage;
    std::size_t first, second;  // entries whose rectangles share the spot
    bool bothAdvance;
};

void PrintTo(const OverlapCase& o, std::ostream* os) {
    *os << o.scene << " stage " << static_cast<int>(o.stage) << " entries " << o.first + 1 << "+"
        << o.second + 1;
}

class OverlapTest : public ShaveFixture, public ::testing::WithParamInterface<OverlapCase> {};

// One move on a spot two entries share: most customers work both, the
// second customer's trimmer and cream only the earlier one (his razor always
// tries his last area too).
TEST_P(OverlapTest, OneMoveOnASharedSpot) {
    const OverlapCase& o = GetParam();
    openReady(customerNamed(o.scene));
    const bool trimming = o.stage == Stage::trimming;
    const auto& rects = trimming ? c().trimRects : c().creamRects;
    const auto& pictures = trimming ? c().beards : c().creams;
    if (o.stage != Stage::trimming) finishTrimming();
    if (o.stage == Stage::shaving) finishCream();
    pick(o.stage == Stage::trimming ? trimmer()
         : o.stage == Stage::cream  ? shavingCream()
                                    : razor());

    const int before = opacity(pictures[o.second]);
    const int stepped = o.stage == Stage::cream ? before + 5 : before - 5;
    const Vec2 p = sharedBy(rects[o.first], rects[o.second]);
    movesAt(p, 1);
    EXPECT_EQ(opacity(pictures[o.first]), stepped) << "the earlier entry always advances";
    EXPECT_EQ(opacity(pictures[o.second]), o.bothAdvance ? stepped : before);
}

INSTANTIATE_TEST_SUITE_P(Customers, OverlapTest,
                         ::testing::Values(OverlapCase{"Play3", Stage::trimming, 0, 1, true},
                                           OverlapCase{"Play3", Stage::trimming, 2, 3, true},
                                           OverlapCase{"Play7", Stage::trimming, 0, 3, false},
                                           OverlapCase{"Play7", Stage::trimming, 1, 2, false},
                                           OverlapCase{"Play11", Stage::trimming, 0, 3, true},
                                           OverlapCase{"Play11", Stage::trimming, 1, 2, true},
                                           OverlapCase{"Play3", Stage::cream, 1, 2, true},
                                           OverlapCase{"Play7", Stage::cream, 0, 2, false},
                                           OverlapCase{"Play11", Stage::cream, 0, 2, true},
                                           OverlapCase{"Play15", Stage::cream, 2, 3, true},
                                           OverlapCase{"Play3", Stage::shaving, 2, 3, true},
                                           OverlapCase{"Play7", Stage::shaving, 0, 2, true},
                                           OverlapCase{"Play11", Stage::shaving, 0, 2, true},
                                           OverlapCase{"Play15", Stage::shaving, 1, 2, true}));

class ShaveRules : public ShaveFixture {};

// The third customer's two stubble pictures each serve two regions and show
// the level of whichever was trimmed last.
TEST_F(ShaveRules, SharedStubbleShowsTheRegionWorkedLast) {
    openReady(customerNamed("Play11"));
    const Vec2 first = onlyIn(c().trimRects, 0);
    const Vec2 fourth = onlyIn(c().trimRects, 3);
    pick(trimmer());
    movesAt(first, kTrimMoves);
    EXPECT_EQ(opacity("p11_after_trim_1.png"), 255);
    movesAt(fourth, 1);
    EXPECT_EQ(opacity("p11_after_trim_1.png"), 5) << "looks half trimmed again";
    EXPECT_EQ(opacity("p9_beard_1.png"), 0) << "the first region's beard stays off";
    movesAt(first, 1);
    EXPECT_EQ(opacity("p11_after_trim_1.png"), 255) << "a finished region snaps back at once";
    movesAt(fourth, 1);
    EXPECT_EQ(opacity("p11_after_trim_1.png"), 10);
}

// The razor over the third customer's last area takes no stubble with it;
// that area's stubble goes with the first area's stroke.
TEST_F(ShaveRules, ThirdCustomersLastCreamAreaHidesNoStubble) {
    openReady(customerNamed("Play11"));
    finishTrimming();
    finishCream();
    pick(razor());
    movesAt(onlyIn(c().creamRects, 2), 1);
    EXPECT_TRUE(shown("p11_after_trim_1.png"));
    EXPECT_TRUE(shown("p11_after_trim_2.png"));
    movesAt(onlyIn(c().creamRects, 0), 1);
    EXPECT_FALSE(shown("p11_after_trim_1.png"));
}

// Cream and razor cross an area already done without touching it: no sound
// starts or stops there and its picture stays as it is, so the stroke sound
// that an area still to do started plays on while the finger crosses the
// done one.
struct PassOverCase {
    const char* scene;
    Stage stage;
};

void PrintTo(const PassOverCase& k, std::ostream* os) {
    *os << k.scene << (k.stage == Stage::cream ? " cream" : " shaving");
}

class PassOverTest : public ShaveFixture, public ::testing::WithParamInterface<PassOverCase> {};

TEST_P(PassOverTest, ADoneAreaIsPassedOverAndTheStrokeSoundPlaysOn) {
    const PassOverCase& k = GetParam();
    openReady(customerNamed(k.scene));
    finishTrimming();
    if (k.stage == Stage::shaving) finishCream();
    const bool cream = k.stage == Stage::cream;
    const Vec2 done = onlyIn(c().creamRects, 0);
    const Vec2 toDo = onlyIn(c().creamRects, 1);

    pick(cream ? shavingCream() : razor());
    movesAt(done, cream ? kCreamMoves : kShaveMoves);
    eng().clearEvents();
    movesAt(done, 2);
    EXPECT_EQ(sounds(), std::vector<std::string>{}) << "nothing is heard over a done area";
    movesAt(toDo, 1);
    movesAt(done, 3);
    movesAt(toDo, 1);
    EXPECT_EQ(sounds(), std::vector<std::string>{cream ? "m_comb.mp3" : "m_razer.mp3"});
    EXPECT_EQ(opacity(c().creams[0]), cream ? 255 : 0);
    EXPECT_EQ(opacity(c().creams[1]), cream ? 10 : 245);
}

INSTANTIATE_TEST_SUITE_P(
    Customers, PassOverTest,
    ::testing::Values(PassOverCase{"Play3", Stage::cream}, PassOverCase{"Play3", Stage::shaving},
                      PassOverCase{"Play7", Stage::cream}, PassOverCase{"Play7", Stage::shaving},
                      PassOverCase{"Play11", Stage::cream}, PassOverCase{"Play11", Stage::shaving},
                      PassOverCase{"Play15", Stage::cream},
                      PassOverCase{"Play15", Stage::shaving}));

// A stage finished by a move whose point also lies on a finished later
// entry: the stage ends once, for the child to see and hear. Its end lets go
// of the tool, so the rest of that move works nothing more (the finished
// entry is not stepped again and cannot end the stage a second time), and
// the finger moving on does nothing either.
struct NeighbourCase {
    const char* scene;
    Stage stage;
    std::size_t last, neighbour;     // last < neighbour: the move reaches the neighbour after
    std::vector<std::string> heard;  // from the finishing move on
};

void PrintTo(const NeighbourCase& k, std::ostream* os) {
    *os << k.scene << " stage " << static_cast<int>(k.stage);
}

class FinishedNeighbourTest : public ShaveFixture,
                              public ::testing::WithParamInterface<NeighbourCase> {};

TEST_P(FinishedNeighbourTest, FinishingOnASpotSharedWithAFinishedNeighbourEndsTheStageOnce) {
    const NeighbourCase& k = GetParam();
    openReady(customerNamed(k.scene));
    if (k.stage != Stage::trimming) finishTrimming();
    if (k.stage == Stage::shaving) finishCream();
    const bool trimming = k.stage == Stage::trimming;
    const auto& rects = trimming ? c().trimRects : c().creamRects;
    const auto& pictures = trimming ? c().beards : c().creams;
    const int moves = trimming ? kTrimMoves : k.stage == Stage::cream ? kCreamMoves : kShaveMoves;
    const int endOpacity = k.stage == Stage::cream ? 255 : 0;
    engine::Node* tool = trimming ? trimmer() : k.stage == Stage::cream ? shavingCream() : razor();

    pick(tool);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        movesAt(onlyIn(rects, i), i == k.last ? moves - 1 : moves);
    }
    eng().clearEvents();
    const Vec2 shared = sharedBy(rects[k.last], rects[k.neighbour]);
    movesAt(shared, 1);
    EXPECT_EQ(opacity(pictures[k.last]), endOpacity);
    EXPECT_EQ(opacity(pictures[k.neighbour]), endOpacity);
    movesAt(shared, 3);
    EXPECT_EQ(sounds(), k.heard);
    release();
    wait(1.1);
    EXPECT_EQ(tool->position().x, 960) << "the finished tool has left";
    EXPECT_EQ(shown("c_btn_next.png"), k.stage == Stage::shaving);
}

// The later areas finished after the last one was left short, so its
// stroke sound starts again on the finishing move and is cut there, before
// the stage's own stop and chime.
const std::vector<std::string> kTrimmedOnce{"stop", "adjust.mp3"};
const std::vector<std::string> kCreamedOnce{"m_comb.mp3", "stop", "stop", "adjust.mp3"};
const std::vector<std::string> kShavedOnce{"m_razer.mp3", "stop", "stop", "adjust.mp3"};

INSTANTIATE_TEST_SUITE_P(
    Customers, FinishedNeighbourTest,
    ::testing::Values(NeighbourCase{"Play3", Stage::trimming, 0, 1, kTrimmedOnce},
                      NeighbourCase{"Play3", Stage::cream, 1, 2, kCreamedOnce},
                      NeighbourCase{"Play3", Stage::shaving, 2, 3, kShavedOnce},
                      // Two regions sharing one stubble picture.
                      NeighbourCase{"Play11", Stage::trimming, 0, 3, kTrimmedOnce},
                      // The razor's third area lies past its first-match group.
                      NeighbourCase{"Play7", Stage::shaving, 0, 2, kShavedOnce}));

}  // namespace
}  // namespace shave_tests
