// The web's data in parts: which part a file goes to, the order they are
// fetched in, what each scene waits for, and how the parts are written.
// The recordings here are made up; the road is the game's.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/headless_fixture.h"
#include "tools/web_data/pack.h"
#include "tools/web_data/plan.h"
#include "tools/web_data/record.h"

namespace {

using web_data::Plan;
using web_data::Recording;
using web_data::Visit;
using Names = std::vector<std::string>;

// Customers count from zero here, while the parts are named from one: customer 0 fills
// "customer1". The visits before a choice carry 0, and the closing return to Selection1 carries
// the customer just played.
std::vector<Visit> roadOf(int customer, const Names& scenes) {
    std::vector<Visit> road{{"SplashScene", 0}, {"Home", 0}, {"Selection1", 0}};
    for (const std::string& scene : scenes) road.push_back({scene, customer});
    road.push_back({"Play17", customer});
    road.push_back({"Selection1", customer});
    return road;
}

// Customers 1 and 3 played their roads; the final picture of customer 2
// was only seen on its own.
Recording twoRoads() {
    // Files are filed under the scene and customer that opened them. Play17 with customer 1 has
    // files but stands on neither road, which lets the tests tell files met on a road from files
    // seen only in a scene played alone.
    Recording r;
    r.roads = {roadOf(0, {"Play1", "Play2", "Play3", "Play4"}),
               roadOf(2, {"Play9", "Play10", "Play11", "Play12"})};
    r.opened[{"SplashScene", 0}] = {"Splash.jpg"};
    r.opened[{"Home", 0}] = {"h_bg.png", "e_overlay.png", "m_bg.mp3"};
    r.opened[{"Selection1", 0}] = {"s1_bg.jpg", "e_overlay.png"};
    r.opened[{"Play1", 0}] = {"p1_chr_1.png", "c_btn_next.png", "e_overlay.png"};
    r.opened[{"Play4", 0}] = {"p1_b1.png", "p1_b2.png"};
    r.opened[{"Play9", 2}] = {"p9_chr_3.png", "c_btn_next.png"};
    r.opened[{"Play12", 2}] = {"p9_b1.png"};
    r.opened[{"Play17", 0}] = {"p17_chr_1.png", "p1_b1.png", "c_btn_next.png"};
    r.opened[{"Play17", 2}] = {"p17_chr_3.png", "p9_b1.png"};
    r.opened[{"Play17", 1}] = {"p17_chr_2.png", "p5_b1.png"};
    // Home opens this file too; being listed as music is what puts it in the music part instead of
    // "first".
    r.music = {"m_bg.mp3"};
    return r;
}

// Joins the opened files with `more`, names the recording need not hold, so that a plan can also
// be tested on assets no scene opened.
std::set<std::string> assetsOf(const Recording& r, const Names& more) {
    std::set<std::string> files(more.begin(), more.end());
    for (const auto& [visit, opened] : r.opened) files.insert(opened.begin(), opened.end());
    return files;
}

// Of the three added names no scene opens, c_star.png is also in the list the start must have,
// c_backdrop.jpg is given as the backdrop, and icon_32.png is in neither, so it ends up left out.
Plan twoRoadPlan() {
    const Recording r = twoRoads();
    return web_data::makePlan(r, assetsOf(r, {"icon_32.png", "c_star.png", "c_backdrop.jpg"}),
                              {"c_star.png", "Splash.jpg", "e_overlay.png"}, "c_backdrop.jpg");
}

// A map sorts by name and loses the order of the parts, so the order has a test of its own.
std::map<std::string, Names> filesByPart(const Plan& plan) {
    std::map<std::string, Names> out;
    for (const auto& part : plan.parts) out[part.name] = part.files;
    return out;
}

// Traces files through the plan: e_overlay.png is opened by Home, Selection1 and Play1, so it goes
// with Home in "first". p1_b1.png is opened by Play4 and again by Play17, both with customer 0, so
// it belongs to "customer1". p5_b1.png is seen only in the final of customer 1, who has no road,
// so it stays with "Play17".
TEST(WebParts, EachFileGoesToTheEarliestPartEveryRoadThatOpensItAgreesOn) {
    const auto parts = filesByPart(twoRoadPlan());
    EXPECT_EQ(parts.at("start"), (Names{"Splash.jpg", "c_backdrop.jpg"}))
        << "what the first scene shows, and the window beside it";
    EXPECT_EQ(parts.at("first"), (Names{"c_star.png", "e_overlay.png", "h_bg.png"}))
        << "home and what the start must have";
    EXPECT_EQ(parts.at("Selection1"), Names{"s1_bg.jpg"});
    EXPECT_EQ(parts.at("music"), Names{"m_bg.mp3"});
    EXPECT_EQ(parts.at("shared"), Names{"c_btn_next.png"}) << "both customers use it";
    EXPECT_EQ(parts.at("customer1"), (Names{"p1_b1.png", "p1_b2.png", "p1_chr_1.png"}))
        << "his beard comes with him, before his final picture";
    EXPECT_EQ(parts.at("customer3"), (Names{"p9_b1.png", "p9_chr_3.png"}));
    EXPECT_EQ(parts.at("Play17"),
              (Names{"p17_chr_1.png", "p17_chr_2.png", "p17_chr_3.png", "p5_b1.png"}));
}

// Music is opened as early as Home, yet its part comes after Selection1, so the pictures of the
// next scene are not held up by it.
TEST(WebParts, PartsComeInTheOrderAChildMeetsThemWithTheMusicAfterTheNextScene) {
    Names order;
    for (const auto& part : twoRoadPlan().parts) order.push_back(part.name);
    EXPECT_EQ(order, (Names{"start", "first", "Selection1", "music", "shared", "customer1",
                            "customer3", "Play17"}));
}

TEST(WebParts, ASceneWaitsForEveryPartOnItsWayAndNeverForTheMusic) {
    const Plan plan = twoRoadPlan();
    // Both roads end in Play17, so it needs both customers' parts; only the music is absent from
    // this list.
    const Names all{"start", "first", "Selection1", "shared", "customer1", "customer3", "Play17"};
    // Play2 opened nothing in the recording but lies on customer 0's road, so it still waits for
    // what that road needs. Play9 lies on the other road and waits for "customer3" instead.
    const std::map<std::string, Names> expected{
        {"SplashScene", {"start"}},
        {"Home", {"start", "first"}},
        {"Selection1", {"start", "first", "Selection1"}},
        {"Play2", {"start", "first", "Selection1", "shared", "customer1"}},
        {"Play9", {"start", "first", "Selection1", "shared", "customer3"}},
        {"Play17", all},
        // No road went there: it waits for everything but the music.
        {"Play5", all},
    };
    for (const auto& [scene, parts] : expected) EXPECT_EQ(plan.needs.at(scene), parts) << scene;
    EXPECT_EQ(plan.start, (Names{"start", "first"}))
        << "the splash and home come before the program starts";
    EXPECT_EQ(plan.leftOut, std::set<std::string>{"icon_32.png"});
}

// The comparison is between texts: a plan is written, read and written again, and the two writings
// must match.
TEST(WebParts, ThePlanReadsBackAsWritten) {
    const Plan plan = twoRoadPlan();
    const Plan again = web_data::readPlan(web_data::planText(plan));
    EXPECT_EQ(web_data::planText(again), web_data::planText(plan));
}

// Gives each case a folder with an "in" side for made-up files and an "out" side for what pack
// writes. The process id in its name keeps test programs running at the same time apart.
class WebPack : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("barbershop-pack-" + std::to_string(getpid()));
        // Only "in" is made here; "out" is left to pack.
        std::filesystem::create_directories(dir_ / "in");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    void file(const std::string& name, const std::string& bytes) {
        // The stream is a temporary, so it is flushed and closed at the end of the statement,
        // before pack reads the file.
        std::ofstream(dir_ / "in" / name, std::ios::binary) << bytes;
    }
    // Reads in binary so that the bytes compare exactly; a file that is not there gives an empty
    // string.
    std::string read(const std::string& name) {
        std::ifstream in(dir_ / "out" / name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    std::filesystem::path dir_;
};

// Repeated bytes are stored once where a scene's needs allow it. A copy in the same part becomes a
// link, and so does a copy in a part whose scene also waits for the part holding the first one.
TEST_F(WebPack, PartsHoldTheirFilesOnceAndTheTableSaysWhere) {
    Plan plan;
    plan.parts = {{"start", {"splash.jpg"}},
                  {"first", {"a.png", "b.png"}},
                  {"customer1", {"eyes.png", "c.png"}},
                  {"customer3", {"same_as_c.png"}},
                  {"Play17", {"final_eyes.png"}}};
    // These lists decide which links are allowed. Play17 waits for customer1, so final_eyes.png
    // may point at eyes.png there; Play9 does not, so same_as_c.png must carry its own CC although
    // c.png holds the same bytes.
    plan.needs = {{"Home", {"first"}},
                  {"Play1", {"first", "customer1"}},
                  {"Play9", {"first", "customer3"}},
                  {"Play17", {"first", "customer1", "customer3", "Play17"}}};
    file("splash.jpg", "JPEG");
    file("a.png", "AAAA");
    file("b.png", "AAAA");
    file("eyes.png", "EYES");
    file("c.png", "CC");
    file("same_as_c.png", "CC");
    file("final_eyes.png", "EYES");
    std::ostringstream report;
    web_data::pack(plan, {(dir_ / "in").string()}, (dir_ / "out").string(), report);

    EXPECT_EQ(read("splash.jpg"), "JPEG") << "a part of one file is that file";
    EXPECT_EQ(read("barbershop-first.data"), "AAAA") << "the same bytes twice in one part: once";
    // The files are joined in the part's order, EYES and then CC, with nothing between them.
    EXPECT_EQ(read("barbershop-customer1.data"), "EYESCC");
    EXPECT_EQ(read("same_as_c.png"), "CC")
        << "his scenes do not wait for customer 1's part: his own copy";
    EXPECT_EQ(read("barbershop-Play17.data"), "") << "the final waits for customer 1: a link";
    const std::string table = read("parts.json");
    // a.png starts at byte 0 and is four bytes long; b.png takes no room and only names a.png.
    EXPECT_NE(table.find(R"("files":[["a.png",0,4]],"links":[["b.png","a.png"]])"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find(R"("links":[["final_eyes.png","eyes.png"]])"), std::string::npos) << table;
    EXPECT_NE(table.find(R"("Play9":["first","customer3"])"), std::string::npos) << table;
}

}  // namespace

namespace {

// The real game, played headless: a road from the splash to customer 2's
// wash, and every scene on its own for a while.
TEST(WebRecording, EachFileIsNotedWithTheSceneThatOpenedIt) {
    const Recording r = web_data::record(
        testing_support::assetsDir(),
        {std::string(BARBERSHOP_SOURCE_DIR) + "/tests/e2e/splash_to_wash.script"}, 3.0);
    // The message is built only when the assertion fails, so front() is called only when there is
    // a problem to show.
    ASSERT_TRUE(r.problems.empty()) << r.problems.front();
    // This must stop the test on failure, as the next check indexes the first road.
    ASSERT_EQ(r.roads.size(), 1u);
    // The customer is 0 until one is chosen; customer 2 is then recorded as 1.
    EXPECT_EQ(r.roads[0], (std::vector<Visit>{
                              {"SplashScene", 0}, {"Home", 0}, {"Selection1", 0}, {"Play5", 1}}));
    const auto& home = r.opened.at({"Home", 0});
    const auto& selection = r.opened.at({"Selection1", 0});
    const auto& wash = r.opened.at({"Play5", 1});
    for (int frame = 1; frame <= 9; ++frame)
        EXPECT_TRUE(home.contains("h_more_" + std::to_string(frame) + ".png"))
            << "its badge turns on its own";
    EXPECT_TRUE(home.contains("m_bg.mp3"));
    EXPECT_EQ(r.music, std::set<std::string>{"m_bg.mp3"});
    EXPECT_TRUE(selection.contains("m_select.mp3")) << "played when the customer is chosen";
    // Opening a file early for the next scene must not count towards the scene still on show. The
    // picture is therefore expected under the wash and not under the selection.
    EXPECT_FALSE(selection.contains("p5_chr_2.png"))
        << "built for the wash while the selection showed";
    EXPECT_TRUE(wash.contains("p5_chr_2.png"));
    EXPECT_FALSE(home.contains("s1_bg.jpg"));
    // Alone, each customer's final picture shows him.
    EXPECT_TRUE(r.opened.at({"Play17", 3}).contains("p17_chr_4.png"));
    // The road stops at the wash, so this visit comes from playing the scene alone. Customer index
    // 3 goes with picture 4, and finding picture 1 here would mean that customers were mixed up.
    EXPECT_FALSE(r.opened.at({"Play17", 3}).contains("p17_chr_1.png"));
}

}  // namespace
