#pragma once

// The one place that names the GL ES 3 headers for the drawing layer. Only .cpp files of engine/render include it.
#include <GLES3/gl3.h>

#include <cstdint>

namespace engine::gl {

/// Grows whenever a new context is made, so that names made in an old one are known to be gone.
std::uint32_t ContextGeneration();
/// A GL context is current on this thread.
bool Available();

}  // namespace engine::gl
