/*
 * Builds the GL programs for surfaces, the sky and the canvas from the GLSL text held here, and a
 * white texture beside them. An accessor keeps its result in a static PerContext, which runs the
 * maker at the first use and again once the context generation has changed. Link compiles both
 * stages behind a common head of defines, so that one surface source serves every mix of light,
 * fog and cut-out. Callers need a current context, and a program's name is 0 when it could not be
 * built.
 */
#include "engine/render/gpu/programs.h"

#include <map>
#include <string>
#include <tuple>

#include "engine/base/log.h"

namespace engine::render {
namespace {

// Light and fog are worked out per vertex, so that the fragment shaders stay short on the software renderer. Fog
// runs on the depth in view, which interpolates exactly over a large triangle.
constexpr const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat4 uView;
uniform mat3 uNormalMatrix;
uniform vec4 uTextureTransform;
uniform vec4 uColor;
uniform vec4 uPaint;
out vec2 vUv;
out vec4 vColor;
#ifdef LIT
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec4 uPointPositions[4];
uniform vec3 uPointColors[4];
uniform int uPointCount;
#endif
#ifdef FOG
uniform vec3 uFogParameters;
out float vFog;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    vUv = aUv * uTextureTransform.xy + uTextureTransform.zw;
    // A paint is laid over the vertex colours by its alpha, in their brightness, so that a model keeps its shading.
    float shade = 0.45 + 0.9 * dot(aColor.rgb, vec3(0.3, 0.59, 0.11));
    vec4 color = vec4(mix(aColor.rgb, uPaint.rgb * shade, uPaint.a), aColor.a) * uColor;
#ifdef LIT
    vec3 normal = normalize(uNormalMatrix * aNormal);
    vec3 light = uAmbient + uSunColor * max(dot(normal, -uSunDirection), 0.0);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 toLight = uPointPositions[i].xyz - world.xyz;
        float distance2 = dot(toLight, toLight);
        float falloff = max(1.0 - distance2 * uPointPositions[i].w, 0.0);
        float facing = max(dot(normal, toLight * inversesqrt(max(distance2, 1e-6))), 0.0);
        light += uPointColors[i] * (falloff * falloff * facing);
    }
    color.rgb *= light;
#endif
#ifdef FOG
    // Linear fog is left unclamped here, so that it interpolates exactly; the fragment clamps it.
    float depth = -(uView * world).z;  // signed, so that a vertex behind the camera still interpolates right
    vFog = uFogParameters.z > 0.0 ? exp(-uFogParameters.z * depth) : depth * uFogParameters.x + uFogParameters.y;
#endif
    vColor = color;
}
)";

// The fog factor is the share of the surface's own colour: 1 leaves it as it is, 0.25 keeps a
// quarter and takes three quarters from the fog. Alpha is not fogged, and a cut-out pixel is
// dropped before it can write depth.
constexpr const char* kSurfaceFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uCutoff;
#ifdef FOG
in float vFog;
uniform vec3 uFogColor;
#endif
out vec4 fragColor;
void main() {
    vec4 color = texture(uTexture, vUv) * vColor;
#ifdef CUTOUT
    if (color.a < uCutoff) discard;
#endif
#ifdef FOG
    color.rgb = mix(uFogColor, color.rgb, clamp(vFog, 0.0, 1.0));
#endif
    fragColor = color;
}
)";

// A grid over the whole target at the far plane, coloured per vertex: the gradient is smooth enough at this size,
// and a full-screen layer costs no more than its fill.
constexpr const char* kSkyVertex = R"(
const int kColumns = 8;
const int kRows = 16;
uniform vec3 uForward;
uniform vec3 uRight;  // as long as half the view is wide at a distance of 1
uniform vec3 uUp;     // as long as half the view is high at a distance of 1
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec3 vColor;
void main() {
    const ivec2 corners[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(1, 1), ivec2(0, 0), ivec2(1, 1), ivec2(0, 1));
    int cell = gl_VertexID / 6;
    ivec2 at = ivec2(cell % kColumns, cell / kColumns) + corners[gl_VertexID - cell * 6];
    vec2 point = vec2(at) / vec2(kColumns, kRows) * 2.0 - 1.0;
    gl_Position = vec4(point, 1.0, 1.0);
    float height = normalize(uForward + point.x * uRight + point.y * uUp).y;
    vColor = height > 0.0 ? mix(uHorizon, uTop, sqrt(height)) : mix(uHorizon, uBottom, sqrt(-height));
}
)";

constexpr const char* kSkyFragment = R"(
precision mediump float;
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// Positions are pixels from the top left with y down, turned into clip space with y up. On an
// 800x600 screen (400, 150) gives x = 400 / 800 * 2 - 1 = 0 and y = 1 - 150 / 600 * 2 = 0.5.
constexpr const char* kCanvasVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = vec4(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

constexpr const char* kCanvasFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Returns the shader even when it does not compile; linking it then fails, and Link turns that
// into the name 0.
GLuint CompileStage(GLenum stage, const std::string& source) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        LogError("A shader does not compile: {}", log);
    }
    return shader;
}

GLuint Link(const std::string& defines, const char* vertex, const char* fragment) {
    // GLSL wants the version line before all else, so it goes in front here, with the defines
    // between it and the source.
    std::string head = "#version 300 es\n" + defines;
    GLuint program = glCreateProgram();
    GLuint stages[] = {CompileStage(GL_VERTEX_SHADER, head + vertex),
                       CompileStage(GL_FRAGMENT_SHADER, head + fragment)};
    for (GLuint stage : stages) glAttachShader(program, stage);
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them once the program is deleted.
    for (GLuint stage : stages) glDeleteShader(stage);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        LogError("A shader does not link: {}", log);
        glDeleteProgram(program);
        return 0;
    }
    // glUniform1i writes to the program in use, hence the switch. The program stays in use
    // afterwards, so fetching one for the first time changes GL state, and a caller selects its
    // program after the fetch.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    return program;
}

// Programs are remade in a new context.
template <class Program>
struct PerContext {
    Program program;
    // 0 stands for never made, which relies on no live context having generation 0.
    std::uint32_t generation = 0;

    template <class Make>
    const Program& Get(Make make) {
        // The old value is overwritten without a delete, since its names went with the old
        // context. A failed program is kept like a good one, so its error is logged once per
        // context and not at every draw.
        if (generation != gl::ContextGeneration()) {
            program = make();
            generation = gl::ContextGeneration();
        }
        return program;
    }
};

}  // namespace

const SurfaceProgram& Surface(bool lit, bool fog, bool cutout) {
    // Map nodes stay where they are when others are added, so a reference handed out for one
    // variant outlives the making of the next.
    static std::map<std::tuple<bool, bool, bool>, PerContext<SurfaceProgram>> programs;
    return programs[{lit, fog, cutout}].Get([&] {
        // Lit with cut-out but no fog, for example, gives the LIT and CUTOUT lines, and the
        // shaders' fog parts fall away.
        std::string defines =
            std::string(lit ? "#define LIT\n" : "") + (fog ? "#define FOG\n" : "") + (cutout ? "#define CUTOUT\n" : "");
        SurfaceProgram p;
        p.name = Link(defines, kSurfaceVertex, kSurfaceFragment);
        // A uniform that a variant lacks gets location -1, which the glUniform calls ignore
        // without an error. So SetMaterial may set the cutoff in a program without CUTOUT.
        auto at = [&](const char* uniform) { return glGetUniformLocation(p.name, uniform); };
        p.model = at("uModel");
        p.viewProjection = at("uViewProjection");
        p.view = at("uView");
        p.normalMatrix = at("uNormalMatrix");
        p.textureTransform = at("uTextureTransform");
        p.color = at("uColor");
        p.paint = at("uPaint");
        p.cutoff = at("uCutoff");
        p.fogColor = at("uFogColor");
        p.fogParameters = at("uFogParameters");
        p.ambient = at("uAmbient");
        p.sunDirection = at("uSunDirection");
        p.sunColor = at("uSunColor");
        // The name of an array gives the location of its first element, from which glUniform4fv
        // fills up to kMostPointLights; the shader's arrays have the same length, 4.
        p.pointPositions = at("uPointPositions");
        p.pointColors = at("uPointColors");
        p.pointCount = at("uPointCount");
        return p;
    });
}

const SkyProgram& Sky() {
    static PerContext<SkyProgram> program;
    return program.Get([] {
        SkyProgram p;
        p.name = Link("", kSkyVertex, kSkyFragment);
        p.forward = glGetUniformLocation(p.name, "uForward");
        p.right = glGetUniformLocation(p.name, "uRight");
        p.up = glGetUniformLocation(p.name, "uUp");
        p.top = glGetUniformLocation(p.name, "uTop");
        p.horizon = glGetUniformLocation(p.name, "uHorizon");
        p.bottom = glGetUniformLocation(p.name, "uBottom");
        return p;
    });
}

const CanvasProgram& CanvasShader() {
    static PerContext<CanvasProgram> program;
    return program.Get([] {
        CanvasProgram p;
        p.name = Link("", kCanvasVertex, kCanvasFragment);
        p.screenSize = glGetUniformLocation(p.name, "uScreenSize");
        return p;
    });
}

// Sampling it gives 1 in each channel, so a shader's multiplication by the texture changes
// nothing. The call that makes it leaves it bound to the active texture unit.
GLuint WhiteTexture() {
    static PerContext<GLuint> texture;
    return texture.Get([] {
        GLuint name = 0;
        const std::uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        return name;
    });
}

}  // namespace engine::render
