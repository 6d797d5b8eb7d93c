#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "flow/PlayKit.h"
#include "pieces/BoardController.h"
#include "pieces/Cell.h"
#include "pieces/FXManager.h"
#include "pieces/PreviewBoard.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "support/GameWorld.h"
#include "support/ScreenShape.h"

namespace octo {
namespace {

using test::BoardOf;
using test::GameWorld;
using test::SavedGame;
using test::ScreenShape;
using test::TrayOf;
using test::UseScreen;

// A face's projected corners may lie this far from its square's, in pixels of the screen.
constexpr float kCornerPixels = 2;
// Nothing of a cube may reach past the edge of the squares, over the frame, by more than this.
constexpr float kRimPixels = 0.5f;

// The reference window, and phone pages in device pixels: their CSS size times their pixel ratio.
const ScreenShape kShapes[] = {
    {"Reference480x854", 480, 854},
    {"Phone412x915", 1082, 2402},
    {"Phone360x640", 1080, 1920},
    {"Phone390x844", 1170, 2532},
    {"Turned915x412", 2402, 1082},
    {"Tablet768x1024", 1536, 2048},
    // A notch and a home indicator move the camera's fit off the screen's centre.
    {"Notched390x844", 1170, 2532, {.top = 141, .bottom = 102}},
};

// A board and a tray seen through the real camera on a screen of the given shape.
std::unique_ptr<GameWorld> StartOn(const ScreenShape& shape, const std::string& board,
                                   const std::string& tray) {
    auto w = std::make_unique<GameWorld>(1, SavedGame(10, board, tray));
    UseScreen(*w, shape);
    w->StartGame();
    // The loaded cubes have popped in.
    w->Seconds(1);
    return w;
}

// The board as it is drawn: where its squares lie, how large one is, and the edge of the squares' field,
// inside the frame's rim.
class DrawnBoard {
public:
    explicit DrawnBoard(GameWorld& w)
        : camera_(*Camera::Main(w.session.world)),
          board_(w.Board()),
          field_(*board_.Root->FindChild("squares")->GetComponent<Renderer>()) {
        const float seam = board_.Root->FindChild("seam")->GetComponent<Renderer>()->size.x;
        const float count = static_cast<float>(board_.BoardSize().x);
        halfSquare_ = (field_.size.x - (count - 1) * seam) / count / 2;
        const Vector2 low = Pixel(Corner(field_, {-1, -1, 0}, 0));
        const Vector2 high = Pixel(Corner(field_, {1, 1, 0}, 0));
        fieldLow_ = {std::min(low.x, high.x), std::min(low.y, high.y)};
        fieldHigh_ = {std::max(low.x, high.x), std::max(low.y, high.y)};
    }

    Vector2 Pixel(Vector3 world) const {
        const Vector3 screen = camera_.WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }

    // The corners of the rectangle from one square to another, on the screen: lower left, lower right,
    // upper left, upper right.
    std::array<Vector2, 4> Corners(Vector2Int from, Vector2Int to) const {
        const Vector3 low = Middle(from) - Vector3{halfSquare_, halfSquare_, 0};
        const Vector3 high = Middle(to) + Vector3{halfSquare_, halfSquare_, 0};
        return {Pixel(low), Pixel({high.x, low.y, low.z}), Pixel({low.x, high.y, low.z}), Pixel(high)};
    }

    // The four corners of a flat shape or of a box's face towards the camera, in the order above.
    std::array<Vector2, 4> FrontCorners(const Renderer& shape) const {
        const float nearSide = shape.mesh == Mesh::Cube ? -shape.size.z / 2 : 0;
        std::array<Vector2, 4> corners;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            corners[i] =
                Pixel(Corner(shape, {(i & 1) != 0 ? 1.0f : -1.0f, (i & 2) != 0 ? 1.0f : -1.0f, 0}, nearSide));
        }
        return corners;
    }

    // Every corner of the shape lies over the squares, none over the frame.
    void ExpectInsideTheRim(const Renderer& shape, const std::string& what) const {
        const bool box = shape.mesh == Mesh::Cube;
        for (int i = 0; i < (box ? 8 : 4); ++i) {
            const Vector3 signs{(i & 1) != 0 ? 1.0f : -1.0f, (i & 2) != 0 ? 1.0f : -1.0f, 0};
            const float depth = !box ? 0 : (i & 4) != 0 ? shape.size.z / 2 : -shape.size.z / 2;
            const Vector2 p = Pixel(Corner(shape, signs, depth));
            EXPECT_TRUE(p.x >= fieldLow_.x - kRimPixels && p.x <= fieldHigh_.x + kRimPixels &&
                        p.y >= fieldLow_.y - kRimPixels && p.y <= fieldHigh_.y + kRimPixels)
                << what << ": corner " << i << " at " << p.x << ", " << p.y << " beyond the squares' "
                << fieldLow_.x << " to " << fieldHigh_.x << ", " << fieldLow_.y << " to " << fieldHigh_.y;
        }
    }

    // The shape's face covers the squares from one to the other, and nothing of it lies over the rim.
    void ExpectCovers(const Renderer& shape, Vector2Int from, Vector2Int to, const std::string& what) const {
        const std::array<Vector2, 4> face = FrontCorners(shape);
        for (const Vector2 corner : Corners(from, to)) {
            float nearest = std::numeric_limits<float>::infinity();
            for (const Vector2 f : face) {
                nearest = std::min(nearest, std::hypot(f.x - corner.x, f.y - corner.y));
            }
            EXPECT_LE(nearest, kCornerPixels)
                << what << ": the square's corner at " << corner.x << ", " << corner.y;
        }
        ExpectInsideTheRim(shape, what);
    }

private:
    // On the squares' plane.
    Vector3 Middle(Vector2Int square) const {
        Vector3 middle = board_.boardParent->Position() + board_.GetCellPosition(square);
        middle.z = field_.Object().Position().z;
        return middle;
    }

    static Vector3 Corner(const Renderer& shape, Vector3 signs, float depth) {
        return shape.Object().LocalToWorld().MultiplyPoint(
            {signs.x * shape.size.x / 2, signs.y * shape.size.y / 2, depth});
    }

    const Camera& camera_;
    const BoardController& board_;
    const Renderer& field_;
    float halfSquare_ = 0;
    Vector2 fieldLow_{};
    Vector2 fieldHigh_{};
};

std::string Named(const char* kind, Vector2Int square) {
    return std::string(kind) + " on " + std::to_string(square.x) + ", " + std::to_string(square.y);
}

std::vector<Vector2Int> EdgeSquares() {
    std::vector<Vector2Int> squares;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            if (x == 0 || y == 0 || x == 7 || y == 7) {
                squares.push_back({x, y});
            }
        }
    }
    return squares;
}

// Every square taken but one inside, so that no line is complete.
std::string FullEdges() {
    std::vector<std::string> rows(8, "11111111");
    rows[3][3] = '.';
    return BoardOf(rows);
}

// The first shape drawn under the object, or none.
const Renderer* ShapeIn(const SceneObject& object) {
    if (const Renderer* renderer = object.GetComponent<Renderer>(); renderer != nullptr) {
        return renderer;
    }
    for (const SceneObject* child : object.Children()) {
        if (const Renderer* renderer = ShapeIn(*child); renderer != nullptr) {
            return renderer;
        }
    }
    return nullptr;
}

void ExpectEdgeCubesAndHighlightsOnTheirSquares(GameWorld& w) {
    const DrawnBoard drawn(w);
    const BoardController& board = w.Board();
    for (const Vector2Int square : EdgeSquares()) {
        const Cell* cell =
            board.Cells[static_cast<std::size_t>(square.x)][static_cast<std::size_t>(square.y)];
        ASSERT_NE(cell, nullptr);
        drawn.ExpectCovers(*cell->renderer, square, square, Named("cube", square));
    }
    for (MatchResult line : {MatchResult{Result::Row, {0, 0}}, MatchResult{Result::Row, {0, 7}},
                             MatchResult{Result::Column, {0, 0}}, MatchResult{Result::Column, {7, 0}}}) {
        const bool row = line.result == Result::Row;
        const int at = row ? line.coordinate.y : line.coordinate.x;
        FXManager::manager->MatchHighlight(line, at);
        const Renderer* face = ShapeIn(*line.fx);
        ASSERT_NE(face, nullptr);
        const Vector2Int first = row ? Vector2Int{0, at} : Vector2Int{at, 0};
        const Vector2Int last = row ? Vector2Int{7, at} : Vector2Int{at, 7};
        drawn.ExpectCovers(*face, first, last, std::string(row ? "row " : "column ") + std::to_string(at));
        FXManager::manager->RoundFxGC(line.fx);
    }
}

class CubesOnSquares : public testing::TestWithParam<ScreenShape> {};

// Nearer the camera than the squares, a cube drawn at a square's size would look larger than its
// square and set off it away from the camera's axis, out over the frame at the board's edges.
TEST_P(CubesOnSquares, EveryEdgeCubeAndEachEdgeLinesHighlightCoverTheirSquaresAndNotTheFrame) {
    auto w = StartOn(GetParam(), FullEdges(), TrayOf(test::kRedCube, "0", "0"));
    ExpectEdgeCubesAndHighlightsOnTheirSquares(*w);
}

// A held cube's ghost stands on the square where its cube will; the cube, let go, slides onto it and
// stays there, without a jump in its size as it arrives.
TEST_P(CubesOnSquares, AGhostOnACornerCoversItsSquareAndTheCubeLandsOnItSmoothly) {
    auto w = StartOn(GetParam(), BoardOf({}), TrayOf(test::kRedCube, "0", "0"));
    const DrawnBoard drawn(*w);
    ASSERT_TRUE(w->touch.Pick(0));
    const Vector2Int corners[] = {{0, 0}, {7, 0}, {0, 7}, {7, 7}};
    for (const Vector2Int corner : corners) {
        ASSERT_TRUE(w->touch.Drag(corner));
        // The ghost follows the piece from the next frame on.
        w->Frames(1);
        const Cell& ghost = *PreviewBoard::preview->cells[0];
        ASSERT_TRUE(ghost.renderer->Enabled());
        drawn.ExpectCovers(*ghost.renderer, corner, corner, Named("ghost", corner));
    }
    const Cell& cube = *w->Slot(0).cells[0];
    auto width = [&] {
        const std::array<Vector2, 4> face = drawn.FrontCorners(*cube.renderer);
        return face[1].x - face[0].x;
    };
    std::vector<float> widths = {width()};
    w->touch.Release();
    for (int frame = 0; frame < 24; ++frame) {
        w->Frames(1);
        widths.push_back(width());
    }
    // The slide takes 0.2 s: 12 frames.
    const float mostPerFrame = std::abs(widths.back() - widths.front()) / 12 * 1.5f + 0.05f;
    for (std::size_t i = 1; i < widths.size(); ++i) {
        EXPECT_LE(std::abs(widths[i] - widths[i - 1]), mostPerFrame) << "frame " << i;
    }
    drawn.ExpectCovers(*cube.renderer, {7, 7}, {7, 7}, "the landed cube");
}

INSTANTIATE_TEST_SUITE_P(Table, CubesOnSquares, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<ScreenShape>& row) { return row.param.name; });

// The cubes stand on their squares by construction, not for one camera: moved aside and back and with
// another field of view, the camera still sees each face on its square.
TEST(CubesOnSquares, StayOnTheirSquaresWhereverTheCameraLooksFrom) {
    auto w = StartOn(kShapes[0], FullEdges(), TrayOf(test::kRedCube, "0", "0"));
    Camera& camera = *Camera::Main(w->session.world);
    camera.Object().SetLocalPosition(camera.Object().LocalPosition() + Vector3{0.6f, 1.4f, -1.5f});
    camera.fieldOfView = 70;
    w->Frames(1);
    ExpectEdgeCubesAndHighlightsOnTheirSquares(*w);
}

}  // namespace
}  // namespace octo
