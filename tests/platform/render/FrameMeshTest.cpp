#include "platform/render/FrameMesh.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <algorithm>

#include "TestCamera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Text3D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "support/TestWorld.h"

namespace octo::test {
namespace {

// The frame of a small world, built as the window would build it, and read back by colour.
class FrameMeshTest : public ::testing::Test {
protected:
    FrameMeshTest() : atlas_(FontAtlas::Load(OCTO_FONT_FILE, 24)) { AddMainCamera(t.world); }

    Renderer& Add(const char* name, Mesh mesh, Color color, Vector3 position) {
        SceneObject& object = t.world.CreateObject(name);
        object.SetLocalPosition(position);
        Renderer& renderer = object.AddComponent<Renderer>();
        renderer.mesh = mesh;
        Material& material = t.world.CreateMaterial(name, color);
        material.lit = false;
        renderer.SetMaterial(&material);
        return renderer;
    }

    const FrameMesh& Build() {
        frame_.Build(t.world, atlas_);
        return frame_;
    }

    // The order in which the runs first show each colour's red, as a list of reds.
    std::vector<std::uint8_t> RedsIn(std::span<const DrawRun> runs) const {
        std::vector<std::uint8_t> reds;
        for (const DrawRun& run : runs) {
            for (std::size_t i = run.range.first; i < run.range.first + run.range.count; ++i) {
                const std::uint8_t red = frame_.Vertices()[i].r;
                if (reds.empty() || reds.back() != red) {
                    reds.push_back(red);
                }
            }
        }
        return reds;
    }

    TestWorld t;
    TextureAtlas atlas_;

private:
    FrameMesh frame_;
};

constexpr std::array<SurfaceMark, TextureAtlas::kMarkCount> kEveryMark = {
    SurfaceMark::Dot,      SurfaceMark::Ring,    SurfaceMark::Bar,    SurfaceMark::Cross,
    SurfaceMark::Triangle, SurfaceMark::Diamond, SurfaceMark::TwoDots};

// The coverage of a region of the atlas, row by row.
std::vector<std::uint8_t> Coverage(const TextureAtlas& atlas, const AtlasRegion& region) {
    const auto left = static_cast<int>(std::lround(region.u0 * static_cast<float>(atlas.Width())));
    const auto right = static_cast<int>(std::lround(region.u1 * static_cast<float>(atlas.Width())));
    const auto top = static_cast<int>(std::lround(region.v1 * static_cast<float>(atlas.Height())));
    const auto bottom = static_cast<int>(std::lround(region.v0 * static_cast<float>(atlas.Height())));
    std::vector<std::uint8_t> texels;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            texels.push_back(atlas.Pixels()[static_cast<std::size_t>(y * atlas.Width() + x)]);
        }
    }
    return texels;
}

TEST_F(FrameMeshTest, SolidBoxesAreOpaqueSeeThroughSurfacesBlendAndSwitchedOffOnesAreNotDrawn) {
    Add("solid", Mesh::Cube, {1, 0, 0, 1}, {});
    Add("glass", Mesh::Quad, {0.5f, 0, 0, 0.5f}, {0, 0, -1});
    Add("off", Mesh::Cube, {0.2f, 0, 0, 1}, {2, 0, 0}).SetEnabled(false);
    Renderer& gone = Add("gone", Mesh::Cube, {0.3f, 0, 0, 1}, {-2, 0, 0});
    t.world.Destroy(gone.Object());

    const auto scene = Build().Scene();
    ASSERT_EQ(scene.size(), 2u);
    EXPECT_FALSE(scene[0].blended);
    // Seen straight on, the box shows its front face only: two triangles.
    EXPECT_EQ(scene[0].range.count, 6u);
    EXPECT_EQ(RedsIn(scene.subspan(0, 1)), std::vector<std::uint8_t>{255});
    EXPECT_TRUE(scene[1].blended);
    EXPECT_EQ(RedsIn(scene.subspan(1, 1)), std::vector<std::uint8_t>{128});
}

TEST_F(FrameMeshTest, SeeThroughPiecesAreDrawnFromTheFarthestToTheNearest) {
    Add("near", Mesh::Quad, {0.2f, 0, 0, 0.5f}, {0, 0, -2});
    Add("far", Mesh::Quad, {0.4f, 0, 0, 0.5f}, {0, 0, 1});
    SceneObject& label = t.world.CreateObject("label");
    label.SetLocalPosition({0, 0, -1});
    Text3D& text = label.AddComponent<Text3D>();
    text.text = "7";
    text.color = {0.6f, 0, 0, 1};

    const auto scene = Build().Scene();
    ASSERT_EQ(scene.size(), 1u);
    EXPECT_TRUE(scene[0].blended);
    EXPECT_EQ(RedsIn(scene.subspan(0, 1)), (std::vector<std::uint8_t>{102, 153, 51}));
}

// Without a depth buffer, boxes side by side must be drawn from the outside in: the inner one's front
// hides the outer one's side that faces the middle of the screen.
TEST_F(FrameMeshTest, OfBoxesSideBySideTheOneFartherOffTheMiddleIsDrawnFirst) {
    Add("inner", Mesh::Cube, {0.2f, 0, 0, 1}, {1, 0, 0});
    Add("outer", Mesh::Cube, {0.4f, 0, 0, 1}, {3, 0, 0});
    Add("behind", Mesh::Cube, {0.6f, 0, 0, 1}, {0, 0, 4});

    EXPECT_EQ(RedsIn(Build().Scene()), (std::vector<std::uint8_t>{153, 102, 51}));
}

// The rim is drawn first and the skin over it, both the size of the renderer, placed so that the
// fingertip, not the middle, is at the object's origin.
TEST_F(FrameMeshTest, AHandIsItsDarkerRimThenItsSkinWithItsFingertipAtItsObjectsOrigin) {
    Renderer& hand = Add("hand", Mesh::Hand, {1, 0.8f, 0.6f, 1}, {2, 1, 0});
    hand.size = {2, 3, 1};

    const FrameMesh& frame = Build();
    const auto scene = frame.Scene();
    ASSERT_EQ(scene.size(), 1u);
    EXPECT_TRUE(scene[0].blended);
    ASSERT_EQ(scene[0].range.count, 2 * 6u);
    EXPECT_EQ(RedsIn(scene), (std::vector<std::uint8_t>{89, 255}));
    const auto corners = frame.Vertices().subspan(scene[0].range.first, scene[0].range.count);
    for (std::size_t layer = 0; layer < 2; ++layer) {
        float left = corners[layer * 6].x;
        float right = left;
        float bottom = corners[layer * 6].y;
        float top = bottom;
        for (std::size_t i = layer * 6; i < layer * 6 + 6; ++i) {
            left = std::min(left, corners[i].x);
            right = std::max(right, corners[i].x);
            bottom = std::min(bottom, corners[i].y);
            top = std::max(top, corners[i].y);
        }
        EXPECT_FLOAT_EQ(right - left, 2) << "layer " << layer;
        EXPECT_FLOAT_EQ(top - bottom, 3) << "layer " << layer;
        EXPECT_FLOAT_EQ(left + (right - left) * TextureAtlas::kHandFingertip.x, 2) << "layer " << layer;
        EXPECT_FLOAT_EQ(bottom + (top - bottom) * TextureAtlas::kHandFingertip.y, 1) << "layer " << layer;
    }
}

// What the frame draws lands where the camera says a point is, so that a finger finds what it sees:
// straight on, through a shifted lens (a view fitted clear of a phone's notch), and without perspective.
TEST_F(FrameMeshTest, PointsAreDrawnWhereTheCameraPutsThemOnTheScreen) {
    Screen& screen = t.world.Service<Screen>();
    screen.width = 1170;
    screen.height = 2532;
    Camera& camera = *Camera::Main(t.world);
    for (const bool orthographic : {false, true}) {
        for (const Vector2 shift : {Vector2{}, Vector2{0, -19.5f}, Vector2{35, 60}}) {
            camera.orthographic = orthographic;
            camera.lensShift = shift;
            const ClipMatrix& c = Build().WorldToClip();
            for (const Vector3 p :
                 {Vector3{0, 0, 0}, Vector3{4, 7, 0}, Vector3{-3, -6, 2}, Vector3{1, 2, -5}}) {
                const float w = c[3] * p.x + c[7] * p.y + c[11] * p.z + c[15];
                const Vector2 drawn{(c[0] * p.x + c[4] * p.y + c[8] * p.z + c[12]) / w,
                                    (c[1] * p.x + c[5] * p.y + c[9] * p.z + c[13]) / w};
                const Vector3 expected = camera.WorldToScreenPoint(p);
                EXPECT_NEAR((drawn.x + 1) * 0.5f * 1170, expected.x, 0.05f) << orthographic << " " << shift.y;
                EXPECT_NEAR((drawn.y + 1) * 0.5f * 2532, expected.y, 0.05f) << orthographic << " " << shift.y;
            }
        }
    }
}

TEST_F(FrameMeshTest, ASolidRectangleOverTheWholeScreenAtTheBackIsTheFramesBackground) {
    Renderer& wall = Add("wall", Mesh::Quad, {0.5f, 0.25f, 0, 1}, {0, 0, 20});
    wall.size = {100, 100, 1};
    Add("box", Mesh::Cube, {1, 0, 0, 1}, {});

    const FrameMesh& covered = Build();
    EXPECT_EQ(covered.Background(), (Color{0.5f, 0.25f, 0, 1}));
    EXPECT_EQ(RedsIn(covered.Scene()), std::vector<std::uint8_t>{255}) << "the wall itself is not drawn";

    wall.size = {4, 4, 1};
    const FrameMesh& framed = Build();
    EXPECT_EQ(framed.Background(), Camera::Main(t.world)->backgroundColor);
    EXPECT_EQ(RedsIn(framed.Scene()), (std::vector<std::uint8_t>{128, 255}));
}

// A software renderer pays at every pixel for blending and for sampling the atlas: a solid rounded
// panel blends only its corners, one without its middle leaves that out, and a square with the usual
// rounding is a single masked quad.
TEST_F(FrameMeshTest, ARoundedPanelBlendsOnlyItsCornersAndARoundedSquareIsOneQuad) {
    Renderer& wide = Add("panel", Mesh::RoundedQuad, {1, 0, 0, 1}, {});
    wide.size = {4, 2, 1};
    const auto panel = Build().Scene();
    ASSERT_EQ(panel.size(), 2u);
    EXPECT_FALSE(panel[0].blended);
    EXPECT_EQ(panel[0].range.count, 5 * 6u) << "the middle and the edges";
    EXPECT_TRUE(panel[1].blended);
    EXPECT_EQ(panel[1].range.count, 4 * 6u) << "the corners";

    wide.fillCenter = false;
    const auto rim = Build().Scene();
    ASSERT_EQ(rim.size(), 2u);
    EXPECT_EQ(rim[0].range.count, 4 * 6u) << "the edges alone";
    EXPECT_EQ(rim[1].range.count, 4 * 6u);

    t.world.Destroy(wide.Object());
    t.Frames(1);
    Add("square", Mesh::RoundedQuad, {1, 0, 0, 1}, {});
    const auto square = Build().Scene();
    ASSERT_EQ(square.size(), 1u);
    EXPECT_TRUE(square[0].blended);
    EXPECT_EQ(square[0].range.count, 6u);
}

// How much of the point (x, y) of the plane facing the camera the frame's scene covers: the largest
// coverage of the triangles over it, each sampling the atlas at the point as the GPU would, between
// the four nearest texels.
float CoveredAt(const FrameMesh& frame, const TextureAtlas& atlas, Vector2 point) {
    auto texel = [&atlas](int x, int y) {
        x = std::clamp(x, 0, atlas.Width() - 1);
        y = std::clamp(y, 0, atlas.Height() - 1);
        return static_cast<float>(atlas.Pixels()[static_cast<std::size_t>(y * atlas.Width() + x)]) / 255;
    };
    auto sample = [&texel, &atlas](float u, float v) {
        const float x = u * static_cast<float>(atlas.Width()) - 0.5f;
        const float y = v * static_cast<float>(atlas.Height()) - 0.5f;
        const int x0 = static_cast<int>(std::floor(x));
        const int y0 = static_cast<int>(std::floor(y));
        const float fx = x - static_cast<float>(x0);
        const float fy = y - static_cast<float>(y0);
        return (texel(x0, y0) * (1 - fx) + texel(x0 + 1, y0) * fx) * (1 - fy) +
               (texel(x0, y0 + 1) * (1 - fx) + texel(x0 + 1, y0 + 1) * fx) * fy;
    };
    float covered = 0;
    const auto vertices = frame.Vertices();
    for (const DrawRun& run : frame.Scene()) {
        for (std::size_t i = run.range.first; i + 3 <= run.range.first + run.range.count; i += 3) {
            const DrawVertex& a = vertices[i];
            const DrawVertex& b = vertices[i + 1];
            const DrawVertex& c = vertices[i + 2];
            const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
            const float wb = ((point.x - a.x) * (c.y - a.y) - (c.x - a.x) * (point.y - a.y)) / area;
            const float wc = ((b.x - a.x) * (point.y - a.y) - (point.x - a.x) * (b.y - a.y)) / area;
            const float wa = 1 - wb - wc;
            if (wa < 0 || wb < 0 || wc < 0) {
                continue;
            }
            covered =
                std::max(covered, sample(wa * a.u + wb * b.u + wc * c.u, wa * a.v + wb * b.v + wc * c.v));
        }
    }
    return covered;
}

// How far the point lies outside the rectangle of that size about the origin with its corners rounded
// by the radius; negative inside it.
float OutsideRoundedRect(Vector2 p, Vector2 size, float radius) {
    const float qx = std::abs(p.x) - size.x * 0.5f + radius;
    const float qy = std::abs(p.y) - size.y * 0.5f + radius;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

struct OutlineCase {
    const char* name;
    Vector2 size;
    bool fillCenter;
};

class ARoundedQuadsOutline : public FrameMeshTest, public ::testing::WithParamInterface<OutlineCase> {};

// Walking round the outline a little inside it and a little outside it, every point inside is drawn
// and none outside: the corners' arcs run on where the straight edges end, at the same coordinates,
// with no step between the two.
TEST_P(ARoundedQuadsOutline, FollowsTheRoundedRectangleWithoutAStepWhereTheArcsMeetTheEdges) {
    Renderer& quad = Add("quad", Mesh::RoundedQuad, {1, 0, 0, 1}, {});
    quad.size = {GetParam().size.x, GetParam().size.y, 1};
    quad.fillCenter = GetParam().fillCenter;
    const FrameMesh& frame = Build();
    const Vector2 size = GetParam().size;
    const float radius = FrameMesh::CornerRadius(size);
    // One texel of the disc's circle as a corner draws it: past the smoothing of its edge, and near
    // enough to it to tell an arc that falls short of the edges.
    const float depth =
        2 * radius / (static_cast<float>(TextureAtlas::kShapeSize) * (1 - 2 * TextureAtlas::kDiscMargin));
    // The point at that distance outside the outline (negative: inside) on the way from the middle.
    auto at = [&](Vector2 direction, float distance) {
        float lo = 0;
        float hi = size.x + size.y;
        for (int k = 0; k < 40; ++k) {
            const float mid = (lo + hi) * 0.5f;
            (OutsideRoundedRect(direction * mid, size, radius) < distance ? lo : hi) = mid;
        }
        return direction * lo;
    };
    constexpr int kSteps = 720;
    for (int i = 0; i < kSteps; ++i) {
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSteps;
        const Vector2 direction{std::cos(angle), std::sin(angle)};
        const Vector2 inside = at(direction, -depth);
        const Vector2 outside = at(direction, depth);
        EXPECT_GT(CoveredAt(frame, atlas_, inside), 0.5f)
            << "inside the outline at " << inside.x << ", " << inside.y;
        EXPECT_LT(CoveredAt(frame, atlas_, outside), 0.5f)
            << "outside the outline at " << outside.x << ", " << outside.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ARoundedQuadsOutline,
                         ::testing::Values(OutlineCase{"GameOverPanel", {4.9f, 4.6f}, true},
                                           OutlineCase{"BoardFrame", {8.7f, 8.7f}, false},
                                           OutlineCase{"SmallCard", {1.2f, 0.5f}, true}),
                         [](const auto& test) { return std::string(test.param.name); });

// A box of a marked material shows its face and then, blended over that face alone, one quad that samples
// its mark in the mark's colour; a box without a mark draws nothing more.
TEST_F(FrameMeshTest, AMarkedBoxPrintsItsMarkOverTheFaceTowardsTheCamera) {
    Renderer& box = Add("box", Mesh::Cube, {1, 0, 0, 1}, {});
    ASSERT_EQ(Build().Scene().size(), 1u);
    Material& material = const_cast<Material&>(*box.GetMaterial());
    material.markColor = {0, 0, 0, 0.6f};
    for (const SurfaceMark mark : kEveryMark) {
        SCOPED_TRACE(static_cast<int>(mark));
        material.mark = mark;
        const FrameMesh& frame = Build();
        const auto scene = frame.Scene();
        ASSERT_EQ(scene.size(), 2u);
        EXPECT_FALSE(scene[0].blended);
        ASSERT_TRUE(scene[1].blended);
        ASSERT_EQ(scene[1].range.count, 6u);
        const AtlasRegion region = atlas_.Mark(mark);
        for (std::size_t i = 0; i < 6; ++i) {
            const DrawVertex& face = frame.Vertices()[scene[0].range.first + i];
            const DrawVertex& print = frame.Vertices()[scene[1].range.first + i];
            EXPECT_EQ(print.z, -0.5f) << "on the face towards the camera";
            EXPECT_EQ(std::abs(print.x), 0.5f);
            EXPECT_EQ(std::abs(print.y), 0.5f);
            EXPECT_EQ(face.z, -0.5f);
            EXPECT_TRUE(print.u == region.u0 || print.u == region.u1);
            EXPECT_TRUE(print.v == region.v0 || print.v == region.v1);
            EXPECT_EQ(print.r, 0);
            EXPECT_EQ(print.a, 153);
        }
    }
    material.mark = SurfaceMark::None;
    EXPECT_EQ(Build().Scene().size(), 1u);
}

// Every mark is a shape of its own, inked, and clear of the face's edges, so that neighbouring cubes'
// marks never run together.
TEST_F(FrameMeshTest, EveryMarkIsItsOwnShapeInsideTheMiddleOfTheFace) {
    std::vector<std::vector<std::uint8_t>> masks;
    for (const SurfaceMark mark : kEveryMark) {
        SCOPED_TRACE(static_cast<int>(mark));
        std::vector<std::uint8_t> mask = Coverage(atlas_, atlas_.Mark(mark));
        ASSERT_EQ(mask.size(), static_cast<std::size_t>(TextureAtlas::kShapeSize * TextureAtlas::kShapeSize));
        long ink = 0;
        for (int y = 0; y < TextureAtlas::kShapeSize; ++y) {
            for (int x = 0; x < TextureAtlas::kShapeSize; ++x) {
                const std::uint8_t texel = mask[static_cast<std::size_t>(y * TextureAtlas::kShapeSize + x)];
                ink += texel;
                const int margin = TextureAtlas::kShapeSize / 8;
                if (x < margin || y < margin || x >= TextureAtlas::kShapeSize - margin ||
                    y >= TextureAtlas::kShapeSize - margin) {
                    EXPECT_EQ(texel, 0) << "at " << x << ", " << y;
                }
            }
        }
        // At least a tenth of the face is inked, so that the mark reads at a cube's size.
        EXPECT_GT(ink, 255L * TextureAtlas::kShapeSize * TextureAtlas::kShapeSize / 10);
        for (const auto& other : masks) {
            EXPECT_NE(mask, other);
        }
        masks.push_back(std::move(mask));
    }
}

TEST_F(FrameMeshTest, TheInterfaceIsDrawnInItsSortOrderOverTheScene) {
    auto image = [this](const char* name, int sortOrder, float red) {
        SceneObject& object = t.world.CreateObject(name);
        object.AddComponent<RectTransform>().sortOrder = sortOrder;
        object.AddComponent<UiImage>().color = {red, 0, 0, 1};
    };
    image("top", 5, 1);
    image("bottom", 0, 0.2f);
    image("middle", 2, 0.6f);

    const FrameMesh& frame = Build();
    EXPECT_EQ(RedsIn(frame.Interface()), (std::vector<std::uint8_t>{51, 153, 255}));
    EXPECT_TRUE(frame.Scene().empty()) << "the scene itself is empty";
}

}  // namespace
}  // namespace octo::test
