#pragma once
// The four shave-and-trim customers as a player meets them: which pictures
// show each region, and where each region's rectangle lies on the screen
// (the drawings are made to cover those rectangles). The fixture drives a
// scene with touches at those places and reads back what is shown.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "../scene_test_support.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/particles.h"
#include "game/kit/scene_map.h"
#include "game/scenes/shave/shave_scene.h"

namespace shave_tests {

using engine::Rect;
using engine::Vec2;

struct Customer {
    const char* scene;
    const char* customerPicture;
    const char* eyesOpen;
    const char* eyesClosed;
    // The lips layer: nullptr when the customer has none.
    const char* lips;
    Vec2 lipsAt;
    bool lipsVisible;
    int trimmerZ, shavingCreamZ, razorZ;
    float trimmerOffset;

    // Trimming entries: the beard picture, the picture that shows the
    // entry's stubble, and the rectangle.
    std::vector<const char*> beards;
    std::vector<const char*> stubbleShownBy;
    std::vector<Rect> trimRects;

    // Cream and shaving entries: the cream picture, the rectangle, and the
    // stubble pictures the razor takes away there.
    std::vector<const char*> creams;
    std::vector<Rect> creamRects;
    std::vector<std::vector<const char*>> razorHides;

    const char* nextScene;
};

inline void PrintTo(const Customer* c, std::ostream* os) { *os << c->scene; }

const std::vector<Customer>& customers();
std::vector<const Customer*> customerParams();
std::string customerName(const ::testing::TestParamInfo<const Customer*>& info);

// From the start values an entry finishes on this move inside it.
constexpr int kTrimMoves = 47;
constexpr int kCreamMoves = 44;
constexpr int kShaveMoves = 47;

// The point of rectangle `i` nearest its centre that lies in no other
// rectangle of the list.
Vec2 onlyIn(const std::vector<Rect>& rects, std::size_t i);
// The centre of the part two rectangles share.
Vec2 sharedBy(const Rect& a, const Rect& b);

class ShaveFixture : public scene_tests::ScenePlayTest {
protected:
    const Customer& c() const { return *customer_; }

    // Builds the customer's scene with "final" as the selection stores it.
    void open(const Customer& customer);
    // Opens it and waits for the tools to arrive.
    void openReady(const Customer& customer) {
        open(customer);
        wait(2.0);
    }

    engine::Node* trimmer() const { return node("c_trimmer.png"); }
    engine::Node* shavingCream() const { return node("c_shaving_cream.png"); }
    engine::Node* razor() const { return node("c_safety.png"); }
    int opacity(const std::string& picture) const { return node(picture)->opacity(); }
    bool shown(const std::string& picture) const { return node(picture)->isVisibleInTree(); }

    // A point on the tool's picture, on the screen.
    Vec2 grip(const engine::Node* tool) const;
    void pick(const engine::Node* tool) { down(grip(tool).x, grip(tool).y); }
    void release() { up(0, 0); }
    void movesAt(Vec2 p, int count) {
        for (int i = 0; i < count; ++i) move(p.x, p.y);
    }

    // Whole stages, each entry worked at a point of its own.
    void finishTrimming();
    void finishCream();
    void finishShaving();

    // Where the picture comes in the drawing order of the running scene.
    int drawIndex(const std::string& picture) const;

private:
    const Customer* customer_ = nullptr;
};

class ShaveTest : public ShaveFixture, public ::testing::WithParamInterface<const Customer*> {
protected:
    void open() { ShaveFixture::open(*GetParam()); }
    void openReady() { ShaveFixture::openReady(*GetParam()); }
};

const Customer& customerNamed(const std::string& scene);

}  // namespace shave_tests
