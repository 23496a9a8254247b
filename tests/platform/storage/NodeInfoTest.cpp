/*
 * Checks node attributes and the file type and preferred application kept in them, comparing what
 * BNode and BNodeInfo report with what the xattr system calls see on the same file. The fixture
 * makes a file, probes whether its file system keeps user attributes and opens the node, so its
 * tests run only where attributes work. The plain tests at the end cover a BNodeInfo without a
 * usable node and a file system that refuses attributes.
 */
#include "TempDirectory.h"

#include <File.h>
#include <Mime.h>
#include <Node.h>
#include <NodeInfo.h>

#include <gtest/gtest.h>

#include <errno.h>
#include <sys/xattr.h>

#include <string>

class NodeAttributeTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		temp.MakeFile("Form.frm", "data");
		path = temp / "Form.frm";
		// Skipping in SetUp keeps the test body from running, so a file system without user
		// attributes does not count as a failure. The probe is removed again so that the tests
		// start with a file that has none of their attributes.
		if (setxattr(path.c_str(), "user.probe", "x", 1, 0) != 0)
			GTEST_SKIP() << "the temporary directory's file system keeps no user attributes";
		removexattr(path.c_str(), "user.probe");
		ASSERT_EQ(B_OK, node.SetTo(path.c_str()));
	}

	std::string RawAttribute(const char* key)
	{
		char value[512];
		ssize_t length = getxattr(path.c_str(), key, value, sizeof(value));
		// Built with an explicit length, so zero bytes inside a value survive the comparison. A
		// value of more than 512 bytes makes getxattr fail and also reads as "<missing>".
		return length < 0 ? "<missing>" : std::string(value, length);
	}

	// Declared before node, so node is destroyed first, while its file still exists.
	TempDirectory temp;
	std::string path;
	BNode node;
};

TEST_F(NodeAttributeTest, WritesReadsAndRemovesUserAttributes)
{
	EXPECT_EQ(5, node.WriteAttr("note", B_STRING_TYPE, 0, "hello", 5));
	EXPECT_EQ("hello", RawAttribute("user.note"));

	char buffer[16] = {};
	EXPECT_EQ(5, node.ReadAttr("note", B_STRING_TYPE, 0, buffer, sizeof(buffer)));
	EXPECT_STREQ("hello", buffer);
	char tail[4] = {};
	EXPECT_EQ(3, node.ReadAttr("note", B_STRING_TYPE, 2, tail, 3));
	EXPECT_STREQ("llo", tail);
	// Offset 9 lies past the 5 bytes stored: that reads nothing, but is not an error.
	EXPECT_EQ(0, node.ReadAttr("note", B_STRING_TYPE, 9, tail, 3));

	attr_info info;
	ASSERT_EQ(B_OK, node.GetAttrInfo("note", &info));
	EXPECT_EQ(5, info.size);
	// The attribute was written as B_STRING_TYPE, yet it is reported as raw: the type given to
	// WriteAttr is not read back.
	EXPECT_EQ((uint32)B_RAW_TYPE, info.type);

	// A later offset keeps what comes before it; offset 0 replaces.
	EXPECT_EQ(2, node.WriteAttr("note", B_STRING_TYPE, 3, "LO", 2));
	EXPECT_EQ("helLO", RawAttribute("user.note"));
	// The value holds 5 bytes, so writing at 7 leaves bytes 5 and 6 as zeros and makes it 9 bytes
	// long.
	EXPECT_EQ(2, node.WriteAttr("note", B_STRING_TYPE, 7, "!!", 2));
	EXPECT_EQ(std::string("helLO\0\0!!", 9), RawAttribute("user.note"));
	EXPECT_EQ(2, node.WriteAttr("note", B_STRING_TYPE, 0, "hi", 2));
	EXPECT_EQ("hi", RawAttribute("user.note"));

	EXPECT_EQ(B_OK, node.RemoveAttr("note"));
	EXPECT_EQ(B_ENTRY_NOT_FOUND, node.RemoveAttr("note"));
	EXPECT_EQ(B_ENTRY_NOT_FOUND, node.ReadAttr("note", B_STRING_TYPE, 0, buffer, 4));
	EXPECT_EQ(B_ENTRY_NOT_FOUND, node.GetAttrInfo("note", &info));
}

TEST_F(NodeAttributeTest, RefusesBadNamesAndOffsets)
{
	char buffer[4];
	EXPECT_EQ(B_BAD_VALUE, node.WriteAttr(NULL, B_RAW_TYPE, 0, "x", 1));
	EXPECT_EQ(B_BAD_VALUE, node.WriteAttr("", B_RAW_TYPE, 0, "x", 1));
	EXPECT_EQ(B_BAD_VALUE, node.ReadAttr("x", B_RAW_TYPE, -1, buffer, 1));
	std::string longName(300, 'a');
	EXPECT_EQ(B_NAME_TOO_LONG, node.WriteAttr(longName.c_str(), B_RAW_TYPE, 0, "x", 1));
	EXPECT_EQ(B_NO_INIT, BNode().WriteAttr("x", B_RAW_TYPE, 0, "x", 1));
	EXPECT_EQ(B_ENTRY_NOT_FOUND, BNode((temp / "missing").c_str()).InitCheck());
}

TEST_F(NodeAttributeTest, FileTypeAndPreferredApplication)
{
	BNodeInfo info(&node);
	ASSERT_EQ(B_OK, info.InitCheck());
	char type[B_MIME_TYPE_LENGTH];
	EXPECT_EQ(B_ENTRY_NOT_FOUND, info.GetType(type));

	ASSERT_EQ(B_OK, info.SetType("text/vorlane-form"));
	ASSERT_EQ(B_OK, info.SetPreferredApp("application/x-vnd.KZRT-IDE", B_OPEN));
	EXPECT_EQ("text/vorlane-form", RawAttribute("user.mime_type"));
	EXPECT_EQ("application/x-vnd.KZRT-IDE", RawAttribute("user.vorlane.preferred_app"));

	// A second node on the same path shows that the values come from the file and not from
	// something info remembers.
	BNode reopened(path.c_str());
	BNodeInfo again(&reopened);
	ASSERT_EQ(B_OK, again.GetType(type));
	EXPECT_STREQ("text/vorlane-form", type);
	char signature[B_MIME_TYPE_LENGTH];
	ASSERT_EQ(B_OK, again.GetPreferredApp(signature));
	EXPECT_STREQ("application/x-vnd.KZRT-IDE", signature);

	// Types set by other programs, with a terminating NUL.
	setxattr(path.c_str(), "user.mime_type", "image/png", 10, 0);
	ASSERT_EQ(B_OK, again.GetType(type));
	EXPECT_STREQ("image/png", type);

	// With B_MIME_TYPE_LENGTH characters there is no room left for the terminator. SetType refuses
	// such a string, so the raw call puts it in place to reach the check in GetType.
	std::string tooLong(B_MIME_TYPE_LENGTH, 't');
	EXPECT_EQ(B_BAD_VALUE, info.SetType(tooLong.c_str()));
	setxattr(path.c_str(), "user.mime_type", tooLong.data(), tooLong.size(), 0);
	EXPECT_EQ(B_BAD_DATA, info.GetType(type));

	EXPECT_EQ(B_OK, info.SetType(NULL));
	EXPECT_EQ(B_ENTRY_NOT_FOUND, info.GetType(type));
	// Removing a type that is already gone succeeds, unlike RemoveAttr, which gives
	// B_ENTRY_NOT_FOUND for a missing attribute.
	EXPECT_EQ(B_OK, info.SetType(NULL));
}

TEST_F(NodeAttributeTest, WorksThroughAFileOpenedForWriting)
{
	BFile file(path.c_str(), B_WRITE_ONLY);
	BNodeInfo info(&file);
	ASSERT_EQ(B_OK, info.SetType("text/vorlane-form"));
	EXPECT_EQ("text/vorlane-form", RawAttribute("user.mime_type"));
}

TEST(NodeInfoTest, NeedsAnOpenNode)
{
	BNodeInfo info;
	char type[B_MIME_TYPE_LENGTH];
	EXPECT_EQ(B_NO_INIT, info.InitCheck());
	EXPECT_EQ(B_NO_INIT, info.GetType(type));
	EXPECT_EQ(B_BAD_VALUE, info.SetTo(NULL));
	BNode unset;
	EXPECT_EQ(B_BAD_VALUE, info.SetTo(&unset));
	// The failed SetTo leaves its own status behind: the answer is now B_BAD_VALUE, where the
	// fresh object gave B_NO_INIT.
	EXPECT_EQ(B_BAD_VALUE, info.SetType("text/plain"));
}

TEST(NodeInfoTest, FileSystemWithoutAttributesGivesAnErrorStatus)
{
	const char* path = "/proc/self/status";
	// errno is read only after setxattr has failed. Any reason other than ENOTSUP, such as a
	// missing file, would not show what this test is about.
	if (setxattr(path, "user.probe", "x", 1, 0) == 0 || errno != ENOTSUP)
		GTEST_SKIP() << path << " is missing or keeps user attributes here";
	BNode node(path);
	ASSERT_EQ(B_OK, node.InitCheck());
	BNodeInfo info(&node);
	EXPECT_EQ(B_NOT_SUPPORTED, info.SetType("text/vorlane-form"));
	EXPECT_EQ(B_NOT_SUPPORTED, info.SetPreferredApp("application/x-vnd.KZRT-IDE"));
	char type[B_MIME_TYPE_LENGTH];
	EXPECT_NE(B_OK, info.GetType(type));
	EXPECT_EQ(B_NOT_SUPPORTED, node.WriteAttr("x", B_RAW_TYPE, 0, "x", 1));
}
