// A line of text that draws itself and takes no input.
//
// Archives: "_text" STRING (when there is text), "_align" INT32.
#ifndef _STRING_VIEW_H
#define _STRING_VIEW_H

#include <View.h>

#include <optional>
#include <string>

class BStringView : public BView {
public:
	BStringView(BRect frame, const char* name, const char* text,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = B_WILL_DRAW);
	BStringView(BMessage* archive);
	virtual ~BStringView();

	static BArchivable* Instantiate(BMessage* archive);
	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	// NULL when there is no text.
	void SetText(const char* text);
	const char* Text() const;
	void SetAlignment(alignment flag);
	alignment Alignment() const;

	// Takes the parent's view colour.
	virtual void AttachedToWindow();
	virtual void Draw(BRect updateRect);
	virtual void GetPreferredSize(float* width, float* height);

private:
	std::optional<std::string> fText;
	alignment fAlignment;
};

#endif
