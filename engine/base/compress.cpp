/*
 * Packs and unpacks whole buffers in memory with zlib, where the window size passed also selects
 * the header.
 */
#include "engine/base/compress.h"

#define ZLIB_CONST
#include <zlib.h>

namespace engine {
namespace {

// Added to the window size, these choose the header.
constexpr int kGzipHeader = 16;
constexpr int kEitherHeader = 32;

Bytes Compress(ByteView data, int windowBits) {
    z_stream stream{.next_in = data.data(), .avail_in = static_cast<uInt>(data.size())};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY);
    // Sized for the worst case, so the single deflate call below can finish the stream; the buffer
    // is then cut to what was written.
    Bytes packed(deflateBound(&stream, data.size()));
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

}  // namespace

Bytes Deflate(ByteView data) { return Compress(data, MAX_WBITS); }
Bytes Gzip(ByteView data) { return Compress(data, MAX_WBITS + kGzipHeader); }

// Unpacks in steps of 64 KiB and stops soon after passing the limit, so a small input cannot fill
// the memory. Input cut short makes inflate report an error for want of progress, and only a
// stream that reached its end is returned.
std::optional<Bytes> Inflate(ByteView data, std::size_t limit) {
    constexpr uInt kStep = 64 << 10;
    z_stream stream{.next_in = data.data(), .avail_in = static_cast<uInt>(data.size())};
    int status = inflateInit2(&stream, MAX_WBITS + kEitherHeader);
    Bytes unpacked;
    while (status == Z_OK && stream.total_out <= limit) {
        unpacked.resize(stream.total_out + kStep);
        stream.next_out = unpacked.data() + stream.total_out;
        stream.avail_out = kStep;
        status = inflate(&stream, Z_NO_FLUSH);
    }
    unpacked.resize(stream.total_out);
    inflateEnd(&stream);
    if (status != Z_STREAM_END || unpacked.size() > limit) return std::nullopt;
    return unpacked;
}

}  // namespace engine
