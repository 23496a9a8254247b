// BList over a vector of pointers.
#include <List.h>

#include <algorithm>
#include <utility>

namespace {

// Room made up front at most; a larger hint would only risk a failed allocation.
constexpr int32 kLargestInitialRoom = 4096;

}


// The count is only a hint for how much memory to reserve, and the list starts empty whatever it
// is. A count of -5 reserves nothing, and 10000 reserves 4096 slots; past that the vector grows as
// items arrive.
BList::BList(int32 count)
{
	fItems.reserve(size_t(std::clamp(count, int32(0), kLargestInitialRoom)));
}


// Copies the pointers, not what they point to, so both lists then refer to the same objects.
BList::BList(const BList& other) = default;


// Frees the array of pointers only; the objects behind them are left to whoever owns them.
BList::~BList() = default;


BList&
BList::operator=(const BList& other) = default;


bool
BList::AddItem(void* item)
{
	fItems.push_back(item);
	return true;
}


bool
BList::AddItem(void* item, int32 index)
{
	// An index equal to the count is accepted and appends.
	if (index < 0 || index > CountItems())
		return false;
	fItems.insert(fItems.begin() + index, item);
	return true;
}


bool
BList::AddList(const BList* list)
{
	return list != NULL && AddList(list, CountItems());
}


bool
BList::AddList(const BList* list, int32 index)
{
	if (list == NULL || index < 0 || index > CountItems())
		return false;
	// A copy first: list may be this list.
	const std::vector<void*> items = list->fItems;
	fItems.insert(fItems.begin() + index, items.begin(), items.end());
	return true;
}


bool
BList::RemoveItem(void* item)
{
	// Matches by address and takes out the first match only; later duplicates of the pointer stay.
	const auto found = std::find(fItems.begin(), fItems.end(), item);
	if (found == fItems.end())
		return false;
	fItems.erase(found);
	return true;
}


void*
BList::RemoveItem(int32 index)
{
	if (!ValidIndex(index))
		return NULL;
	void* item = fItems[size_t(index)];
	fItems.erase(fItems.begin() + index);
	return item;
}


bool
BList::RemoveItems(int32 index, int32 count)
{
	if (!ValidIndex(index) || count < 0)
		return false;
	// Clipping the count to what is left before adding keeps the sum from overflowing. With 5
	// items, index 3 and count 10, last is 3 + 2 = 5.
	const int32 last = index + std::min(count, CountItems() - index);
	fItems.erase(fItems.begin() + index, fItems.begin() + last);
	return true;
}


bool
BList::ReplaceItem(int32 index, void* item)
{
	if (!ValidIndex(index))
		return false;
	fItems[size_t(index)] = item;
	return true;
}


void
BList::MakeEmpty()
{
	fItems.clear();
}


void
BList::SortItems(int (*compareFunc)(const void*, const void*))
{
	if (compareFunc == NULL)
		return;
	// The callback receives the addresses of two slots, as with qsort, so it must dereference once
	// to reach the item pointers. Items that compare equal keep their order.
	std::stable_sort(fItems.begin(), fItems.end(),
		[compareFunc](void* const& a, void* const& b) { return compareFunc(&a, &b) < 0; });
}


bool
BList::SwapItems(int32 indexA, int32 indexB)
{
	if (!ValidIndex(indexA) || !ValidIndex(indexB))
		return false;
	std::swap(fItems[size_t(indexA)], fItems[size_t(indexB)]);
	return true;
}


bool
BList::MoveItem(int32 fromIndex, int32 toIndex)
{
	if (!ValidIndex(fromIndex) || !ValidIndex(toIndex))
		return false;
	const auto from = fItems.begin() + fromIndex;
	const auto to = fItems.begin() + toIndex;
	// The rotation shifts the items in between by one place. In A B C D, moving 0 to 2 gives B C A
	// D, and moving 2 to 0 gives C A B D.
	if (fromIndex < toIndex)
		std::rotate(from, from + 1, to + 1);
	else
		std::rotate(to, from, from + 1);
	return true;
}


void*
BList::ItemAt(int32 index) const
{
	return ValidIndex(index) ? fItems[size_t(index)] : NULL;
}


void*
BList::FirstItem() const
{
	return fItems.empty() ? NULL : fItems.front();
}


void*
BList::LastItem() const
{
	return fItems.empty() ? NULL : fItems.back();
}


void*
BList::Items() const
{
	// This points into the vector's own storage, so adding items may leave it dangling.
	return const_cast<void**>(fItems.data());
}


bool
BList::HasItem(const void* item) const
{
	return IndexOf(item) >= 0;
}


int32
BList::IndexOf(const void* item) const
{
	const auto found = std::find(fItems.begin(), fItems.end(), item);
	return found == fItems.end() ? -1 : int32(found - fItems.begin());
}


void
BList::DoForEach(bool (*func)(void* item))
{
	if (func == NULL)
		return;
	// Index by index, so that a callback that adds items leaves no stale iterator.
	for (int32 i = 0; i < CountItems(); i++) {
		// A callback that returns true ends the walk. The count is read again on each round, so
		// items appended meanwhile are visited too.
		if (func(fItems[size_t(i)]))
			return;
	}
}


void
BList::DoForEach(bool (*func)(void* item, void* arg), void* arg)
{
	if (func == NULL)
		return;
	for (int32 i = 0; i < CountItems(); i++) {
		if (func(fItems[size_t(i)], arg))
			return;
	}
}
