// Feeds arbitrary bytes to the value serializer: every input must end in a value or a logged error, never a crash. A
// value that was read must write back to bytes that read as the same value, which writes back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/base/log.h"
#include "game/net/value_serializer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (engine::SetPrintedLogLevel(engine::LogLevel::Error), true);
    (void)quiet;
    auto value = velk::SimpleValueSerialize::Deserialize({data, size});
    if (!value) return 0;
    auto bytes = velk::SimpleValueSerialize::Serialize(*value);
    if (!bytes) std::abort();
    auto again = velk::SimpleValueSerialize::Deserialize(*bytes);
    // Bytes, not values, are compared, so that a NaN read twice counts as the same.
    if (!again || velk::SimpleValueSerialize::Serialize(*again) != bytes) std::abort();
    return 0;
}
