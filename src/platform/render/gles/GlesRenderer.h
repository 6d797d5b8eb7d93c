#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/FrameMesh.h"
#include "platform/render/TextureAtlas.h"

namespace octo {

// Draws built frames with OpenGL ES 2.0 (WebGL 1 in the browser): two shaders (solid, and sampling the
// atlas), one texture, one vertex buffer refilled each frame, and a draw for each run of triangles drawn
// alike. Made and used while a GL ES context is current.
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

    unsigned program_ = 0;
    unsigned solidProgram_ = 0;
    unsigned buffer_ = 0;
    unsigned texture_ = 0;
    int clipLocation_ = -1;
    int solidClipLocation_ = -1;
    int atlasLocation_ = -1;
};

}  // namespace octo
