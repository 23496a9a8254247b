/*
 * Checks that find_thread gives the caller a stable positive id and another thread a different
 * one, and that debugger ends the process with its message on the error output.
 */
#include <OS.h>

#include <gtest/gtest.h>

#include <thread>

TEST(OSTest, FindThreadNamesEachThreadDistinctly)
{
	const thread_id self = find_thread(NULL);
	EXPECT_GT(self, 0);
	EXPECT_EQ(find_thread(NULL), self);

	thread_id other = -1;
	std::thread([&other] { other = find_thread(NULL); }).join();
	EXPECT_GT(other, 0);
	EXPECT_NE(other, self);

	EXPECT_EQ(find_thread("some name"), B_NAME_NOT_FOUND);
}


TEST(OSTest, DebuggerPrintsItsMessageAndAborts)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_DEATH(debugger("tooltip lost its window"), "tooltip lost its window");
}
