// Feeds arbitrary bytes to the login reply's reader: every input must end in a merged table or a logged failure,
// never a read past the end.
#include <cstddef>
#include <cstdint>

#include "engine/base/log.h"
#include "services/wire/reply_container.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (engine::SetPrintedLogLevel(engine::LogLevel::Error), true);
    (void)quiet;
    services::wire::ReadLoginReply({data, size}, "00112233445566778899aabbccddeeff");
    return 0;
}
