// Every test program plays on the game's road, as the game does from its
// start: the scenes' hand-overs and next buttons read it.

#include <gtest/gtest.h>

#include "game/road/road.h"

namespace {

class RoadEnvironment : public ::testing::Environment {
public:
    void SetUp() override { game::useTheRoad(); }
};

const auto* const kRoad = ::testing::AddGlobalTestEnvironment(new RoadEnvironment);

}  // namespace
