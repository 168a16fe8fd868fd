#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/bytes.h"
#include "engine/base/value.h"

/// The login reply: segments one after another, each a signed 32-bit little-endian length and that many bytes of
/// UTF-8 text. A text that begins with "{" is a JSON object and is followed by 32 characters of digest, the keyed
/// digest of the text; one that begins with "<" is the backend's RSA public key; any other is a setting, a name, one
/// space and a value.
namespace services::wire {

class ReplyContainerWriter {
public:
    explicit ReplyContainerWriter(std::string signingKey) : signingKey(std::move(signingKey)) {}

    /// `object` must be a table.
    void AddJson(const engine::Value& object);
    void AddPublicKey(std::string_view xml);
    void AddSetting(std::string_view name, std::string_view value);

    const engine::Bytes& bytes() const { return bytes_; }

private:
    void AddSegment(std::string_view text);

    std::string signingKey;
    engine::Bytes bytes_;
};

/// The segment texts in order. Nothing, with the fault logged, for a reply shorter than one length, a negative length,
/// a segment or digest that runs past the end, or a digest that does not match. Fewer than five bytes after the last
/// segment are ignored.
std::optional<std::vector<std::string>> SplitReplyContainer(engine::ByteView reply, std::string_view signingKey);

/// One table from the segments: a JSON member or a setting is taken only when its name is not there yet, the last
/// public key becomes the text member "pub", and a setting named "eval" is dropped. Nothing, with the fault logged,
/// when a JSON segment does not parse as an object or the result lacks the price list "price".
std::optional<engine::Value> MergeReplySegments(const std::vector<std::string>& segments);

/// Both of the above.
std::optional<engine::Value> ReadLoginReply(engine::ByteView reply, std::string_view signingKey);

}  // namespace services::wire
