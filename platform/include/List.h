// An ordered list of untyped pointers. The list never owns its items.
#ifndef _BE_LIST_H
#define _BE_LIST_H

#include <SupportDefs.h>

#include <vector>

class BList {
public:
	// count is how many items to make room for at first (a hint).
	BList(int32 count = 20);
	BList(const BList& other);
	virtual ~BList();

	BList& operator=(const BList& other);

	// Indexes outside the list make these fail (false or NULL) and change nothing.
	bool AddItem(void* item);
	bool AddItem(void* item, int32 index);
	bool AddList(const BList* list);
	bool AddList(const BList* list, int32 index);
	// Removes the first occurrence of item.
	bool RemoveItem(void* item);
	void* RemoveItem(int32 index);
	bool RemoveItems(int32 index, int32 count);
	bool ReplaceItem(int32 index, void* item);
	void MakeEmpty();

	// compareFunc gets pointers to two item slots, as qsort's comparison does. The
	// sort is stable.
	void SortItems(int (*compareFunc)(const void*, const void*));
	bool SwapItems(int32 indexA, int32 indexB);
	// Takes the item out at fromIndex and puts it back at toIndex.
	bool MoveItem(int32 fromIndex, int32 toIndex);

	void* ItemAt(int32 index) const;
	// Checked like ItemAt: the saving was never worth a read outside the list.
	void* ItemAtFast(int32 index) const { return ItemAt(index); }
	void* FirstItem() const;
	void* LastItem() const;
	// The array of items, valid until the list changes.
	void* Items() const;

	bool HasItem(const void* item) const;
	int32 IndexOf(const void* item) const;
	int32 CountItems() const { return int32(fItems.size()); }
	bool IsEmpty() const { return fItems.empty(); }

	// Calls func for each item in order until it returns true.
	void DoForEach(bool (*func)(void* item));
	void DoForEach(bool (*func)(void* item, void* arg), void* arg);

private:
	bool ValidIndex(int32 index) const { return index >= 0 && index < CountItems(); }

	std::vector<void*> fItems;
};

#endif
