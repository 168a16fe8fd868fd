#include "game/core/velk_stream.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

TEST(VelkStreamTest, ReadsAndWritesBytesWithinItsBufferOnly) {
    VelkStream written;
    for (int value : {1, 2, 0x1ff, 4, 5}) written.WriteByte(value);
    EXPECT_EQ(written.Length(), 5);
    EXPECT_EQ(written.ToArray(), (engine::Bytes{1, 2, 0xff, 4, 5}));

    VelkStream read({7, 200});
    EXPECT_EQ(read.ReadByte(), 7);
    EXPECT_EQ(read.ReadByte(), 200);
    EXPECT_THROW(read.ReadByte(), std::out_of_range);
    EXPECT_THROW(read.WriteByte(1), std::out_of_range);
    EXPECT_EQ(read.Length(), 2);

    VelkStream empty(engine::Bytes{});
    EXPECT_THROW(empty.ReadByte(), std::out_of_range);
}

}  // namespace
}  // namespace velk
