// Boxes: a border around a group of views, with a label (a string, or a view)
// set into the top edge.
//
// Archives: "_label" STRING when the label is a string, "_style" INT32 border
// style; a label view is the box's first child, archived with the others in
// "_views" and marked by "_lblview" BOOL.
#ifndef _BOX_H
#define _BOX_H

#include <View.h>

#include <optional>
#include <string>

class BBox : public BView {
public:
	BBox(BRect frame, const char* name = NULL,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP,
		border_style border = B_FANCY_BORDER);
	BBox(BMessage* archive);
	virtual ~BBox();

	static BArchivable* Instantiate(BMessage* archive);
	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	virtual void SetBorder(border_style border);
	border_style Border() const;

	// A string label replaces a label view, which is removed and deleted; a
	// label view replaces the string and becomes the box's first child. NULL
	// takes the label away.
	void SetLabel(const char* label);
	status_t SetLabel(BView* viewLabel);
	const char* Label() const;
	BView* LabelView() const;

	// Takes the parent's view colour.
	virtual void AttachedToWindow();
	virtual void Draw(BRect updateRect);
	virtual void FrameResized(float width, float height);
	virtual void GetPreferredSize(float* width, float* height);

private:
	// The height of the label row; the border's top line runs through its middle.
	float _LabelHeight() const;

	std::optional<std::string> fLabel;
	BView* fLabelView;
	border_style fStyle;
};

#endif
