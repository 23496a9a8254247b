// Girder shows a view's frame in the inspector as four whole numbers, "Top",
// "Left", "Width" and "Height", in place of the "_frame" rectangle, and writes
// an edited number back into the view's real frame. Width and height are the
// rectangle's (right minus left, bottom minus top). The design window's own
// frame stays a rectangle.
#ifndef _VORLANE_GIRDER_H
#define _VORLANE_GIRDER_H

#include <PropertyEnumerator.h>
#include <ValueEditors.h>

// Replaces a view's "_frame" by the int32 fields "Top", "Left", "Width" and
// "Height", in that order, each truncated toward zero.
class FramePropertyEnumerator : public PropertyEnumerator {
public:
	virtual bool CanHandle(BArchivable* target);
	virtual void EnumerateProperties(BArchivable* target, BMessage* archive);
};

// The four rows, drawn and edited as integers. A new Top or Left moves the view
// and keeps its size; a new Width or Height keeps its left or top edge. A text
// without a number, or an archive without a frame, leaves the frame as it was;
// a size of zero or less, or a frame off the parent, is written as given.
class FramePropertyEditor : public CIntEditor {
public:
	virtual bool CanHandle(BArchivable* target, const char* name, type_code type);
	virtual void SetAsString(BMessage* archive, CProperty* property, const char* text);
};

// The add-on's enumerator and editor, made when the host loads it.
extern FramePropertyEnumerator* framePropertyEnumerator;
extern CPropertyEditor* framePropertyEditor;

#endif
