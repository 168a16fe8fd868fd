#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace engine {

/// A picture: its pixels stay in memory, and go to the GPU when something draws with it. Loads a PNG of content or
/// of the baked folder by name. v runs upward.
class Texture {
public:
    enum class Filter { Point, Linear };
    enum class Wrap { Repeat, Clamp };

    /// `name` is a content name without ".png". Null, with an error logged, when the file is missing or unreadable.
    static std::shared_ptr<Texture> Load(std::string_view name);
    /// A PNG or JPEG file's bytes; `file` names it in the error logged when they are no picture, with null.
    static std::shared_ptr<Texture> FromImageBytes(std::string_view bytes, std::string_view file);
    /// The same for a picture from outside, which is refused, with an error logged, when it is larger than `largest`
    /// pixels along either side, before anything is decoded.
    static std::shared_ptr<Texture> FromImageBytes(std::string_view bytes, std::string_view file, int largest);
    /// Rows from the top, 4 bytes a pixel.
    static std::shared_ptr<Texture> FromPixels(Vec2Int size, std::vector<std::uint8_t> rgba);

    Texture() = default;
    Texture(const Texture&) = delete;
    ~Texture();

    Vec2Int size() const { return size_; }
    const std::vector<std::uint8_t>& pixels() const { return rgba; }
    /// Rewrites a region; the GPU copy follows at the next draw.
    void Update(Vec2Int at, Vec2Int size, const std::uint8_t* rgba);

    Filter filter = Filter::Point;
    Wrap wrap = Wrap::Repeat;

    std::uint32_t version() const { return version_; }
    /// The GL name, made or refreshed on the first use in a frame that draws.
    std::uint32_t GpuHandle();

private:
    friend class RenderTexture;

    Vec2Int size_{};
    std::vector<std::uint8_t> rgba;
    std::uint32_t version_ = 0;
    std::uint32_t uploadedVersion = 0;
    std::uint32_t handle = 0;
    std::uint32_t handleGeneration = 0;                   // of the context that made `handle`
    std::uint32_t (*external)(const Texture&) = nullptr;  // a render texture's colour, which lives on the GPU only
    const void* owner = nullptr;
};

}  // namespace engine
