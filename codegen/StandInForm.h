// The design window that the code generation hooks are given when a form is saved
// without the designer, by vorlane-gen: made from the form archive alone, never
// shown and never drawn.
#ifndef _VORLANE_STAND_IN_FORM_H
#define _VORLANE_STAND_IN_FORM_H

#include <vector>

class BMessage;
class CInfoNode;
class MoveWindow;
struct ArchivedView;

// A design window built from the archive's own fields (its frame, title, look,
// feel and flags), named name and placed in directory, holding info as its
// information tree (which it takes), and for each of the archive's views
// (ArchivedViews) a plain BView with the view's name, frame, resizing mode and
// flags, in the archive's tree, before the selection handles, as an opened form
// holds its views. The views' own classes are neither needed nor built, nor the
// inner views that composite controls make for themselves, which no archive holds.
//
// The calling thread holds the window's lock; Quit deletes it.
MoveWindow* MakeStandInForm(const BMessage& archive, const std::vector<ArchivedView>& views,
	const char* name, const char* directory, CInfoNode* info);

#endif
