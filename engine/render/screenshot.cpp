/*
 * Reads the last frame back and saves it as a PNG. The image is encoded fully in memory first, so
 * a failed encoding never touches the file.
 */
#include "engine/render/screenshot.h"

#include <stb_image_write.h>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/render/frame_target.h"

namespace engine {

Color Picture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= size.x || y >= size.y) return kClear;
    // Four bytes a pixel, row by row: in a picture 10 wide, 3, 2 starts at byte (2 * 10 + 3) * 4 =
    // 92.
    const std::uint8_t* pixel = &rgba[(std::size_t(y) * size.x + x) * 4];
    return Color::FromBytes(pixel[0], pixel[1], pixel[2], pixel[3]);
}

Picture CaptureFrame() {
    Picture picture;
    picture.rgba = render::ReadFrame(picture.size);
    if (picture.rgba.empty()) picture.size = {};
    return picture;
}

bool SaveScreenshot(const std::filesystem::path& file) {
    Picture picture = CaptureFrame();
    if (picture.empty()) {
        LogError("There is no drawn frame for the screenshot {}", file.string());
        return false;
    }
    std::string png;
    // The encoder takes a plain function pointer, so the lambda captures nothing and finds its
    // string through the context.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
    };
    if (!stbi_write_png_to_func(append, &png, picture.size.x, picture.size.y, 4, picture.rgba.data(),
                                picture.size.x * 4)) {
        LogError("The screenshot {} cannot be encoded", file.string());
        return false;
    }
    return WriteFile(file, png);
}

}  // namespace engine
