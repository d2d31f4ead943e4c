// A phone call, the home button, a notification pulled down: the game goes
// to the background at any moment and comes back. Nothing may move while it
// is away, no time may be skipped when it returns, and the scene carries on
// from where it stood: a fade, the shampoo squeezing by itself, a stroke the
// child was making.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/headless/headless_engine.h"
#include "engine/scene_graph/draw_order.h"
#include "game/shell/game_application.h"
#include "support/headless_fixture.h"

namespace {

// What a player sees of one node.
struct Look {
    std::string picture;
    float x, y, rotation, scale;
    int opacity;
    bool visible;
    bool operator==(const Look&) const = default;
};

struct Picture {
    std::string scene;
    bool fading = false;
    double time = 0;
    std::vector<Look> nodes;
    bool operator==(const Picture&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Picture& p) {
    out << p.scene << (p.fading ? " (fading)" : "") << " at " << p.time << " s:";
    for (const Look& l : p.nodes) {
        out << "\n  " << l.picture << " (" << l.x << ", " << l.y << ") turn " << l.rotation
            << " scale " << l.scale << " opacity " << l.opacity << (l.visible ? "" : " hidden");
    }
    return out;
}

// The game as the host starts it, on a fresh headless engine.
class Game {
public:
    Game(const std::string& firstScene, int customer) {
        engine::headless::Options options;
        options.app = game::appInfo();
        options.assetsDir = testing_support::assetsDir();
        eng_ = engine::headless::HeadlessEngine::create(options);
        engine::install(eng_.get());
        eng_->store().setInt("final", customer);
        game::GameApplication& app = game::nativeStart();
        app.setFirstScene(firstScene);
        eng_->launch(app);
    }
    ~Game() {
        eng_.reset();
        engine::install(nullptr);
    }

    engine::headless::HeadlessEngine& eng() { return *eng_; }
    void wait(double seconds) { eng_->advance(seconds); }
    void frames(int n) { eng_->frames(n); }
    void tap(float x, float y) {
        eng_->touchDown({x, y});
        eng_->frame();
        eng_->touchUp({x, y});
    }
    // Down at the first point, then one move a frame through the others.
    void stroke(const std::vector<engine::Vec2>& points, bool lift) {
        eng_->touchDown(points.front());
        for (std::size_t i = 1; i < points.size(); ++i) {
            eng_->frame();
            eng_->touchMove(points[i]);
        }
        if (lift) eng_->touchUp(points.back());
    }

    Picture picture() const {
        Picture p;
        const engine::Scene* scene = eng_->director().runningScene();
        p.scene = scene ? scene->name : "";
        p.fading = eng_->director().isFading();
        p.time = eng_->time();
        if (!scene) return p;
        for (const engine::Node* n : engine::nodesInDrawOrder(*scene)) {
            const engine::Vec2 at = n->worldPosition();
            p.nodes.push_back({n->picture(), at.x, at.y, n->rotation(), n->scale(), n->opacity(),
                               n->isVisibleInTree()});
        }
        return p;
    }

    const engine::Node* find(const std::string& picture) const {
        for (const engine::Node* n : engine::nodesInDrawOrder(*eng_->director().runningScene())) {
            if (n->picture() == picture) return n;
        }
        return nullptr;
    }

    // Away for a while: the frames the host would have run do nothing.
    void away() {
        eng_->background();
        frames(120);
        eng_->foreground();
    }

private:
    std::unique_ptr<engine::headless::HeadlessEngine> eng_;
};

// A zig-zag of `moves` points across the wash scene's head.
std::vector<engine::Vec2> rubbing(int moves) {
    std::vector<engine::Vec2> points;
    for (int i = 0; i <= moves; ++i) {
        points.push_back({260.0f + static_cast<float>((i * 37) % 220),
                          360.0f + static_cast<float>((i * 53) % 200)});
    }
    return points;
}

// The shampoo picked up at home and dragged onto the first part of the head:
// from there the bottle squeezes its drops by itself.
void squeezeShampoo(Game& g) {
    g.wait(2.5);  // the tools have slid in
    std::vector<engine::Vec2> path;
    for (int i = 0; i <= 20; ++i) path.push_back({120.0f + 17.5f * i, 148.0f + 14.25f * i});
    g.stroke(path, true);
}

struct Moment {
    const char* name;
    const char* firstScene;
    std::function<void(Game&)> reach;
    std::function<bool(const Game&)> isThere;  // the moment is really the one meant
    int framesAfter;                           // how long it is followed afterwards
};

const std::vector<Moment>& moments() {
    static const std::vector<Moment> table{
        {"HalfwayThroughAFade", "Home",
         [](Game& g) {
             g.wait(1.0);
             g.tap(465, 248);  // play: the selection fades in over a second
             g.wait(0.4);
         },
         [](const Game& g) { return g.picture().fading; }, 90},
        {"WhileTheShampooSqueezes", "Play1",
         [](Game& g) {
             squeezeShampoo(g);
             g.wait(1.5);
         },
         [](const Game& g) {
             const engine::Node* bottle = g.find("c_shampoo.png");
             return bottle && bottle->actionCount() > 0;
         },
         360},
    };
    return table;
}

class LeavingAndComingBack : public ::testing::TestWithParam<Moment> {};

// The same run twice, once left for the background at the moment and once
// not: after coming back, every frame looks as in the run that never left.
TEST_P(LeavingAndComingBack, NothingMovesAwayAndTheSceneCarriesOn) {
    const Moment& m = GetParam();
    Picture expected;
    {
        Game reference(m.firstScene, 0);
        m.reach(reference);
        reference.frames(m.framesAfter);
        expected = reference.picture();
    }
    Game g(m.firstScene, 0);
    m.reach(g);
    ASSERT_TRUE(m.isThere(g)) << g.picture();
    const Picture before = g.picture();
    g.away();
    EXPECT_EQ(g.picture(), before);
    g.frames(m.framesAfter);
    EXPECT_EQ(g.picture(), expected);
}

INSTANTIATE_TEST_SUITE_P(Moments, LeavingAndComingBack, ::testing::ValuesIn(moments()),
                         [](const auto& info) { return std::string(info.param.name); });

// Leaving in the middle of rubbing the foam in: a new stroke when the child
// comes back goes on from what was rubbed to the end of the stage.
TEST(LeavingAndComingBack, InTheMiddleOfAStrokeTheRubbingGoesOnFromWhereItStood) {
    Game g("Play1", 0);
    squeezeShampoo(g);
    g.wait(8.0);  // every drop has fallen
    g.stroke(rubbing(30), false);
    const engine::Node* foam = g.find("p1_shampoo_part_1.png");
    ASSERT_NE(foam, nullptr);
    const int rubbedIn = foam->opacity();
    ASSERT_GT(rubbedIn, 0);

    const Picture before = g.picture();
    g.away();
    EXPECT_EQ(g.picture(), before);

    g.stroke(rubbing(10), false);
    EXPECT_EQ(foam->opacity(), rubbedIn + 2 * 10);  // two levels a move for this customer
    g.stroke(rubbing(120), true);
    g.wait(1.0);
    const engine::Node* shower = g.find("c_shower.png");
    ASSERT_NE(shower, nullptr);
    EXPECT_EQ(shower->color(), (engine::Color3{255, 255, 255})) << "the shower never unlocked";
}

// A stroke whose up never comes (the next touch starts on the same finger)
// is cancelled, and stays in hand, as the scenes have no handler for a
// cancelled touch: its sound plays on until the next touch ends. That next
// touch must bring everything back in order: the sound stops, the hand is
// free again and the rubbing goes on where it stood.
TEST(LeavingAndComingBack, TheTouchAfterACutOffStrokeSetsItRight) {
    Game g("Play1", 0);
    squeezeShampoo(g);
    g.wait(8.0);
    g.stroke(rubbing(30), false);
    g.away();
    g.eng().clearEvents();
    g.stroke(rubbing(5), true);
    bool stopped = false;
    for (const auto& e : g.eng().events()) stopped = stopped || e.type == "effectsStopped";
    EXPECT_TRUE(stopped) << "the rubbing sound plays on after the next touch ended";
    g.eng().clearEvents();
    g.stroke(rubbing(120), true);
    bool chimed = false;
    for (const auto& e : g.eng().events()) chimed = chimed || e.name == "adjust.mp3";
    EXPECT_TRUE(chimed) << "the rubbing could not be finished after coming back";
}

// A finger held through the background keeps its touch: the stroke carries
// on when the game is back, and its up (given then, or while away) ends it
// as any stroke ends: the looped rubbing sound stops and the hand is free.
TEST(LeavingAndComingBack, AStrokeHeldThroughTheBackgroundEndsNormally) {
    const struct {
        const char* what;
        bool liftWhileAway;
    } cases[] = {{"lifted after coming back", false}, {"lifted while away", true}};
    for (const auto& c : cases) {
        Game g("Play1", 0);
        squeezeShampoo(g);
        g.wait(8.0);
        const std::vector<engine::Vec2> path = rubbing(30);
        g.stroke(path, false);
        const engine::Node* foam = g.find("p1_shampoo_part_1.png");
        ASSERT_NE(foam, nullptr);
        const int rubbedIn = foam->opacity();
        g.eng().background();
        g.frames(60);
        g.eng().clearEvents();
        if (c.liftWhileAway) {
            g.eng().touchUp(path.back());
            EXPECT_TRUE(g.eng().events().empty()) << c.what << ": nothing happens while away";
        }
        g.eng().foreground();
        if (!c.liftWhileAway) {
            for (int i = 1; i <= 5; ++i) {
                g.frames(1);
                g.eng().touchMove(path[static_cast<std::size_t>(i)]);
            }
            EXPECT_EQ(foam->opacity(), rubbedIn + 2 * 5) << c.what << ": the stroke goes on";
            g.eng().touchUp(path[5]);
        }
        bool stopped = false;
        for (const auto& e : g.eng().events()) stopped = stopped || e.type == "effectsStopped";
        EXPECT_TRUE(stopped) << c.what << ": the rubbing sound plays on";
        // The hand is free: a new stroke rubs on to the end of the stage.
        g.eng().clearEvents();
        g.stroke(rubbing(120), true);
        bool chimed = false;
        for (const auto& e : g.eng().events()) chimed = chimed || e.name == "adjust.mp3";
        EXPECT_TRUE(chimed) << c.what << ": the rubbing could not be finished";
    }
}

}  // namespace
