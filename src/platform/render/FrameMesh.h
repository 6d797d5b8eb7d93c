#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Vector.h"
#include "platform/render/Camera.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/TextureAtlas.h"
#include "platform/ui/RectTransform.h"

namespace octo {

class ParticleEmitter;
class Renderer;
class Text3D;
class World;
struct Material;

// One corner of a triangle: where it is, where it samples the atlas, and its colour, lighting included.
struct DrawVertex {
    float x = 0;
    float y = 0;
    float z = 0;
    float u = 0;
    float v = 0;
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
};

// A run of triangles of the frame, as vertices of Vertices().
struct DrawRange {
    std::size_t first = 0;
    std::size_t count = 0;
};

// A column-major matrix, as GL takes it.
using ClipMatrix = std::array<float, 16>;

// A frame as the world shows it now, as triangles ready for any GPU: the solid surfaces of the scene,
// then its see-through ones from the farthest to the nearest, then the interface over them in screen
// pixels. Lighting is worked out here, per corner, so that drawing needs one plain shader and one
// texture, and the frame can be checked without a GPU. Its buffers are kept from frame to frame, so
// a steady scene builds without allocating.
class FrameMesh {
public:
    void Build(World& world, const TextureAtlas& atlas);

    std::span<const DrawVertex> Vertices() const { return vertices_; }
    // Drawn with depth testing and writing, without blending.
    DrawRange Opaque() const { return opaque_; }
    // Drawn blended, with depth testing and without writing.
    DrawRange Blended() const { return blended_; }
    // Drawn blended, in screen pixels, over everything.
    DrawRange Overlay() const { return overlay_; }
    const ClipMatrix& WorldToClip() const { return worldToClip_; }
    const ClipMatrix& OverlayToClip() const { return overlayToClip_; }
    Color Background() const { return background_; }

private:
    struct Lamp {
        Vector3 position;
        Color color;
        float intensity = 0;
        float range = 1;
    };
    // A see-through piece of the scene, drawn in order of its distance from the camera.
    struct Blend {
        enum class Kind { Surface, Text, Spark };
        float depth = 0;
        Kind kind = Kind::Surface;
        const void* source = nullptr;
        std::size_t index = 0;
        std::size_t order = 0;
    };

    void SetCamera(const Camera& camera, Vector2 screen);
    void GatherLamps(World& world);
    Color Shade(Color base, Vector3 position, Vector3 normal) const;
    float DepthOf(Vector3 world) const;

    void AddSurface(const Renderer& renderer);
    void AddCube(const Matrix4x4& m, Vector3 size, Color color, bool lit);
    void AddQuad(const Matrix4x4& m, Vector3 size, Color color, bool lit);
    void AddRoundedQuad(Vector3 origin, Vector3 across, Vector3 up, float radius, Color32 color);
    void AddText3D(const Text3D& text);
    void AddSpark(const ParticleEmitter& emitter, std::size_t index);

    void BuildOverlay(World& world);
    void AddImage(const Rect& rect, const class UiImage& image, float screenHeight);
    void AddLabel(const Rect& rect, std::string_view text, Color color);
    void AddBanners(World& world);

    void Corner(Vector3 position, float u, float v, Color32 color);
    // The parallelogram from origin along across and up, as two triangles.
    void Rectangle(Vector3 origin, Vector3 across, Vector3 up, AtlasRegion uv, Color32 color);
    // The text's glyphs laid out centred on the origin, one pixel of the font a `scale` along the axes.
    void Glyphs(std::string_view text, Vector3 origin, Vector3 across, Vector3 up, float scale,
                Color32 color);

    const TextureAtlas* atlas_ = nullptr;
    std::vector<DrawVertex> vertices_;
    std::vector<Blend> blends_;
    std::vector<GlyphQuad> glyphs_;
    std::vector<RectTransform*> rects_;
    std::vector<Lamp> lamps_;
    DrawRange opaque_;
    DrawRange blended_;
    DrawRange overlay_;
    ClipMatrix worldToClip_{};
    ClipMatrix overlayToClip_{};
    Color background_{};
    CameraView view_;
    bool orthographic_ = false;
};

}  // namespace octo
