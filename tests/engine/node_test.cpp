// Where nodes sit: children in their parent's picture coordinates, rotation
// clockwise, bounding boxes, and the drawing order.

#include "engine/node.h"

#include "engine/scene_graph/draw_order.h"
#include "engine_test_support.h"

namespace engine_tests {
namespace {

using namespace engine;

// Builds small node trees by hand, without an engine, and checks the positions, boxes, drawing
// order and visibility they give. Nodes start detached, addChild takes ownership, and the raw
// pointer it returns stays usable while the root lives. Geometry that passes through rotation or
// scale is compared within a thousandth, since float results are not exact.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

// The position is where the middle of the content lands: size 100 x 50 at (10, 20) spans x from
// -40 to 60 and y from -5 to 45.
std::unique_ptr<Node> boxNode(Vec2 position, Vec2 size, float rotation = 0, float scale = 1) {
    auto n = std::make_unique<Node>();
    n->setPosition(position);
    n->setContentSize(size);
    n->setRotation(rotation);
    n->setScale(scale);
    return n;
}

TEST(NodeGeometry, AChildSitsInItsParentsPictureCoordinates) {
    struct Case {
        const char* what;
        float rotation;
        float scale;
        // Measured from the bottom-left corner of the parent's unturned, unscaled picture, which
        // lies at (270, 523) in the plain case.
        Vec2 childAt;
        // Found by taking childAt from the picture's middle, then scaling, turning and adding the
        // parent's position. For the right edge, (100, 25) - (50, 25) = (50, 0), which a clockwise
        // quarter turn makes (0, -50), giving (320, 498).
        Vec2 world;
    };
    // Parent: 100 x 50 picture centred on (320, 548).
    const Case cases[] = {
        {"plain, bottom-left origin", 0, 1, {20, 10}, {290, 533}},
        {"centre of the picture", 0, 1, {50, 25}, {320, 548}},
        {"right edge, parent turned 90 clockwise", 90, 1, {100, 25}, {320, 498}},
        {"top edge, parent turned 90 clockwise", 90, 1, {50, 50}, {345, 548}},
        {"top right, parent scaled 2", 0, 2, {100, 50}, {420, 598}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node root;
        Node* parent = root.addChild(boxNode({320, 548}, {100, 50}, c.rotation, c.scale));
        Node* child = parent->addChild(boxNode(c.childAt, {10, 10}));
        expectNear(child->worldPosition(), c.world);
        // The way back must undo the parent's turn and scale as well as its position.
        expectNear(parent->toLocal(child->worldPosition()), c.childAt);
    }
}

TEST(NodeGeometry, NodesWithoutContentPlaceChildrenAroundTheirPosition) {
    Node root;
    Node* menu = root.addChild(std::make_unique<Node>());
    menu->setPosition(100, 200);
    Node* button = menu->addChild(boxNode({540, 958}, {80, 60}));
    // With no content there is no corner to measure from, so the positions simply add: 100 + 540
    // and 200 + 958.
    expectNear(button->worldPosition(), {640, 1158});
    const Rect box = button->boundingBox();
    // The box is in the parent's coordinates, not the world's: 540 - 40 = 500 and 958 - 30 = 928,
    // without the menu's (100, 200).
    EXPECT_EQ(box, (Rect{500, 928, 80, 60}));
}

TEST(NodeGeometry, BoundingBoxHoldsTheScaledTurnedContent) {
    struct Case {
        float rotation;
        float scale;
        Rect box;
    };
    // A quarter turn either way swaps the sides about the same middle: 50 x 100 round (10, 20)
    // starts at (10 - 25, 20 - 50) = (-15, -30).
    const Case cases[] = {
        {0, 1, {-40, -5, 100, 50}},     {90, 1, {-15, -30, 50, 100}},
        {-90, 1, {-15, -30, 50, 100}},  {0, 0.5f, {-15, 7.5f, 50, 25}},
        {180, 2, {-90, -30, 200, 100}},
    };
    for (const Case& c : cases) {
        auto n = boxNode({10, 20}, {100, 50}, c.rotation, c.scale);
        const Rect b = n->boundingBox();
        EXPECT_NEAR(b.x, c.box.x, 1e-3) << c.rotation;
        EXPECT_NEAR(b.y, c.box.y, 1e-3) << c.rotation;
        EXPECT_NEAR(b.width, c.box.width, 1e-3) << c.rotation;
        EXPECT_NEAR(b.height, c.box.height, 1e-3) << c.rotation;
    }
}

TEST(NodeGeometry, AffineInverseAndProductAgree) {
    auto n = boxNode({30, 40}, {16, 8}, 33, 1.7f);
    const Affine t = n->toParentTransform();
    // The right-hand factor is applied first, so this goes to the parent's space and back.
    const Affine back = t.inverse() * t;
    expectNear(back.apply({5, -7}), {5, -7});
    Affine shift;
    shift.tx = 3;
    expectNear((shift * t).apply({1, 2}), shift.apply(t.apply({1, 2})));
}

TEST(NodeDrawOrder, ZSortsChildrenTiesKeepTheOrderAddedNegativeZGoesBehind) {
    Node root;
    root.name = "root";
    const struct {
        const char* name;
        int z;
    } children[] = {{"a", 0}, {"b", -1}, {"c", 2}, {"d", 0}, {"e", -1}};
    for (const auto& c : children) root.addChild(std::make_unique<Node>(), c.z)->name = c.name;
    // A z counts only among siblings: -5 puts this node behind "a", yet it still draws after the
    // root and after "b" and "e" at -1.
    root.children()[0]->addChild(std::make_unique<Node>(), -5)->name = "a-behind";
    std::vector<std::string> order;
    for (Node* n : nodesInDrawOrder(root)) order.push_back(n->name);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "e", "root", "a-behind", "a", "d", "c"}));

    // The order is kept between frames; what changes it is seen at once.
    root.children()[2]->setZ(-2);                            // "c" moves behind everything
    // children() keeps the order added, so index 0 is still "a" although "c" now draws first.
    root.children()[0]->children()[0]->setZ(3);              // "a-behind" now after "a"
    root.addChild(std::make_unique<Node>(), 1)->name = "f";  // added after the order was taken
    order.clear();
    for (Node* n : nodesInDrawOrder(root)) order.push_back(n->name);
    // "a-behind" at 3 still comes before "d" at 0, because the whole subtree of "a" is drawn in
    // the place of "a".
    EXPECT_EQ(order, (std::vector<std::string>{"c", "b", "e", "root", "a", "a-behind", "d", "f"}));
    EXPECT_EQ(root.childrenInDrawOrder().front()->name, "c");
}

TEST(NodeVisibility, AHiddenAncestorHidesTheSubtree) {
    Node root;
    Node* mid = root.addChild(std::make_unique<Node>());
    Node* leaf = mid->addChild(std::make_unique<Node>());
    EXPECT_TRUE(leaf->isVisibleInTree());
    mid->setVisible(false);
    // Hiding a parent leaves the child's own flag alone; only the in-tree answer takes ancestors
    // into account.
    EXPECT_TRUE(leaf->isVisible());
    EXPECT_FALSE(leaf->isVisibleInTree());
}

}  // namespace
}  // namespace engine_tests
