/*
 * Writes values into a byte stream and reads them back, checking the exact layout in between.
 * Reading and writing share the limits of the buffer, and passing its end throws
 * std::out_of_range.
 */
#include "game/core/velk_stream.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

TEST(VelkStreamTest, ReadsAndWritesBytesWithinItsBufferOnly) {
    VelkStream written;
    // Just the low byte is stored, so 0x1ff becomes 0xff.
    for (int value : {1, 2, 0x1ff, 4, 5}) written.WriteByte(value);
    EXPECT_EQ(written.Length(), 5);
    EXPECT_EQ(written.ToArray(), (engine::Bytes{1, 2, 0xff, 4, 5}));

    VelkStream read({7, 200});
    EXPECT_EQ(read.ReadByte(), 7);
    EXPECT_EQ(read.ReadByte(), 200);
    EXPECT_THROW(read.ReadByte(), std::out_of_range);
    // A stream built from bytes has a fixed size, so writing at its end throws and leaves the
    // length at 2.
    EXPECT_THROW(read.WriteByte(1), std::out_of_range);
    EXPECT_EQ(read.Length(), 2);

    VelkStream empty(engine::Bytes{});
    EXPECT_THROW(empty.ReadByte(), std::out_of_range);
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

TEST(VelkStreamTest, ShortsAreLowByteFirstAndTextsUtf16WithTheirLength) {
    VelkStream out;
    out.WriteShort(0x1234);
    out.WriteString("ab");
    out.WriteString("");
    out.WriteString("Zoë");
    // The length before a text is a short that counts UTF-16 units: 3 for Zoë, although its UTF-8
    // form has four bytes. An empty text is a length of zero alone.
    EXPECT_EQ(out.ToArray(), (engine::Bytes{0x34, 0x12, 2, 0, 'a', 0, 'b', 0, 0, 0, 3, 0, 'Z', 0, 'o', 0, 0xEB, 0}));
    VelkStream in(out.ToArray());
    EXPECT_EQ(in.ReadShort(), 0x1234);
    EXPECT_EQ(in.ReadString(), "ab");
    EXPECT_EQ(in.ReadString(), "");
    EXPECT_EQ(in.ReadString(), "Zoë");
    EXPECT_THROW(in.ReadShort(), std::out_of_range);
}

}  // namespace
}  // namespace velk
