#include "platform/render/FrameMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ads/AdCover.h"
#include "platform/ads/BannerLayout.h"
#include "platform/ads/HousePromotion.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Text3D.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace octo {
namespace {

// The key light comes from the upper left, from the viewer's side, and never leaves a face black.
constexpr float kAmbient = 0.42f;
constexpr float kKey = 0.62f;
const Vector3 kToKeyLight = Normalized({-0.45f, 0.7f, -1});
// Lit quads under a lamp are split into a grid this fine per world unit, so that its pool of light
// shows.
constexpr float kLitCellsPerUnit = 0.25f;
constexpr int kMaxLitCells = 16;
// Pieces are sorted by depth to a thousandth of a unit, so that the cubes of a row sort as equals.
constexpr float kDepthSteps = 1000;
// Corners are rounded by this share of a rectangle's shorter side, up to a limit: a world unit's share
// for surfaces, a share of the screen's height for the interface.
constexpr float kRoundness = TextureAtlas::kSquareRoundness;
constexpr float kLargestWorldRadius = 0.3f;
constexpr float kLargestScreenRadius = 0.022f;

std::uint8_t Channel(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

Color32 ToBytes(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

Color Tinted(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

bool Visible(const Component& component) {
    return component.IsActiveAndEnabled() && !component.Object().IsDestroyed();
}

// The eight corners of a box, by bit: 1 is +x, 2 is +y, 4 is +z.
struct Face {
    Vector3 normal;
    std::array<int, 4> corners;
};
constexpr std::array<Face, 6> kFaces = {{
    {{0, 0, -1}, {0, 1, 3, 2}},
    {{0, 0, 1}, {5, 4, 6, 7}},
    {{-1, 0, 0}, {4, 0, 2, 6}},
    {{1, 0, 0}, {1, 5, 7, 3}},
    {{0, -1, 0}, {4, 5, 1, 0}},
    {{0, 1, 0}, {2, 3, 7, 6}},
}};

}  // namespace

// A frame draws in a few dozen runs at most; the first frame that needs more than the room made here,
// or more vertices than any frame before it, grows them once.
FrameMesh::FrameMesh() {
    constexpr std::size_t kRuns = 64;
    sceneRuns_.reserve(kRuns);
    interfaceRuns_.reserve(kRuns);
}

float FrameMesh::CornerRadius(Vector2 size) {
    return std::min(kRoundness * std::min(size.x, size.y), kLargestWorldRadius);
}

void FrameMesh::Build(World& world, const TextureAtlas& atlas) {
    atlas_ = &atlas;
    vertices_.clear();
    pieces_.clear();
    const Screen& screen = world.Service<Screen>();
    const Vector2 size{static_cast<float>(screen.width), static_cast<float>(screen.height)};
    overlayToClip_ = {2 / size.x, 0, 0, 0, 0, 2 / size.y, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};

    const Camera* camera = Camera::Main(world);
    background_ = camera != nullptr ? camera->backgroundColor : Color{0, 0, 0, 1};
    if (camera != nullptr) {
        SetCamera(*camera, size);
        GatherLamps(world);
        GatherPieces(world);
    }
    // Farthest first. Cubes side by side are equally far: the one farther off the camera's axis goes
    // first, since the nearer one's front hides that one's inner side. The rest keep the order they
    // were made in. (A stable sort would take a buffer from the heap every frame.)
    std::sort(pieces_.begin(), pieces_.end(), [](const Piece& x, const Piece& y) {
        if (x.depth != y.depth) {
            return x.depth > y.depth;
        }
        return x.offAxis != y.offAxis ? x.offAxis > y.offAxis : x.order < y.order;
    });
    sceneRuns_.clear();
    runs_ = &sceneRuns_;
    const bool backdrop = !pieces_.empty() && TakeAsBackground(pieces_.front());
    std::for_each(pieces_.begin() + (backdrop ? 1 : 0), pieces_.end(),
                  [this](const Piece& piece) { AddPiece(piece); });

    interfaceRuns_.clear();
    runs_ = &interfaceRuns_;
    BuildOverlay(world);
}

void FrameMesh::GatherPieces(World& world) {
    DrawList& list = world.Service<DrawList>();
    // Room for every piece there could be, sparks at their pools' size, and as much again: a burst then
    // takes no memory, and neither do the objects that come and go.
    std::size_t most = list.renderers.size() + list.texts.size();
    for (const ParticleEmitter* emitter : list.emitters) {
        most += static_cast<std::size_t>(std::max(emitter->maxParticles, 0));
    }
    if (most > pieces_.capacity()) {
        pieces_.reserve(2 * most);
    }
    for (const Renderer* renderer : list.renderers) {
        const Material* material = renderer->GetMaterial();
        if (!Visible(*renderer) || material == nullptr || material->color.a <= 0) {
            continue;
        }
        AddPieceAt(renderer->Object().Position(), Piece::Kind::Surface, renderer, 0);
    }
    for (const Text3D* text : list.texts) {
        if (Visible(*text) && !text->text.empty() && text->color.a > 0) {
            AddPieceAt(text->Object().Position(), Piece::Kind::Text, text, 0);
        }
    }
    for (const ParticleEmitter* emitter : list.emitters) {
        if (!Visible(*emitter)) {
            continue;
        }
        const auto sparks = emitter->Particles();
        for (std::size_t i = 0; i < sparks.size(); ++i) {
            AddPieceAt(sparks[i].position, Piece::Kind::Spark, emitter, i);
        }
    }
}

void FrameMesh::AddPieceAt(Vector3 position, Piece::Kind kind, const void* source, std::size_t index) {
    const Vector3 offset = position - view_.position;
    const float depth = Dot(offset, view_.forward);
    const Vector3 across = offset - view_.forward * depth;
    pieces_.push_back({std::round(depth * kDepthSteps) / kDepthSteps, Dot(across, across), kind, source,
                       index, pieces_.size()});
}

void FrameMesh::AddPiece(const Piece& piece) {
    switch (piece.kind) {
        case Piece::Kind::Surface:
            AddSurface(*static_cast<const Renderer*>(piece.source));
            break;
        case Piece::Kind::Text:
            AddText3D(*static_cast<const Text3D*>(piece.source));
            break;
        case Piece::Kind::Spark:
            AddSpark(*static_cast<const ParticleEmitter*>(piece.source), piece.index);
            break;
    }
}

void FrameMesh::SetCamera(const Camera& camera, Vector2 screen) {
    view_ = camera.View();
    orthographic_ = camera.orthographic;
    const float aspect = screen.x / screen.y;
    const float nearPlane = camera.nearClipPlane;
    const float farPlane = camera.farClipPlane;
    // Rows of the view: the camera's axes, so that depth grows along its +z as the board expects.
    const std::array<Vector3, 3> axes = {view_.right, view_.up, view_.forward};
    std::array<std::array<float, 4>, 4> rows{};
    for (int r = 0; r < 3; ++r) {
        rows[r] = {axes[r].x, axes[r].y, axes[r].z, -Dot(axes[r], view_.position)};
    }
    std::array<std::array<float, 4>, 4> clip{};
    if (orthographic_) {
        const float half = camera.orthographicSize;
        for (int c = 0; c < 4; ++c) {
            clip[0][c] = rows[0][c] / (half * aspect);
            clip[1][c] = rows[1][c] / half;
            clip[2][c] = rows[2][c] * 2 / (farPlane - nearPlane);
        }
        clip[2][3] -= (farPlane + nearPlane) / (farPlane - nearPlane);
        clip[3] = {0, 0, 0, 1};
    } else {
        const float tanHalf = std::tan(camera.fieldOfView * std::numbers::pi_v<float> / 360.0f);
        const float a = (farPlane + nearPlane) / (farPlane - nearPlane);
        const float b = -2 * farPlane * nearPlane / (farPlane - nearPlane);
        for (int c = 0; c < 4; ++c) {
            clip[0][c] = rows[0][c] / (tanHalf * aspect);
            clip[1][c] = rows[1][c] / tanHalf;
            clip[2][c] = rows[2][c] * a;
            clip[3][c] = rows[2][c];
        }
        clip[2][3] += b;
    }
    // The lens shift moves the picture across the screen by the same share at every depth.
    const Vector2 shift{2 * camera.lensShift.x / screen.x, 2 * camera.lensShift.y / screen.y};
    for (int c = 0; c < 4; ++c) {
        clip[0][c] += shift.x * clip[3][c];
        clip[1][c] += shift.y * clip[3][c];
    }
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            worldToClip_[static_cast<std::size_t>(c * 4 + r)] = clip[r][c];
        }
    }
}

void FrameMesh::GatherLamps(World& world) {
    lamps_.clear();
    for (const Light* light : world.Service<DrawList>().lights) {
        if (Visible(*light)) {
            lamps_.push_back({light->Object().Position(), light->color, light->intensity, light->range});
        }
    }
}

Color FrameMesh::Shade(Color base, Vector3 position, Vector3 normal) const {
    float r = kAmbient + kKey * std::max(0.0f, Dot(normal, kToKeyLight));
    float g = r;
    float b = r;
    for (const Lamp& lamp : lamps_) {
        const Vector3 toLamp = lamp.position - position;
        const float distance = Length(toLamp);
        const float fade = std::max(0.0f, 1 - distance / lamp.range);
        const float reach =
            lamp.intensity * fade * fade * std::max(0.0f, Dot(normal, toLamp * (1 / distance)));
        r += lamp.color.r * reach;
        g += lamp.color.g * reach;
        b += lamp.color.b * reach;
    }
    return {base.r * r, base.g * g, base.b * b, base.a};
}

void FrameMesh::AddSurface(const Renderer& renderer) {
    const Matrix4x4 m = renderer.Object().LocalToWorld();
    const Material& material = *renderer.GetMaterial();
    switch (renderer.mesh) {
        case Mesh::Cube:
            AddCube(m, renderer.size, material);
            break;
        case Mesh::Quad:
            AddQuad(m, renderer.size, material.color, material.lit);
            break;
        case Mesh::RoundedQuad: {
            const Vector3 across = m.MultiplyVector({renderer.size.x, 0, 0});
            const Vector3 up = m.MultiplyVector({0, renderer.size.y, 0});
            const float radius =
                CornerRadius({renderer.size.x, renderer.size.y}) * Length(m.MultiplyVector({1, 0, 0}));
            AddRoundedQuad(m.Translation() - (across + up) * 0.5f, across, up, radius,
                           ToBytes(material.color), renderer.fillCenter);
            break;
        }
        case Mesh::Disc: {
            const Vector3 across = m.MultiplyVector({renderer.size.x, 0, 0});
            const Vector3 up = m.MultiplyVector({0, renderer.size.y, 0});
            Rectangle(m.Translation() - (across + up) * 0.5f, across, up, atlas_->Disc(),
                      ToBytes(material.color));
            break;
        }
        case Mesh::Hand:
            AddHand(m, renderer.size, material.color);
            break;
    }
}

// The rim first and the skin over it: together they are one blended run.
void FrameMesh::AddHand(const Matrix4x4& m, Vector3 size, Color color) {
    // Dark enough to set a light hand off from the light ground and from the light cubes under it.
    constexpr float kRimShade = 0.35f;
    const Vector3 across = m.MultiplyVector({size.x, 0, 0});
    const Vector3 up = m.MultiplyVector({0, size.y, 0});
    const Vector2 tip = TextureAtlas::kHandFingertip;
    const Vector3 origin = m.Translation() - across * tip.x - up * tip.y;
    const Color rim{color.r * kRimShade, color.g * kRimShade, color.b * kRimShade, color.a};
    Rectangle(origin, across, up, atlas_->HandRim(), ToBytes(rim));
    Rectangle(origin, across, up, atlas_->HandSkin(), ToBytes(color));
}

void FrameMesh::AddCube(const Matrix4x4& m, Vector3 size, const Material& material) {
    const Color color = material.color;
    const bool lit = material.lit;
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        corners[static_cast<std::size_t>(i)] =
            m.MultiplyPoint({size.x * ((i & 1) ? 0.5f : -0.5f), size.y * ((i & 2) ? 0.5f : -0.5f),
                             size.z * ((i & 4) ? 0.5f : -0.5f)});
    }
    const AtlasRegion solid = atlas_->Solid();
    for (const Face& face : kFaces) {
        const Vector3 normal = Normalized(m.MultiplyVector(face.normal));
        const Vector3 centre = (corners[static_cast<std::size_t>(face.corners[0])] +
                                corners[static_cast<std::size_t>(face.corners[2])]) *
                               0.5f;
        // Faces turned away from the camera are never seen.
        const Vector3 view = orthographic_ ? view_.forward : centre - view_.position;
        if (Dot(normal, view) >= 0) {
            continue;
        }
        std::array<Color32, 4> shaded;
        for (std::size_t k = 0; k < 4; ++k) {
            shaded[k] = ToBytes(lit ? Shade(color, corners[static_cast<std::size_t>(face.corners[k])], normal)
                                    : color);
        }
        Begin(shaded[0].a == 255);
        for (const std::size_t k : {0, 1, 2, 0, 2, 3}) {
            Corner(corners[static_cast<std::size_t>(face.corners[k])], solid.u0, solid.v0, shaded[k]);
        }
        // The mark goes on the face towards the camera, the one the player sees whole, drawn after the
        // face so that it lies over it.
        if (material.mark != SurfaceMark::None && &face == &kFaces.front()) {
            const Vector3 origin = corners[static_cast<std::size_t>(face.corners[0])];
            Rectangle(origin, corners[static_cast<std::size_t>(face.corners[1])] - origin,
                      corners[static_cast<std::size_t>(face.corners[3])] - origin,
                      atlas_->Mark(material.mark), ToBytes(material.markColor));
        }
    }
}

// The farthest piece, when it is a rectangle of one colour over the whole screen, is drawn as the
// clearing of the frame: writing every pixel is what a software renderer pays most for.
bool FrameMesh::TakeAsBackground(const Piece& farthest) {
    if (farthest.kind != Piece::Kind::Surface) {
        return false;
    }
    const Renderer& renderer = *static_cast<const Renderer*>(farthest.source);
    const Material& material = *renderer.GetMaterial();
    if (renderer.mesh != Mesh::Quad || material.color.a < 1 || (material.lit && !lamps_.empty())) {
        return false;
    }
    const Matrix4x4 m = renderer.Object().LocalToWorld();
    const Vector3 across = m.MultiplyVector({renderer.size.x, 0, 0});
    const Vector3 up = m.MultiplyVector({0, renderer.size.y, 0});
    const Vector3 origin = m.Translation() - (across + up) * 0.5f;
    if (!Covers(origin, across, up)) {
        return false;
    }
    const Vector3 normal = Normalized(m.MultiplyVector({0, 0, -1}));
    background_ = material.lit ? Shade(material.color, origin, normal) : material.color;
    return true;
}

// Whether the parallelogram, in front of the camera at all four corners, holds all four corners of the
// screen.
bool FrameMesh::Covers(Vector3 origin, Vector3 across, Vector3 up) const {
    const std::array<Vector3, 4> corners = {origin, origin + across, origin + across + up, origin + up};
    std::array<Vector2, 4> screen;
    const ClipMatrix& c = worldToClip_;
    for (std::size_t i = 0; i < 4; ++i) {
        const Vector3 p = corners[i];
        const float w = c[3] * p.x + c[7] * p.y + c[11] * p.z + c[15];
        if (w <= 0) {
            return false;
        }
        screen[i] = {(c[0] * p.x + c[4] * p.y + c[8] * p.z + c[12]) / w,
                     (c[1] * p.x + c[5] * p.y + c[9] * p.z + c[13]) / w};
    }
    // Inside a convex outline: on the same side of every edge.
    auto inside = [&screen](Vector2 point) {
        float sign = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const Vector2 a = screen[i];
            const Vector2 b = screen[(i + 1) % 4];
            const float cross = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
            if (cross * sign < 0) {
                return false;
            }
            sign = cross != 0 ? cross : sign;
        }
        return true;
    };
    return inside({-1, -1}) && inside({1, -1}) && inside({1, 1}) && inside({-1, 1});
}

void FrameMesh::AddQuad(const Matrix4x4& m, Vector3 size, Color color, bool lit) {
    const Vector3 across = m.MultiplyVector({size.x, 0, 0});
    const Vector3 up = m.MultiplyVector({0, size.y, 0});
    const Vector3 origin = m.Translation() - (across + up) * 0.5f;
    const AtlasRegion solid = atlas_->Solid();
    const Vector3 normal = Normalized(m.MultiplyVector({0, 0, -1}));
    // Without a lamp a flat surface is lit alike all over: one rectangle shows it as well as a grid.
    if (!lit || lamps_.empty()) {
        Rectangle(origin, across, up, solid, ToBytes(lit ? Shade(color, origin, normal) : color));
        return;
    }
    auto cells = [](Vector3 side) {
        const float length = Length(side);
        return std::clamp(static_cast<int>(length * kLitCellsPerUnit), 1, kMaxLitCells);
    };
    const int columns = cells(across);
    const int rows = cells(up);
    auto at = [&](int c, int r) {
        return origin + across * (static_cast<float>(c) / static_cast<float>(columns)) +
               up * (static_cast<float>(r) / static_cast<float>(rows));
    };
    Begin(color.a >= 1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const std::array<Vector3, 4> p = {at(c, r), at(c + 1, r), at(c + 1, r + 1), at(c, r + 1)};
            for (const std::size_t k : {0, 1, 2, 0, 2, 3}) {
                Corner(p[k], solid.u0, solid.v0, ToBytes(Shade(color, p[k], normal)));
            }
        }
    }
}

// Nine pieces: the corners sample the quarters of the disc's circle and blend; the middle and the straight
// edges are solid, as the game's panels face the camera square-on and a hard edge along the screen's axes
// shows no steps. Blending and sampling are what a software renderer pays most for at each pixel.
void FrameMesh::AddRoundedQuad(Vector3 origin, Vector3 across, Vector3 up, float radius, Color32 color,
                               bool fillCenter) {
    const float width = Length(across);
    const float height = Length(up);
    if (width <= 0 || height <= 0) {
        return;
    }
    radius = std::min({radius, width * 0.5f, height * 0.5f});
    // A square of the usual roundness is one quad of the rounded-square mask: far fewer triangles for
    // the board's many squares, which a software rasteriser pays for one by one.
    const float tolerance = 0.01f * width;
    if (fillCenter && std::abs(width - height) <= tolerance &&
        std::abs(radius - kRoundness * width) <= tolerance) {
        Rectangle(origin, across, up, atlas_->RoundedSquare(), color);
        return;
    }
    const Vector3 unitAcross = across * (1 / width);
    const Vector3 unitUp = up * (1 / height);
    const AtlasRegion disc = atlas_->DiscCircle();
    const float uMid = (disc.u0 + disc.u1) * 0.5f;
    const float vMid = (disc.v0 + disc.v1) * 0.5f;
    const std::array<float, 4> xs = {0, radius, width - radius, width};
    const std::array<float, 4> ys = {0, radius, height - radius, height};
    const std::array<float, 4> us = {disc.u0, uMid, uMid, disc.u1};
    const std::array<float, 4> vs = {disc.v0, vMid, vMid, disc.v1};
    // The solid pieces first and the corners after them, so that the two make one run each.
    for (const std::size_t piece : {4, 1, 3, 5, 7, 0, 2, 6, 8}) {
        if (piece == 4 && !fillCenter) {
            continue;
        }
        const std::size_t r = piece / 3;
        const std::size_t c = piece % 3;
        const bool isCorner = r != 1 && c != 1;
        const Vector3 corner = origin + unitAcross * xs[c] + unitUp * ys[r];
        Rectangle(
            corner, unitAcross * (xs[c + 1] - xs[c]), unitUp * (ys[r + 1] - ys[r]),
            isCorner ? AtlasRegion{us[c], vs[r], us[c + 1], vs[r + 1]} : AtlasRegion{uMid, vMid, uMid, vMid},
            color);
    }
}

void FrameMesh::AddText3D(const Text3D& text) {
    const Matrix4x4 m = text.Object().LocalToWorld();
    const FontAtlas& font = atlas_->Font();
    const float scale = text.fontSize * Text3D::kUnitsPerPoint / font.LineAdvance();
    const Color color =
        text.fontMaterial != nullptr ? Tinted(text.color, text.fontMaterial->color) : text.color;
    Glyphs(text.text, m.Translation(), m.MultiplyVector({1, 0, 0}), m.MultiplyVector({0, 1, 0}), scale,
           ToBytes(color));
}

void FrameMesh::AddSpark(const ParticleEmitter& emitter, std::size_t index) {
    const Particle& spark = emitter.Particles()[index];
    Color color = emitter.color;
    color.a *= 1 - spark.LifeFraction(emitter.GetWorld().Now());
    const Vector3 across = view_.right * emitter.size;
    const Vector3 up = view_.up * emitter.size;
    Rectangle(spark.position - (across + up) * 0.5f, across, up, atlas_->Disc(), ToBytes(color));
}

void FrameMesh::BuildOverlay(World& world) {
    const UiCanvas& canvas = world.Service<UiCanvas>();
    const auto live = canvas.Rects();
    rects_.assign(live.begin(), live.end());
    std::sort(rects_.begin(), rects_.end(),
              [](const RectTransform* a, const RectTransform* b) { return UiCanvas::DrawnOver(*b, *a); });
    bool bannersDrawn = false;
    for (const RectTransform* rect : rects_) {
        if (rect->Object().IsDestroyed()) {
            continue;
        }
        // Banners lie over the game's interface and under a full-screen ad.
        if (!bannersDrawn && rect->sortOrder >= AdCover::kSortOrder) {
            AddBanners(world);
            bannersDrawn = true;
        }
        const Rect pixels = rect->ScreenRect();
        if (const auto* image = rect->Object().GetComponent<UiImage>(); image != nullptr && Visible(*image)) {
            AddImage(pixels, *image, canvas.ScreenSize().y);
        }
        if (const auto* label = rect->Object().GetComponent<UiText>(); label != nullptr && Visible(*label)) {
            AddLabel(pixels, label->text, label->color);
        }
    }
    if (!bannersDrawn) {
        AddBanners(world);
    }
}

void FrameMesh::AddImage(const Rect& rect, const UiImage& image, float screenHeight) {
    const Vector3 origin{rect.min.x, rect.min.y, 0};
    const Vector3 across{rect.max.x - rect.min.x, 0, 0};
    const Vector3 up{0, rect.max.y - rect.min.y, 0};
    const Color32 color = ToBytes(image.color);
    switch (image.shape) {
        case ImageShape::Rect:
            Rectangle(origin, across, up, atlas_->Solid(), color);
            break;
        case ImageShape::RoundedRect:
            AddRoundedQuad(
                origin, across, up,
                std::min(kRoundness * std::min(across.x, up.y), kLargestScreenRadius * screenHeight), color);
            break;
        case ImageShape::Disc:
            Rectangle(origin, across, up, atlas_->Disc(), color);
            break;
        case ImageShape::Star:
            Rectangle(origin, across, up, atlas_->Star(), color);
            break;
    }
}

void FrameMesh::AddLabel(const Rect& rect, std::string_view text, Color color) {
    if (text.empty() || color.a <= 0) {
        return;
    }
    const FontAtlas& font = atlas_->Font();
    const Vector2 size = rect.max - rect.min;
    const TextExtent extent = font.Measure(text);
    float scale = size.y * UiText::kLineShare / font.LineAdvance();
    if (extent.width * scale > size.x * 0.94f) {
        scale = size.x * 0.94f / extent.width;
    }
    const Vector2 centre = rect.Center();
    Glyphs(text, {centre.x, centre.y, 0}, {1, 0, 0}, {0, 1, 0}, scale, ToBytes(color));
}

void FrameMesh::AddBanners(World& world) {
    const Screen& screen = world.Service<Screen>();
    world.Service<LocalAdNetwork>().ForEachBanner([this, &screen](const LocalBanner& banner) {
        const HousePromotion* creative = banner.Creative();
        if (!banner.Visible() || creative == nullptr) {
            return;
        }
        const Rect rect = BannerRect(banner.size, banner.position, screen);
        const Vector2 size = rect.max - rect.min;
        Rectangle({rect.min.x, rect.min.y, 0}, {size.x, 0, 0}, {0, size.y, 0}, atlas_->Solid(),
                  creative->background);
        const Rect left{rect.min, {rect.min.x + size.x * 0.68f, rect.max.y}};
        const Rect right{{left.max.x, rect.min.y + size.y * 0.2f},
                         {rect.max.x - size.y * 0.2f, rect.max.y - size.y * 0.2f}};
        AddLabel(left, creative->headline, creative->text.ToColor());
        AddRoundedQuad({right.min.x, right.min.y, 0}, {right.max.x - right.min.x, 0, 0},
                       {0, right.max.y - right.min.y, 0}, (right.max.y - right.min.y) * 0.3f,
                       creative->accent);
        AddLabel(right, creative->action, creative->background.ToColor());
    });
}

void FrameMesh::Begin(bool solid) {
    if (runs_->empty() || runs_->back().blended == solid) {
        runs_->push_back({{vertices_.size(), 0}, !solid});
    }
}

void FrameMesh::Corner(Vector3 p, float u, float v, Color32 c) {
    vertices_.push_back({p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a});
    ++runs_->back().range.count;
}

void FrameMesh::Rectangle(Vector3 origin, Vector3 across, Vector3 up, AtlasRegion uv, Color32 color) {
    // A rectangle of one texel and full colour covers what is behind it wholly.
    Begin(color.a == 255 && uv.u0 == uv.u1 && uv.v0 == uv.v1);
    const Vector3 p1 = origin + across;
    const Vector3 p2 = origin + across + up;
    const Vector3 p3 = origin + up;
    Corner(origin, uv.u0, uv.v0, color);
    Corner(p1, uv.u1, uv.v0, color);
    Corner(p2, uv.u1, uv.v1, color);
    Corner(origin, uv.u0, uv.v0, color);
    Corner(p2, uv.u1, uv.v1, color);
    Corner(p3, uv.u0, uv.v1, color);
}

void FrameMesh::Glyphs(std::string_view text, Vector3 origin, Vector3 across, Vector3 up, float scale,
                       Color32 color) {
    const FontAtlas& font = atlas_->Font();
    const TextExtent extent = font.Measure(text);
    const float penX = -extent.width * 0.5f;
    const float penY = extent.height * 0.5f - font.Ascent();
    font.Layout(text, glyphs_);
    for (const GlyphQuad& glyph : glyphs_) {
        const Vector3 corner =
            origin + across * ((penX + glyph.x0) * scale) + up * ((penY + glyph.y0) * scale);
        Rectangle(corner, across * ((glyph.x1 - glyph.x0) * scale), up * ((glyph.y1 - glyph.y0) * scale),
                  atlas_->GlyphRegion(glyph), color);
    }
}

}  // namespace octo
