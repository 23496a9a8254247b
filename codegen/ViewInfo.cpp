// ViewInfo: per-view values under one group element of a form's tree.
#include "ViewInfo.h"

#include "InfoTree.h"

#include <Message.h>
#include <View.h>
#include <Window.h>

#include <cstring>

bool
ViewInfo::HasTree(BView* view) const
{
	return TreeOf(view) != NULL;
}


const char*
ViewInfo::ValueOf(BView* view) const
{
	CInfoNode* group = GroupOf(view);
	// A null view gives a null group, so the name is read only from a real view.
	if (group == NULL || view->Name() == NULL)
		return NULL;
	return ValueIn(group->Find(view->Name()));
}


bool
ViewInfo::SetValueOf(BView* view, const char* value) const
{
	CInfoNode* tree = TreeOf(view);
	const bool removing = value == NULL || value[0] == '\0';
	// The refusals come before the group is made, so a false return leaves the tree as it was.
	if (tree == NULL || view->Name() == NULL || (!removing && !CInfoNode::CanHoldValue(value)))
		return false;

	CInfoNode* group = tree->Find(fGroup);
	if (group == NULL)
		group = new CInfoNode(tree, fGroup);
	CInfoNode* element = group->Find(view->Name());
	if (element == NULL && !removing)
		element = new CInfoNode(group, view->Name());
	// Removing a value the view does not have counts as success, though the group may just have
	// been made.
	if (element == NULL)
		return true;
	// The destructor unlinks the element, so the group keeps no empty one.
	if (removing)
		delete element;
	else
		element->SetValue(fAttribute, value);
	return true;
}


void
ViewInfo::AddAsField(BView* view, BMessage* archive, const char* field) const
{
	if (!HasTree(view))
		return;
	const char* value = ValueOf(view);
	archive->AddString(field, value != NULL ? value : "");
}


void
ViewInfo::Renamed(BView* view, const char* oldName, const char* newName) const
{
	CInfoNode* group = GroupOf(view);
	// Equal names must stop here, or the loop below would delete the view's own element.
	if (group == NULL || oldName == NULL || newName == NULL || strcmp(oldName, newName) == 0)
		return;
	// Find gives the newest match and deleting unlinks it, so the loop ends when no duplicate is
	// left. With elements B, A, B, renaming A to B deletes both old B elements and leaves one B,
	// holding A's value.
	while (CInfoNode* left = group->Find(newName))
		delete left;
	if (CInfoNode* element = group->Find(oldName))
		element->SetName(newName);
}


void
ViewInfo::Forget(BView* view) const
{
	CInfoNode* group = GroupOf(view);
	if (group == NULL || view->Name() == NULL)
		return;
	// Duplicates go too, since one left behind would give its value to a later view of that name.
	while (CInfoNode* element = group->Find(view->Name()))
		delete element;
}


CInfoNode*
ViewInfo::Group(BWindow* window) const
{
	CInfoNode* tree = window != NULL ? CInfoManager::FindInfo(window) : NULL;
	return tree != NULL ? tree->Find(fGroup) : NULL;
}


const char*
ViewInfo::ValueIn(CInfoNode* element) const
{
	return element != NULL ? element->Value(fAttribute) : NULL;
}


CInfoNode*
ViewInfo::TreeOf(BView* view) const
{
	BWindow* window = view != NULL ? view->Window() : NULL;
	return window != NULL ? CInfoManager::FindInfo(window) : NULL;
}


CInfoNode*
ViewInfo::GroupOf(BView* view) const
{
	return view != NULL ? Group(view->Window()) : NULL;
}
