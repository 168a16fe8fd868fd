#pragma once

#include <cstdint>

#include "engine/render/gpu/gl.h"

/// The GL programs of the drawing layer, compiled at their first use in a context. Internal.
namespace engine::render {

inline constexpr int kMostPointLights = 4;

struct SurfaceProgram {
    GLuint name = 0;
    GLint model, viewProjection, normalMatrix, textureTransform, color, paint, cutoff, fogColor, fogParameters, view;
    GLint ambient, sunDirection, sunColor, pointPositions, pointColors, pointCount;
};

inline constexpr int kSkyVertices = 8 * 16 * 6;  // the grid of the sky's vertex shader

struct SkyProgram {
    GLuint name = 0;
    GLint forward, right, up, top, horizon, bottom;
};

struct CanvasProgram {
    GLuint name = 0;
    GLint screenSize;
};

/// For the lit or unlit shader, with or without fog and cut-out. Null name when it does not compile.
const SurfaceProgram& Surface(bool lit, bool fog, bool cutout);
const SkyProgram& Sky();
const CanvasProgram& CanvasShader();
/// A one-pixel white texture, for materials without one.
GLuint WhiteTexture();

}  // namespace engine::render
