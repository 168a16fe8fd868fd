// Feeds arbitrary bytes to the map reader: every input must end in a world or a logged error, never a crash. An input
// whose first byte is odd is compressed before it is read, as map files are, so that the fuzzer reaches the reading
// of the body and not only the zlib check; the rest is the file, or the body.
#include <cstddef>
#include <cstdint>

#include "engine/base/compress.h"
#include "engine/base/log.h"
#include "game/world/map_reader.h"

namespace {

using namespace velk::map;

// Takes what a map item would of its record: as many bytes as its number says, so some read past the end.
class Items : public MapItems {
public:
    bool HasTemplate(int number) const override { return number < 120; }
    void CreateGameItem(int number, int, engine::Vec3Int, int id) override { made.push_back({id, number}); }
    void LoadRecord(int id, velk::VelkStream& record) override {
        for (auto [madeId, number] : made)
            if (madeId == id) return Read(record, number % 16);
    }
    void CreateFreeItem(int number, velk::VelkStream& record) override { Read(record, number % 16); }
    void CreateNewAA(const ActionAreaRecord&, int) override {}
    void SetTrigger(const TriggerRecord&, int) override {}
    void CreateNewWire(const WireRecord&, int) override {}

private:
    static void Read(velk::VelkStream& record, int count) {
        for (int i = 0; i < count; ++i) record.ReadByte();
    }
    std::vector<std::pair<int, int>> made;
};

const CubeTypes& Types() {
    static const CubeTypes types = [] {
        std::vector<BlockType> blocks(300);
        for (int type = 0; type < 300; ++type) blocks[type] = {type % 7 == 3 ? kItemKind : 0, type % 130 - 1, 0};
        return CubeTypes(std::move(blocks));
    }();
    return types;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (engine::SetPrintedLogLevel(engine::LogLevel::Error), true);
    (void)quiet;
    if (size == 0) return 0;
    engine::ByteView rest(data + 1, size - 1);
    Items items;
    if (data[0] & 1)
        ReadMap(engine::Deflate(rest), Types(), items);
    else
        ReadMap(rest, Types(), items);
    return 0;
}
