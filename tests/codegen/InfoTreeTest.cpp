// The information tree: its text form, reading back, attributes and the manager.
#include <InfoTree.h>

#include <gtest/gtest.h>

#include "codegen/CodegenTestSupport.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds CInfoNode trees in memory or from text, writes them through temporary C streams and
// compares the result with exact strings. StreamOf turns text into a readable stream, Read parses
// it into a root and TextOf writes a node back, so Read(TextOf(node)) is a full round trip. New
// children and attributes go to the front of their lists, so the expected orders are newest first
// and flip with each reading. Nodes made with new link themselves into the parent given to the
// constructor. The last test turns to CInfoManager, which keeps one tree for an owner's address.
typedef codegentest::FileHandle File;


File
StreamOf(const std::string& text)
{
	File file(tmpfile());
	EXPECT_NE(file, nullptr);
	fwrite(text.data(), 1, text.size(), file.get());
	// C wants a repositioning call between writing and reading the same stream, and without it
	// reading would start at the end of the text.
	rewind(file.get());
	return file;
}


std::string
Remaining(FILE* file)
{
	std::string text;
	// An int, because fgetc returns EOF outside the range of a byte; in a char, the byte 0xFF
	// could pass for the end.
	int c;
	while ((c = fgetc(file)) != EOF)
		text.push_back((char)c);
	return text;
}


std::string
TextOf(CInfoNode* node)
{
	File file(tmpfile());
	node->SaveToStream(file.get());
	return codegentest::Contents(file.get());
}


std::unique_ptr<CInfoNode>
Read(const std::string& text)
{
	File file = StreamOf(text);
	// The constructor has to read all it needs at once: the stream handle is local and gone when
	// the node is returned.
	return std::make_unique<CInfoNode>(file.get());
}


std::vector<std::string>
ChildNames(CInfoNode* node)
{
	std::vector<std::string> names;
	for (CInfoNode* child = node->FirstChild(); child != NULL; child = child->Next())
		names.push_back(child->Name());
	return names;
}

}


TEST(InfoTree, WritesTheTextForm)
{
	CInfoNode form(NULL, "FORM");
	CInfoNode* hints = new CInfoNode(&form, "HINTS");
	CInfoNode* button = new CInfoNode(hints, "bOK");
	button->SetValue("TEXT", "Closes the window");
	// An element with children gets a line each for its start and end tag, one without children
	// ends in "/>", and nothing is indented.
	EXPECT_EQ(TextOf(&form),
		"<FORM>\n<HINTS>\n<bOK TEXT=\"Closes the window\"/>\n</HINTS>\n</FORM>\n");

	CInfoNode element(NULL, "e");
	element.SetValue("A", "1");
	element.SetValue("B", "2");
	// B was set last and is written first. Reading puts each attribute in front of the one before
	// it, so the next round trip gives A, then B.
	EXPECT_EQ(TextOf(&element), "<e B=\"2\" A=\"1\"/>\n");
	EXPECT_EQ(TextOf(Read(TextOf(&element)).get()), "<e A=\"1\" B=\"2\"/>\n");

	CInfoNode bare(NULL, "FORM");
	EXPECT_EQ(TextOf(&bare), "<FORM/>\n");
}


TEST(InfoTree, ReadingReversesEveryList)
{
	const std::string text =
		"<FORM>\n"
		"<HINTS>\n"
		"<b1 TEXT=\"x\"/>\n"
		"</HINTS>\n"
		"<MESSAGES>\n"
		"<b1 NAME=\"M\" OTHER=\"o\"/>\n"
		"<b2 NAME=\"N\"/>\n"
		"</MESSAGES>\n"
		"</FORM>\n"
		"*/\n";
	File file = StreamOf(text);
	CInfoNode form(file.get());
	// The line after the root's end is not read.
	EXPECT_EQ(Remaining(file.get()), "*/\n");

	EXPECT_STREQ(form.Name(), "FORM");
	EXPECT_EQ(ChildNames(&form), (std::vector<std::string>{"MESSAGES", "HINTS"}));
	CInfoNode* hints = form.Find("HINTS");
	// ASSERT rather than EXPECT, because the following lines dereference the pointer and Find
	// returns nullptr for a missing child.
	ASSERT_NE(hints, nullptr);
	EXPECT_EQ(hints->Parent(), &form);
	ASSERT_NE(hints->Find("b1"), nullptr);
	EXPECT_STREQ(hints->Find("b1")->Value("TEXT"), "x");
	CInfoNode* messages = form.Find("MESSAGES");
	EXPECT_EQ(ChildNames(messages), (std::vector<std::string>{"b2", "b1"}));
	EXPECT_STREQ(messages->Find("b1")->Value("NAME"), "M");
	EXPECT_STREQ(messages->Find("b1")->Value("OTHER"), "o");
	// The element closed itself with "/>", so b2 on the next line is its sibling and not its
	// child.
	EXPECT_FALSE(messages->Find("b1")->HasChildren());

	// Written again it comes out reversed; written a second time, as it was.
	std::string reversed = TextOf(&form);
	// Attributes flip along with the children: b1 was read as NAME, OTHER and is written as OTHER,
	// NAME.
	EXPECT_EQ(reversed,
		"<FORM>\n<MESSAGES>\n<b2 NAME=\"N\"/>\n<b1 OTHER=\"o\" NAME=\"M\"/>\n</MESSAGES>\n"
		"<HINTS>\n<b1 TEXT=\"x\"/>\n</HINTS>\n</FORM>\n");
	// The comment end is added by hand, since the first reading left it in the stream.
	EXPECT_EQ(TextOf(Read(reversed).get()) + "*/\n", text);
}


TEST(InfoTree, SetValueReplacesRemovesAndRefuses)
{
	CInfoNode node(NULL, "n");
	node.SetValue("A", "1");
	node.SetValue("B", "2");
	// Replacing moves an attribute to the front: the list was B, A and becomes A, B.
	node.SetValue("A", "3");
	EXPECT_EQ(TextOf(&node), "<n A=\"3\" B=\"2\"/>\n");

	// Setting a value from the attribute it replaces.
	node.SetValue("A", node.Value("A"));
	// This needs the new text to be copied before the old attribute is released, as both are the
	// same string.
	EXPECT_STREQ(node.Value("A"), "3");

	// An empty string removes the attribute just as NULL does below, and leaves no node without a
	// value behind.
	node.SetValue("B", "");
	EXPECT_EQ(node.Value("B"), nullptr);
	EXPECT_EQ(node.FindValue("B"), nullptr);
	node.SetValue("A", (const char*)NULL);
	EXPECT_EQ(node.Value("A"), nullptr);
	EXPECT_EQ(node.Value((const char*)NULL), nullptr);

	EXPECT_TRUE(node.SetValue("KEEP", "old"));
	const char* refusedValues[] = {"a\"b", "line\nbreak", "cr\r", "ends */ the comment"};
	for (const char* value : refusedValues) {
		EXPECT_FALSE(node.SetValue("KEEP", value)) << value;
		EXPECT_STREQ(node.Value("KEEP"), "old") << value;
	}
	// Attribute names are held to stricter rules than element names: the empty name and the two
	// UTF-8 bytes at the end are refused here but accepted for an element.
	const char* refusedNames[] = {"", "a b", "a=b", "a\"b", "a/b", "a>b", "tab\t", "\xc3\xa9"};
	for (const char* name : refusedNames) {
		EXPECT_FALSE(node.SetValue(name, "v")) << name;
		EXPECT_EQ(node.FindValue(name), nullptr) << name;
	}
	EXPECT_EQ(TextOf(&node), "<n KEEP=\"old\"/>\n");

	// Whatever a value holds besides, it reads back.
	node.SetValue("TEXT", "<a href='x'>/ = > \xc3\xa9 * /");
	// "* /" passes because of the blank between its two characters; only the unbroken pair is
	// refused.
	EXPECT_STREQ(Read(TextOf(&node))->Value("TEXT"), "<a href='x'>/ = > \xc3\xa9 * /");
}


// Never cut: a name the text form cannot hold is refused, so that Find of the
// name given never misses and no name ends the form file's comment block.
TEST(InfoTree, NamesItCannotHoldAreRefused)
{
	const std::string longest(255, 'x');
	const std::string held[] = {"bOK", "", "a*b", "<tag", "\xc3\xa9", longest};
	for (const std::string& name : held) {
		SCOPED_TRACE(name);
		CInfoNode root(NULL, "FORM");
		CInfoNode* node = new CInfoNode(&root, name.c_str());
		EXPECT_EQ(std::string(node->Name()), name);
		node->SetValue("V", "1");
		std::unique_ptr<CInfoNode> read = Read(TextOf(&root));
		EXPECT_NE(read->Find(name.c_str()), nullptr);
	}

	const std::string refused[] = {"two words", "a/b", "a>b", "tab\there", "line\n", "end*",
		"*", longest + "x"};
	for (const std::string& name : refused) {
		SCOPED_TRACE(name);
		CInfoNode node(NULL, "kept");
		EXPECT_FALSE(node.SetName(name.c_str()));
		EXPECT_STREQ(node.Name(), "kept");
		// The constructor has no earlier name to fall back on, so a refused name leaves the node
		// with an empty one.
		EXPECT_STREQ(CInfoNode(NULL, name.c_str()).Name(), "");
	}
	CInfoNode node(NULL, "kept");
	EXPECT_TRUE(node.SetName("renamed"));
	EXPECT_STREQ(node.Name(), "renamed");

	// A name in text written elsewhere may be longer than an element holds.
	EXPECT_EQ(std::string(Read("<" + std::string(600, 'y') + "/>\n")->Name()),
		std::string(255, 'y'));
}


// A value of any length reads back, and takes nothing that follows with it.
TEST(InfoTree, LongLinesReadBackWhole)
{
	const std::string value(5000, 'v');
	CInfoNode root(NULL, "FORM");
	CInfoNode* hints = new CInfoNode(&root, "HINTS");
	ASSERT_TRUE((new CInfoNode(hints, "b1"))->SetValue("TEXT", value.c_str()));
	(new CInfoNode(new CInfoNode(&root, "MESSAGES"), "b1"))->SetValue("NAME", "MSG");
	const std::string text = TextOf(&root);

	std::unique_ptr<CInfoNode> read = Read(text);
	ASSERT_NE(read->Find("HINTS"), nullptr);
	ASSERT_NE(read->Find("HINTS")->Find("b1"), nullptr);
	EXPECT_EQ(read->Find("HINTS")->Find("b1")->Value("TEXT"), value);
	ASSERT_NE(read->Find("MESSAGES"), nullptr);
	EXPECT_STREQ(read->Find("MESSAGES")->Find("b1")->Value("NAME"), "MSG");
	// MESSAGES was added last and so is written first; reading turns the two round.
	EXPECT_EQ(ChildNames(read.get()), (std::vector<std::string>{"HINTS", "MESSAGES"}));
}


TEST(InfoTree, FindAddRemoveAndDelete)
{
	CInfoNode root(NULL, "FORM");
	CInfoNode* older = new CInfoNode(&root, "b1");
	CInfoNode* newer = new CInfoNode(&root, "b1");
	// Names need not be unique among siblings, and Find returns the newest match because it is
	// nearest the front.
	EXPECT_EQ(root.Find("b1"), newer);
	EXPECT_EQ(root.Find("b2"), nullptr);
	EXPECT_EQ(root.Find((const char*)NULL), nullptr);

	// Deleting a node also unlinks it from its parent, so the older one of the same name is found
	// next.
	delete newer;
	EXPECT_EQ(root.Find("b1"), older);

	// Remove only unlinks: the node stays alive and is added again below. Removing it a second
	// time, when it is no longer a child, changes nothing.
	root.Remove(older);
	EXPECT_FALSE(root.HasChildren());
	root.Remove(older);
	root.Add(older);
	EXPECT_EQ(root.FirstChild(), older);
	EXPECT_EQ(older->Parent(), &root);

	CInfoNode* grandchild = new CInfoNode(older, "deep");
	grandchild->SetValue("TEXT", "t");
	// Takes the whole subtree, so neither older nor grandchild may be used from here on.
	root.DeleteChildren();
	EXPECT_EQ(root.FirstChild(), nullptr);

	root.SetValue("A", "1");
	root.SetValue("B", "2");
	// Clear drops the attributes as well but leaves the name.
	root.Clear();
	EXPECT_EQ(root.FindValue("A"), nullptr);
	EXPECT_EQ(TextOf(&root), "<FORM/>\n");
}


TEST(InfoTree, ValueNodesLinkAndUnlinkThemselves)
{
	CInfoNode node(NULL, "n");
	// The way to an attribute without a value, since SetValue with NULL removes the attribute
	// instead.
	CValueNode* empty = new CValueNode(&node, "EMPTY", (const char*)NULL);
	CValueNode* text = new CValueNode(&node, "TEXT", "t");
	EXPECT_EQ(node.FindValue("EMPTY"), empty);
	EXPECT_EQ(empty->Value(), nullptr);
	EXPECT_EQ(empty->Owner(), &node);
	EXPECT_EQ(text->Next(), empty);
	// An attribute without a value has no text form.
	EXPECT_EQ(TextOf(&node), "<n TEXT=\"t\"/>\n");
	delete text;
	EXPECT_EQ(node.FindValue("TEXT"), nullptr);
	EXPECT_EQ(node.FindValue("EMPTY"), empty);
}


TEST(InfoTree, MalformedTextEndsSafely)
{
	// Each text is parsed and the tree written again. Broken attributes are dropped and good ones
	// before them kept, a repeated name takes its last value, and missing end tags are made up
	// for. An element whose start line is broken takes no children, so "<a b>" followed by "<c/>"
	// gives just "<a/>".
	struct Case {
		const char* text;
		const char* written;
	} cases[] = {
		{"", ""},
		{"no element here\n", ""},
		{"<\n", ""},
		{"<a b>\n<c/>\n</a>\n", "<a/>\n"},
		{"<a b=\"x>\n<c/>\n</a>\n", "<a/>\n"},
		{"<a b=x/>\n", "<a/>\n"},
		{"<a b=\"1\" c\n", "<a b=\"1\"/>\n"},
		{"<a =\"v\" b=\"\"/>\n", "<a/>\n"},
		{"<a \x01\xff b=\"1\"/>\n", "<a b=\"1\"/>\n"},
		{"<a x=\"1\" x=\"2\"/>\n", "<a x=\"2\"/>\n"},
		{"<a>\n<b>\n", "<a>\n<b/>\n</a>\n"},
		{"<a>\nstray text\n\n</a>\n", "<a>\n</a>\n"},
		{"<FORM\n<HINTS>\n", "<FORM/>\n"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.text);
		EXPECT_EQ(TextOf(Read(c.text).get()), c.written);
	}
}


TEST(InfoTree, DeepTreesNeedNoDeepStack)
{
	// Reading, writing and deleting each pass through all levels, so one function call per level
	// in any of them could exhaust the stack.
	const int depth = 200000;
	std::string text;
	for (int i = 0; i < depth; i++)
		text += "<a>\n";
	std::unique_ptr<CInfoNode> root = Read(text);
	int levels = 0;
	for (CInfoNode* node = root.get(); node != NULL; node = node->FirstChild())
		levels++;
	EXPECT_EQ(levels, depth);
	// Each outer level takes 4 bytes for "<a>" and 5 for "</a>" with their line ends, the
	// innermost 5: 9 * 199999 + 5 = 1799996.
	std::string written = TextOf(root.get());
	// "<a>" for every level but the last, "<a/>", then "</a>" for every level but the last.
	EXPECT_EQ(written.size(), 9u * (depth - 1) + 5);
	root.reset();
}


// Undo puts a copy back into the tree a form's add-ons know, which keeps its
// place; a null value is copied as null.
TEST(InfoTree, AssignCopiesInOrderAndKeepsThePlace)
{
	const std::string text = "<FORM>\n<HINTS>\n<b2 TEXT=\"two\" X=\"x\"/>\n<b1 TEXT=\"one\"/>\n"
		"</HINTS>\n<MESSAGES/>\n</FORM>\n";
	std::unique_ptr<CInfoNode> original = Read(text);
	// Has no text form, so the comparison of texts below cannot see it and the copy's first
	// attribute is checked by itself.
	new CValueNode(original.get(), "EMPTY", static_cast<const char*>(NULL));

	CInfoNode parent(NULL, "P");
	CInfoNode* older = new CInfoNode(&parent, "older");
	CInfoNode* copy = new CInfoNode(&parent, "copy");
	new CInfoNode(copy, "gone");
	copy->SetValue("GONE", "1");
	copy->Assign(original.get());

	// Assign keeps the order, unlike a round trip through text, and takes over the name too:
	// "copy" has become "FORM".
	EXPECT_EQ(TextOf(copy), TextOf(original.get()));
	ASSERT_NE(copy->FirstValue(), nullptr);
	EXPECT_STREQ(copy->FirstValue()->Name(), "EMPTY");
	EXPECT_EQ(copy->FirstValue()->Value(), nullptr);
	EXPECT_EQ(copy->Find("gone"), nullptr);
	EXPECT_EQ(copy->Parent(), &parent);
	EXPECT_EQ(copy->Next(), older);
	EXPECT_EQ(parent.FirstChild(), copy);

	// The copy is its own: changing the original leaves it.
	original->Find("HINTS")->Find("b1")->SetValue("TEXT", "changed");
	EXPECT_STREQ(copy->Find("HINTS")->Find("b1")->Value("TEXT"), "one");
	// Assign empties its target first or last, but with itself as the source it must not lose what
	// it is to copy.
	copy->Assign(copy);
	EXPECT_STREQ(copy->Find("HINTS")->Find("b1")->Value("TEXT"), "one");
}


TEST(InfoManager, OneTreePerOwner)
{
	// Only the addresses serve, as keys; the values are never read, so they stay unset.
	int windowA;
	int windowB;
	EXPECT_EQ(CInfoManager::FindInfo(&windowA), nullptr);
	CInfoManager::RemoveInfo(&windowA);

	CInfoNode* first = new CInfoNode(NULL, "FORM");
	CInfoManager::SetInfo(&windowA, first);
	CInfoNode* other = new CInfoNode(NULL, "FORM");
	CInfoManager::SetInfo(&windowB, other);
	EXPECT_EQ(CInfoManager::FindInfo(&windowA), first);
	EXPECT_EQ(CInfoManager::FindInfo(&windowB), other);

	// Setting the same tree again keeps it; a new one replaces (and deletes) it.
	CInfoManager::SetInfo(&windowA, first);
	// Reads through the pointer, which would be stale if SetInfo deleted the old tree without
	// comparing it with the new one.
	EXPECT_STREQ(CInfoManager::FindInfo(&windowA)->Name(), "FORM");
	CInfoNode* loaded = new CInfoNode(NULL, "FORM");
	new CInfoNode(loaded, "HINTS");
	CInfoManager::SetInfo(&windowA, loaded);
	EXPECT_EQ(CInfoManager::FindInfo(&windowA), loaded);

	CInfoManager::RemoveInfo(&windowA);
	EXPECT_EQ(CInfoManager::FindInfo(&windowA), nullptr);
	EXPECT_EQ(CInfoManager::FindInfo(&windowB), other);
	// The manager's entries outlast the test while the addresses of its locals can be reused, so
	// both are taken out.
	CInfoManager::RemoveInfo(&windowB);
	EXPECT_EQ(CInfoManager::FindInfo(&windowB), nullptr);
}
