/*
 * Draws the 3D picture of a frame and hands the finished frame on to the screen or to memory.
 * EnsureSceneDrawn runs DrawScene at most once a frame; that goes through the live cameras in
 * order, and each gathers the draws its frustum meets, sorts them and submits them through a View.
 * The View remembers the GL state last set, so state changes between draws go through its setters.
 * The picture lands in a window-sized framebuffer, by way of a smaller one at reduced resolution,
 * and FinishFrame lays the canvas over it before it is copied or read.
 */
#include "engine/render/gpu/scene_pass.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/host/window.h"
#include "engine/render/camera.h"
#include "engine/render/frame_target.h"
#include "engine/render/frustum.h"
#include "engine/render/gpu/canvas_pass.h"
#include "engine/render/gpu/framebuffer.h"
#include "engine/render/gpu/programs.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/quality.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/scene/frame.h"

namespace engine::render {
namespace {

// Not owned: a camera or light joins and must leave before it dies, or the next frame follows a
// dangling pointer. Lights stay in joining order, which FindSun relies on.
std::vector<Camera*> cameras;
std::vector<Light*> lights;
// Never destroyed, so that nothing calls GL while the process ends.
Framebuffer& frame = *std::make_unique<Framebuffer>().release();  // the window's picture, interface included
Framebuffer& scaledScene =
    *std::make_unique<Framebuffer>().release();  // the 3D picture when it is drawn at a lower resolution
// Set before the drawing and cleared in the Settle phase or with the targets, so the scene is
// drawn at most once in between.
bool sceneDrawn = false;
bool frameDrawn = false;

struct PointLight {
    Vec3 position;
    float range;
    Vec3 color;
};

// What one camera's draws share, and the GL state they left, so that nothing is set twice in a row.
struct View {
    Mat4 view;
    Mat4 viewProjection;
    Vec3 position;
    Vec3 forward;
    Vec3 skyRight, skyUp;
    Light* sun = nullptr;
    std::vector<PointLight> pointLights;
    int mostPointLights = 0;

    // What GL was last told. 0, null and -1 mean nothing yet, so the first use sets it in any
    // case; a GL change made past the setters must be noted here too, as DrawSky does with the
    // program.
    GLuint program = 0;
    std::vector<GLuint> prepared;  // programs that have this camera's uniforms
    const Material* material = nullptr;
    int blend = -1;
    int culling = -1;
};

struct Sorted {
    Draw* draw;
    float distance;
    std::size_t order;  // keeps equals in the order they came, as std::stable_sort would
};

// The sun named in the settings wins while it is live; failing that, the first directional light
// to have joined. Null leaves only ambient and point lights.
Light* FindSun() {
    if (Light* chosen = RenderSettings::sun.get(); chosen && chosen->live()) return chosen;
    for (Light* light : lights) {
        if (light->kind == Light::Kind::Directional) return light;
    }
    return nullptr;
}

Vec3 Rgb(Color color, float scale = 1) { return Vec3{color.r, color.g, color.b} * scale; }

std::vector<PointLight> PointLights() {
    std::vector<PointLight> found;
    for (Light* light : lights) {
        if (light->kind != Light::Kind::Point || light->range <= 0) continue;
        found.push_back({light->object()->position(), light->range, Rgb(light->color, light->intensity)});
    }
    return found;
}

void SetFog(const SurfaceProgram& program) {
    Vec3 parameters{0, 1, 0};
    if (RenderSettings::fogMode == RenderSettings::FogMode::Exponential) {
        // The shader picks the exponential formula by z > 0, so a density of 0 is raised a little
        // rather than falling through to the linear one.
        parameters.z = std::max(RenderSettings::fogDensity, 1e-6f);
    } else {
        // The factor is (end - depth) / span, split into a slope and an offset. With start 10 and
        // end 50, x = -0.025 and y = 1.25: a depth of 10 gives 1, no fog, 30 gives 0.5 and 50
        // gives 0. The lower limit keeps the division finite when end is not beyond start.
        float span = std::max(RenderSettings::fogEnd - RenderSettings::fogStart, 1e-4f);
        parameters = {-1 / span, RenderSettings::fogEnd / span, 0};
    }
    glUniform3fv(program.fogParameters, 1, &parameters.x);
    Vec3 color = Rgb(RenderSettings::fogColor);
    glUniform3fv(program.fogColor, 1, &color.x);
}

void SetSun(const SurfaceProgram& program, const View& view) {
    Vec3 ambient = Rgb(RenderSettings::ambientLight);
    Vec3 sunColor{0}, sunDirection = kDown;
    if (view.sun) {
        sunColor = Rgb(view.sun->color, view.sun->intensity);
        sunDirection = view.sun->object()->forward();
    }
    glUniform3fv(program.ambient, 1, &ambient.x);
    glUniform3fv(program.sunColor, 1, &sunColor.x);
    glUniform3fv(program.sunDirection, 1, &sunDirection.x);
    // Program uniforms outlive a camera. DrawOne skips SetPointLights when there are no point
    // lights, so a count from the camera before has to be cleared here.
    glUniform1i(program.pointCount, 0);
}

// The nearest point lights that reach the bounds.
void SetPointLights(const SurfaceProgram& program, const View& view, const Bounds& bounds) {
    std::pair<float, const PointLight*> nearest[kMostPointLights];
    int count = 0;
    for (const PointLight& light : view.pointLights) {
        // Distance to the nearest point of the box, 0 for a light inside it.
        float distance = glm::distance(glm::clamp(light.position, bounds.min, bounds.max), light.position);
        if (distance >= light.range) continue;
        // An insertion sort that keeps the nearest few. With room for 2 and distances 1 and 5
        // held, a light at 3 starts at slot 2, pushes 5 off the end and settles in slot 1, which
        // leaves 1 and 3.
        int at = count < view.mostPointLights ? count++ : count;
        while (at > 0 && nearest[at - 1].first > distance) {
            if (at < view.mostPointLights) nearest[at] = nearest[at - 1];
            --at;
        }
        if (at < view.mostPointLights) nearest[at] = {distance, &light};
    }
    Vec4 positions[kMostPointLights];
    Vec3 colors[kMostPointLights];
    for (int index = 0; index < count; ++index) {
        const PointLight& light = *nearest[index].second;
        // The shader takes 1 - distance squared * w and squares that, so the light reaches 0
        // exactly at its range; half way there it is 0.75 * 0.75 = 0.5625.
        positions[index] = Vec4(light.position, 1 / (light.range * light.range));
        colors[index] = light.color;
    }
    glUniform4fv(program.pointPositions, kMostPointLights, &positions[0].x);
    glUniform3fv(program.pointColors, kMostPointLights, &colors[0].x);
    glUniform1i(program.pointCount, count);
}

void SetMaterial(const SurfaceProgram& program, const Material& material) {
    Color color = material.color();
    glUniform4f(program.color, color.r, color.g, color.b, color.a);
    Color paint = material.Has("paint") ? material.color("paint") : Color{0, 0, 0, 0};
    glUniform4f(program.paint, paint.r, paint.g, paint.b, paint.a);
    glUniform1f(program.cutoff, material.GetFloat("cutoff"));
    Vec2 scale = material.textureScale(), offset = material.textureOffset();
    glUniform4f(program.textureTransform, scale.x, scale.y, offset.x, offset.y);
    glActiveTexture(GL_TEXTURE0);
    Texture* texture = material.texture().get();
    if (!texture || !texture->GpuHandle()) glBindTexture(GL_TEXTURE_2D, WhiteTexture());
}

void SetBlend(View& view, Shader::Blend blend) {
    if (std::exchange(view.blend, int(blend)) == int(blend)) return;
    if (blend == Shader::Blend::Transparent) {
        glEnable(GL_BLEND);
        // Alpha is added up as coverage: 0.5 over an opaque 1 gives 0.5 + 1 * 0.5 = 1, where
        // weighting it by itself would leave 0.75 in the target.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else if (blend == Shader::Blend::Additive) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        glDisable(GL_BLEND);
    }
}

void SetCulling(View& view, bool culling) {
    if (std::exchange(view.culling, int(culling)) == int(culling)) return;
    culling ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
}

void UseProgram(View& view, const SurfaceProgram& program, bool lit, bool fog) {
    if (view.program == program.name) return;
    view.program = program.name;
    // Uniforms belong to a program, so the last material's values are not in this one; forgetting
    // it makes DrawOne send them again.
    view.material = nullptr;
    glUseProgram(program.name);
    if (std::ranges::find(view.prepared, program.name) != view.prepared.end()) return;
    view.prepared.push_back(program.name);
    glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, &view.viewProjection[0][0]);
    if (fog) {
        glUniformMatrix4fv(program.view, 1, GL_FALSE, &view.view[0][0]);
        SetFog(program);
    }
    if (lit) SetSun(program, view);
}

void DrawIndices(std::uint32_t first, std::uint32_t count) {
    // Indices are 32 bits wide and GL wants a byte offset into the bound index buffer: index 30 is
    // at byte 120.
    glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT, reinterpret_cast<void*>(std::uintptr_t(first) * 4));
}

// Of a large one-sided mesh only the triangles that may face the eye, a run of each group's. A mirroring model turns
// the windings over, and is drawn whole.
void DrawFacing(const View& view, const Draw& draw, Mesh::Range range) {
    std::span<const FacingGroup> groups = draw.mesh->facings(draw.submesh);
    if (groups.empty() || draw.twoSided || glm::determinant(glm::mat3(draw.model)) <= 0) {
        return DrawIndices(range.first, range.count);
    }
    Vec3 eye = Vec3(glm::inverse(draw.model) * glm::vec4(view.position, 1));
    std::uint32_t first = 0, count = 0;
    for (int facing = 0; facing < kFacings; ++facing) {
        const FacingGroup& group = groups[facing];
        std::uint32_t seen = SeenIndices(group, facing, eye);
        if (seen == 0) continue;
        // first and count are one pending run, relative to the submesh. A group that starts where
        // the run ends extends it into the same call; a gap has the run drawn first. After 6 seen
        // indices of a group of 9, the next group starts at 9, not 6, so it needs a call of its
        // own.
        if (count > 0 && first + count != group.first) DrawIndices(range.first + first, count), count = 0;
        if (count == 0) first = group.first;
        count += seen;
    }
    if (count > 0) DrawIndices(range.first + first, count);
}

void DrawOne(View& view, Draw& draw) {
    const Material& material = *draw.material;
    const Shader& shader = *material.shader();
    if (!draw.mesh->PrepareGpu()) return;
    Mesh::Range range = draw.mesh->range(draw.submesh);
    if (range.count == 0) return;
    bool lit = shader.lighting() == Shader::Lighting::Lit;
    // Additive light fades to nothing in the fog rather than to its colour, so it goes without.
    bool fog = shader.fog() && RenderSettings::fog && shader.blend() != Shader::Blend::Additive;
    const SurfaceProgram& program = Surface(lit, fog, shader.blend() == Shader::Blend::Cutout);
    if (!program.name) return;
    UseProgram(view, program, lit, fog);
    glUniformMatrix4fv(program.model, 1, GL_FALSE, &draw.model[0][0]);
    if (lit) {
        // The inverse transpose keeps normals at right angles to the surface under uneven scaling,
        // where the model matrix would tilt them. The shader normalises them.
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(draw.model)));
        glUniformMatrix3fv(program.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
        if (!view.pointLights.empty() && view.mostPointLights > 0) SetPointLights(program, view, draw.bounds);
    }
    if (std::exchange(view.material, &material) != &material) SetMaterial(program, material);
    SetBlend(view, shader.blend());
    SetCulling(view, !draw.twoSided);
    glBindVertexArray(draw.mesh->vertexArray());
    DrawFacing(view, draw, range);
}

void DrawSky(View& view, Material& sky) {
    const SkyProgram& program = Sky();
    if (!program.name) return;
    glUseProgram(program.name);
    view.program = program.name;
    glUniform3fv(program.forward, 1, &view.forward.x);
    glUniform3fv(program.right, 1, &view.skyRight.x);
    glUniform3fv(program.up, 1, &view.skyUp.x);
    Vec3 top = Rgb(sky.color("top")), horizon = Rgb(sky.color("horizon")), bottom = Rgb(sky.color("bottom"));
    glUniform3fv(program.top, 1, &top.x);
    glUniform3fv(program.horizon, 1, &horizon.x);
    glUniform3fv(program.bottom, 1, &bottom.x);
    SetBlend(view, Shader::Blend::Opaque);
    SetCulling(view, false);
    glDepthMask(GL_FALSE);
    // The vertex shader makes its corners from gl_VertexID, so no vertex array is needed. They lie
    // at depth 1, which passes GL_LEQUAL only where the depth is still at its cleared 1.
    glBindVertexArray(0);
    glDrawArrays(GL_TRIANGLES, 0, kSkyVertices);
}

void Clear(const Camera& camera, bool drawsSky) {
    GLbitfield bits = 0;
    if (camera.clear == Camera::Clear::Sky || camera.clear == Camera::Clear::Color) {
        Color color = drawsSky ? RenderSettings::fogColor : camera.background;
        glClearColor(color.r, color.g, color.b, color.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (camera.clear != Camera::Clear::Nothing) bits |= GL_DEPTH_BUFFER_BIT;
    // glClear obeys the depth mask, so with writes left off the depth would not be cleared.
    glDepthMask(GL_TRUE);
    if (bits) glClear(bits);
}

std::vector<Draw> Collect(const Camera& camera, const Frustum& frustum) {
    std::vector<Draw> draws;
    for (Renderer* renderer : render::LiveRenderers()) {
        if (!(camera.cullingMask >> renderer->object()->layer() & 1)) continue;
        if (!frustum.Intersects(renderer->worldBounds())) continue;
        renderer->Collect(camera, draws);
    }
    return draws;
}

}  // namespace

const std::vector<Camera*>& LiveCameras() { return cameras; }
void JoinCameras(Camera* camera) { cameras.push_back(camera); }
void LeaveCameras(Camera* camera) { std::erase(cameras, camera); }
void JoinLights(Light* light) { lights.push_back(light); }
void LeaveLights(Light* light) { std::erase(lights, light); }

namespace {

View MakeView(const Camera& camera) {
    View view;
    view.view = camera.viewMatrix();
    view.viewProjection = camera.projectionMatrix() * view.view;
    view.position = camera.object()->position();
    view.forward = camera.object()->forward();
    // A field of view of 60 degrees gives tan(30) = 0.577, and at an aspect of 2 a half width of
    // 1.155. The clamp keeps clear of 180 degrees, where the tangent grows without limit.
    float halfHeight = std::tan(Clamp(camera.fieldOfView, 1e-3f, 179.f) * kDegToRad / 2);
    view.skyUp = camera.object()->up() * halfHeight;
    view.skyRight = camera.object()->right() * (halfHeight * camera.aspect());
    view.sun = FindSun();
    view.pointLights = PointLights();
    view.mostPointLights = Clamp(Quality::current().pointLights, 0, kMostPointLights);
    return view;
}

// Opaque things front to back, so that the depth test spares the pixels behind them; blended ones back to front.
void Sort(std::vector<Draw>& draws, const View& view, std::vector<Sorted>& opaque, std::vector<Sorted>& transparent) {
    for (Draw& draw : draws) {
        if (!draw.material || !draw.mesh) continue;
        float distance = glm::dot(draw.bounds.center() - view.position, view.forward);
        auto& list = draw.material->shader()->transparent() ? transparent : opaque;
        // Points into draws, which must not grow or move while the lists are in use.
        list.push_back({&draw, distance, list.size()});
    }
    std::sort(opaque.begin(), opaque.end(), [](const Sorted& a, const Sorted& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
    });
    std::sort(transparent.begin(), transparent.end(), [](const Sorted& a, const Sorted& b) {
        return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
    });
}

/// Into the bound target of that size in pixels.
void DrawCamera(Camera& camera, Vec2Int target) {
    // Turns the camera's own pixels into those of the target: with a camera size of 1920x1080
    // drawn into 960x540 both scales are 0.5.
    Vec2 scale = Vec2(target) / Vec2(camera.targetSize());
    Rect rect = camera.pixelRect();
    // The rectangle counts from the top and GL from the bottom. In a target 1000 high at scale 1,
    // y = 100 and height = 300 give 1000 - 400 = 600.
    int x = RoundToInt(rect.x * scale.x), y = RoundToInt(target.y - (rect.y + rect.height) * scale.y);
    int width = RoundToInt(rect.width * scale.x), height = RoundToInt(rect.height * scale.y);
    if (width <= 0 || height <= 0) return;
    glViewport(x, y, width, height);
    // The viewport does not limit glClear, the scissor does; without it one camera's clear would
    // wipe the others' rectangles.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
    Material* sky = camera.clear == Camera::Clear::Sky ? RenderSettings::skybox.get() : nullptr;
    Clear(camera, sky != nullptr);

    View view = MakeView(camera);
    std::vector<Draw> draws = Collect(camera, Frustum::FromMatrix(view.viewProjection));
    std::vector<Sorted> opaque, transparent;
    Sort(draws, view, opaque, transparent);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDepthMask(GL_TRUE);
    for (Sorted& sorted : opaque) DrawOne(view, *sorted.draw);
    // After the opaque things, so that the depth test spares the covered pixels.
    if (sky) DrawSky(view, *sky);
    // Blended things are tested against the opaque depth but write none, so they do not hide each
    // other.
    glDepthMask(GL_FALSE);
    for (Sorted& sorted : transparent) DrawOne(view, *sorted.draw);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

std::vector<Camera*> CamerasInOrder() {
    std::vector<Camera*> ordered = cameras;
    std::sort(ordered.begin(), ordered.end(), [](Camera* a, Camera* b) {
        // Cameras that draw into textures go first, so that the ones for the screen can show this
        // frame's result. The id settles equal depths, which keeps the order the same from frame
        // to frame.
        bool aToScreen = !a->targetTexture, bToScreen = !b->targetTexture;
        if (aToScreen != bToScreen) return bToScreen;
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->instanceId() < b->instanceId();
    });
    return ordered;
}

void ClearBound(Vec2Int size) {
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void DrawScene() {
    Vec2Int size = Window::Instance().size();
    // Fails when the window has no area; then no camera draws, not even into a texture.
    if (!frame.Prepare(size, false)) return;
    frameDrawn = true;
    float scale = Quality::drawnScale();
    Vec2Int scaledSize = glm::max(Vec2Int(glm::round(Vec2(size) * scale)), Vec2Int{1});
    bool scaled = scaledSize != size && scaledScene.Prepare(scaledSize, false);
    frame.Bind();
    ClearBound(size);
    if (scaled) {
        scaledScene.Bind();
        ClearBound(scaledSize);
    }
    for (Camera* camera : CamerasInOrder()) {
        Vec2Int target = scaled ? scaledSize : size;
        if (camera->targetTexture) {
            if (!camera->targetTexture->BindAsTarget()) continue;
            target = camera->targetTexture->size();
        } else {
            (scaled ? scaledScene : frame).Bind();
        }
        DrawCamera(*camera, target);
    }
    if (scaled) {
        // Stretches the colour to full size, so the interface is then drawn over it at the
        // window's own resolution. Depth stays behind.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scaledScene.name());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame.name());
        glBlitFramebuffer(0, 0, scaledSize.x, scaledSize.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    frame.Bind();
}

void DrawPhase() {
    if (gl::Available()) EnsureSceneDrawn();
}

const FrameHook startPass(FramePhase::Settle, [] {
    sceneDrawn = false;
    ResetCanvasClip();
});
const FrameHook draw(FramePhase::Draw, &DrawPhase);

}  // namespace

namespace {

// A fault of the drawing layer shows here rather than as a wrong picture.
void ReportGlErrors() {
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        LogError("GL reports error {:#x} in drawing", error);
    }
}

}  // namespace

void EnsureSceneDrawn() {
    if (sceneDrawn || !gl::Available()) return;
    // Set first, so that a call made while the scene is being drawn returns at once.
    sceneDrawn = true;
    DrawScene();
    ReportGlErrors();
}

bool BindFrame() {
    if (!frame.valid()) return false;
    frame.Bind();
    return true;
}

void FinishFrame() {
    if (!gl::Available()) return;
    FlushCanvas();
    ReportGlErrors();
}

void CopyFrameToScreen(Vec2Int size) {
    if (!frame.valid()) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.name());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    Vec2Int from = frame.size();
    glBlitFramebuffer(0, 0, from.x, from.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<std::uint8_t> ReadFrame(Vec2Int& size) {
    FinishFrame();
    if (!frameDrawn || !frame.valid()) return {};
    size = frame.size();
    std::vector<std::uint8_t> bottomUp(std::size_t(size.x) * size.y * 4);
    frame.Bind();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> rows(bottomUp.size());
    std::size_t row = std::size_t(size.x) * 4;
    // GL's first row is the lowest: of 3 rows, output row 0 is copied from row 2.
    for (int y = 0; y < size.y; ++y) std::copy_n(&bottomUp[(size.y - 1 - y) * row], row, &rows[y * row]);
    return rows;
}

void WaitForGpu() {
    if (gl::Available()) glFinish();
}

void ReleaseFrameTargets() {
    // To be called while the context lives, since Release deletes names only in the context that
    // made them. The cleared flags let the scene be drawn anew afterwards.
    ReleaseCanvas();
    frame.Release();
    scaledScene.Release();
    frameDrawn = false;
    sceneDrawn = false;
}

}  // namespace engine::render

namespace engine::gl {

std::uint32_t ContextGeneration() { return Window::Instance().contextGeneration(); }
bool Available() { return Window::Instance().isOpen(); }

}  // namespace engine::gl
