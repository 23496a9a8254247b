// A frame around a target view with scroll bars beside it. The scroll view takes
// the target's place: its frame is the target's grown by the border and the
// bars, and the target moves inside. The bars are private children ("_HSB_",
// "_VSB_") that the scroll view builds again when it is rebuilt from an archive.
#ifndef _SCROLL_VIEW_H
#define _SCROLL_VIEW_H

#include <ScrollBar.h>
#include <View.h>

class BScrollView : public BView {
public:
	BScrollView(const char* name, BView* target,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = 0,
		bool horizontal = false, bool vertical = false, border_style border = B_FANCY_BORDER);
	// The target is the first child of "_views"; "_style", "_hsb" and "_vsb" say
	// which border and bars it has.
	BScrollView(BMessage* archive);
	virtual ~BScrollView();

	static BArchivable* Instantiate(BMessage* archive);
	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	virtual void Draw(BRect updateRect);
	virtual void FrameResized(float newWidth, float newHeight);

	// This view's own bars (BView::ScrollBar answers for the view that is scrolled).
	BScrollBar* ScrollBar(orientation posture) const;
	BView* Target() const;

	void SetBorder(border_style border);
	border_style Border() const;
	// The focus look: the target has the keyboard.
	void SetBorderHighlighted(bool highlighted);
	bool IsBorderHighlighted() const;

private:
	// Places the target and the bars inside the border.
	void _Layout();
	void _AddBars(bool horizontal, bool vertical);

	BView* fTarget;
	BScrollBar* fHorizontal;
	BScrollBar* fVertical;
	border_style fBorder;
	bool fHighlighted;
};

#endif
