// CInfoNode, CValueNode and CInfoManager. Reading, writing, copying and deleting
// walk the tree through its links instead of recursing, so that the depth of a
// tree read from a file cannot exhaust the stack.
#include "InfoTree.h"

#include <algorithm>
#include <cstring>
#include <forward_list>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr size_t kMaxNameLength = 255;


bool
IsElementNameChar(char c)
{
	// Where char is signed, a byte such as 0xC3 would be negative and fail the comparison with '
	// '. As the unsigned 195 it passes, so names may hold UTF-8 text.
	unsigned char code = c;
	return code > ' ' && code != 0x7F && c != '/' && c != '>';
}


bool
IsWritableElementName(const char* name)
{
	size_t length = 0;
	while (name[length] != '\0') {
		// A name of 255 characters passes, because the loop meets its terminator before this test.
		// A 256th character is refused.
		if (length == kMaxNameLength || !IsElementNameChar(name[length]))
			return false;
		length++;
	}
	// "<name*/>" would end the comment block that holds the tree.
	return length == 0 || name[length - 1] != '*';
}


bool
IsAttributeNameChar(char c)
{
	unsigned char code = c;
	// Unlike in element names, bytes from 0x80 up are refused: ParseLine skips them where an
	// attribute name would begin.
	return code > ' ' && code < 0x7F && c != '=' && c != '"' && c != '/' && c != '>';
}


bool
IsWritableAttributeName(const char* name)
{
	if (name[0] == '\0')
		return false;
	for (const char* c = name; *c != '\0'; c++) {
		if (!IsAttributeNameChar(*c))
			return false;
	}
	return true;
}


// The next line of the stream without its line feed, however long; false at the
// end of the stream.
bool
ReadLine(FILE* file, std::string* line)
{
	line->clear();
	char chunk[1024];
	// fgets stores at most 1023 characters at a time, so a line of 3000 and its line feed arrives
	// as 1023, 1023 and 955. A last line without a line feed falls out of the loop and still
	// counts.
	while (fgets(chunk, sizeof(chunk), file) != NULL) {
		line->append(chunk);
		if (!line->empty() && line->back() == '\n') {
			line->pop_back();
			return true;
		}
	}
	return !line->empty();
}


std::unique_ptr<char[]>
CopyString(const char* text)
{
	size_t length = strlen(text);
	auto copy = std::make_unique<char[]>(length + 1);
	memcpy(copy.get(), text, length + 1);
	return copy;
}

}


// #pragma mark - CInfoNode


CInfoNode::CInfoNode(CInfoNode* parent, char* name)
	:
	CInfoNode(parent, const_cast<const char*>(name))
{
}


CInfoNode::CInfoNode(CInfoNode* parent, const char* name)
{
	// Init must come first: when SetName refuses the name, the empty one set here remains.
	Init();
	SetName(name);
	if (parent != NULL)
		parent->Add(this);
}


CInfoNode::CInfoNode(FILE* file)
{
	Init();
	Parse(NULL, file);
}


CInfoNode::~CInfoNode()
{
	// Unlinking keeps the parent's list from pointing at a deleted element. DeleteChildren clears
	// fParent beforehand, which skips this search.
	if (fParent != NULL)
		fParent->Remove(this);
	Clear();
	DeleteChildren();
}


void
CInfoNode::Init()
{
	fName[0] = '\0';
	fParent = NULL;
	fFirstChild = NULL;
	fFirstValue = NULL;
	fNext = NULL;
}


// Reads this element from line, or from the stream's next line when line is null, then its
// descendants, one element to a line. It stops after the element's own closing line, leaving the
// rest of the stream unread. An opening line for which ParseLine returns false, such as one ending
// in "/>", reads no further lines.
void
CInfoNode::Parse(char* line, FILE* file)
{
	std::string buffer;
	if (line == NULL) {
		if (file == NULL || !ReadLine(file, &buffer))
			return;
		line = buffer.data();
	}
	if (!ParseLine(line))
		return;

	// The element whose children the following lines are.
	CInfoNode* element = this;
	while (file != NULL && ReadLine(file, &buffer)) {
		// A closing line is known by '/' as its second character, so it must not be indented. Its
		// name is not compared with that of the open element.
		if (buffer.size() > 1 && buffer[1] == '/') {
			if (element == this)
				return;
			element = element->fParent;
			continue;
		}
		CInfoNode* child = new CInfoNode(element, "");
		if (child->ParseLine(buffer.c_str()))
			element = child;
	}
}


// Takes the name and attributes from one line and returns whether children follow. For <A x="1"/>
// the name is "A", the blank is skipped, x is set to "1", and the scan stops at '/', giving false.
// With '>' in its place the result is true.
bool
CInfoNode::ParseLine(const char* line)
{
	const char* position = strchr(line, '<');
	if (position == NULL)
		return false;
	position++;

	size_t length = 0;
	while (IsElementNameChar(position[length]))
		length++;
	// Text written elsewhere may hold a longer name than an element can.
	const size_t kept = std::min(length, kMaxNameLength);
	memcpy(fName, position, kept);
	fName[kept] = '\0';
	position += length;

	while (*position != '\0' && *position != '/' && *position != '>') {
		unsigned char code = *position;
		if (code <= ' ' || code >= 0x80) {
			position++;
			continue;
		}
		// A malformed attribute ends the line's attributes.
		const char* equals = strchr(position, '=');
		if (equals == NULL)
			return false;
		const char* opening = strchr(equals + 1, '"');
		if (opening == NULL)
			return false;
		const char* closing = strchr(opening + 1, '"');
		if (closing == NULL)
			return false;
		// An attribute that SetValue refuses is dropped and the scan goes on. When a name is
		// repeated, the later value replaces the earlier one.
		SetValue(std::string(position, equals - position).c_str(),
			std::string(opening + 1, closing - opening - 1).c_str());
		position = closing + 1;
	}
	return *position == '>';
}


void
CInfoNode::SaveToStream(FILE* file)
{
	std::string text;
	SaveToString(&text);
	fwrite(text.data(), 1, text.size(), file);
}


void
CInfoNode::SaveToString(std::string* text)
{
	// Writes the element's opening line; returns whether its children follow.
	auto writeStart = [text](CInfoNode* node) {
		// An element that carries nothing would be written "</>", which reads as a
		// closing line: it is left out.
		bool carriesText = node->fName[0] != '\0' || node->fFirstChild != NULL;
		for (CValueNode* value = node->fFirstValue; value != NULL; value = value->fNext)
			carriesText = carriesText || value->fValue;
		if (!carriesText)
			return false;
		*text += "<";
		*text += node->fName;
		for (CValueNode* value = node->fFirstValue; value != NULL; value = value->fNext) {
			if (value->fValue) {
				*text += " ";
				*text += value->fName.get();
				*text += "=\"";
				*text += value->fValue.get();
				*text += "\"";
			}
		}
		if (node->fFirstChild == NULL) {
			*text += "/>\n";
			return false;
		}
		*text += ">\n";
		return true;
	};

	if (!writeStart(this))
		return;
	CInfoNode* node = fFirstChild;
	// Goes down while an element has children, otherwise on to the next sibling, closing each
	// parent whose last child is done. For FORM holding A, with child B, and then C, the lines are
	// <FORM>, <A>, <B/>, </A>, <C/>, </FORM>. The walk ends when this element is closed, so its
	// own siblings are not written.
	for (;;) {
		if (writeStart(node)) {
			node = node->fFirstChild;
			continue;
		}
		while (node->fNext == NULL) {
			node = node->fParent;
			*text += "</";
			*text += node->fName;
			*text += ">\n";
			if (node == this)
				return;
		}
		node = node->fNext;
	}
}


void
CInfoNode::Add(CInfoNode* child)
{
	// The child goes to the front: adding A and then B gives the list B, A. It must not be in
	// another list, because its fNext is overwritten.
	child->fParent = this;
	child->fNext = fFirstChild;
	fFirstChild = child;
}


void
CInfoNode::Remove(CInfoNode* child)
{
	for (CInfoNode** link = &fFirstChild; *link != NULL; link = &(*link)->fNext) {
		if (*link == child) {
			*link = child->fNext;
			return;
		}
	}
}


CInfoNode*
CInfoNode::Find(char* name)
{
	return Find(const_cast<const char*>(name));
}


CInfoNode*
CInfoNode::Find(const char* name)
{
	if (name == NULL)
		return NULL;
	for (CInfoNode* child = fFirstChild; child != NULL; child = child->fNext) {
		if (strcmp(child->fName, name) == 0)
			return child;
	}
	return NULL;
}


void
CInfoNode::Clear()
{
	// The CValueNode destructor unlinks the value from its owner, which moves fFirstValue on and
	// lets this loop end.
	while (fFirstValue != NULL)
		delete fFirstValue;
}


void
CInfoNode::DeleteChildren()
{
	// Each element is deleted only once its own children have been moved to the
	// list, so no destructor recurses.
	std::vector<CInfoNode*> pending;
	auto takeChildren = [&pending](CInfoNode* node) {
		for (CInfoNode* child = node->fFirstChild; child != NULL; child = child->fNext) {
			child->fParent = NULL;
			pending.push_back(child);
		}
		node->fFirstChild = NULL;
	};

	takeChildren(this);
	while (!pending.empty()) {
		CInfoNode* node = pending.back();
		pending.pop_back();
		takeChildren(node);
		delete node;
	}
}


void
CInfoNode::Assign(CInfoNode* other)
{
	if (other == this)
		return;
	// Each element to copy with the element that becomes its copy.
	std::vector<std::pair<CInfoNode*, CInfoNode*>> pending{{other, this}};
	while (!pending.empty()) {
		auto [from, to] = pending.back();
		pending.pop_back();
		// The target is emptied before the source is read, so other must not lie below this
		// element. The element's own parent and sibling links are kept.
		to->Clear();
		to->DeleteChildren();
		memcpy(to->fName, from->fName, sizeof(to->fName));

		// New attributes and children go to the front: made from the back, they
		// keep the order of the original.
		std::vector<CValueNode*> values;
		for (CValueNode* value = from->fFirstValue; value != NULL; value = value->fNext)
			values.push_back(value);
		for (auto value = values.rbegin(); value != values.rend(); ++value)
			new CValueNode(to, (*value)->fName.get(), (*value)->fValue.get());
		std::vector<CInfoNode*> children;
		for (CInfoNode* child = from->fFirstChild; child != NULL; child = child->fNext)
			children.push_back(child);
		for (auto child = children.rbegin(); child != children.rend(); ++child)
			pending.emplace_back(*child, new CInfoNode(to, ""));
	}
}


char*
CInfoNode::Name()
{
	return fName;
}


bool
CInfoNode::SetName(char* name)
{
	return SetName(const_cast<const char*>(name));
}


bool
CInfoNode::SetName(const char* name)
{
	if (name == NULL)
		name = "";
	if (!IsWritableElementName(name))
		return false;
	// memmove, because name may point into fName itself, which Name() hands out.
	memmove(fName, name, strlen(name) + 1);
	return true;
}


CInfoNode*
CInfoNode::Parent()
{
	return fParent;
}


CInfoNode*
CInfoNode::FirstChild()
{
	return fFirstChild;
}


CInfoNode*
CInfoNode::Next()
{
	return fNext;
}


bool
CInfoNode::HasChildren()
{
	return fFirstChild != NULL;
}


CValueNode*
CInfoNode::FirstValue()
{
	return fFirstValue;
}


CValueNode*
CInfoNode::FindValue(char* name)
{
	return FindValue(const_cast<const char*>(name));
}


CValueNode*
CInfoNode::FindValue(const char* name)
{
	if (name == NULL)
		return NULL;
	for (CValueNode* value = fFirstValue; value != NULL; value = value->fNext) {
		if (strcmp(value->fName.get(), name) == 0)
			return value;
	}
	return NULL;
}


char*
CInfoNode::Value(char* name)
{
	return Value(const_cast<const char*>(name));
}


char*
CInfoNode::Value(const char* name)
{
	CValueNode* value = FindValue(name);
	// NULL means either that there is no such attribute or that it has no value.
	return value != NULL ? value->Value() : NULL;
}


bool
CInfoNode::SetValue(char* name, char* value)
{
	return SetValue(const_cast<const char*>(name), const_cast<const char*>(value));
}


bool
CInfoNode::SetValue(const char* name, char* value)
{
	return SetValue(name, const_cast<const char*>(value));
}


bool
CInfoNode::SetValue(char* name, const char* value)
{
	return SetValue(const_cast<const char*>(name), value);
}


bool
CInfoNode::SetValue(const char* name, const char* value)
{
	if (name == NULL)
		return false;
	// A null or empty value removes the attribute, and succeeds even when there was none.
	// Otherwise the old one must be looked up before the new one is made, since the new one goes
	// to the front and would be found instead.
	bool removing = value == NULL || value[0] == '\0';
	if (!removing && (!IsWritableAttributeName(name) || !CanHoldValue(value)))
		return false;

	// name and value may point into the attribute being replaced: copy them first.
	CValueNode* old = FindValue(name);
	if (!removing)
		new CValueNode(this, name, value);
	delete old;
	return true;
}


bool
CInfoNode::CanHoldValue(const char* value)
{
	return strpbrk(value, "\"\n\r") == NULL && strstr(value, "*/") == NULL;
}


// #pragma mark - CValueNode


CValueNode::CValueNode(CInfoNode* owner, char* name, char* value)
	:
	CValueNode(owner, const_cast<const char*>(name), const_cast<const char*>(value))
{
}


// Puts the attribute at the front of the owner's list without the checks that SetValue makes. A
// null value stays null, and SaveToString leaves such an attribute out.
CValueNode::CValueNode(CInfoNode* owner, const char* name, const char* value)
	:
	fOwner(owner),
	fNext(owner->fFirstValue),
	fName(CopyString(name != NULL ? name : "")),
	fValue(value != NULL ? CopyString(value) : nullptr)
{
	owner->fFirstValue = this;
}


CValueNode::~CValueNode()
{
	if (fOwner == NULL)
		return;
	for (CValueNode** link = &fOwner->fFirstValue; *link != NULL; link = &(*link)->fNext) {
		if (*link == this) {
			*link = fNext;
			return;
		}
	}
}


CInfoNode*
CValueNode::Owner()
{
	return fOwner;
}


CValueNode*
CValueNode::Next()
{
	return fNext;
}


char*
CValueNode::Name()
{
	return fName.get();
}


char*
CValueNode::Value()
{
	return fValue.get();
}


// #pragma mark - CInfoManager


namespace {

struct InfoEntry {
	// Compared by address only. An entry that outlives its owner would be found for a later object
	// at the same address, so RemoveInfo has to be called before that.
	void* owner;
	std::unique_ptr<CInfoNode> info;
};


std::forward_list<InfoEntry>&
InfoEntries()
{
	// Never destroyed: owners may still remove their trees while the process exits.
	static auto* entries = new std::forward_list<InfoEntry>;
	return *entries;
}


InfoEntry*
FindEntry(void* owner)
{
	for (InfoEntry& entry : InfoEntries()) {
		if (entry.owner == owner)
			return &entry;
	}
	return NULL;
}

}


CInfoNode*
CInfoManager::FindInfo(void* owner)
{
	InfoEntry* entry = FindEntry(owner);
	return entry != NULL ? entry->info.get() : NULL;
}


// Takes ownership of info and deletes the tree the owner had before. A null info keeps the entry,
// but FindInfo then returns NULL as it does for an unknown owner.
void
CInfoManager::SetInfo(void* owner, CInfoNode* info)
{
	InfoEntry* entry = FindEntry(owner);
	if (entry == NULL) {
		InfoEntries().push_front(InfoEntry{owner, nullptr});
		entry = &InfoEntries().front();
	}
	// Resetting a unique_ptr to the pointer it already holds would delete the tree and keep a
	// dangling pointer.
	if (entry->info.get() != info)
		entry->info.reset(info);
}


void
CInfoManager::RemoveInfo(void* owner)
{
	// Removing the entry deletes its tree as well, so pointers from FindInfo end here. An unknown
	// owner changes nothing.
	InfoEntries().remove_if([owner](const InfoEntry& entry) { return entry.owner == owner; });
}
