/*
 * Collects the interface's quads on the CPU and draws them over the scene in as few GL calls as
 * their order allows. DrawQuads appends to one shared batch, and a change of texture or clip first
 * flushes what is pending, because a batch is drawn with the single texture and clip held in the
 * state at that moment. The last batch stays pending until FlushCanvas is called. GL objects are
 * made on first use and again whenever the context has been replaced.
 */
#include "engine/render/canvas.h"

#include <optional>
#include <vector>

#include "engine/host/window.h"
#include "engine/render/frame_target.h"
#include "engine/render/gpu/canvas_pass.h"
#include "engine/render/gpu/programs.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

struct GpuVertex {
    Vec2 position;
    Vec2 uv;
    Color32 color;
};

// One instance serves the whole program. The generation tells which GL context the three buffer
// names belong to.
struct CanvasState {
    std::vector<GpuVertex> pending;
    // The GL name, not the texture: a texture may be gone by the time the batch is drawn.
    GLuint texture = 0;
    std::optional<Rect> clip;
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    std::size_t indexedQuads = 0;
    std::uint32_t generation = 0;
} canvas;

void PrepareBuffers(std::size_t quads) {
    // Names from a lost context mean nothing in the new one, so they are forgotten, not deleted.
    if (canvas.generation != gl::ContextGeneration()) canvas.vao = 0;
    if (!canvas.vao) {
        canvas.generation = gl::ContextGeneration();
        canvas.indexedQuads = 0;
        glGenVertexArrays(1, &canvas.vao);
        glGenBuffers(1, &canvas.vertexBuffer);
        glGenBuffers(1, &canvas.indexBuffer);
        glBindVertexArray(canvas.vao);
        glBindBuffer(GL_ARRAY_BUFFER, canvas.vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, canvas.indexBuffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                              reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex),
                              reinterpret_cast<void*>(offsetof(GpuVertex, color)));
    }
    // The vertex array brings its index buffer binding with it, so the upload below reaches the
    // right buffer.
    glBindVertexArray(canvas.vao);
    if (quads > canvas.indexedQuads) {
        // The indices follow one pattern for every quad, such as 4, 5, 6, 6, 7, 4 for the second,
        // so they are rebuilt only to grow. Doubling keeps that rare: going from 10 quads to 12
        // makes room for 20.
        canvas.indexedQuads = std::max(quads, canvas.indexedQuads * 2);
        std::vector<std::uint32_t> indices;
        indices.reserve(canvas.indexedQuads * 6);
        for (std::uint32_t quad = 0; quad < canvas.indexedQuads; ++quad) {
            for (std::uint32_t corner : {0, 1, 2, 2, 3, 0}) indices.push_back(quad * 4 + corner);
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
    }
}

// Rounds outwards, so pixels the clip covers in part are still drawn. GL counts from the bottom:
// in a window 720 high, a clip at y 100 with height 50 gives a scissor y of 570. A clip outside
// the window gets size 0, since GL rejects negative sizes.
void ApplyClip(Vec2Int size) {
    if (!canvas.clip) return glDisable(GL_SCISSOR_TEST);
    const Rect& clip = *canvas.clip;
    int left = std::max(FloorToInt(clip.x), 0), top = std::max(FloorToInt(clip.y), 0);
    int right = std::min(CeilToInt(clip.x + clip.width), size.x);
    int bottom = std::min(CeilToInt(clip.y + clip.height), size.y);
    glEnable(GL_SCISSOR_TEST);
    glScissor(left, size.y - bottom, std::max(right - left, 0), std::max(bottom - top, 0));
}

}  // namespace

void render::FlushCanvas() {
    if (canvas.pending.empty()) return;
    // The batch is taken out before the checks below, so quads that cannot be drawn are dropped
    // and do not pile up.
    std::vector<GpuVertex> vertices = std::exchange(canvas.pending, {});
    const CanvasProgram& program = CanvasShader();
    if (!program.name || !BindFrame()) return;
    Vec2Int size = Window::Instance().size();
    glViewport(0, 0, size.x, size.y);
    ApplyClip(size);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage builds up: 0.5 over 0.5 gives 0.75, where the
    // colour factors would leave 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program.name);
    glUniform2f(program.screenSize, float(size.x), float(size.y));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, canvas.texture);
    std::size_t quads = vertices.size() / 4;
    PrepareBuffers(quads);
    // Unlike the index buffer, the array buffer binding is not part of the vertex array and must
    // be set again for the upload.
    glBindBuffer(GL_ARRAY_BUFFER, canvas.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(GpuVertex)), vertices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    // A scissor left on would also cut later clears and draws.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

// Pending quads are thrown away here, not drawn.
void render::ResetCanvasClip() {
    canvas.pending.clear();
    canvas.clip.reset();
}

void render::ReleaseCanvas() {
    // In a newer context the same numbers could name someone else's objects, so only names of the
    // current one are deleted.
    if (canvas.vao && canvas.generation == gl::ContextGeneration()) {
        glDeleteVertexArrays(1, &canvas.vao);
        glDeleteBuffers(1, &canvas.vertexBuffer);
        glDeleteBuffers(1, &canvas.indexBuffer);
    }
    canvas = {};
}

void Canvas::DrawQuads(const Texture* texture, std::span<const Vertex> vertices) {
    if (!gl::Available() || vertices.size() < 4) return;
    render::EnsureSceneDrawn();
    GLuint name = texture ? const_cast<Texture*>(texture)->GpuHandle() : 0;
    if (!name) name = render::WhiteTexture();
    // The flush must come before the new name is stored, as it draws the old batch with
    // canvas.texture.
    if (name != canvas.texture) render::FlushCanvas();
    canvas.texture = name;
    // Vertices beyond the last full quad are left out: of 10, 8 are used.
    for (const Vertex& vertex : vertices.first(vertices.size() / 4 * 4)) {
        canvas.pending.push_back({vertex.position, vertex.uv, Color32::From(vertex.color)});
    }
}

void Canvas::SetClip(const Rect& pixels) {
    // Quads already given belong to the old clip, so they are drawn before it changes.
    render::FlushCanvas();
    canvas.clip = pixels;
}

void Canvas::ClearClip() {
    render::FlushCanvas();
    canvas.clip.reset();
}

}  // namespace engine
