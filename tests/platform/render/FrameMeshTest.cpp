#include "platform/render/FrameMesh.h"

#include <gtest/gtest.h>

#include "TestCamera.h"
#include "platform/render/Renderer.h"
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

    // The order in which the range first shows each colour's red, as a list of reds.
    std::vector<std::uint8_t> RedsIn(DrawRange range) const {
        std::vector<std::uint8_t> reds;
        for (std::size_t i = range.first; i < range.first + range.count; ++i) {
            const std::uint8_t red = frame_.Vertices()[i].r;
            if (reds.empty() || reds.back() != red) {
                reds.push_back(red);
            }
        }
        return reds;
    }

    TestWorld t;

private:
    TextureAtlas atlas_;
    FrameMesh frame_;
};

TEST_F(FrameMeshTest, SolidBoxesAreOpaqueSeeThroughSurfacesBlendAndSwitchedOffOnesAreNotDrawn) {
    Add("solid", Mesh::Cube, {1, 0, 0, 1}, {});
    Add("glass", Mesh::Quad, {0.5f, 0, 0, 0.5f}, {0, 0, -1});
    Add("off", Mesh::Cube, {0.2f, 0, 0, 1}, {2, 0, 0}).SetEnabled(false);
    Renderer& gone = Add("gone", Mesh::Cube, {0.3f, 0, 0, 1}, {-2, 0, 0});
    t.world.Destroy(gone.Object());

    const FrameMesh& frame = Build();
    // Seen straight on, the box shows its front face only: two triangles.
    EXPECT_EQ(frame.Opaque().count, 6u);
    EXPECT_EQ(RedsIn(frame.Opaque()), std::vector<std::uint8_t>{255});
    EXPECT_EQ(RedsIn(frame.Blended()), std::vector<std::uint8_t>{128});
}

TEST_F(FrameMeshTest, SeeThroughPiecesAreDrawnFromTheFarthestToTheNearest) {
    Add("near", Mesh::Quad, {0.2f, 0, 0, 0.5f}, {0, 0, -2});
    Add("far", Mesh::Quad, {0.4f, 0, 0, 0.5f}, {0, 0, 1});
    SceneObject& label = t.world.CreateObject("label");
    label.SetLocalPosition({0, 0, -1});
    Text3D& text = label.AddComponent<Text3D>();
    text.text = "7";
    text.color = {0.6f, 0, 0, 1};

    EXPECT_EQ(RedsIn(Build().Blended()), (std::vector<std::uint8_t>{102, 153, 51}));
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
    EXPECT_EQ(RedsIn(frame.Overlay()), (std::vector<std::uint8_t>{51, 153, 255}));
    EXPECT_EQ(frame.Opaque().count + frame.Blended().count, 0u) << "the scene itself is empty";
}

}  // namespace
}  // namespace octo::test
