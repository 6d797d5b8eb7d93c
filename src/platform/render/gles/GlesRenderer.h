#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/render/FrameMesh.h"
#include "platform/render/TextureAtlas.h"

namespace octo {

// Draws built frames with OpenGL ES 2.0 (WebGL 1 in the browser): two shaders (solid, and sampling the
// atlas), one texture, one vertex buffer refilled each frame, and a draw for each run of triangles drawn
// alike. Made and used while a GL ES context is current; it is the only one to change that context's
// state, so it tells the context only what differs from what it told it last.
class GlesRenderer {
public:
    // Throws std::runtime_error when the driver refuses the shader.
    GlesRenderer();
    ~GlesRenderer();
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    // Makes every GL object it draws with: at the start, and again once a lost context is restored,
    // which has none of the ones made before. The atlas must then be set again. Throws as the
    // constructor does.
    void MakeObjects();
    // Uploads the atlas the frames sample; called again when the atlas is rebuilt.
    void SetAtlas(const TextureAtlas& atlas);
    void Draw(const FrameMesh& frame, int widthPixels, int heightPixels);
    // What the last frame left in the back buffer, as RGBA rows from the top.
    static void ReadPixels(int widthPixels, int heightPixels, std::vector<std::uint8_t>& rgba);

private:
    // Solid runs neither blend nor sample the atlas: on a software renderer both cost at every pixel.
    void UseProgram(bool blended);
    void DrawRuns(std::span<const octo::DrawRun> runs, const ClipMatrix& clip);
    void SetLastingState();

    // What the context was last told, as far as a frame changes it; none where it is not known.
    struct Told {
        unsigned program = 0;
        std::optional<ClipMatrix> clip;
        std::optional<ClipMatrix> solidClip;
        int width = -1;
        int height = -1;
        std::optional<Color> background;
    };

    unsigned program_ = 0;
    unsigned solidProgram_ = 0;
    unsigned buffer_ = 0;
    unsigned texture_ = 0;
    int clipLocation_ = -1;
    int solidClipLocation_ = -1;
    int atlasLocation_ = -1;
    Told told_;
};

}  // namespace octo
