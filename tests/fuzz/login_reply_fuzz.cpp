// Feeds arbitrary bytes to the login reply's reader: every input must end in a merged table or a logged failure,
// never a read past the end. A reply that was read must write back as one JSON segment that reads the same.
// An input whose first byte is odd has the digest after each of its JSON segments made right before it is read, so
// that the merging of segments is reached too and not only the digest check; the rest is the reply.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/base/log.h"
#include "services/wire/reply_container.h"
#include "services/wire/signature.h"

namespace {

constexpr std::string_view kKey = "00112233445566778899aabbccddeeff";
constexpr std::size_t kLengthSize = 4;
constexpr std::size_t kDigestSize = 32;

/// Walks the segments as the reader does and writes each JSON segment's digest where it fits.
void SignJsonSegments(engine::Bytes& reply) {
    std::size_t offset = 0;
    while (offset + kLengthSize < reply.size()) {
        std::uint32_t length = 0;
        for (std::size_t i = 0; i < kLengthSize; ++i) length |= std::uint32_t{reply[offset + i]} << (8 * i);
        std::size_t start = offset + kLengthSize;
        if (length > reply.size() - start) return;
        std::string_view text = engine::AsText(engine::ByteView(reply).subspan(start, length));
        offset = start + length;
        if (text.empty() || text.front() != '{') continue;
        if (kDigestSize > reply.size() - offset) return;
        std::string digest = services::wire::KeyedDigest(text, kKey);
        std::copy(digest.begin(), digest.end(), reply.begin() + static_cast<std::ptrdiff_t>(offset));
        offset += kDigestSize;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (engine::SetPrintedLogLevel(engine::LogLevel::Error), true);
    (void)quiet;
    if (size == 0) return 0;
    engine::Bytes reply(data + 1, data + size);
    if (data[0] & 1) SignJsonSegments(reply);
    std::optional<engine::Value> merged = services::wire::ReadLoginReply(reply, kKey);
    if (!merged) return 0;
    services::wire::ReplyContainerWriter writer{std::string(kKey)};
    writer.AddJson(*merged);
    std::optional<engine::Value> again = services::wire::ReadLoginReply(writer.bytes(), kKey);
    if (!again || *again != *merged) std::abort();
    return 0;
}
