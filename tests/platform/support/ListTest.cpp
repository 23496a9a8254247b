/*
 * Exercises BList by adding, removing, moving, sorting, visiting and copying items. ListOf turns a
 * string into a list and Letters turns a list back into a string, so an expected order reads as
 * plain text. The list holds bare pointers: items are matched by address, and what they point to
 * stays with the test.
 */
#include <List.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Items are pointers into this array, so the tests can print lists as letters.
char gLetters[] = "abcdefgh";

// The same letter gives the same address each time, which is what makes lookups by pointer
// testable. Only 'a' to 'h' have an item.
void*
Item(char letter)
{
	return &gLetters[letter - 'a'];
}


std::string
Letters(const BList& list)
{
	std::string letters;
	for (int32 i = 0; i < list.CountItems(); i++)
		letters += *static_cast<char*>(list.ItemAt(i));
	return letters;
}


BList
ListOf(const char* letters)
{
	BList list;
	for (const char* letter = letters; *letter != '\0'; letter++)
		list.AddItem(Item(*letter));
	return list;
}

}


TEST(ListTest, AddsAtIndexesInsideTheListOnly)
{
	BList list;
	EXPECT_TRUE(list.IsEmpty());
	EXPECT_EQ(list.FirstItem(), nullptr);
	EXPECT_EQ(list.LastItem(), nullptr);
	EXPECT_EQ(list.ItemAt(0), nullptr);

	EXPECT_TRUE(list.AddItem(Item('b')));
	EXPECT_TRUE(list.AddItem(Item('a'), 0));
	// Index 2 equals the count here, so this appends. With three items in the list, 4 is past the
	// end and is refused.
	EXPECT_TRUE(list.AddItem(Item('c'), 2));
	EXPECT_FALSE(list.AddItem(Item('d'), 4));
	EXPECT_FALSE(list.AddItem(Item('d'), -1));
	EXPECT_EQ(Letters(list), "abc");
	EXPECT_EQ(list.FirstItem(), Item('a'));
	EXPECT_EQ(list.LastItem(), Item('c'));
	EXPECT_EQ(list.ItemAt(3), nullptr);
	EXPECT_EQ(list.ItemAt(-1), nullptr);
	EXPECT_EQ(static_cast<void**>(list.Items())[1], Item('b'));

	// The list is its own source, so its items must be read as they were before the insertion: abc
	// put into abc at 1 gives a, abc, bc.
	EXPECT_TRUE(list.AddList(&list, 1));
	EXPECT_EQ(Letters(list), "aabcbc");
	EXPECT_FALSE(list.AddList(NULL));
}


TEST(ListTest, RemovesByPointerAndByIndex)
{
	BList list = ListOf("abcab");
	EXPECT_TRUE(list.RemoveItem(Item('a')));
	EXPECT_EQ(Letters(list), "bcab");
	EXPECT_FALSE(list.RemoveItem(Item('h')));
	// Removal by index returns the pointer taken out, or null outside the list, while removal by
	// pointer returns a bool.
	EXPECT_EQ(list.RemoveItem(int32(1)), Item('c'));
	EXPECT_EQ(list.RemoveItem(int32(3)), nullptr);
	EXPECT_EQ(list.RemoveItem(int32(-1)), nullptr);
	EXPECT_EQ(Letters(list), "bab");

	EXPECT_TRUE(list.HasItem(Item('a')));
	EXPECT_EQ(list.IndexOf(Item('b')), 0);
	EXPECT_EQ(list.IndexOf(Item('h')), -1);
	// A count that runs past the end is cut short: ten items from index 1 of "bab" are the last
	// two.
	EXPECT_TRUE(list.RemoveItems(1, 10));
	EXPECT_EQ(Letters(list), "b");
	EXPECT_TRUE(list.ReplaceItem(0, Item('h')));
	EXPECT_EQ(Letters(list), "h");
	list.MakeEmpty();
	EXPECT_TRUE(list.IsEmpty());
}


TEST(ListTest, MovesAndSwapsWithinTheList)
{
	// The target index counts after the item has been taken out: moving 0 to 3 in "abcde" leaves
	// "bcde", then puts a at 3, giving "bcdae".
	const struct {
		int32 from;
		int32 to;
		bool moved;
		const char* expected;
	} moves[] = {
		{0, 3, true, "bcdae"},
		{4, 1, true, "aebcd"},
		{2, 2, true, "abcde"},
		{0, 5, false, "abcde"},
		{-1, 0, false, "abcde"},
	};
	for (const auto& move : moves) {
		BList list = ListOf("abcde");
		EXPECT_EQ(list.MoveItem(move.from, move.to), move.moved) << move.from << "->" << move.to;
		EXPECT_EQ(Letters(list), move.expected) << move.from << "->" << move.to;
	}

	BList list = ListOf("abc");
	EXPECT_TRUE(list.SwapItems(0, 2));
	EXPECT_FALSE(list.SwapItems(0, 3));
	EXPECT_EQ(Letters(list), "cba");
}


TEST(ListTest, SortsWithAQsortStyleComparisonAndKeepsTies)
{
	// Each comparison gets pointers to the item slots.
	struct Entry {
		int key;
		char tag;
	};
	Entry entries[] = {{3, 'a'}, {1, 'b'}, {3, 'c'}, {2, 'd'}, {1, 'e'}};
	BList list;
	for (Entry& entry : entries)
		list.AddItem(&entry);
	// Equal keys must keep the order in which they were added, so b stays before e for key 1 and a
	// before c for key 3.
	list.SortItems([](const void* a, const void* b) {
		const Entry* first = *static_cast<Entry* const*>(a);
		const Entry* second = *static_cast<Entry* const*>(b);
		return first->key - second->key;
	});
	std::string tags;
	for (int32 i = 0; i < list.CountItems(); i++)
		tags += static_cast<Entry*>(list.ItemAt(i))->tag;
	EXPECT_EQ(tags, "bedac");
}


TEST(ListTest, DoForEachStopsWhenTheCallbackSaysSo)
{
	BList list = ListOf("abcd");
	std::string visited;
	list.DoForEach(
		[](void* item, void* arg) {
			*static_cast<std::string*>(arg) += *static_cast<char*>(item);
			return *static_cast<char*>(item) == 'b';
		},
		&visited);
	EXPECT_EQ(visited, "ab");

	static int sCount;
	// Without captures the lambda can reach only a static. It outlives one run of the test, so it
	// is set back here for a repeated run.
	sCount = 0;
	list.DoForEach([](void*) { return ++sCount == 100; });
	EXPECT_EQ(sCount, 4);
}


TEST(ListTest, CopiesAreIndependent)
{
	BList original = ListOf("ab");
	BList copy(original);
	copy.AddItem(Item('c'));
	BList assigned;
	assigned = copy;
	assigned.RemoveItem(int32(0));
	EXPECT_EQ(Letters(original), "ab");
	EXPECT_EQ(Letters(copy), "abc");
	EXPECT_EQ(Letters(assigned), "bc");
}
