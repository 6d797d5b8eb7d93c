/*
 * Checks how a scene object's local position, turn and scale combine with its parents' into a
 * world position, and how a world position is turned back into a local one. Objects are made in a
 * fresh TestWorld in each test and get a parent at creation or later through SetParent. The
 * table-driven test goes both ways through one parent; the others cover two levels, a change of
 * parent and finding a child by name.
 */
#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace octo {
namespace {

// Float turns by 90 degrees leave tiny residues instead of exact zeros, so each axis is compared
// with this tolerance.
constexpr float kEps = 1e-4f;

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kEps);
    EXPECT_NEAR(actual.y, expected.y, kEps);
    EXPECT_NEAR(actual.z, expected.z, kEps);
}

struct ParentCase {
    const char* name;
    Vector3 parentPosition;
    Vector3 parentEuler;
    Vector3 parentScale;
    Vector3 childLocal;
    Vector3 expectedWorld;
};

class TransformParents : public ::testing::TestWithParam<ParentCase> {};

TEST_P(TransformParents, LocalMapsToWorldAndBack) {
    const ParentCase& c = GetParam();
    test::TestWorld t;
    SceneObject& parent = t.world.CreateObject("parent");
    parent.SetLocalPosition(c.parentPosition);
    parent.SetLocalEulerAngles(c.parentEuler);
    parent.SetLocalScale(c.parentScale);
    SceneObject& child = t.world.CreateObject("child", &parent);
    child.SetLocalPosition(c.childLocal);

    ExpectNear(child.Position(), c.expectedWorld);

    // The child is moved away first: otherwise a SetPosition that did nothing would still leave
    // the right local position below.
    child.SetPosition(c.expectedWorld + Vector3{1, 2, 3});
    ExpectNear(child.Position(), c.expectedWorld + Vector3{1, 2, 3});
    child.SetPosition(c.expectedWorld);
    ExpectNear(child.LocalPosition(), c.childLocal);
}

// The row "all" traces the order: (1,1,0) scaled by 2 is (2,2,0), turned 180 degrees about Z is
// (-2,-2,0), and moved by (5,0,-2) is (3,-2,-2).
INSTANTIATE_TEST_SUITE_P(
    Cases, TransformParents,
    ::testing::Values(ParentCase{"translated", {1, 2, 3}, {}, {1, 1, 1}, {1, 0, 0}, {2, 2, 3}},
                      ParentCase{"scaled", {0, 0, 0}, {}, {2, 3, 4}, {1, 1, 1}, {2, 3, 4}},
                      ParentCase{"turned90AboutZ", {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
                      ParentCase{"turned90AboutY", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {1, 0, 0}, {0, 0, -1}},
                      ParentCase{"turned90AboutX", {0, 0, 0}, {90, 0, 0}, {1, 1, 1}, {0, 1, 0}, {0, 0, 1}},
                      ParentCase{"all", {5, 0, -2}, {0, 0, 180}, {2, 2, 2}, {1, 1, 0}, {3, -2, -2}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(Transform, GrandparentsCompose) {
    test::TestWorld t;
    SceneObject& a = t.world.CreateObject("a");
    a.SetLocalPosition({10, 0, 0});
    a.SetLocalScale({2, 2, 2});
    SceneObject& b = t.world.CreateObject("b", &a);
    b.SetLocalPosition({1, 0, 0});
    b.SetLocalEulerAngles({0, 0, 90});
    SceneObject& c = t.world.CreateObject("c", &b);
    c.SetLocalPosition({1, 0, 0});
    // b sits at 10 + 2 * 1 = 12 on x. Its turn sends c's offset (1,0,0) to (0,1,0), and a's scale
    // doubles that to (0,2,0).
    ExpectNear(c.Position(), {12, 2, 0});
}

TEST(Transform, ReparentingKeepsWhereTheObjectIsOnScreen) {
    test::TestWorld t;
    SceneObject& piece = t.world.CreateObject("piece");
    piece.SetLocalPosition({1, -3, -1});
    piece.SetLocalScale({0.5f, 0.5f, 0.5f});
    SceneObject& cube = t.world.CreateObject("cube", &piece);
    cube.SetLocalPosition({2, 2, 0});
    cube.SetLocalEulerAngles({0, 0, 30});
    SceneObject& board = t.world.CreateObject("board");
    board.SetLocalPosition({0, 1, 0});
    board.SetLocalEulerAngles({0, 0, 10});

    const Vector3 before = cube.Position();
    cube.SetParent(&board);

    EXPECT_EQ(cube.Parent(), &board);
    EXPECT_EQ(board.Children().size(), 1u);
    EXPECT_TRUE(piece.Children().empty());
    // The new local values make up for the change of parent: the old parent's 0.5 scale moves into
    // the cube, and its 30 degrees become 30 - 10 = 20 under the board.
    ExpectNear(cube.Position(), before);
    ExpectNear(cube.LocalScale(), {0.5f, 0.5f, 0.5f});
    ExpectNear(cube.LocalEulerAngles(), {0, 0, 20});
}

TEST(Transform, ReparentingWithoutKeepingWorldKeepsLocalValues) {
    test::TestWorld t;
    SceneObject& a = t.world.CreateObject("a");
    a.SetLocalPosition({5, 5, 5});
    SceneObject& child = t.world.CreateObject("child");
    child.SetLocalPosition({1, 2, 3});
    child.SetParent(&a, false);
    ExpectNear(child.LocalPosition(), {1, 2, 3});
    ExpectNear(child.Position(), {6, 7, 8});
}

TEST(Transform, FindChildByName) {
    test::TestWorld t;
    SceneObject& tray = t.world.CreateObject("tray");
    SceneObject& slot = t.world.CreateObject("block 1", &tray);
    EXPECT_EQ(tray.FindChild("block 1"), &slot);
    EXPECT_EQ(tray.FindChild("block 2"), nullptr);
}

}  // namespace
}  // namespace octo
