/*
 * Checks the in-memory streams: BMallocIO, which grows as needed, BMemoryIO, which stays inside a
 * buffer the caller owns, and what BPositionIO supplies to a subclass. Reads and writes at an
 * offset are tested beside those that use and move the current position. Much of it concerns the
 * edges: gaps, shrinking, short transfers and offsets out of range.
 */
#include <DataIO.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string
Contents(const BMallocIO& io)
{
	// The length is passed along because the data may hold zero bytes and need not end in one.
	return std::string(static_cast<const char*>(io.Buffer()), io.BufferLength());
}

}


TEST(MallocIOTest, GrowsAcrossBlocksAndKeepsEveryByte)
{
	BMallocIO io;
	// Smaller than any chunk written below ("chunk0;" has 7 bytes), so single writes cross block
	// borders.
	io.SetBlockSize(4);
	std::string expected;
	for (int i = 0; i < 50; i++) {
		const std::string chunk = "chunk" + std::to_string(i) + ";";
		ASSERT_EQ(io.Write(chunk.data(), chunk.size()), ssize_t(chunk.size()));
		expected += chunk;
	}
	EXPECT_EQ(Contents(io), expected);
	EXPECT_EQ(io.Position(), off_t(expected.size()));
	off_t size = 0;
	ASSERT_EQ(io.GetSize(&size), B_OK);
	EXPECT_EQ(size, off_t(expected.size()));

	char head[6] = {};
	ASSERT_EQ(io.Seek(0, SEEK_SET), 0);
	ASSERT_EQ(io.Read(head, 5), 5);
	EXPECT_STREQ(head, "chunk");
	EXPECT_EQ(io.Position(), 5);
}


TEST(MallocIOTest, GapsReadAsZerosEvenAfterShrinking)
{
	BMallocIO io;
	ASSERT_EQ(io.WriteAt(0, "abcdefgh", 8), 8);
	ASSERT_EQ(io.SetSize(2), B_OK);
	EXPECT_EQ(Contents(io), "ab");

	// The old bytes "cdef" must not come back in the gap.
	ASSERT_EQ(io.WriteAt(6, "XY", 2), 2);
	EXPECT_EQ(Contents(io), std::string("ab\0\0\0\0XY", 8));

	ASSERT_EQ(io.SetSize(10), B_OK);
	EXPECT_EQ(Contents(io), std::string("ab\0\0\0\0XY\0\0", 10));
}


TEST(MallocIOTest, ReadsAndSeeksStayInsideTheData)
{
	BMallocIO io;
	ASSERT_EQ(io.Write("0123456789", 10), 10);
	char buffer[16];
	// Two of the ten bytes lie at or after offset 8. Reading at or past the end gives 0 and is not
	// an error, but a negative offset is.
	EXPECT_EQ(io.ReadAt(8, buffer, sizeof(buffer)), 2);
	EXPECT_EQ(io.ReadAt(10, buffer, sizeof(buffer)), 0);
	EXPECT_EQ(io.ReadAt(100, buffer, sizeof(buffer)), 0);
	EXPECT_EQ(io.ReadAt(-1, buffer, sizeof(buffer)), B_BAD_VALUE);
	EXPECT_EQ(io.WriteAt(-1, "x", 1), B_BAD_VALUE);
	EXPECT_EQ(io.SetSize(-1), B_BAD_VALUE);

	// These run in order, each from the position the one before left: 3, then 3 + 2 = 5, then 10 -
	// 1 = 9, then 10 + 5 = 15. Seeking past the end is allowed, but 15 - 20 would be negative and
	// is refused.
	const struct {
		off_t offset;
		uint32 mode;
		off_t expected;
	} seeks[] = {
		{3, SEEK_SET, 3},
		{2, SEEK_CUR, 5},
		{-1, SEEK_END, 9},
		{5, SEEK_END, 15},
		{-20, SEEK_CUR, B_BAD_VALUE},
		{0, 77, B_BAD_VALUE},
	};
	for (const auto& seek : seeks)
		EXPECT_EQ(io.Seek(seek.offset, seek.mode), seek.expected) << seek.offset << "/" << seek.mode;
	// Failed seeks leave the position where the last good one put it.
	EXPECT_EQ(io.Position(), 15);
	EXPECT_EQ(io.Read(buffer, 1), 0);
}


TEST(MemoryIOTest, NeverWritesPastTheBuffer)
{
	// The stream is told of 16 bytes only; the last 8 keep their 'G' unless a write runs over.
	char storage[24];
	memset(storage, 'G', sizeof(storage));
	BMemoryIO io(static_cast<void*>(storage), 16);

	const char text[] = "0123456789abcdefghij";
	EXPECT_EQ(io.Write(text, 20), 16);
	EXPECT_EQ(io.Write(text, 1), 0);
	EXPECT_EQ(io.WriteAt(100, text, 1), 0);
	// One byte fits at offset 15, so the 'f' from the first write becomes '0'.
	EXPECT_EQ(io.WriteAt(15, text, 4), 1);
	EXPECT_EQ(io.WriteAt(-1, text, 1), B_BAD_VALUE);
	EXPECT_EQ(io.SetSize(17), B_NO_MEMORY);
	EXPECT_EQ(std::string(storage, 16), "0123456789abcde0");
	EXPECT_EQ(std::string(storage + 16, 8), "GGGGGGGG");

	size_t written = 0;
	ASSERT_EQ(io.Seek(12, SEEK_SET), 12);
	// From position 12 only 16 - 12 = 4 of the 8 bytes fit. They are written and counted even
	// though the call reports an error.
	EXPECT_EQ(io.WriteExactly(text, 8, &written), B_PARTIAL_WRITE);
	EXPECT_EQ(written, 4u);
	EXPECT_EQ(std::string(storage + 16, 8), "GGGGGGGG");
}


TEST(MemoryIOTest, SizeShrinksAndGrowsWithinTheBuffer)
{
	char storage[8];
	memcpy(storage, "abcdefgh", 8);
	BMemoryIO io(static_cast<void*>(storage), 8);
	ASSERT_EQ(io.SetSize(3), B_OK);

	char buffer[8] = {};
	EXPECT_EQ(io.ReadAt(0, buffer, sizeof(buffer)), 3);
	EXPECT_EQ(io.ReadAt(3, buffer, sizeof(buffer)), 0);

	// Writing beyond the size grows it; the gap reads as zeros, not as old bytes.
	ASSERT_EQ(io.WriteAt(5, "Z", 1), 1);
	off_t size = 0;
	ASSERT_EQ(io.GetSize(&size), B_OK);
	EXPECT_EQ(size, 6);
	EXPECT_EQ(std::string(storage, 6), std::string("abc\0\0Z", 6));
}


TEST(MemoryIOTest, ReadOnlyBufferRefusesChangesAndReadsExactly)
{
	const char storage[] = "const";
	// The cast to const void* picks the read-only constructor. The length 5 leaves out the
	// terminator.
	BMemoryIO io(static_cast<const void*>(storage), 5);
	EXPECT_EQ(io.Write("x", 1), B_NOT_ALLOWED);
	EXPECT_EQ(io.WriteAt(0, "x", 1), B_NOT_ALLOWED);
	EXPECT_EQ(io.SetSize(2), B_NOT_ALLOWED);
	EXPECT_STREQ(storage, "const");

	char buffer[8] = {};
	size_t read = 0;
	EXPECT_EQ(io.ReadExactly(buffer, 3, &read), B_OK);
	EXPECT_EQ(read, 3u);
	// Three of the five bytes are already read, so two are left. They are delivered and counted
	// along with the error.
	EXPECT_EQ(io.ReadExactly(buffer, 8, &read), B_PARTIAL_READ);
	EXPECT_EQ(read, 2u);
	EXPECT_EQ(std::string(buffer, 2), "st");
}


// A stream that leaves GetSize to BPositionIO.
class ForwardingIO : public BPositionIO {
public:
	ssize_t ReadAt(off_t position, void* buffer, size_t size) override
	{
		return fData.ReadAt(position, buffer, size);
	}
	ssize_t WriteAt(off_t position, const void* buffer, size_t size) override
	{
		return fData.WriteAt(position, buffer, size);
	}
	off_t Seek(off_t position, uint32 seekMode) override { return fData.Seek(position, seekMode); }
	off_t Position() const override { return fData.Position(); }

private:
	BMallocIO fData;
};


// GetSize and SetSize are not overridden in ForwardingIO, so the base class answers. It may have
// to seek to find the size, and must then return to position 2; changing the size is not supported
// there.
TEST(PositionIOTest, GetSizeLeavesThePositionAlone)
{
	ForwardingIO io;
	ASSERT_EQ(io.Write("0123456", 7), 7);
	ASSERT_EQ(io.Seek(2, SEEK_SET), 2);
	off_t size = 0;
	ASSERT_EQ(io.GetSize(&size), B_OK);
	EXPECT_EQ(size, 7);
	EXPECT_EQ(io.Position(), 2);
	EXPECT_EQ(io.SetSize(3), B_NOT_SUPPORTED);
	EXPECT_EQ(io.GetSize(NULL), B_BAD_VALUE);
}
