// The trace: one exact line per record type, in the order of the calls.

#include "engine/trace/trace.h"

#include <fstream>

#include "engine/menu.h"
#include "engine/sprite.h"
#include "engine_test_support.h"

namespace engine_tests {
namespace {

using namespace engine;

// Line ends are dropped by getline, so the expected strings carry none. A file that cannot be
// opened gives an empty vector, and the comparison in the calling test then fails.
std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(EngineTest, EveryRecordHasItsExactShape) {
    start("trace.jsonl");
    makeSolid("c_btn_next.png", 60, 40);
    auto scene = std::make_unique<Scene>("Home");
    Menu* menu = scene->addChild(Menu::create(), 25);
    Button* next = menu->addButton(Button::create("c_btn_next.png", "c_btn_next.png", nullptr));
    next->setPosition(547.5f, 958);
    // The missing picture is logged here, before the scene runs, so its record comes first in the
    // trace. The sprite must still be usable, since the setters below are called on it; none of
    // them adds a record.
    Sprite* hidden = scene->addChild(Sprite::create("nothing.png"), -3);
    hidden->setVisible(false);
    hidden->setPosition(1, 2);
    hidden->setOpacity(200);
    hidden->setScale(0.5f);
    hidden->setRotation(-7);
    hidden->setColor({128, 128, 128});
    eng().director().run(std::move(scene));
    // Times are frames at 1/60 s, printed to three decimals: 91 / 60 gives 1.517, and the single
    // frame after the scene change makes it 92 / 60, or 1.533.
    eng().frames(91);
    eng().host().send("showSlot1");
    // The quotes and the newline must come out as escapes, or this one record would break its JSON
    // string and spread over two lines.
    eng().log("private >> \"slot\"\n1");
    // The request is recorded first and the failure to play follows as a log record, so the trace
    // tells what was asked for even when no sound can be loaded.
    eng().audio().playMusic("m_bg.mp3", true);
    eng().audio().stopMusic();
    eng().audio().playEffect("m_click.mp3", false);
    eng().audio().stopAllEffects();
    eng().store().setInt("final", 1);
    // The scene record carries the time of this call, 1.517. One frame later the dump already
    // lists "Next" and nothing of "Home", although the fade of 0.8 has not run out.
    eng().director().replace(std::make_unique<Scene>("Next"), 0.8);
    eng().frames(1);
    eng().dump();
    eng().finishTrace();
    eng().finishTrace();  // once only
    const std::vector<std::string> expected = {
        R"({"t":0.000,"type":"log","text":"cannot load picture nothing.png: Couldn't open )" +
            assets() + R"(/nothing.png"})",
        R"({"t":0.000,"type":"scene","name":"Home","fade":0})",
        R"({"t":1.517,"type":"host","message":"showSlot1"})",
        R"({"t":1.517,"type":"log","text":"private >> \"slot\"\n1"})",
        R"({"t":1.517,"type":"music","action":"play","file":"m_bg.mp3","loop":true})",
        R"({"t":1.517,"type":"log","text":"cannot play sound m_bg.mp3"})",
        R"({"t":1.517,"type":"music","action":"stop"})",
        R"({"t":1.517,"type":"effect","action":"play","file":"m_click.mp3","loop":false})",
        R"({"t":1.517,"type":"log","text":"cannot play sound m_click.mp3"})",
        R"({"t":1.517,"type":"effect","action":"stopAll"})",
        R"({"t":1.517,"type":"store","key":"final","value":1})",
        R"({"t":1.517,"type":"scene","name":"Next","fade":0.8})",
        R"({"t":1.533,"type":"dump","nodes":[{"picture":"","x":0,"y":0,"z":0,"visible":true,"opacity":255,"scale":1,"rotation":0,"color":[255,255,255],"kind":"scene","name":"Next"}]})",
        R"({"t":1.533,"type":"end"})",
    };
    // Whole vectors are compared, so an extra, missing or reordered record fails as well as a
    // misshapen one.
    EXPECT_EQ(linesOf(root_ + "/trace.jsonl"), expected);
}

TEST_F(EngineTest, ADumpListsTheRunningSceneInDrawingOrder) {
    start("dump.jsonl");
    makeSolid("c_btn_next.png", 60, 40);
    auto scene = std::make_unique<Scene>("Home");
    Menu* menu = scene->addChild(Menu::create(), 25);
    menu->addButton(Button::create("c_btn_next.png", "c_btn_next.png", nullptr))
        ->setPosition(547.5f, 958);
    // With z -3 this node and its child are listed before the scene's own entry, and the menu with
    // z 25 after it. The child keeps its own z of 0 and is placed by its parent.
    Node* behind = scene->addChild(std::make_unique<Node>(), -3);
    // The child is never hidden itself, yet its entry says visible false: the dump reports what
    // the parents leave visible.
    behind->setVisible(false);
    Node* child = behind->addChild(std::make_unique<Node>());
    child->setPosition(1, 2);
    child->setOpacity(200);
    child->setScale(0.5f);
    child->setRotation(-7.25f);
    child->setColor({128, 0, 7});
    eng().director().run(std::move(scene));
    eng().dump();
    // The trace has not been finished at this point, so both records must already have reached the
    // file.
    const auto lines = linesOf(root_ + "/dump.jsonl");
    // An assertion, not an expectation: lines[1] below would be out of range if the dump were
    // missing.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(
        lines[1],
        R"({"t":0.000,"type":"dump","nodes":[)"
        R"({"picture":"","x":0,"y":0,"z":-3,"visible":false,"opacity":255,"scale":1,"rotation":0,"color":[255,255,255],"kind":"node"},)"
        R"({"picture":"","x":1,"y":2,"z":0,"visible":false,"opacity":200,"scale":0.5,"rotation":-7.25,"color":[128,0,7],"kind":"node"},)"
        R"({"picture":"","x":0,"y":0,"z":0,"visible":true,"opacity":255,"scale":1,"rotation":0,"color":[255,255,255],"kind":"scene","name":"Home"},)"
        R"({"picture":"","x":0,"y":0,"z":25,"visible":true,"opacity":255,"scale":1,"rotation":0,"color":[255,255,255],"kind":"menu"},)"
        R"({"picture":"c_btn_next.png","x":547.5,"y":958,"z":0,"visible":true,"opacity":255,"scale":1,"rotation":0,"color":[255,255,255],"kind":"button"}]})");
}

TEST(TraceFile, AFileThatCannotBeMadeIsReported) {
    Trace trace;
    EXPECT_FALSE(trace.open("/nonexistent-folder/trace.jsonl"));
    EXPECT_FALSE(trace.isOpen());
    trace.end(1);  // and writing to it is harmless
}

TEST(TraceFile, TextIsEscapedForJson) {
    EXPECT_EQ(jsonEscape("a\"b\\c\n\t\x01"), "a\\\"b\\\\c\\n\\t\\u0001");
}

}  // namespace
}  // namespace engine_tests
