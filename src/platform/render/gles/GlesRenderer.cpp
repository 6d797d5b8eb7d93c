#include "platform/render/gles/GlesRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace octo {
namespace {

// GLSL ES 1.00, which GL ES 2 and WebGL 1 both take. Lighting is in the vertex colours; the atlas
// gives coverage: glyphs, shape masks, or a solid texel for plain surfaces.
constexpr const char* kVertexShader = R"(
uniform mat4 u_clip;
attribute vec3 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_clip * vec4(a_position, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_atlas;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = vec4(v_color.rgb, v_color.a * texture2D(u_atlas, v_uv).a);
}
)";

// Solid surfaces sample nothing: on a software renderer the texture fetch, and even carrying its
// coordinates across the triangle, is much of a pixel's cost.
constexpr const char* kSolidVertexShader = R"(
uniform mat4 u_clip;
attribute vec3 a_position;
attribute vec4 a_color;
varying vec4 v_color;
void main() {
    v_color = a_color;
    gl_Position = u_clip * vec4(a_position, 1.0);
}
)";

constexpr const char* kSolidFragmentShader = R"(
precision mediump float;
varying vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

enum Attribute : GLuint { kPosition, kUv, kColor };

// Every question to the driver waits for it (in a browser, for another process to answer): the shaders
// and programs are all handed over first, and only the links are asked about, whose answers cover
// the shaders too.
struct PendingProgram {
    GLuint program;
    GLuint vertex;
    GLuint fragment;
};

GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

PendingProgram BeginProgram(const char* vertexSource, const char* fragmentSource) {
    const PendingProgram pending{glCreateProgram(), Compile(GL_VERTEX_SHADER, vertexSource),
                                 Compile(GL_FRAGMENT_SHADER, fragmentSource)};
    glAttachShader(pending.program, pending.vertex);
    glAttachShader(pending.program, pending.fragment);
    glBindAttribLocation(pending.program, kPosition, "a_position");
    glBindAttribLocation(pending.program, kUv, "a_uv");
    glBindAttribLocation(pending.program, kColor, "a_color");
    glLinkProgram(pending.program);
    return pending;
}

std::string ShaderLog(GLuint shader) {
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    return log;
}

// The driver's logs, a line or more each, as one line of the program's error: their lines joined.
std::string OneLine(const std::string& logs) {
    std::string line;
    std::size_t start = 0;
    while (start < logs.size()) {
        const std::size_t end = std::min(logs.find('\n', start), logs.size());
        const std::string_view part = std::string_view(logs).substr(start, end - start);
        if (part.find_first_not_of(" \t\r") != std::string_view::npos) {
            line += (line.empty() ? "" : "; ") + std::string(part);
        }
        start = end + 1;
    }
    return line;
}

GLuint FinishProgram(const PendingProgram& pending) {
    GLint linked = GL_FALSE;
    glGetProgramiv(pending.program, GL_LINK_STATUS, &linked);
    const std::string problem =
        linked == GL_TRUE ? std::string() : OneLine(ShaderLog(pending.vertex) + ShaderLog(pending.fragment));
    glDeleteShader(pending.vertex);
    glDeleteShader(pending.fragment);
    if (linked != GL_TRUE) {
        glDeleteProgram(pending.program);
        throw std::runtime_error("the GL driver refused a shader: " + problem);
    }
    return pending.program;
}

const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace

GlesRenderer::GlesRenderer() {
    MakeObjects();
}

// The names of a lost context's objects are not deleted: they died with it, and the restored context
// takes deleting them as an error.
void GlesRenderer::MakeObjects() {
    const PendingProgram textured = BeginProgram(kVertexShader, kFragmentShader);
    const PendingProgram solid = BeginProgram(kSolidVertexShader, kSolidFragmentShader);
    program_ = FinishProgram(textured);
    solidProgram_ = FinishProgram(solid);
    clipLocation_ = glGetUniformLocation(program_, "u_clip");
    solidClipLocation_ = glGetUniformLocation(solidProgram_, "u_clip");
    atlasLocation_ = glGetUniformLocation(program_, "u_atlas");
    glGenBuffers(1, &buffer_);
    glGenTextures(1, &texture_);
    SetLastingState();
}

// What stays the same from frame to frame is set once: in the browser every GL call is a call out of
// the module into the page's WebGL, and a frame made most of them only to set what was set already.
void GlesRenderer::SetLastingState() {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    constexpr auto kStride = static_cast<GLsizei>(sizeof(DrawVertex));
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kUv);
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, kStride, Offset(offsetof(DrawVertex, x)));
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, kStride, Offset(offsetof(DrawVertex, u)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride, Offset(offsetof(DrawVertex, r)));
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform1i(atlasLocation_, 0);
    told_ = {};
}

GlesRenderer::~GlesRenderer() {
    glDeleteTextures(1, &texture_);
    glDeleteBuffers(1, &buffer_);
    glDeleteProgram(program_);
    glDeleteProgram(solidProgram_);
}

void GlesRenderer::SetAtlas(const TextureAtlas& atlas) {
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, atlas.Width(), atlas.Height(), 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                 atlas.Pixels().data());
    // Not a power of two in height: GL ES 2 samples it only clamped and without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void GlesRenderer::Draw(const FrameMesh& frame, int widthPixels, int heightPixels) {
    if (told_.width != widthPixels || told_.height != heightPixels) {
        glViewport(0, 0, widthPixels, heightPixels);
        told_.width = widthPixels;
        told_.height = heightPixels;
    }
    const Color background = frame.Background();
    if (told_.background != background) {
        glClearColor(background.r, background.g, background.b, 1);
        told_.background = background;
    }
    glClear(GL_COLOR_BUFFER_BIT);
    const auto vertices = frame.Vertices();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(),
                 GL_STREAM_DRAW);
    DrawRuns(frame.Scene(), frame.WorldToClip());
    DrawRuns(frame.Interface(), frame.OverlayToClip());
#ifndef __EMSCRIPTEN__
    // Presenting an offscreen surface hands nothing to the driver: without this, every frame's vertices
    // would wait in its queue, unreleased, until something reads the pixels back. The page's frames are
    // handed over as the browser presents them.
    glFlush();
#endif
}

void GlesRenderer::UseProgram(bool blended) {
    const unsigned wanted = blended ? program_ : solidProgram_;
    if (told_.program == wanted) {
        return;
    }
    if (blended) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    glUseProgram(wanted);
    told_.program = wanted;
}

void GlesRenderer::DrawRuns(std::span<const octo::DrawRun> runs, const ClipMatrix& clip) {
    for (const octo::DrawRun& run : runs) {
        UseProgram(run.blended);
        std::optional<ClipMatrix>& told = run.blended ? told_.clip : told_.solidClip;
        if (told != clip) {
            glUniformMatrix4fv(run.blended ? clipLocation_ : solidClipLocation_, 1, GL_FALSE, clip.data());
            told = clip;
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.range.first),
                     static_cast<GLsizei>(run.range.count));
    }
}

void GlesRenderer::ReadPixels(int widthPixels, int heightPixels, std::vector<std::uint8_t>& rgba) {
    const auto row = static_cast<std::size_t>(widthPixels) * 4;
    rgba.resize(row * static_cast<std::size_t>(heightPixels));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, widthPixels, heightPixels, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL reads from the bottom row up; pictures go from the top down.
    for (std::size_t top = 0, bottom = static_cast<std::size_t>(heightPixels) - 1; top < bottom;
         ++top, --bottom) {
        std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(top * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>(bottom * row));
    }
}

}  // namespace octo
