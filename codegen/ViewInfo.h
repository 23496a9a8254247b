// What an add-on keeps about the views of a form that their archives have no
// place for (a hint, a message constant), in the form's information tree: one
// group element under the root ("HINTS"), and in it one element per view, named
// after the view, holding the value in one attribute ("TEXT"). The group is made
// the first time a value is set, even to nothing, and then kept; a view's
// element exists only while the view has a value.
//
// The tree is the one of the view's window, so a view outside a window, or in a
// window without a tree, has none and nothing is done for it. The inspector's,
// the design window's and the toolbar's threads all reach the tree: callers hold
// the window's lock.
#ifndef _VORLANE_VIEW_INFO_H
#define _VORLANE_VIEW_INFO_H

class BMessage;
class BView;
class BWindow;
class CInfoNode;

class ViewInfo {
public:
	constexpr ViewInfo(const char* group, const char* attribute)
		:
		fGroup(group),
		fAttribute(attribute)
	{
	}

	// Whether the view's window has a tree.
	bool HasTree(BView* view) const;
	// The view's value, or NULL.
	const char* ValueOf(BView* view) const;
	// Gives the view the value, making the group when there is none; a NULL or
	// empty value removes the view's element. False, with nothing changed, when
	// the view has no tree or the tree cannot hold the value.
	bool SetValueOf(BView* view, const char* value) const;
	// Adds the view's value to archive as the string field, the empty string
	// when it has none; nothing when the view has no tree.
	void AddAsField(BView* view, BMessage* archive, const char* field) const;

	// The view, still named oldName, is being named newName: its element follows
	// it. An element that a view deleted with its parent left under newName goes
	// first, so that it does not become this view's.
	void Renamed(BView* view, const char* oldName, const char* newName) const;
	// Removes the elements named after the view: it is being deleted, or it is
	// new and what carries its name was left by a view that is gone.
	void Forget(BView* view) const;

	// The group of the window's tree, or NULL. Its children are the views'
	// elements, newest first.
	CInfoNode* Group(BWindow* window) const;
	// The value an element of the group holds, or NULL.
	const char* ValueIn(CInfoNode* element) const;

private:
	CInfoNode* TreeOf(BView* view) const;
	CInfoNode* GroupOf(BView* view) const;

	const char* fGroup;
	const char* fAttribute;
};

#endif
