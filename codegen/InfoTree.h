// The information tree of a form: named elements with string attributes and
// children, kept per owner by CInfoManager and stored as tag text in the form file.
//
// Text form, one element per line:
//   <NAME ATTRIBUTE="value" ...>     then the children, then </NAME>
//   <NAME ATTRIBUTE="value" .../>    an element without children
// Lists are kept newest first, so a tree read from text holds its children and
// attributes in the reverse of their order in the text.
//
// The text has no escapes, so what could not be read back is refused when it is
// set, and the setter says so: SetName refuses a name longer than 255 characters,
// one holding a blank, a control character, '/' or '>', and one ending in '*'
// (an element written "<name*/>" would end the form file's comment block);
// SetValue refuses a value holding a double quote, a line break or "*/", and an
// attribute name that is empty or holds a blank, a control character, '=', '"',
// '/', '>' or a byte of 128 or more. Lines of any length read back.
#ifndef _VORLANE_INFO_TREE_H
#define _VORLANE_INFO_TREE_H

#include <cstdio>
#include <memory>
#include <string>

class CValueNode;

class CInfoNode {
public:
	// Adds the new element at the front of parent's children when parent is not
	// null. A name SetName refuses leaves the element's name empty.
	CInfoNode(CInfoNode* parent, char* name);
	CInfoNode(CInfoNode* parent, const char* name);
	// A root element read from the stream's current position.
	explicit CInfoNode(FILE* file);
	// Unlinks the element from its parent; deletes its attributes and children.
	~CInfoNode();

	CInfoNode(const CInfoNode&) = delete;
	CInfoNode& operator=(const CInfoNode&) = delete;

	// Empties the name and clears all links.
	void Init();
	// Reads this element from line, or from the stream's next line when line is
	// null, then its children from the stream's following lines.
	void Parse(char* line, FILE* file);
	void SaveToStream(FILE* file);
	// Appends the same text as SaveToStream writes.
	void SaveToString(std::string* text);

	void Add(CInfoNode* child);
	// Unlinks child from the children; the child itself is left as it is.
	void Remove(CInfoNode* child);
	// The first (newest) child of that name, or null.
	CInfoNode* Find(char* name);
	CInfoNode* Find(const char* name);

	void Clear();
	void DeleteChildren();
	// Makes this element a copy of other, which is not inside it: its name, its
	// attributes and its children, in the same order; parent and place are kept.
	void Assign(CInfoNode* other);

	char* Name();
	// Copies the name in; false, with the name unchanged, for one the text form
	// cannot hold.
	bool SetName(char* name);
	bool SetName(const char* name);

	CInfoNode* Parent();
	CInfoNode* FirstChild();
	CInfoNode* Next();
	bool HasChildren();

	// The first (newest) attribute, or null; the others follow through Next().
	CValueNode* FirstValue();
	CValueNode* FindValue(char* name);
	CValueNode* FindValue(const char* name);
	// The attribute's value, or null when name is null or there is no such attribute.
	char* Value(char* name);
	char* Value(const char* name);
	// Replaces the attribute of that name, which moves to the front; a null or empty
	// value removes it. False, with nothing changed, for a name or value the text
	// form cannot hold.
	bool SetValue(char* name, char* value);
	bool SetValue(const char* name, const char* value);
	// Mixed forms, so that a literal name with a char* value is not ambiguous.
	bool SetValue(const char* name, char* value);
	bool SetValue(char* name, const char* value);
	// Whether SetValue takes value: the rule of the text form above.
	static bool CanHoldValue(const char* value);

private:
	friend class CValueNode;

	// Reads the element's name and attributes from line; returns whether children
	// follow on the next lines.
	bool ParseLine(const char* line);

	char fName[256];
	CInfoNode* fParent;
	CInfoNode* fFirstChild;
	CValueNode* fFirstValue;
	CInfoNode* fNext;
};


class CValueNode {
public:
	// Copies name and value (a null value stays null) and links the attribute at the
	// front of owner's attributes; owner must not be null.
	CValueNode(CInfoNode* owner, char* name, char* value);
	CValueNode(CInfoNode* owner, const char* name, const char* value);
	// Unlinks the attribute from its owner.
	~CValueNode();

	CValueNode(const CValueNode&) = delete;
	CValueNode& operator=(const CValueNode&) = delete;

	CInfoNode* Owner();
	CValueNode* Next();
	char* Name();
	char* Value();

private:
	friend class CInfoNode;

	CInfoNode* fOwner;
	CValueNode* fNext;
	std::unique_ptr<char[]> fName;
	std::unique_ptr<char[]> fValue;
};


// One tree per owner, compared by identity. The manager owns the trees given to it.
class CInfoManager {
public:
	CInfoManager() = delete;

	// The owner's tree, or null.
	static CInfoNode* FindInfo(void* owner);
	// Stores info as the owner's tree and deletes the tree it replaces.
	static void SetInfo(void* owner, CInfoNode* info);
	// Deletes the owner's tree and forgets the owner.
	static void RemoveInfo(void* owner);
};

#endif
