// The window's input as a scene receives it. SDL events of every kind are
// queued into a real SDL window (SDL's offscreen driver, so no display is
// needed) and come out of the window's frame loop as touches, back keys and
// background changes in design points. Touch screens cannot be had under a
// virtual X server, so this is where fingers are checked.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/sdl/sdl_engine.h"
#include "game/shell/game_application.h"

namespace {

using engine::Touch;

// A window of 320 x 548: half the design size, so a window point is half a
// design point and y runs down.
constexpr int kWidth = 320;
constexpr int kHeight = 548;
// Must differ from SDL_MOUSE_TOUCHID, the device SDL uses for fingers made up from the mouse,
// since those are skipped.
constexpr SDL_TouchID kTouchScreen = 7;

// Writes the touch's id and its location in design points, the form the expected lists use.
std::string said(const char* what, const Touch& t) {
    std::ostringstream out;
    out << what << ' ' << t.id << ' ' << t.location.x << ' ' << t.location.y;
    return out.str();
}

// Records what reaches the running scene, and queues `events` in SDL once
// the scene runs, so the window's next look at its queue finds them.
class Recorder : public engine::Application {
public:
    explicit Recorder(std::vector<SDL_Event> events) : events_(std::move(events)) {}
    // Read by the tests after the window has closed, so the recorder has to outlive the run.
    std::vector<std::string> heard;

    // Builds one scene whose listeners write each touch and key into heard, then makes it the
    // running scene. The lambdas hold this, so the recorder must live as long as the scene does.
    bool onLaunched() override {
        auto scene = std::make_unique<engine::Scene>("Input");
        engine::TouchListener listener;
        // This callback has to return a bool, so the comma operator records the touch and then
        // gives true.
        listener.began = [this](const Touch& t) { return heard.push_back(said("down", t)), true; };
        listener.moved = [this](const Touch& t) { heard.push_back(said("move", t)); };
        listener.ended = [this](const Touch& t) { heard.push_back(said("up", t)); };
        listener.cancelled = [this](const Touch& t) { heard.push_back(said("cancel", t)); };
        scene->addTouchListener(listener);
        scene->addKeyListener([this](engine::Key key) {
            heard.push_back(key == engine::Key::Back ? "back" : "other key");
        });
        // The first update queues the events, the window takes them from the queue before a later
        // frame, and the third update ends the run. Ending any sooner could close the window
        // before the events and the moves held for the frame's end were delivered.
        scene->scheduleUpdate([this](double) {
            if (++frames_ == 1) {
                // SDL_PushEvent copies the event into SDL's queue, so the vector keeps its own.
                for (SDL_Event& e : events_) SDL_PushEvent(&e);
            } else if (frames_ == 3) {
                engine::director().end();
            }
        });
        engine::director().run(std::move(scene));
        return true;
    }
    // As the game does: the frame loop stops in the background.
    void onBackground() override {
        heard.push_back("background");
        // Stopping the loop also holds frames_ still, so the run cannot reach its third update
        // while in the background.
        engine::get().stopLoop();
    }
    void onForeground() override {
        heard.push_back("foreground");
        // Needed for the test to finish: the scene ends the run from its update, which comes only
        // while the loop runs.
        engine::get().startLoop();
    }

private:
    std::vector<SDL_Event> events_;
    int frames_ = 0;
};

// x and y are window points. which names the mouse; SDL_TOUCH_MOUSEID there marks an event that
// SDL made up from a finger.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.button.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// x and y are fractions of the window, as SDL gives them.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y,
                 SDL_TouchID device = kTouchScreen) {
    // A finger at 0.25, 0.5 is expected at 160, 548 in design points: x is 0.25 * 640, and y is (1
    // - 0.5) * 1096 because design points run upwards.
    SDL_Event e{};
    e.tfinger.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The back key acts on release, so no key-down event is needed before it.
SDL_Event keyUp(SDL_Keycode key) {
    SDL_Event e{};
    e.key.type = SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
}

SDL_Event windowEvent(SDL_WindowEventID what) {
    SDL_Event e{};
    e.window.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// Sets an environment variable for as long as it lives.
class ScopedVariable {
public:
    // Keeps the name as a pointer, so the name must outlive the object; the callers pass string
    // literals. The old value is copied, because setenv may invalidate what getenv returned.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        if (old != nullptr) old_ = old;
        had_ = old != nullptr;
        setenv(name, value, 1);
    }
    ~ScopedVariable() {
        if (had_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::string old_;
    // Tells a variable that was set to nothing from one that was not set, so that the destructor
    // restores the first and removes the second.
    bool had_ = false;
};

// Runs a whole windowed session for one case and returns what the scene heard. The drivers are
// chosen before SDL starts, as SDL reads these variables when it opens video and audio. The two
// guards are declared first and so destroyed last, after the run is over.
std::vector<std::string> play(std::vector<SDL_Event> events) {
    ScopedVariable video("SDL_VIDEODRIVER", "offscreen");
    ScopedVariable audio("SDL_AUDIODRIVER", "dummy");
    engine::sdl::WindowOptions options;
    options.app = game::appInfo();
    options.assetsDir = BARBERSHOP_TEST_ASSETS;
    options.width = kWidth;
    options.height = kHeight;
    std::string error;
    // Keeps the last error message, which the status check below prints if the run fails.
    options.onError = [&](const std::string& message) { error = message; };
    Recorder app(std::move(events));
    int status = engine::sdl::runWindowed(options, app, nullptr);
    EXPECT_EQ(status, 0) << error;
    return app.heard;
}

struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    std::vector<std::string> heard;
};

// Each case opens a window of its own, so no touch or queued event is shared through the recorder.
// Window points double and y is turned over: 100, 274 becomes 200 and (548 - 274) * 2 = 548. The
// same sum takes -20, 600 outside the window to -40, -104, which shows that points are not
// clamped. In the background cases the finger's up is heard only after "foreground", even when the
// finger was lifted before.
TEST(WindowInput, ReachesTheSceneAsTouchesAndKeys) {
    for (const Case& c : std::vector<Case>{
             {"the mouse is finger 0, in design points",
              {mouseButton(SDL_MOUSEBUTTONDOWN, 100, 274), mouseMotion(160, 0),
               mouseButton(SDL_MOUSEBUTTONUP, 160, 0)},
              {"down 0 200 548", "move 0 320 1096", "up 0 320 1096"}},
             {"a drag out of the window is not clamped",
              {mouseButton(SDL_MOUSEBUTTONDOWN, 100, 274), mouseMotion(-20, 600),
               mouseButton(SDL_MOUSEBUTTONUP, -20, 600)},
              {"down 0 200 548", "move 0 -40 -104", "up 0 -40 -104"}},
             {"other buttons and moves with no button down are no touch",
              {mouseButton(SDL_MOUSEBUTTONDOWN, 100, 274, SDL_BUTTON_RIGHT),
               mouseButton(SDL_MOUSEBUTTONUP, 100, 274, SDL_BUTTON_RIGHT), mouseMotion(50, 50)},
              {}},
             {"fingers are touches of their own, numbered from 1",
              {finger(SDL_FINGERDOWN, 900, 0.25f, 0.5f), finger(SDL_FINGERDOWN, 901, 0.75f, 0.25f),
               finger(SDL_FINGERMOTION, 900, 0.5f, 0.5f), finger(SDL_FINGERUP, 900, 0.5f, 0.5f),
               finger(SDL_FINGERUP, 901, 0.75f, 0.25f)},
              {"down 1 160 548", "down 2 480 822", "move 1 320 548", "up 1 320 548",
               "up 2 480 822"}},
             {"the mouse SDL makes up from a finger is skipped, and so is a finger made up "
              "from the mouse",
              {finger(SDL_FINGERDOWN, 900, 0.25f, 0.5f),
               mouseButton(SDL_MOUSEBUTTONDOWN, 80, 274, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
               mouseMotion(90, 274, SDL_TOUCH_MOUSEID),
               mouseButton(SDL_MOUSEBUTTONUP, 90, 274, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
               finger(SDL_FINGERUP, 900, 0.25f, 0.5f),
               finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)},
              {"down 1 160 548", "up 1 160 548"}},
             {"Escape and Backspace are the back key, when released",
              {keyUp(SDLK_ESCAPE), keyUp(SDLK_BACKSPACE), keyUp(SDLK_a)},
              {"back", "back"}},
             {"losing the focus with the button down keeps the touch",
              {mouseButton(SDL_MOUSEBUTTONDOWN, 100, 274), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
               mouseButton(SDL_MOUSEBUTTONUP, 100, 274)},
              {"down 0 200 548", "up 0 200 548"}},
             {"the button let go in another window: the touch ends at its last point once the "
              "focus is back",
              {mouseButton(SDL_MOUSEBUTTONDOWN, 100, 274), mouseMotion(110, 274),
               windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
              {"down 0 200 548", "move 0 220 548", "up 0 220 548"}},
             {"minimising keeps the fingers down and goes to the background; restoring comes "
              "back once, and a finger no longer on the screen ends where it was",
              {finger(SDL_FINGERDOWN, 900, 0.25f, 0.5f), windowEvent(SDL_WINDOWEVENT_MINIMIZED),
               windowEvent(SDL_WINDOWEVENT_HIDDEN), windowEvent(SDL_WINDOWEVENT_SHOWN),
               windowEvent(SDL_WINDOWEVENT_RESTORED)},
              {"down 1 160 548", "background", "foreground", "up 1 160 548"}},
             {"a finger lifted in the background ends when the game is back",
              {finger(SDL_FINGERDOWN, 900, 0.25f, 0.5f), windowEvent(SDL_WINDOWEVENT_MINIMIZED),
               finger(SDL_FINGERUP, 900, 0.5f, 0.5f), windowEvent(SDL_WINDOWEVENT_RESTORED)},
              {"down 1 160 548", "background", "foreground", "up 1 320 548"}},
             {"many motions in one frame are one move, at the last position (the touch is "
              "cancelled as the window closes)",
              {mouseButton(SDL_MOUSEBUTTONDOWN, 100, 274), mouseMotion(110, 274),
               mouseMotion(120, 274), mouseMotion(130, 274)},
              {"down 0 200 548", "move 0 260 548", "cancel 0 260 548"}},
         }) {
        // Compares the whole list in order, so an extra touch fails as surely as a missing one.
        EXPECT_EQ(play(c.events), c.heard) << c.what;
    }
}

// A window is shaped to the game's design area; without one it is not opened.
TEST(WindowInput, NoWindowOpensWithoutTheGamesDesignSize) {
    ScopedVariable video("SDL_VIDEODRIVER", "offscreen");
    engine::sdl::WindowOptions options;
    // A design size of 0 x 0 stands for none given; the other options match those of an ordinary
    // run, apart from the window size left at its default.
    options.app = {"a game of no size", {0, 0}};
    options.assetsDir = BARBERSHOP_TEST_ASSETS;
    std::string error;
    options.onError = [&](const std::string& message) { error = message; };
    Recorder app({});
    // Refusal is a status of 1 with one message through onError, and nothing reaches the recorder.
    EXPECT_EQ(engine::sdl::runWindowed(options, app, nullptr), 1);
    EXPECT_EQ(error, "cannot open a window: the game gave no design size");
    EXPECT_TRUE(app.heard.empty());
}

}  // namespace
