// The design window that the code generation hooks are given when a form is saved
// without the designer, by vorlane-gen: made from the form archive alone, never
// shown and never drawn.
#ifndef _VORLANE_STAND_IN_FORM_H
#define _VORLANE_STAND_IN_FORM_H

class BMessage;
class CInfoNode;
class MoveWindow;

// A design window built from the archive's own fields (its frame, title, look,
// feel and flags), named name and placed in directory, holding info as its
// information tree (which it takes), and none of the archive's views: for each
// of them the item hooks get a stand-in of its name (ClassGenerator.h), so that
// neither the views' own classes nor a view per archived view are made.
//
// The calling thread holds the window's lock; Quit deletes it.
MoveWindow* MakeStandInForm(const BMessage& archive, const char* name, const char* directory,
	CInfoNode* info);

#endif
