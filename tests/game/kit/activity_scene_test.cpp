/*
 * Builds the face of a play scene on a headless engine and checks which pictures land on the
 * layer, in what drawing order, and which customer number the scene reads. The stored choice is
 * written first, then a probe layer is built and handed to a running scene, because the number
 * comes from that stored value. The pictures come from the row each test passes in, so they need
 * not match the chosen customer.
 */
#include "game/kit/activity_scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "game/kit/store_keys.h"
#include "support/headless_fixture.h"

namespace {

// A play scene that builds nothing but the face.
class FaceProbe : public game::ActivityScene {
public:
    FaceProbe(const game::FacePictures& pictures, const game::SceneQuirks& quirks)
        : ActivityScene("Play5", pictures, quirks) {}
    bool build() {
        // A failed prologue ends the build before any face is added, and open() reports it.
        if (!buildPrologue()) return false;
        buildFace();
        return true;
    }
    game::ActivityState inspect() const override { return {}; }
    using ActivityScene::afterShaveLips;
    using ActivityScene::customerNumber;
};

class ActivityFaceTest : public testing_support::HeadlessTest {
protected:
    FaceProbe* open(const game::FacePictures& pictures, int storedFinal,
                    const game::SceneQuirks& quirks = {}) {
        // The stored choice counts from 0 and customerNumber from 1, so 2 is read back as 3 and 0
        // as 1.
        eng().store().setInt(game::kFinalKey, storedFinal);
        auto layer = std::make_unique<FaceProbe>(pictures, quirks);
        // Taken before the layer is moved into the scene, which then owns it; the pointer is good
        // only while that scene lives.
        FaceProbe* probe = layer.get();
        EXPECT_TRUE(layer->build());
        auto scene = std::make_unique<engine::Scene>("Play5");
        scene->addChild(std::move(layer));
        runScene(std::move(scene));
        return probe;
    }
    // The pictures in drawing order, each with its z.
    static std::vector<std::string> stack(const engine::Node* layer) {
        std::vector<std::string> out;
        for (const engine::Node* n : layer->childrenInDrawOrder()) {
            out.push_back(n->picture() + " z" + std::to_string(n->z()));
        }
        return out;
    }
};

TEST_F(ActivityFaceTest, TheFaceIsStackedInOneOrder) {
    const game::FacePictures pictures{
        "p9_chr_3.png", "p9_eyes_open.png", "p9_eyes_close.png", {"p9_lips.png", {310, 553}, true}};
    FaceProbe* face = open(pictures, 2);
    EXPECT_EQ(face->customerNumber, 3);
    // Only the closed eyes have z 1, so they cover the open eyes and the lips whatever the order
    // of adding.
    EXPECT_EQ(stack(face), (std::vector<std::string>{
                               "bg.jpg z0", "p9_chr_3.png z0", "c_board.png z0", "c_light.png z0",
                               "p9_eyes_open.png z0", "p9_lips.png z0", "p9_eyes_close.png z1"}));
    EXPECT_EQ(face->afterShaveLips->position(), (engine::Vec2{310, 553}));
    EXPECT_TRUE(face->afterShaveLips->isVisible());
}

TEST_F(ActivityFaceTest, TheRowsPictureShowsWhoeverWasChosenAndLipsMayBeMissing) {
    const game::FacePictures pictures{"p9_chr_3.png", "p9_eyes_open.png", "p9_eyes_close.png", {}};
    FaceProbe* face = open(pictures, 0);
    EXPECT_EQ(face->customerNumber, 1) << "the number is still read";
    EXPECT_NE(findByPicture("p9_chr_3.png"), nullptr);
    EXPECT_EQ(findByPicture("p9_chr_1.png"), nullptr);
    EXPECT_EQ(face->afterShaveLips, nullptr);
    // The seven pictures of the full stack less the lips.
    EXPECT_EQ(stack(face).size(), 6u);
}

}  // namespace
