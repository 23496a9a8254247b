// BMessage: fields in order of addition, each with its items in one byte buffer.
// The flattened form is described in MessageFormat.cpp.
#include <Message.h>

#include <DataIO.h>
#include <Entry.h>
#include <Flattenable.h>
#include <Messenger.h>
#include <String.h>

#include "app/MessageDelivery.h"
#include "app/MessageFormat.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace format = vorlane::message_format;

namespace {

// Messages with few fields are searched linearly; above this, through the index.
constexpr size_t kIndexThreshold = 12;

// A name as ScanName leaves it. The text views the caller's characters without copying them, so a
// FieldName must not outlive the string it was scanned from.
struct FieldName {
	std::string_view text;
	uint32 hash;
};

// FNV-1a over the bytes of the name, wrapping at 32 bits. The hash stays in memory: Flatten does
// not write it, and AppendRecord computes it anew for each field it reads.
uint32 HashName(std::string_view name)
{
	uint32 hash = 2166136261u;
	for (char c : name)
		hash = (hash ^ uint8(c)) * 16777619u;
	return hash;
}

// Checks a name before it is looked up or stored. A null name or one longer than
// B_FIELD_NAME_LENGTH gives B_BAD_VALUE; an empty name passes.
status_t ScanName(const char* name, FieldName* scanned)
{
	if (name == NULL)
		return B_BAD_VALUE;
	// Looks one byte past the limit, which is enough to tell a name of exactly the allowed length
	// from one that is too long, without running through the rest.
	size_t length = strnlen(name, B_FIELD_NAME_LENGTH + 1);
	if (length > B_FIELD_NAME_LENGTH)
		return B_BAD_VALUE;
	scanned->text = std::string_view(name, length);
	scanned->hash = HashName(scanned->text);
	return B_OK;
}

// Shows a code as its four characters, highest byte first, when all of them can be printed, and as
// hexadecimal otherwise: 0x41424344 becomes 'ABCD', and 0 becomes 0x00000000.
std::string CodeText(uint32 code)
{
	char chars[4] = {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
	// The cast to uint8 matters: isprint is undefined for the negative values that a signed char
	// may hold.
	bool printable = std::all_of(chars, chars + 4, [](char c) { return isprint(uint8(c)) != 0; });
	char text[16];
	if (printable)
		snprintf(text, sizeof(text), "'%.4s'", chars);
	else
		snprintf(text, sizeof(text), "0x%08" PRIx32, code);
	return text;
}

// Writes four 32-bit values at offsets 0, 4, 8 and 12: team, looper token, handler token and the
// preferred flag. FindMessenger and _PrintItem read the same layout, so the three have to change
// together.
void FlattenMessenger(const BMessenger& messenger, uint8* bytes)
{
	format::Write32(bytes, uint32(messenger.Team()));
	format::Write32(bytes + 4, uint32(messenger._LooperToken()));
	format::Write32(bytes + 8, uint32(messenger._HandlerToken()));
	format::Write32(bytes + 12, messenger._IsPreferredTarget() ? 1 : 0);
}

// A failed find gives T(): zero, false, a null pointer, a point at 0,0 or an
// invalid rectangle, whatever the reason it failed.
template<typename T>
status_t FindValue(const BMessage& message, const char* name, type_code type, int32 index, T* value)
{
	if (value == NULL)
		return B_BAD_VALUE;
	const void* data;
	ssize_t size;
	status_t status = message.FindData(name, type, index, &data, &size);
	// An item whose size differs from T's is refused, so that the memcpy below stays within the
	// item.
	if (status == B_OK && size != ssize_t(sizeof(T)))
		status = B_BAD_DATA;
	if (status != B_OK) {
		*value = T();
		return status;
	}
	// Copied rather than read through a T pointer, because items lie back to back in a byte buffer
	// and may not be aligned for T.
	memcpy(value, data, sizeof(T));
	return B_OK;
}

// What a find gives, whether it found the item or not.
template<typename T>
T FoundValue(const BMessage& message, status_t (BMessage::*find)(const char*, int32, T*) const,
	const char* name, int32 index)
{
	// Needs no initial value, as the finds passed in here set it on failure too. A find that
	// returned without writing would make this an indeterminate value.
	T value;
	(message.*find)(name, index, &value);
	return value;
}

// The bytes of a flattenable object, for adding or replacing an item.
status_t FlattenObject(const BFlattenable& object, std::vector<uint8>* bytes)
{
	// A negative size is an error code and is passed on to the caller. The size is tested against
	// kMaxSize before memory is set aside for it.
	ssize_t size = object.FlattenedSize();
	if (size < 0)
		return status_t(size);
	if (size_t(size) > format::kMaxSize)
		return B_NO_MEMORY;
	bytes->resize(size_t(size));
	return object.Flatten(bytes->data(), size);
}

}

// The fields behind a BMessage. Three things are kept in step: list holds the fields in order,
// slots is either empty or finds every field in list, and flatSize is the size of the flattened
// message. Code that changes a field's name, count or data takes its FlatSize off flatSize
// beforehand and adds the new one afterwards; code that moves or renames a field rebuilds the
// index.
struct BMessage::Fields {
	// One named field with its items packed without gaps. Variable-size items of 3, 5 and 2 bytes
	// give 10 bytes of data and starts {3, 8}: item 1 begins at starts[0] = 3 and ends at
	// starts[1] = 8. A fixed-size field leaves starts empty and multiplies instead.
	struct Field {
		std::string name;
		uint32 hash = 0;
		type_code type = 0;
		bool fixedSize = false;
		// Zero in a new variable-size field, whose item sizes follow from starts.
		uint32 itemSize = 0;
		int32 count = 0;
		std::vector<uint8> data;
		// Variable-size fields: where items 1 to count - 1 begin in data.
		std::vector<uint32> starts;

		size_t ItemStart(int32 index) const
		{
			if (index == 0)
				return 0;
			return fixedSize ? size_t(index) * itemSize : starts[index - 1];
		}

		size_t ItemSize(int32 index) const
		{
			if (fixedSize)
				return itemSize;
			// The last item has no successor in starts, so it ends where the data ends.
			size_t end = index + 1 < count ? starts[index] : data.size();
			return end - ItemStart(index);
		}

		uint64 FlatSize() const
		{
			return format::FieldRecordSize(name.size(), fixedSize, count, data.size());
		}
	};

	std::vector<Field> list;
	// Open-addressing table of positions in list, -1 for a free slot; empty while
	// the message has few fields.
	std::vector<int32> slots;
	// Kept up to date with each change, so that FlattenedSize and the checks against kMaxSize need
	// not walk the fields.
	uint64 flatSize = format::kHeaderSize;

	// Gives the position in list, or -1. Without an index it walks the list, comparing the hash
	// before the text so that most other names cost one integer comparison.
	int32 IndexOf(const FieldName& name) const
	{
		if (slots.empty()) {
			for (size_t i = 0; i < list.size(); i++) {
				if (list[i].hash == name.hash && list[i].name == name.text)
					return int32(i);
			}
			return -1;
		}
		// The number of slots is a power of two, which turns the mask into a modulo.
		size_t mask = slots.size() - 1;
		// Goes from the hash's own slot to the next, wrapping around, until it meets the name or a
		// free slot. It ends because Append keeps at least half of the slots free. Fields are not
		// taken out of the table one by one, which would break such a chain; Erase rebuilds it.
		for (size_t slot = name.hash & mask;; slot = (slot + 1) & mask) {
			int32 index = slots[slot];
			if (index < 0)
				return -1;
			if (list[index].hash == name.hash && list[index].name == name.text)
				return index;
		}
	}

	// Room for count fields without growing the index on the way. The count comes
	// from a header, so only what a sane message might hold is taken on trust.
	void Reserve(size_t count)
	{
		constexpr size_t kTrustedCount = 1 << 16;
		// A header that claims a million fields reserves for 65536 at most; if more do arrive,
		// Append enlarges the list and the index as usual.
		count = std::min(count, kTrustedCount);
		list.reserve(count);
		// Twice the count, rounded up to a power of two: 13 fields get 32 slots. From here on
		// lookups use the table, even while the list is still short.
		if (count > kIndexThreshold)
			slots.assign(std::bit_ceil(count * 2), -1);
	}

	// Adds a field at the end. The caller has made sure that the name is not in the list yet,
	// since nothing here looks for duplicates.
	void Append(Field&& field)
	{
		flatSize += field.FlatSize();
		list.push_back(std::move(field));
		// The table takes the field as long as it stays at most half full: 32 slots serve 16
		// fields, and the 17th causes a rebuild. Without a table, the 13th field creates the first
		// one.
		if (!slots.empty() && list.size() * 2 <= slots.size())
			InsertIntoIndex(int32(list.size() - 1));
		else if (list.size() > kIndexThreshold)
			RebuildIndex();
	}

	// Removes a field with all its items. The fields behind it move down by one, so the positions
	// stored in slots no longer fit and the index is built again.
	void Erase(int32 index)
	{
		flatSize -= list[index].FlatSize();
		list.erase(list.begin() + index);
		RebuildIndex();
	}

	void RebuildIndex()
	{
		// Back at twelve fields or fewer the table is dropped, and IndexOf walks the list again.
		if (list.size() <= kIndexThreshold) {
			slots.clear();
			return;
		}
		// Four times the count, rounded up, leaves room to grow: 13 fields get 64 slots, which
		// last until there are more than 32.
		slots.assign(std::bit_ceil(list.size() * 4), -1);
		for (size_t i = 0; i < list.size(); i++)
			InsertIntoIndex(int32(i));
	}

	// Puts a position into the first free slot from the hash's own one onwards. The field must
	// already be in list, and the table must have a free slot or the search would not end.
	void InsertIntoIndex(int32 index)
	{
		size_t mask = slots.size() - 1;
		size_t slot = list[index].hash & mask;
		while (slots[slot] >= 0)
			slot = (slot + 1) & mask;
		slots[slot] = index;
	}

	// Makes room for one more item of size bytes at the end of the field.
	uint8* AppendItem(Field& field, size_t size)
	{
		// FlatSize depends on the count and on the amount of data, so the old size has to come off
		// before either changes.
		flatSize -= field.FlatSize();
		size_t start = field.data.size();
		// The first item begins at 0 and has no entry, which is why starts holds one fewer than
		// count.
		if (!field.fixedSize && field.count > 0)
			field.starts.push_back(uint32(start));
		field.data.resize(start + size);
		field.count++;
		flatSize += field.FlatSize();
		// The caller fills in the item through this pointer. It holds only until the field's data
		// changes again.
		return field.data.data() + start;
	}

	// Resizes one item of a variable-size field, or keeps a fixed one's size.
	uint8* ResizeItem(Field& field, int32 index, size_t size)
	{
		// Both are read before the data moves, as they are worked out from starts and the data's
		// present size.
		size_t start = field.ItemStart(index);
		size_t oldSize = field.ItemSize(index);
		if (size != oldSize) {
			flatSize -= field.FlatSize();
			if (size > oldSize) {
				// Grows the item at its end, so its old bytes stay in front and the items behind
				// it move up.
				field.data.insert(field.data.begin() + start + oldSize, size - oldSize, 0);
			} else {
				field.data.erase(field.data.begin() + start + size,
					field.data.begin() + start + oldSize);
			}
			// Moves the start of each later item. With starts {3, 8}, growing item 0 from 3 to 4
			// bytes gives {4, 9}. When an item shrinks, the unsigned sum wraps and the cast brings
			// it back to the right value. Fixed-size fields don't get here, as _ReplaceItem
			// insists on their item size.
			for (int32 i = index; i < field.count - 1; i++)
				field.starts[i] = uint32(field.starts[i] + size - oldSize);
			flatSize += field.FlatSize();
		}
		return field.data.data() + start;
	}

	void RemoveItem(int32 fieldIndex, int32 index)
	{
		Field& field = list[fieldIndex];
		// A field does not stay behind without items: removing the last one removes the field and
		// its name.
		if (field.count == 1) {
			Erase(fieldIndex);
			return;
		}
		flatSize -= field.FlatSize();
		size_t start = field.ItemStart(index);
		size_t size = field.ItemSize(index);
		field.data.erase(field.data.begin() + start, field.data.begin() + start + size);
		if (!field.fixedSize) {
			// Item 0 has no entry of its own, so the one for item 1 goes, since that item now
			// begins at 0. With starts {3, 8}, removing item 0 leaves {8} and then, less its 3
			// bytes, {5}; removing item 1 leaves {8} and then, less 5 bytes, {3}.
			size_t first = index == 0 ? 0 : size_t(index - 1);
			field.starts.erase(field.starts.begin() + first);
			for (size_t i = first; i < field.starts.size(); i++)
				field.starts[i] = uint32(field.starts[i] - size);
		}
		field.count--;
		flatSize += field.FlatSize();
	}

	// Turns one record from the reader into a field, copying name and data, so the flattened bytes
	// may go away afterwards. A name that occurs twice makes the whole message bad, because
	// lookups count on names being unique.
	status_t AppendRecord(const format::FieldRecord& record)
	{
		FieldName name{record.name, HashName(record.name)};
		if (IndexOf(name) >= 0)
			return B_BAD_DATA;
		Field field;
		field.name = record.name;
		field.hash = name.hash;
		field.type = record.type;
		field.fixedSize = record.fixedSize;
		field.itemSize = record.itemSize;
		field.count = int32(record.count);
		field.data.assign(record.data, record.data + record.dataSize);
		if (!record.fixedSize && record.count > 1) {
			field.starts.resize(record.count - 1);
			// Adds up the stored item sizes: 3, 5 and 2 become the starts 3 and 8. The last size
			// is not needed, as that item runs to the end of the data.
			uint32 offset = 0;
			for (uint32 i = 0; i + 1 < record.count; i++) {
				offset += record.ItemSize(i);
				field.starts[i] = offset;
			}
		}
		Append(std::move(field));
		return B_OK;
	}
};

BMessage::BMessage()
	:
	what(0)
{
}

BMessage::BMessage(uint32 what)
	:
	what(what)
{
}

// Copies the code and the fields, index included, since slots holds positions and not pointers.
// The delivery state is not taken over: the copy begins as a message that has not been delivered.
BMessage::BMessage(const BMessage& other)
	:
	what(other.what)
{
	if (!other.IsEmpty())
		fFields = std::make_unique<Fields>(*other.fFields);
}

// Defined here because Fields is complete only in this file, and the unique_ptr needs the complete
// type to delete it.
BMessage::~BMessage() = default;

// Replaces the code and the fields but leaves this message's own delivery state as it is.
// Assigning a message to itself returns early and spares the copy.
BMessage& BMessage::operator=(const BMessage& other)
{
	if (this == &other)
		return *this;
	what = other.what;
	if (other.IsEmpty())
		fFields.reset();
	else
		fFields = std::make_unique<Fields>(*other.fFields);
	return *this;
}

// Creates the fields when the first item is added. Other methods have to expect fFields to be
// null.
BMessage::Fields& BMessage::_Fields()
{
	if (!fFields)
		fFields = std::make_unique<Fields>();
	return *fFields;
}

// The common start of lookups by name. It sets status in each case: B_BAD_VALUE for a bad name,
// B_NAME_NOT_FOUND for a missing one, B_OK otherwise. A result of 0 or more also tells the caller
// that fFields is not null.
int32 BMessage::_IndexOf(const char* name, status_t* status) const
{
	FieldName scanned;
	*status = ScanName(name, &scanned);
	if (*status != B_OK)
		return -1;
	int32 index = fFields ? fFields->IndexOf(scanned) : -1;
	if (index < 0)
		*status = B_NAME_NOT_FOUND;
	return index;
}

// The number of message levels nested inside this one: 0 without message items, 1 when it holds a
// message that itself holds none.
uint16 BMessage::_Depth() const
{
	if (!fFields)
		return 0;
	uint16 depth = 0;
	for (const Fields::Field& field : fFields->list) {
		if (field.type != B_MESSAGE_TYPE)
			continue;
		for (int32 i = 0; i < field.count; i++) {
			const uint8* item = field.data.data() + field.ItemStart(i);
			// Each nested message carries its own depth at offset 6 of its header, so one level of
			// reading is enough and nothing is unflattened.
			depth = std::max<uint16>(depth, format::Read16(item + 6) + 1);
		}
	}
	return depth;
}

// Enumerating fields

status_t BMessage::GetInfo(type_code typeRequested, int32 index, char** nameFound,
	type_code* typeFound, int32* countFound) const
{
	const char* name;
	status_t status = GetInfo(typeRequested, index, &name, typeFound, countFound);
	// The name is the field's own storage. Writing through the pointer would leave the stored hash
	// behind, and lookups would miss the field.
	if (status == B_OK && nameFound != NULL)
		*nameFound = const_cast<char*>(name);
	return status;
}

// Lists fields by position, counting only those of the requested type unless that is B_ANY_TYPE.
// With fields of type int32, string, int32, index 1 for int32 gives the third field. B_BAD_TYPE
// means that no field matched at all, which includes an empty message; B_BAD_INDEX means that
// there are fewer matches than asked for.
status_t BMessage::GetInfo(type_code typeRequested, int32 index, const char** nameFound,
	type_code* typeFound, int32* countFound) const
{
	if (index < 0)
		return B_BAD_INDEX;
	const Fields::Field* found = NULL;
	int32 matching = 0;
	if (fFields && typeRequested == B_ANY_TYPE) {
		matching = int32(fFields->list.size());
		if (index < matching)
			found = &fFields->list[index];
	} else if (fFields) {
		for (const Fields::Field& field : fFields->list) {
			if (field.type != typeRequested)
				continue;
			if (matching++ == index)
				found = &field;
		}
	}
	if (found == NULL)
		return matching == 0 ? B_BAD_TYPE : B_BAD_INDEX;
	if (nameFound != NULL)
		*nameFound = found->name.c_str();
	if (typeFound != NULL)
		*typeFound = found->type;
	if (countFound != NULL)
		*countFound = found->count;
	return B_OK;
}

status_t BMessage::GetInfo(const char* name, type_code* typeFound, int32* countFound) const
{
	status_t status;
	int32 index = _IndexOf(name, &status);
	if (index < 0)
		return status;
	const Fields::Field& field = fFields->list[index];
	if (typeFound != NULL)
		*typeFound = field.type;
	if (countFound != NULL)
		*countFound = field.count;
	return B_OK;
}

// Differs from the overload above only in its last argument: a bool pointer asks whether the items
// have a fixed size, an int32 pointer how many there are.
status_t BMessage::GetInfo(const char* name, type_code* typeFound, bool* fixedSize) const
{
	status_t status;
	int32 index = _IndexOf(name, &status);
	if (index < 0)
		return status;
	const Fields::Field& field = fFields->list[index];
	if (typeFound != NULL)
		*typeFound = field.type;
	if (fixedSize != NULL)
		*fixedSize = field.fixedSize;
	return B_OK;
}

int32 BMessage::CountNames(type_code type) const
{
	if (!fFields)
		return 0;
	if (type == B_ANY_TYPE)
		return int32(fFields->list.size());
	return int32(std::count_if(fFields->list.begin(), fFields->list.end(),
		[type](const Fields::Field& field) { return field.type == type; }));
}

bool BMessage::IsEmpty() const
{
	// Both cases occur: removing the last field leaves a Fields object with an empty list behind.
	return !fFields || fFields->list.empty();
}

bool BMessage::IsSystem() const
{
	// The platform's own codes are an underscore and three capitals: '_QRQ'.
	char first = char(what >> 24);
	return first == '_' && isupper(uint8(what >> 16)) && isupper(uint8(what >> 8))
		&& isupper(uint8(what));
}

// Gives a field a new name and keeps its place in the order. Renaming a field to its own name
// succeeds and changes nothing; a name that another field has gives B_NAME_IN_USE.
status_t BMessage::Rename(const char* oldName, const char* newName)
{
	FieldName newScanned;
	status_t status = ScanName(newName, &newScanned);
	if (status != B_OK)
		return status;
	int32 index = _IndexOf(oldName, &status);
	if (index < 0)
		return status;
	Fields& fields = *fFields;
	int32 existing = fields.IndexOf(newScanned);
	if (existing == index)
		return B_OK;
	if (existing >= 0)
		return B_NAME_IN_USE;
	Fields::Field& field = fields.list[index];
	// Only the length of the name changes the flattened size, so the difference between the two
	// names is all there is to check.
	if (fields.flatSize + newScanned.text.size() - field.name.size() > format::kMaxSize)
		return B_NO_MEMORY;
	fields.flatSize -= field.FlatSize();
	field.name = newScanned.text;
	field.hash = newScanned.hash;
	fields.flatSize += field.FlatSize();
	// The field's slot was chosen by its old hash, so the index has to be built again before the
	// next lookup.
	fields.RebuildIndex();
	return B_OK;
}

// Printing

void BMessage::PrintToStream() const
{
	_Print(0);
	fflush(stdout);
}

// Prints the opening line without indentation, because a nested message continues the line of its
// item. Fields are indented by 4 * (level + 1) spaces and the closing brace by 4 * level.
void BMessage::_Print(int32 level) const
{
	printf("BMessage(%s) {\n", CodeText(what).c_str());
	std::string indent(4 * size_t(level + 1), ' ');
	int32 fieldCount = CountNames(B_ANY_TYPE);
	for (int32 f = 0; f < fieldCount; f++) {
		const Fields::Field& field = fFields->list[f];
		for (int32 i = 0; i < field.count; i++) {
			const uint8* item = field.data.data() + field.ItemStart(i);
			size_t size = field.ItemSize(i);
			printf("%s\"%s\" %s[%" PRId32 "] = ", indent.c_str(), field.name.c_str(),
				CodeText(field.type).c_str(), i);
			_PrintItem(field.type, item, size, level + 1);
		}
	}
	printf("%s}\n", std::string(4 * size_t(level), ' ').c_str());
}

// Prints the value of one item and ends the line. The level is used only for a nested message.
void BMessage::_PrintItem(type_code type, const void* data, size_t size, int32 level) const
{
	// The argument serves only to choose T. The value is copied out because the item may not be
	// aligned for it.
	auto value = [data]<typename T>(T) {
		T v;
		memcpy(&v, data, sizeof(T));
		return v;
	};
	const uint8* bytes = static_cast<const uint8*>(data);
	switch (type) {
		case B_STRING_TYPE:
			// Counts on the item's own terminating null, which AddString stores with the text.
			printf("\"%s\"\n", static_cast<const char*>(data));
			return;
		case B_BOOL_TYPE:
			printf("%s\n", bytes[0] != 0 ? "true" : "false");
			return;
		case B_INT8_TYPE:
			printf("%d\n", value(int8()));
			return;
		case B_UINT8_TYPE:
			printf("%u\n", value(uint8()));
			return;
		case B_INT16_TYPE:
			printf("%d\n", value(int16()));
			return;
		case B_UINT16_TYPE:
			printf("%u\n", value(uint16()));
			return;
		case B_INT32_TYPE:
		case B_UINT32_TYPE: {
			// Both types are read unsigned, so the same bits serve for the decimal and the
			// hexadecimal form: an int32 of -1 prints as -1 (0xffffffff).
			uint32 v = value(uint32());
			if (type == B_INT32_TYPE)
				printf("%" PRId32 " (0x%08" PRIx32 ")\n", int32(v), v);
			else
				printf("%" PRIu32 " (0x%08" PRIx32 ")\n", v, v);
			return;
		}
		case B_INT64_TYPE:
			printf("%" PRId64 "\n", value(int64()));
			return;
		case B_UINT64_TYPE:
			printf("%" PRIu64 "\n", value(uint64()));
			return;
		case B_FLOAT_TYPE:
			printf("%g\n", double(value(float())));
			return;
		case B_DOUBLE_TYPE:
			printf("%g\n", value(double()));
			return;
		case B_POINT_TYPE: {
			BPoint point = value(BPoint());
			printf("BPoint(%g, %g)\n", double(point.x), double(point.y));
			return;
		}
		case B_RECT_TYPE: {
			BRect rect = value(BRect());
			printf("BRect(%g, %g, %g, %g)\n", double(rect.left), double(rect.top),
				double(rect.right), double(rect.bottom));
			return;
		}
		case B_POINTER_TYPE:
			printf("%p\n", value(static_cast<void*>(NULL)));
			return;
		case B_REF_TYPE:
			// Two 64-bit numbers come first and the name follows them; an item that has nothing
			// after the fixed part prints an empty name.
			printf("entry_ref(%" PRIu64 ", %" PRIu64 ", \"%s\")\n", format::Read64(bytes),
				format::Read64(bytes + 8),
				size > format::kRefFixedPart
					? reinterpret_cast<const char*>(bytes + format::kRefFixedPart) : "");
			return;
		case B_MESSENGER_TYPE:
			printf("BMessenger(team %" PRId32 ", looper %" PRId32 ", handler %" PRId32 "%s)\n",
				int32(format::Read32(bytes)), int32(format::Read32(bytes + 4)),
				int32(format::Read32(bytes + 8)),
				format::Read32(bytes + 12) != 0 ? ", preferred" : "");
			return;
		case B_MESSAGE_TYPE: {
			BMessage nested;
			// Read with the checked flag, as the item was validated or written by Flatten when it
			// entered this message.
			if (nested._Unflatten(bytes, size, true) == B_OK)
				nested._Print(level);
			else
				printf("(unreadable message)\n");
			return;
		}
		default: {
			constexpr size_t kShown = 16;
			// Types without a case of their own show their size and up to 16 bytes; three dots
			// mark that there are more.
			printf("%zu bytes:", size);
			for (size_t i = 0; i < std::min(size, kShown); i++)
				printf(" %02x", bytes[i]);
			printf("%s\n", size > kShown ? " ..." : "");
			return;
		}
	}
}

// Flattening

ssize_t BMessage::FlattenedSize() const
{
	// Takes no walk over the fields. Without any, the message is just its header.
	return fFields ? ssize_t(fFields->flatSize) : ssize_t(format::kHeaderSize);
}

// Writes the header and then a record for each field, in list order. The buffer may be larger than
// needed, but the writer is given only the needed bytes.
status_t BMessage::Flatten(char* buffer, ssize_t size) const
{
	ssize_t needed = FlattenedSize();
	if (buffer == NULL || size < needed)
		return B_BAD_VALUE;
	format::Writer writer(reinterpret_cast<uint8*>(buffer), size_t(needed));
	writer.WriteHeader(what, _Depth(), uint32(CountNames(B_ANY_TYPE)));
	if (fFields) {
		for (const Fields::Field& field : fFields->list) {
			writer.WriteFieldHeader(field.type, field.fixedSize, field.name, uint32(field.count),
				uint32(field.data.size()));
			// A fixed-size field stores its item size once. A variable-size one stores a size for
			// each item, as with 3, 5 and 2, from which AppendRecord works out the starts again.
			if (field.fixedSize) {
				writer.WriteUInt32(field.itemSize);
			} else {
				for (int32 i = 0; i < field.count; i++)
					writer.WriteUInt32(uint32(field.ItemSize(i)));
			}
			writer.WriteBytes(field.data.data(), field.data.size());
		}
	}
	return writer.Finish();
}

// Builds the whole message in memory first, so nothing reaches the stream if flattening fails.
status_t BMessage::Flatten(BDataIO* stream, ssize_t* size) const
{
	if (stream == NULL)
		return B_BAD_VALUE;
	ssize_t needed = FlattenedSize();
	auto buffer = std::make_unique_for_overwrite<char[]>(size_t(needed));
	status_t status = Flatten(buffer.get(), needed);
	if (status != B_OK)
		return status;
	size_t written = 0;
	// The number of bytes written is reported even when the write fails partway.
	status = stream->WriteExactly(buffer.get(), size_t(needed), &written);
	if (size != NULL)
		*size = ssize_t(written);
	return status;
}

// Reads the header first, since it tells how many bytes follow, then the rest, and parses them as
// one buffer. Whatever goes wrong, the message is left empty with the code 0 and does not keep its
// old contents.
status_t BMessage::Unflatten(BDataIO* stream)
{
	// Zero bytes cannot hold a header, so _Unflatten takes its failure path here, which clears the
	// code and the fields.
	auto fail = [this](status_t status) {
		_Unflatten(NULL, 0, false);
		return status;
	};
	if (stream == NULL)
		return fail(B_BAD_VALUE);
	std::vector<uint8> bytes(format::kHeaderSize);
	status_t status = stream->ReadExactly(bytes.data(), bytes.size());
	if (status != B_OK)
		return fail(status == B_PARTIAL_READ ? B_BAD_DATA : status);
	if (format::Read32(bytes.data()) != format::kMagic)
		return fail(B_NOT_A_MESSAGE);
	// The size at offset 8 counts the header too, so a value below kHeaderSize cannot be right.
	size_t size = format::Read32(bytes.data() + 8);
	if (size < format::kHeaderSize || size > format::kMaxSize)
		return fail(B_BAD_DATA);
	// The buffer grows with the bytes that actually arrive, so that a header that
	// announces a huge message costs nothing until the stream delivers it.
	constexpr size_t kFirstChunk = 64 * 1024;
	while (bytes.size() < size) {
		size_t offset = bytes.size();
		// The first chunk is at most 64 KB; after that each one is as large as what has already
		// arrived, so the buffer at most doubles, and the last chunk stops at the announced size.
		size_t chunk = std::min(size - offset, std::max(kFirstChunk, offset));
		bytes.resize(offset + chunk);
		status = stream->ReadExactly(bytes.data() + offset, chunk);
		if (status != B_OK)
			return fail(status == B_PARTIAL_READ ? B_BAD_DATA : status);
	}
	return _Unflatten(bytes.data(), bytes.size(), false);
}

// Takes the length from the header at offset 8, so the caller must have a buffer at least that
// long. When the length is known, the overload with a size argument keeps the reader within it.
status_t BMessage::Unflatten(const char* flatBuffer)
{
	if (flatBuffer == NULL) {
		_Unflatten(NULL, 0, false);
		return B_BAD_VALUE;
	}
	const uint8* bytes = reinterpret_cast<const uint8*>(flatBuffer);
	// The magic first: nothing past it is read from bytes that are not a message.
	if (format::Read32(bytes) != format::kMagic) {
		_Unflatten(NULL, 0, false);
		return B_NOT_A_MESSAGE;
	}
	return _Unflatten(bytes, format::Read32(bytes + 8), false);
}

status_t BMessage::Unflatten(const char* flatBuffer, ssize_t size)
{
	if (flatBuffer == NULL || size < 0) {
		_Unflatten(NULL, 0, false);
		return B_BAD_VALUE;
	}
	return _Unflatten(reinterpret_cast<const uint8*>(flatBuffer), size_t(size), false);
}

// Parses a flattened message into a separate Fields object and puts it in place only when all of
// it has been read. The checked flag is for items of a message already held in memory; bytes from
// outside are read with Trust::kNone.
status_t BMessage::_Unflatten(const uint8* bytes, size_t size, bool checked)
{
	format::Reader reader(bytes, size, checked ? format::Trust::kChecked : format::Trust::kNone);
	format::Header header;
	status_t status = reader.ReadHeader(&header);
	auto fields = std::make_unique<Fields>();
	if (status == B_OK) {
		fields->Reserve(header.fieldCount);
		// Stops at the first record that is bad or repeats a name, and status then carries that
		// error past the steps below.
		for (uint32 i = 0; i < header.fieldCount && status == B_OK; i++) {
			format::FieldRecord record;
			status = reader.Next(&record);
			if (status == B_OK)
				status = fields->AppendRecord(record);
		}
	}
	if (status == B_OK)
		status = reader.Finish();
	if (status != B_OK) {
		// A failed read does not keep the earlier contents: the message ends up empty, with the
		// code 0.
		what = 0;
		fFields.reset();
		return status;
	}
	what = header.what;
	// A message without fields goes back to a null fFields, as it is when newly constructed.
	if (fields->list.empty())
		fFields.reset();
	else
		fFields = std::move(fields);
	return B_OK;
}

// Adding

status_t BMessage::_AddItem(const char* name, type_code type, size_t size, bool fixedSize,
	int32 count, uint8** item)
{
	FieldName scanned;
	status_t status = ScanName(name, &scanned);
	if (status != B_OK)
		return status;
	// B_ANY_TYPE is the wildcard of the finds and of GetInfo, so it cannot be the type of a field.
	if (type == B_ANY_TYPE)
		return B_BAD_TYPE;
	Fields& fields = _Fields();
	int32 index = fields.IndexOf(scanned);
	// A field that exists keeps the kind it was created with: the fixedSize and count arguments
	// are ignored, and a fixed-size field takes only items of its own size.
	if (index >= 0) {
		Fields::Field& field = fields.list[index];
		if (field.type != type)
			return B_BAD_TYPE;
		if (field.fixedSize && size != field.itemSize)
			return B_BAD_VALUE;
		// A variable-size item also takes 4 bytes for its size in the flattened form, so a string
		// of 6 bytes grows the message by 10.
		uint64 growth = size + (field.fixedSize ? 0 : 4);
		if (fields.flatSize + growth > format::kMaxSize)
			return B_NO_MEMORY;
		*item = fields.AppendItem(field, size);
		return B_OK;
	}
	// Items of no bytes need a variable-size field.
	if (fixedSize && size == 0)
		return B_BAD_VALUE;
	if (fields.flatSize + format::FieldRecordSize(scanned.text.size(), fixedSize, 1, size)
		> format::kMaxSize)
		return B_NO_MEMORY;
	Fields::Field field;
	field.name = scanned.text;
	field.hash = scanned.hash;
	field.type = type;
	field.fixedSize = fixedSize;
	field.itemSize = fixedSize ? uint32(size) : 0;
	// The expected count only sizes the buffer; a wild one is not trusted.
	constexpr int64 kReserveLimit = 1 << 20;
	// Room for 100 items of 4 bytes is 400 bytes. A negative count is clamped to 0 and the
	// reservation ends at 1 MB; the buffer still grows past that as items are added.
	field.data.reserve(size_t(std::clamp<int64>(int64(count) * int64(size), 0, kReserveLimit)));
	// The field goes into the list without items, and AppendItem then adds the first one in place,
	// so the pointer handed out refers to the stored field and not to the local one.
	fields.Append(std::move(field));
	*item = fields.AppendItem(fields.list.back(), size);
	return B_OK;
}

// The way in for the typed Add methods other than AddMessage. The item is checked first and stored
// only if it is valid, so a refused item leaves the message unchanged. An existing field gets the
// item at its end.
status_t BMessage::AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
	bool isFixedSize, int32 count)
{
	if (numBytes < 0 || (data == NULL && numBytes > 0))
		return B_BAD_VALUE;
	const uint8* bytes = static_cast<const uint8*>(data);
	if (type == B_MESSAGE_TYPE) {
		uint16 depth;
		// One level less than the maximum, because this message adds a level around the nested
		// one. The depth it reports is not needed here.
		if (format::ValidateMessage(bytes, size_t(numBytes), format::Trust::kNone,
				format::kMaxDepth - 1, &depth) != B_OK)
			return B_BAD_VALUE;
	} else if (!format::IsValidItem(type, bytes, size_t(numBytes))) {
		return B_BAD_VALUE;
	}
	uint8* item;
	status_t status = _AddItem(name, type, size_t(numBytes), isFixedSize, count, &item);
	if (status == B_OK && numBytes > 0)
		memcpy(item, data, size_t(numBytes));
	return status;
}

status_t BMessage::AddRect(const char* name, BRect rect)
{
	return AddData(name, B_RECT_TYPE, &rect, sizeof(rect));
}

status_t BMessage::AddPoint(const char* name, BPoint point)
{
	return AddData(name, B_POINT_TYPE, &point, sizeof(point));
}

status_t BMessage::AddString(const char* name, const char* string)
{
	if (string == NULL)
		return B_BAD_VALUE;
	// The terminating null is stored too, so FindString can hand out a pointer into the message.
	// Strings are of variable size, so one field can hold several of different lengths.
	return AddData(name, B_STRING_TYPE, string, ssize_t(strlen(string) + 1), false);
}

status_t BMessage::AddString(const char* name, const BString& string)
{
	// Goes by the null-terminated text, so anything after a null byte inside the string is not
	// stored.
	return AddString(name, string.String());
}

status_t BMessage::AddInt8(const char* name, int8 value)
{
	return AddData(name, B_INT8_TYPE, &value, sizeof(value));
}

status_t BMessage::AddUInt8(const char* name, uint8 value)
{
	return AddData(name, B_UINT8_TYPE, &value, sizeof(value));
}

status_t BMessage::AddInt16(const char* name, int16 value)
{
	return AddData(name, B_INT16_TYPE, &value, sizeof(value));
}

status_t BMessage::AddUInt16(const char* name, uint16 value)
{
	return AddData(name, B_UINT16_TYPE, &value, sizeof(value));
}

status_t BMessage::AddInt32(const char* name, int32 value)
{
	return AddData(name, B_INT32_TYPE, &value, sizeof(value));
}

status_t BMessage::AddUInt32(const char* name, uint32 value)
{
	return AddData(name, B_UINT32_TYPE, &value, sizeof(value));
}

status_t BMessage::AddInt64(const char* name, int64 value)
{
	return AddData(name, B_INT64_TYPE, &value, sizeof(value));
}

status_t BMessage::AddUInt64(const char* name, uint64 value)
{
	return AddData(name, B_UINT64_TYPE, &value, sizeof(value));
}

status_t BMessage::AddBool(const char* name, bool value)
{
	// Stored as one byte, 0 or 1, whatever size the compiler gives a bool; FindBool reads it back
	// as a byte.
	uint8 byte = value ? 1 : 0;
	return AddData(name, B_BOOL_TYPE, &byte, sizeof(byte));
}

status_t BMessage::AddFloat(const char* name, float value)
{
	return AddData(name, B_FLOAT_TYPE, &value, sizeof(value));
}

status_t BMessage::AddDouble(const char* name, double value)
{
	return AddData(name, B_DOUBLE_TYPE, &value, sizeof(value));
}

status_t BMessage::AddPointer(const char* name, const void* pointer)
{
	// Stores the address itself. What it points to is neither copied nor kept alive, so the value
	// means something only while that object exists in this process.
	return AddData(name, B_POINTER_TYPE, &pointer, sizeof(pointer));
}

status_t BMessage::AddMessenger(const char* name, BMessenger messenger)
{
	uint8 bytes[format::kMessengerSize];
	FlattenMessenger(messenger, bytes);
	return AddData(name, B_MESSENGER_TYPE, bytes, sizeof(bytes));
}

status_t BMessage::AddRef(const char* name, const entry_ref* ref)
{
	if (ref == NULL)
		return B_BAD_VALUE;
	std::vector<uint8> bytes = format::RefItem(*ref);
	// Names differ in length, so references are stored as variable-size items.
	return AddData(name, B_REF_TYPE, bytes.data(), ssize_t(bytes.size()), false);
}

status_t BMessage::AddMessage(const char* name, const BMessage* message)
{
	if (message == NULL)
		return B_BAD_VALUE;
	// Adding to itself would change the fields while they are being flattened, so a copy is added
	// in its place.
	if (message == this) {
		BMessage copy(*this);
		return AddMessage(name, &copy);
	}
	// The new item makes this message one level deeper than the one it holds; the result must not
	// go beyond kMaxDepth.
	if (message->_Depth() + 1 > format::kMaxDepth)
		return B_BAD_VALUE;
	ssize_t size = message->FlattenedSize();
	uint8* item;
	// Reserves the exact flattened size and then flattens straight into the item, without a buffer
	// in between.
	status_t status = _AddItem(name, B_MESSAGE_TYPE, size_t(size), false, 1, &item);
	if (status != B_OK)
		return status;
	status = message->Flatten(reinterpret_cast<char*>(item), size);
	if (status != B_OK) {
		// Takes back the item that was just added, which is the last of its field. If it was the
		// only one, the field goes as well.
		int32 count = 0;
		GetInfo(name, NULL, &count);
		RemoveData(name, count - 1);
	}
	return status;
}

// The object supplies its type code, its bytes and whether its size is fixed; AddData then checks
// and stores them as for other items. The count is a hint of how many items will follow.
status_t BMessage::AddFlat(const char* name, const BFlattenable* object, int32 count)
{
	if (object == NULL)
		return B_BAD_VALUE;
	std::vector<uint8> bytes;
	status_t status = FlattenObject(*object, &bytes);
	if (status != B_OK)
		return status;
	return AddData(name, object->TypeCode(), bytes.data(), ssize_t(bytes.size()),
		object->IsFixedSize(), count);
}

// Removing

status_t BMessage::RemoveData(const char* name, int32 index)
{
	status_t status;
	int32 fieldIndex = _IndexOf(name, &status);
	if (fieldIndex < 0)
		return status;
	if (index < 0 || index >= fFields->list[fieldIndex].count)
		return B_BAD_INDEX;
	// Later items move down by one index, so code that removes several should go from the last to
	// the first. Pointers that FindData gave out for this field no longer hold.
	fFields->RemoveItem(fieldIndex, index);
	return B_OK;
}

status_t BMessage::RemoveName(const char* name)
{
	status_t status;
	int32 index = _IndexOf(name, &status);
	if (index < 0)
		return status;
	fFields->Erase(index);
	return B_OK;
}

status_t BMessage::MakeEmpty()
{
	// Drops the fields only; the code and the delivery state stay.
	fFields.reset();
	return B_OK;
}

// Finding

status_t BMessage::FindData(const char* name, type_code type, const void** data,
	ssize_t* numBytes) const
{
	return FindData(name, type, 0, data, numBytes);
}

// Looks up one item without copying it. The pointer leads into the message's own buffer and holds
// until the field is changed or the message goes away. The name is checked first, then the type,
// then the index, so the error names the first that did not fit.
status_t BMessage::FindData(const char* name, type_code type, int32 index, const void** data,
	ssize_t* numBytes) const
{
	if (data == NULL)
		return B_BAD_VALUE;
	*data = NULL;
	// Set before the checks, so that on failure the caller has a null pointer and a size of 0.
	if (numBytes != NULL)
		*numBytes = 0;
	status_t status;
	int32 fieldIndex = _IndexOf(name, &status);
	if (fieldIndex < 0)
		return status;
	const Fields::Field& field = fFields->list[fieldIndex];
	// With B_ANY_TYPE the caller accepts whatever the field holds.
	if (type != B_ANY_TYPE && type != field.type)
		return B_BAD_TYPE;
	if (index < 0 || index >= field.count)
		return B_BAD_INDEX;
	*data = field.data.data() + field.ItemStart(index);
	if (numBytes != NULL)
		*numBytes = ssize_t(field.ItemSize(index));
	return B_OK;
}

status_t BMessage::FindRect(const char* name, BRect* rect) const
{
	return FindValue(*this, name, B_RECT_TYPE, 0, rect);
}

status_t BMessage::FindRect(const char* name, int32 index, BRect* rect) const
{
	return FindValue(*this, name, B_RECT_TYPE, index, rect);
}

status_t BMessage::FindPoint(const char* name, BPoint* point) const
{
	return FindValue(*this, name, B_POINT_TYPE, 0, point);
}

status_t BMessage::FindPoint(const char* name, int32 index, BPoint* point) const
{
	return FindValue(*this, name, B_POINT_TYPE, index, point);
}

status_t BMessage::FindString(const char* name, const char** string) const
{
	return FindString(name, 0, string);
}

// Gives a pointer into the message instead of a copy, or null when the find fails. It must not be
// used after the string is replaced or removed.
status_t BMessage::FindString(const char* name, int32 index, const char** string) const
{
	if (string == NULL)
		return B_BAD_VALUE;
	const void* data;
	status_t status = FindData(name, B_STRING_TYPE, index, &data, NULL);
	*string = static_cast<const char*>(data);
	return status;
}

status_t BMessage::FindString(const char* name, BString* string) const
{
	return FindString(name, 0, string);
}

// Copies the text, so the result outlives the message. After a failed find, found is null.
status_t BMessage::FindString(const char* name, int32 index, BString* string) const
{
	if (string == NULL)
		return B_BAD_VALUE;
	const char* found;
	status_t status = FindString(name, index, &found);
	string->SetTo(found);
	return status;
}

status_t BMessage::FindInt8(const char* name, int8* value) const
{
	return FindValue(*this, name, B_INT8_TYPE, 0, value);
}

status_t BMessage::FindInt8(const char* name, int32 index, int8* value) const
{
	return FindValue(*this, name, B_INT8_TYPE, index, value);
}

status_t BMessage::FindUInt8(const char* name, uint8* value) const
{
	return FindValue(*this, name, B_UINT8_TYPE, 0, value);
}

status_t BMessage::FindUInt8(const char* name, int32 index, uint8* value) const
{
	return FindValue(*this, name, B_UINT8_TYPE, index, value);
}

status_t BMessage::FindInt16(const char* name, int16* value) const
{
	return FindValue(*this, name, B_INT16_TYPE, 0, value);
}

status_t BMessage::FindInt16(const char* name, int32 index, int16* value) const
{
	return FindValue(*this, name, B_INT16_TYPE, index, value);
}

status_t BMessage::FindUInt16(const char* name, uint16* value) const
{
	return FindValue(*this, name, B_UINT16_TYPE, 0, value);
}

status_t BMessage::FindUInt16(const char* name, int32 index, uint16* value) const
{
	return FindValue(*this, name, B_UINT16_TYPE, index, value);
}

status_t BMessage::FindInt32(const char* name, int32* value) const
{
	return FindValue(*this, name, B_INT32_TYPE, 0, value);
}

status_t BMessage::FindInt32(const char* name, int32 index, int32* value) const
{
	return FindValue(*this, name, B_INT32_TYPE, index, value);
}

status_t BMessage::FindUInt32(const char* name, uint32* value) const
{
	return FindValue(*this, name, B_UINT32_TYPE, 0, value);
}

status_t BMessage::FindUInt32(const char* name, int32 index, uint32* value) const
{
	return FindValue(*this, name, B_UINT32_TYPE, index, value);
}

status_t BMessage::FindInt64(const char* name, int64* value) const
{
	return FindValue(*this, name, B_INT64_TYPE, 0, value);
}

status_t BMessage::FindInt64(const char* name, int32 index, int64* value) const
{
	return FindValue(*this, name, B_INT64_TYPE, index, value);
}

status_t BMessage::FindUInt64(const char* name, uint64* value) const
{
	return FindValue(*this, name, B_UINT64_TYPE, 0, value);
}

status_t BMessage::FindUInt64(const char* name, int32 index, uint64* value) const
{
	return FindValue(*this, name, B_UINT64_TYPE, index, value);
}

status_t BMessage::FindBool(const char* name, bool* value) const
{
	return FindBool(name, 0, value);
}

status_t BMessage::FindBool(const char* name, int32 index, bool* value) const
{
	if (value == NULL)
		return B_BAD_VALUE;
	uint8 byte;
	// Read as a byte, since copying a value other than 0 or 1 into a bool would be undefined. A
	// byte other than 0 counts as true.
	status_t status = FindValue(*this, name, B_BOOL_TYPE, index, &byte);
	*value = byte != 0;
	return status;
}

status_t BMessage::FindFloat(const char* name, float* value) const
{
	return FindValue(*this, name, B_FLOAT_TYPE, 0, value);
}

status_t BMessage::FindFloat(const char* name, int32 index, float* value) const
{
	return FindValue(*this, name, B_FLOAT_TYPE, index, value);
}

status_t BMessage::FindDouble(const char* name, double* value) const
{
	return FindValue(*this, name, B_DOUBLE_TYPE, 0, value);
}

status_t BMessage::FindDouble(const char* name, int32 index, double* value) const
{
	return FindValue(*this, name, B_DOUBLE_TYPE, index, value);
}

status_t BMessage::FindPointer(const char* name, void** pointer) const
{
	return FindPointer(name, 0, pointer);
}

status_t BMessage::FindPointer(const char* name, int32 index, void** pointer) const
{
	return FindValue(*this, name, B_POINTER_TYPE, index, pointer);
}

status_t BMessage::FindMessenger(const char* name, BMessenger* messenger) const
{
	return FindMessenger(name, 0, messenger);
}

status_t BMessage::FindMessenger(const char* name, int32 index, BMessenger* messenger) const
{
	if (messenger == NULL)
		return B_BAD_VALUE;
	const void* data;
	status_t status = FindData(name, B_MESSENGER_TYPE, index, &data, NULL);
	if (status != B_OK) {
		*messenger = BMessenger();
		return status;
	}
	const uint8* bytes = static_cast<const uint8*>(data);
	// Reads back what FlattenMessenger wrote, at the same four offsets.
	messenger->_SetTo(team_id(format::Read32(bytes)), int32(format::Read32(bytes + 4)),
		int32(format::Read32(bytes + 8)), format::Read32(bytes + 12) != 0);
	return B_OK;
}

status_t BMessage::FindRef(const char* name, entry_ref* ref) const
{
	return FindRef(name, 0, ref);
}

status_t BMessage::FindRef(const char* name, int32 index, entry_ref* ref) const
{
	if (ref == NULL)
		return B_BAD_VALUE;
	const void* data;
	ssize_t size;
	status_t status = FindData(name, B_REF_TYPE, index, &data, &size);
	if (status == B_OK)
		status = format::ReadRefItem(static_cast<const uint8*>(data), size_t(size), ref);
	// Covers both a missing item and one that ReadRefItem could not read, so no half-filled
	// reference is left.
	if (status != B_OK)
		*ref = entry_ref();
	return status;
}

status_t BMessage::FindMessage(const char* name, BMessage* message) const
{
	return FindMessage(name, 0, message);
}

// Gives a copy, so changing the message found does not change the item stored here; ReplaceMessage
// writes it back.
status_t BMessage::FindMessage(const char* name, int32 index, BMessage* message) const
{
	if (message == NULL)
		return B_BAD_VALUE;
	const void* data;
	ssize_t size;
	BMessage found;
	status_t status = FindData(name, B_MESSAGE_TYPE, index, &data, &size);
	if (status == B_OK)
		status = found._Unflatten(static_cast<const uint8*>(data), size_t(size), true);
	// On failure, found is the empty message that stands for nothing found.
	message->what = found.what;
	// Moved over only after the item has been read, so message may even be this one, whose buffer
	// data points into. The receiver keeps its delivery state.
	message->fFields = std::move(found.fFields);
	return status;
}

status_t BMessage::FindFlat(const char* name, BFlattenable* object) const
{
	return FindFlat(name, 0, object);
}

// The object decides which type codes it reads; it is left as it was when no item
// is found, as a flattenable has no value of its own for nothing.
status_t BMessage::FindFlat(const char* name, int32 index, BFlattenable* object) const
{
	if (object == NULL)
		return B_BAD_VALUE;
	type_code type;
	// The field's own type is used for the find, so B_BAD_TYPE can only come from the object's
	// refusal below, or from what it returns itself.
	status_t status = GetInfo(name, &type);
	if (status != B_OK)
		return status;
	if (!object->AllowsTypeCode(type))
		return B_BAD_TYPE;
	const void* data;
	ssize_t size;
	status = FindData(name, type, index, &data, &size);
	if (status != B_OK)
		return status;
	return object->Unflatten(type, data, size);
}

// Replacing

status_t BMessage::_ReplaceItem(const char* name, type_code type, int32 index, size_t size,
	uint8** item)
{
	// Unlike _AddItem, this does not create anything: the name, the type and the index must all
	// exist already. It returns room for the new item, which the caller fills in.
	status_t status;
	int32 fieldIndex = _IndexOf(name, &status);
	if (fieldIndex < 0)
		return status;
	Fields& fields = *fFields;
	Fields::Field& field = fields.list[fieldIndex];
	if (type != field.type)
		return B_BAD_TYPE;
	if (index < 0 || index >= field.count)
		return B_BAD_INDEX;
	if (field.fixedSize && size != field.itemSize)
		return B_BAD_VALUE;
	// Only the item's own bytes count here, since the number of items and their size entries stay
	// the same. Replacing 10 bytes by 4 lowers the total by 6.
	if (fields.flatSize + size - field.ItemSize(index) > format::kMaxSize)
		return B_NO_MEMORY;
	*item = fields.ResizeItem(field, index, size);
	return B_OK;
}

status_t BMessage::ReplaceData(const char* name, type_code type, const void* data,
	ssize_t numBytes)
{
	return ReplaceData(name, type, 0, data, numBytes);
}

// Applies the same checks as AddData before it looks for the item. A variable-size item may change
// its length; the items behind it then move.
status_t BMessage::ReplaceData(const char* name, type_code type, int32 index, const void* data,
	ssize_t numBytes)
{
	if (numBytes < 0 || (data == NULL && numBytes > 0))
		return B_BAD_VALUE;
	const uint8* bytes = static_cast<const uint8*>(data);
	if (type == B_MESSAGE_TYPE) {
		uint16 depth;
		if (format::ValidateMessage(bytes, size_t(numBytes), format::Trust::kNone,
				format::kMaxDepth - 1, &depth) != B_OK)
			return B_BAD_VALUE;
	} else if (!format::IsValidItem(type, bytes, size_t(numBytes))) {
		return B_BAD_VALUE;
	}
	// The data may live in this very item: keep it until the item is resized.
	std::vector<uint8> copy(bytes, bytes + numBytes);
	uint8* item;
	// A failure comes before anything is resized, so the old item is still there as it was.
	status_t status = _ReplaceItem(name, type, index, copy.size(), &item);
	if (status == B_OK && !copy.empty())
		memcpy(item, copy.data(), copy.size());
	return status;
}

status_t BMessage::ReplaceRect(const char* name, BRect rect)
{
	return ReplaceData(name, B_RECT_TYPE, 0, &rect, sizeof(rect));
}

status_t BMessage::ReplaceRect(const char* name, int32 index, BRect rect)
{
	return ReplaceData(name, B_RECT_TYPE, index, &rect, sizeof(rect));
}

status_t BMessage::ReplacePoint(const char* name, BPoint point)
{
	return ReplaceData(name, B_POINT_TYPE, 0, &point, sizeof(point));
}

status_t BMessage::ReplacePoint(const char* name, int32 index, BPoint point)
{
	return ReplaceData(name, B_POINT_TYPE, index, &point, sizeof(point));
}

status_t BMessage::ReplaceString(const char* name, const char* string)
{
	return ReplaceString(name, 0, string);
}

status_t BMessage::ReplaceString(const char* name, int32 index, const char* string)
{
	if (string == NULL)
		return B_BAD_VALUE;
	// The new text may be longer or shorter than the old one; the terminating null counts as part
	// of the item.
	return ReplaceData(name, B_STRING_TYPE, index, string, ssize_t(strlen(string) + 1));
}

status_t BMessage::ReplaceString(const char* name, const BString& string)
{
	return ReplaceString(name, 0, string.String());
}

status_t BMessage::ReplaceString(const char* name, int32 index, const BString& string)
{
	return ReplaceString(name, index, string.String());
}

status_t BMessage::ReplaceInt8(const char* name, int8 value)
{
	return ReplaceData(name, B_INT8_TYPE, 0, &value, sizeof(value));
}

status_t BMessage::ReplaceInt8(const char* name, int32 index, int8 value)
{
	return ReplaceData(name, B_INT8_TYPE, index, &value, sizeof(value));
}

status_t BMessage::ReplaceInt16(const char* name, int16 value)
{
	return ReplaceData(name, B_INT16_TYPE, 0, &value, sizeof(value));
}

status_t BMessage::ReplaceInt16(const char* name, int32 index, int16 value)
{
	return ReplaceData(name, B_INT16_TYPE, index, &value, sizeof(value));
}

status_t BMessage::ReplaceInt32(const char* name, int32 value)
{
	return ReplaceData(name, B_INT32_TYPE, 0, &value, sizeof(value));
}

status_t BMessage::ReplaceInt32(const char* name, int32 index, int32 value)
{
	return ReplaceData(name, B_INT32_TYPE, index, &value, sizeof(value));
}

status_t BMessage::ReplaceInt64(const char* name, int64 value)
{
	return ReplaceData(name, B_INT64_TYPE, 0, &value, sizeof(value));
}

status_t BMessage::ReplaceInt64(const char* name, int32 index, int64 value)
{
	return ReplaceData(name, B_INT64_TYPE, index, &value, sizeof(value));
}

status_t BMessage::ReplaceBool(const char* name, bool value)
{
	return ReplaceBool(name, 0, value);
}

status_t BMessage::ReplaceBool(const char* name, int32 index, bool value)
{
	// The same single byte that AddBool stores, so FindBool reads both alike.
	uint8 byte = value ? 1 : 0;
	return ReplaceData(name, B_BOOL_TYPE, index, &byte, sizeof(byte));
}

status_t BMessage::ReplaceFloat(const char* name, float value)
{
	return ReplaceData(name, B_FLOAT_TYPE, 0, &value, sizeof(value));
}

status_t BMessage::ReplaceFloat(const char* name, int32 index, float value)
{
	return ReplaceData(name, B_FLOAT_TYPE, index, &value, sizeof(value));
}

status_t BMessage::ReplaceDouble(const char* name, double value)
{
	return ReplaceData(name, B_DOUBLE_TYPE, 0, &value, sizeof(value));
}

status_t BMessage::ReplaceDouble(const char* name, int32 index, double value)
{
	return ReplaceData(name, B_DOUBLE_TYPE, index, &value, sizeof(value));
}

status_t BMessage::ReplacePointer(const char* name, const void* pointer)
{
	return ReplaceData(name, B_POINTER_TYPE, 0, &pointer, sizeof(pointer));
}

status_t BMessage::ReplacePointer(const char* name, int32 index, const void* pointer)
{
	return ReplaceData(name, B_POINTER_TYPE, index, &pointer, sizeof(pointer));
}

status_t BMessage::ReplaceMessenger(const char* name, BMessenger messenger)
{
	return ReplaceMessenger(name, 0, messenger);
}

status_t BMessage::ReplaceMessenger(const char* name, int32 index, BMessenger messenger)
{
	uint8 bytes[format::kMessengerSize];
	FlattenMessenger(messenger, bytes);
	return ReplaceData(name, B_MESSENGER_TYPE, index, bytes, sizeof(bytes));
}

status_t BMessage::ReplaceRef(const char* name, const entry_ref* ref)
{
	return ReplaceRef(name, 0, ref);
}

status_t BMessage::ReplaceRef(const char* name, int32 index, const entry_ref* ref)
{
	if (ref == NULL)
		return B_BAD_VALUE;
	std::vector<uint8> bytes = format::RefItem(*ref);
	return ReplaceData(name, B_REF_TYPE, index, bytes.data(), ssize_t(bytes.size()));
}

status_t BMessage::ReplaceMessage(const char* name, const BMessage* message)
{
	return ReplaceMessage(name, 0, message);
}

status_t BMessage::ReplaceMessage(const char* name, int32 index, const BMessage* message)
{
	// The limit is the same as in AddMessage: the replaced item sits one level below this message.
	if (message == NULL || message->_Depth() + 1 > format::kMaxDepth)
		return B_BAD_VALUE;
	// Flattened apart first: the message may be this one, or hold the item itself.
	std::vector<uint8> bytes(size_t(message->FlattenedSize()));
	status_t status = message->Flatten(reinterpret_cast<char*>(bytes.data()), ssize_t(bytes.size()));
	if (status != B_OK)
		return status;
	uint8* item;
	// A failed _ReplaceItem leaves the old message in its place, as the new bytes are still only
	// in the local buffer.
	status = _ReplaceItem(name, B_MESSAGE_TYPE, index, bytes.size(), &item);
	if (status == B_OK)
		memcpy(item, bytes.data(), bytes.size());
	return status;
}

status_t BMessage::ReplaceFlat(const char* name, const BFlattenable* object)
{
	return ReplaceFlat(name, 0, object);
}

status_t BMessage::ReplaceFlat(const char* name, int32 index, const BFlattenable* object)
{
	if (object == NULL)
		return B_BAD_VALUE;
	std::vector<uint8> bytes;
	status_t status = FlattenObject(*object, &bytes);
	if (status != B_OK)
		return status;
	// The object's type code has to equal the type of the field, or ReplaceData returns
	// B_BAD_TYPE.
	return ReplaceData(name, object->TypeCode(), index, bytes.data(), ssize_t(bytes.size()));
}

// Testing for items

bool BMessage::HasData(const char* name, type_code type, int32 index) const
{
	const void* data;
	// True only if the name, the type and the index all fit. The typed tests below ask the same
	// question with their type filled in.
	return FindData(name, type, index, &data, NULL) == B_OK;
}

bool BMessage::HasRect(const char* name, int32 index) const
{
	return HasData(name, B_RECT_TYPE, index);
}

bool BMessage::HasPoint(const char* name, int32 index) const
{
	return HasData(name, B_POINT_TYPE, index);
}

bool BMessage::HasString(const char* name, int32 index) const
{
	return HasData(name, B_STRING_TYPE, index);
}

bool BMessage::HasInt8(const char* name, int32 index) const
{
	return HasData(name, B_INT8_TYPE, index);
}

bool BMessage::HasUInt8(const char* name, int32 index) const
{
	return HasData(name, B_UINT8_TYPE, index);
}

bool BMessage::HasInt16(const char* name, int32 index) const
{
	return HasData(name, B_INT16_TYPE, index);
}

bool BMessage::HasUInt16(const char* name, int32 index) const
{
	return HasData(name, B_UINT16_TYPE, index);
}

bool BMessage::HasInt32(const char* name, int32 index) const
{
	return HasData(name, B_INT32_TYPE, index);
}

bool BMessage::HasUInt32(const char* name, int32 index) const
{
	return HasData(name, B_UINT32_TYPE, index);
}

bool BMessage::HasInt64(const char* name, int32 index) const
{
	return HasData(name, B_INT64_TYPE, index);
}

bool BMessage::HasUInt64(const char* name, int32 index) const
{
	return HasData(name, B_UINT64_TYPE, index);
}

bool BMessage::HasBool(const char* name, int32 index) const
{
	return HasData(name, B_BOOL_TYPE, index);
}

bool BMessage::HasFloat(const char* name, int32 index) const
{
	return HasData(name, B_FLOAT_TYPE, index);
}

bool BMessage::HasDouble(const char* name, int32 index) const
{
	return HasData(name, B_DOUBLE_TYPE, index);
}

bool BMessage::HasPointer(const char* name, int32 index) const
{
	return HasData(name, B_POINTER_TYPE, index);
}

bool BMessage::HasMessenger(const char* name, int32 index) const
{
	return HasData(name, B_MESSENGER_TYPE, index);
}

bool BMessage::HasRef(const char* name, int32 index) const
{
	return HasData(name, B_REF_TYPE, index);
}

bool BMessage::HasMessage(const char* name, int32 index) const
{
	return HasData(name, B_MESSAGE_TYPE, index);
}

bool BMessage::HasFlat(const char* name, const BFlattenable* object) const
{
	return HasFlat(name, 0, object);
}

bool BMessage::HasFlat(const char* name, int32 index, const BFlattenable* object) const
{
	type_code type;
	// The order matters: type is set only once GetInfo has succeeded, and both later tests use it.
	// A null object gives false.
	return object != NULL && GetInfo(name, &type) == B_OK && object->AllowsTypeCode(type)
		&& HasData(name, type, index);
}

// Finds that return the value: what a failed find gives when there is none.

const char* BMessage::FindString(const char* name, int32 index) const
{
	// The template argument picks the matching overload of FindString by the type of its last
	// parameter. A failed find gives null here.
	return FoundValue<const char*>(*this, &BMessage::FindString, name, index);
}

int8 BMessage::FindInt8(const char* name, int32 index) const
{
	return FoundValue<int8>(*this, &BMessage::FindInt8, name, index);
}

int16 BMessage::FindInt16(const char* name, int32 index) const
{
	return FoundValue<int16>(*this, &BMessage::FindInt16, name, index);
}

int32 BMessage::FindInt32(const char* name, int32 index) const
{
	// Zero may be a stored value or a failed find; use the overload with a status, or GetInt32
	// with a default, where the difference matters.
	return FoundValue<int32>(*this, &BMessage::FindInt32, name, index);
}

int64 BMessage::FindInt64(const char* name, int32 index) const
{
	return FoundValue<int64>(*this, &BMessage::FindInt64, name, index);
}

bool BMessage::FindBool(const char* name, int32 index) const
{
	return FoundValue<bool>(*this, &BMessage::FindBool, name, index);
}

float BMessage::FindFloat(const char* name, int32 index) const
{
	return FoundValue<float>(*this, &BMessage::FindFloat, name, index);
}

double BMessage::FindDouble(const char* name, int32 index) const
{
	return FoundValue<double>(*this, &BMessage::FindDouble, name, index);
}

BPoint BMessage::FindPoint(const char* name, int32 index) const
{
	return FoundValue<BPoint>(*this, &BMessage::FindPoint, name, index);
}

BRect BMessage::FindRect(const char* name, int32 index) const
{
	return FoundValue<BRect>(*this, &BMessage::FindRect, name, index);
}

// Convenience readers with a default

const char* BMessage::GetString(const char* name, const char* defaultValue) const
{
	const char* value;
	// Reads item 0. The default also stands in for a field of another type, and it is returned as
	// the caller's own pointer. A stored string is a pointer into the message instead.
	return FindString(name, &value) == B_OK ? value : defaultValue;
}

int32 BMessage::GetInt32(const char* name, int32 defaultValue) const
{
	int32 value;
	// The value is used only after a successful find, so a stored 0 is returned as 0 and not taken
	// for a missing one.
	return FindInt32(name, &value) == B_OK ? value : defaultValue;
}

bool BMessage::GetBool(const char* name, bool defaultValue) const
{
	bool value;
	return FindBool(name, &value) == B_OK ? value : defaultValue;
}

float BMessage::GetFloat(const char* name, float defaultValue) const
{
	float value;
	return FindFloat(name, &value) == B_OK ? value : defaultValue;
}

BPoint BMessage::GetPoint(const char* name, BPoint defaultValue) const
{
	BPoint value;
	return FindPoint(name, &value) == B_OK ? value : defaultValue;
}

BRect BMessage::GetRect(const char* name, BRect defaultValue) const
{
	BRect value;
	return FindRect(name, &value) == B_OK ? value : defaultValue;
}

// Delivery state

BMessage::Delivery& BMessage::DeliveryInfo()
{
	// Created on first use, so messages that are not delivered do without it.
	if (!fDelivery)
		fDelivery = std::make_unique<Delivery>();
	return *fDelivery;
}

const BMessage::Delivery& BMessage::DeliveryInfo() const
{
	// A const message cannot create its state, so those without one share this default. A
	// reference to it does not see a state that is created later; ask again after delivery.
	static const Delivery kUndelivered;
	return fDelivery ? *fDelivery : kUndelivered;
}
