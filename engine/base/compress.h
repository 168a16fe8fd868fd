#pragma once

#include <optional>

#include "engine/base/bytes.h"

/// Deflate streams with a zlib or a gzip header.
namespace engine {

inline constexpr std::size_t kDefaultInflateLimit = 64 << 20;

Bytes Deflate(ByteView data);
Bytes Gzip(ByteView data);

/// Reads either header. Nothing when the stream is damaged, cut short or holds more than `limit` bytes.
std::optional<Bytes> Inflate(ByteView data, std::size_t limit = kDefaultInflateLimit);

}  // namespace engine
