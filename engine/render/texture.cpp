/*
 * Makes textures from image files or raw pixels, keeps the pixels in memory and sends them to the
 * GPU only when a handle is asked for. The loading functions end in FromPixels, which sets size,
 * pixels and version together. Update changes the memory alone and raises the version; GpuHandle
 * compares it with the version last uploaded and sends the whole picture again when they differ.
 * The copy in memory also lets a texture be rebuilt after its GL context is replaced.
 */
#include "engine/render/texture.h"

#include <stb_image.h>

#include <cstring>

#include "engine/assets/content.h"
#include "engine/base/log.h"
#include "engine/render/gpu/gl.h"

namespace engine {

std::shared_ptr<Texture> Texture::Load(std::string_view name) {
    std::string file = std::string(name) + ".png";
    std::optional<std::string> bytes = ReadContentFile(file);
    if (!bytes) {
        LogError("There is no texture \"{}\"", name);
        return nullptr;
    }
    return FromImageBytes(*bytes, file);
}

std::shared_ptr<Texture> Texture::FromImageBytes(std::string_view bytes, std::string_view file) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* decoded = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                             static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!decoded) {
        LogError("The texture \"{}\" cannot be read: {}", file, stbi_failure_reason());
        return nullptr;
    }
    std::vector<std::uint8_t> rgba(decoded, decoded + std::size_t(width) * height * 4);
    stbi_image_free(decoded);
    return FromPixels({width, height}, std::move(rgba));
}

std::shared_ptr<Texture> Texture::FromImageBytes(std::string_view bytes, std::string_view file, int largest) {
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &width,
                               &height, &channels)) {
        LogError("The texture \"{}\" cannot be read: {}", file, stbi_failure_reason());
        return nullptr;
    }
    if (width > largest || height > largest) {
        LogError("The texture \"{}\" of {}x{} pixels is larger than {} along a side", file, width, height, largest);
        return nullptr;
    }
    return FromImageBytes(bytes, file);
}

std::shared_ptr<Texture> Texture::FromPixels(Vec2Int size, std::vector<std::uint8_t> rgba) {
    auto texture = std::make_shared<Texture>();
    // A buffer of the wrong length gives an empty 0x0 texture rather than null, and GpuHandle
    // answers 0 for it. A 2x2 picture needs exactly 16 bytes.
    if (size.x < 0 || size.y < 0 || rgba.size() != std::size_t(size.x) * size.y * 4) {
        LogError("A texture of {}x{} pixels cannot hold {} bytes", size.x, size.y, rgba.size());
        return texture;
    }
    texture->size_ = size;
    texture->rgba = std::move(rgba);
    texture->version_ = 1;
    return texture;
}

Texture::~Texture() {
    // Names die with their context, and a new one may have given the same number to another
    // texture, which this must not delete.
    if (handle && !external && handleGeneration == gl::ContextGeneration()) glDeleteTextures(1, &handle);
}

void Texture::Update(Vec2Int at, Vec2Int size, const std::uint8_t* source) {
    if (at.x < 0 || at.y < 0 || size.x < 0 || size.y < 0 || at.x + size.x > size_.x || at.y + size.y > size_.y) {
        return LogError("A region of {}x{} at ({}, {}) lies outside a texture of {}x{}", size.x, size.y, at.x, at.y,
                        size_.x, size_.y);
    }
    for (int row = 0; row < size.y; ++row) {
        // Source rows are packed without gaps, while the target advances by a whole texture row.
        // For a region at (2, 1) in a texture 8 pixels wide, the first row lands at byte (1 * 8 +
        // 2) * 4 = 40.
        std::memcpy(&rgba[(std::size_t(at.y + row) * size_.x + at.x) * 4], source + std::size_t(row) * size.x * 4,
                    std::size_t(size.x) * 4);
    }
    ++version_;
}

// GL's first row is the bottom one, where v is 0: the rows go up reversed.
std::uint32_t Texture::GpuHandle() {
    if (external) return external(*this);
    if (!gl::Available() || size_.x == 0 || size_.y == 0) return 0;
    if (handleGeneration != gl::ContextGeneration()) handle = 0;
    bool fresh = handle == 0;
    if (fresh) {
        glGenTextures(1, &handle);
        handleGeneration = gl::ContextGeneration();
    }
    glBindTexture(GL_TEXTURE_2D, handle);
    // A name just made has no pixels even if this version was uploaded to an earlier context, so
    // the versions alone cannot decide.
    if (fresh || uploadedVersion != version_) {
        std::vector<std::uint8_t> flipped(rgba.size());
        std::size_t row = std::size_t(size_.x) * 4;
        for (int y = 0; y < size_.y; ++y) std::memcpy(&flipped[y * row], &rgba[(size_.y - 1 - y) * row], row);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size_.x, size_.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
        uploadedVersion = version_;
    }
    GLint filtering = filter == Filter::Point ? GL_NEAREST : GL_LINEAR;
    GLint wrapping = wrap == Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // Set on each call, so a change of filter or wrap needs no new upload. GL's default minifying
    // filter expects mipmaps, and none are made here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filtering);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filtering);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapping);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapping);
    return handle;
}

}  // namespace engine
