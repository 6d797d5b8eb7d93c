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

// Triangles next to each other in drawing order that are drawn alike: solid ones (a single colour that
// hides what is behind) without blending and without sampling the atlas, the others blended.
struct DrawRun {
    DrawRange range;
    bool blended = false;
};

// A column-major matrix, as GL takes it.
using ClipMatrix = std::array<float, 16>;

// A frame as the world shows it now, as triangles ready for any GPU: the scene from the farthest piece
// to the nearest, then the interface over it in screen pixels. Drawn in that order the frame needs no
// depth buffer, which a software renderer would pay for at every pixel of every layer. Lighting is
// worked out here, per corner, so that drawing needs only plain shaders and one texture, and the frame
// can be checked without a GPU. Its buffers are kept from frame to frame, so a steady scene builds
// without allocating.
class FrameMesh {
public:
    FrameMesh();

    void Build(World& world, const TextureAtlas& atlas);

    // How far a rounded quad of that size in the scene rounds its corners, in the units of its size.
    static float CornerRadius(Vector2 size);

    std::span<const DrawVertex> Vertices() const { return vertices_; }
    // The scene, from the farthest to the nearest.
    std::span<const DrawRun> Scene() const { return sceneRuns_; }
    // The interface over it, in screen pixels.
    std::span<const DrawRun> Interface() const { return interfaceRuns_; }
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
    // A piece of the scene, drawn in order of its distance from the camera.
    struct Piece {
        enum class Kind { Surface, Text, Spark };
        float depth = 0;
        // The squared distance from the camera's axis.
        float offAxis = 0;
        Kind kind = Kind::Surface;
        const void* source = nullptr;
        // The spark of an emitter.
        std::size_t index = 0;
        std::size_t order = 0;
    };

    void SetCamera(const Camera& camera, Vector2 screen);
    void GatherLamps(World& world);
    Color Shade(Color base, Vector3 position, Vector3 normal) const;
    void GatherPieces(World& world);
    void AddPieceAt(Vector3 position, Piece::Kind kind, const void* source, std::size_t index);
    void AddPiece(const Piece& piece);
    bool TakeAsBackground(const Piece& farthest);
    bool Covers(Vector3 origin, Vector3 across, Vector3 up) const;

    void AddSurface(const Renderer& renderer);
    void AddCube(const Matrix4x4& m, Vector3 size, const Material& material);
    void AddQuad(const Matrix4x4& m, Vector3 size, Color color, bool lit);
    void AddHand(const Matrix4x4& m, Vector3 size, Color color);
    void AddRoundedQuad(Vector3 origin, Vector3 across, Vector3 up, float radius, Color32 color,
                        bool fillCenter = true);
    void AddText3D(const Text3D& text);
    void AddSpark(const ParticleEmitter& emitter, std::size_t index);

    void BuildOverlay(World& world);
    void AddImage(const Rect& rect, const class UiImage& image, float screenHeight);
    void AddLabel(const Rect& rect, std::string_view text, Color color);
    void AddBanners(World& world);

    // Goes on with the current run if it is drawn alike, or starts the next.
    void Begin(bool solid);
    void Corner(Vector3 position, float u, float v, Color32 color);
    // The parallelogram from origin along across and up, as two triangles.
    void Rectangle(Vector3 origin, Vector3 across, Vector3 up, AtlasRegion uv, Color32 color);
    // The text's glyphs laid out centred on the origin, one pixel of the font a `scale` along the axes.
    void Glyphs(std::string_view text, Vector3 origin, Vector3 across, Vector3 up, float scale,
                Color32 color);

    const TextureAtlas* atlas_ = nullptr;
    std::vector<DrawVertex> vertices_;
    std::vector<Piece> pieces_;
    std::vector<GlyphQuad> glyphs_;
    std::vector<RectTransform*> rects_;
    std::vector<Lamp> lamps_;
    std::vector<DrawRun> sceneRuns_;
    std::vector<DrawRun> interfaceRuns_;
    // The runs being built: the scene's, then the interface's.
    std::vector<DrawRun>* runs_ = &sceneRuns_;
    ClipMatrix worldToClip_{};
    ClipMatrix overlayToClip_{};
    Color background_{};
    CameraView view_;
    bool orthographic_ = false;
};

}  // namespace octo
