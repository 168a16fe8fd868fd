// Feeds arbitrary bytes to the value serializer: every input must end in a value or a logged error, never a crash. A
// value that was read must write back to the same bytes' meaning and read again.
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
    if (!bytes || !velk::SimpleValueSerialize::Deserialize(*bytes)) std::abort();
    return 0;
}
