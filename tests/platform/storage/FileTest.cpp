/*
 * Checks BFile's reading, writing, positions and open modes on real files in a temporary
 * directory. Results are confirmed in two ways: through the return values, which are byte counts,
 * positions or negative errors, and by reading the file again through a standard stream. The later
 * tests open one file by entry, ref and directory, and check what an unset file answers.
 */
#include "TempDirectory.h"

#include <Directory.h>
#include <Entry.h>
#include <File.h>

#include <gtest/gtest.h>

#include <stdio.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Reads through a standard stream so that the check does not depend on BFile. An empty file and
// one that cannot be opened both give an empty string.
std::string
contents(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	std::stringstream all;
	all << in.rdbuf();
	return all.str();
}

}

TEST(FileTest, WritesReadsSeeksAndSizes)
{
	TempDirectory temp;
	BFile file((temp / "data").c_str(), B_READ_WRITE | B_CREATE_FILE);
	ASSERT_EQ(B_OK, file.InitCheck());
	EXPECT_TRUE(file.IsReadable());
	EXPECT_TRUE(file.IsWritable());

	EXPECT_EQ(11, file.Write("hello world", 11));
	EXPECT_EQ(11, file.Position());
	off_t size = 0;
	ASSERT_EQ(B_OK, file.GetSize(&size));
	EXPECT_EQ(11, size);

	EXPECT_EQ(6, file.Seek(6, SEEK_SET));
	char buffer[16] = {};
	// Sixteen bytes are asked for, but from position 6 of 11 only 5 remain. The zeroed buffer
	// supplies the terminator for the string check.
	EXPECT_EQ(5, file.Read(buffer, sizeof(buffer)));
	EXPECT_STREQ("world", buffer);
	// At the end of the file a read returns 0, not an error.
	EXPECT_EQ(0, file.Read(buffer, sizeof(buffer)));

	EXPECT_EQ(5, file.WriteAt(0, "HELLO", 5));
	// Writing at an explicit offset leaves the position where the last read put it.
	EXPECT_EQ(11, file.Position());
	char start[6] = {};
	EXPECT_EQ(5, file.ReadAt(0, start, 5));
	EXPECT_STREQ("HELLO", start);
	// Two before the end of 11 is 9, and one further from there is 10.
	EXPECT_EQ(9, file.Seek(-2, SEEK_END));
	EXPECT_EQ(10, file.Seek(1, SEEK_CUR));

	// Shrinking cuts the tail: of "HELLO world" the first four bytes remain.
	ASSERT_EQ(B_OK, file.SetSize(4));
	ASSERT_EQ(B_OK, file.GetSize(&size));
	EXPECT_EQ(4, size);
	EXPECT_EQ("HELL", contents(temp / "data"));
	EXPECT_EQ(B_OK, file.Sync());
	EXPECT_EQ(B_OK, BNode(temp.Path().c_str()).Sync()) << "a directory syncs its entries";

	EXPECT_EQ(B_BAD_VALUE, file.ReadAt(-1, buffer, 1));
	EXPECT_EQ(B_BAD_VALUE, file.Seek(0, 7));
	EXPECT_LT(file.Seek(-100, SEEK_SET), 0);
}

// The steps build on one file: it is missing, then created with six bytes, extended, opened for
// reading and finally emptied. Changing one step changes what the later ones find.
TEST(FileTest, OpenModesCreateEraseRefuseAndAppend)
{
	TempDirectory temp;
	std::string path = temp / "form.frm";
	EXPECT_EQ(B_ENTRY_NOT_FOUND, BFile(path.c_str(), B_READ_ONLY).InitCheck());

	BFile created(path.c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS);
	ASSERT_EQ(B_OK, created.InitCheck());
	EXPECT_FALSE(created.IsReadable());
	EXPECT_EQ(6, created.Write("abcdef", 6));
	char byte;
	// The access mode is enforced per object: this one was opened for writing only, so reading is
	// refused.
	EXPECT_EQ(B_NOT_ALLOWED, created.Read(&byte, 1));

	EXPECT_EQ(B_FILE_EXISTS,
		BFile(path.c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS).InitCheck());

	{
		// No seek is needed, as the two bytes land behind the existing six. The block closes the
		// file before its content is checked.
		BFile appended(path.c_str(), B_WRITE_ONLY | B_OPEN_AT_END);
		EXPECT_EQ(2, appended.Write("gh", 2));
	}
	EXPECT_EQ("abcdefgh", contents(path));

	BFile reading(path.c_str(), B_READ_ONLY);
	EXPECT_FALSE(reading.IsWritable());
	EXPECT_EQ(B_NOT_ALLOWED, reading.Write("x", 1));
	EXPECT_EQ(B_NOT_ALLOWED, reading.SetSize(0));

	{
		// Opening with the erase flag is enough to empty the file; nothing is written.
		BFile erased(path.c_str(), B_WRITE_ONLY | B_ERASE_FILE);
		ASSERT_EQ(B_OK, erased.InitCheck());
	}
	EXPECT_EQ("", contents(path));

	EXPECT_EQ(B_IS_A_DIRECTORY, BFile(temp.Path().c_str(), B_READ_ONLY).InitCheck());
	EXPECT_EQ(B_BAD_VALUE, BFile(path.c_str(), 0x40000000).InitCheck());
}

TEST(FileTest, OpensFromEntriesRefsAndDirectories)
{
	TempDirectory temp;
	temp.MakeFile("a.txt", "alpha");
	BEntry entry((temp / "a.txt").c_str());
	entry_ref ref;
	ASSERT_EQ(B_OK, entry.GetRef(&ref));
	BDirectory directory(temp.Path().c_str());

	BFile viaEntry(&entry, B_READ_ONLY);
	BFile viaRef(&ref, B_READ_ONLY);
	BFile viaDirectory(&directory, "a.txt", B_READ_ONLY);
	// Each object was opened separately and has its own position, so all three read "alpha" from
	// the start.
	for (BFile* file : {&viaEntry, &viaRef, &viaDirectory}) {
		char buffer[6] = {};
		ASSERT_EQ(B_OK, file->InitCheck());
		EXPECT_EQ(5, file->Read(buffer, 5));
		EXPECT_STREQ("alpha", buffer);
	}

	BFile copy(viaEntry);
	EXPECT_EQ(B_OK, copy.InitCheck());
	char again[6] = {};
	// The original has already been read to its end, so the copy reads from an explicit offset and
	// not from a current position.
	EXPECT_EQ(5, copy.ReadAt(0, again, 5));
	EXPECT_STREQ("alpha", again);
}

TEST(FileTest, UnsetFilesAnswerNoInit)
{
	BFile file;
	char buffer[4];
	off_t size;
	EXPECT_EQ(B_NO_INIT, file.InitCheck());
	EXPECT_EQ(B_NO_INIT, file.Read(buffer, 4));
	EXPECT_EQ(B_NO_INIT, file.Write(buffer, 4));
	EXPECT_EQ(B_NO_INIT, file.Seek(0, SEEK_SET));
	EXPECT_EQ(B_NO_INIT, file.GetSize(&size));
	EXPECT_FALSE(file.IsReadable());
	EXPECT_EQ(B_NO_INIT, file.Sync());
}
