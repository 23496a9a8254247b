// The picture view of the PicturePane add-on: a picture at its top-left corner,
// carried in the view's archive as a PNG stream, so that a form holds its
// pictures in its form file and in the code generated from it.
//
// The class is defined by the add-on alone; it is declared here, among the
// library's headers, because the library's own About form holds one and the
// base class generated from it names the class. The library uses nothing of
// the class but its name (its link, which allows no undefined symbol, checks
// that), so it never depends on the add-on: without the add-on loaded,
// instantiate_object finds no "PicturePane" and such views are left out of the
// windows built from their archives.
#ifndef _VORLANE_PICTURE_PANE_H
#define _VORLANE_PICTURE_PANE_H

#include <View.h>

#include <memory>

class BBitmap;

class PicturePane : public BView {
public:
	// A view without a picture.
	PicturePane(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
	// The view of the archive, with the picture of its "bitmap" message; a
	// picture that no translator reads gives a view without one.
	PicturePane(BMessage* archive);
	virtual ~PicturePane();

	static BArchivable* Instantiate(BMessage* archive);
	// The view's archive plus the message "bitmap", which holds the picture as a
	// complete PNG stream in the raw field "data"; no "data" without a picture.
	virtual status_t Archive(BMessage* archive, bool deep = true) const;
	// The picture unscaled at (0, 0), or without one a dotted outline of the
	// bounds in the high and low colours, so that an empty view stays visible.
	virtual void Draw(BRect updateRect);

	// The picture, still owned by the view; null when there is none.
	BBitmap* GetBitmap() const;
	// Takes picture (null for none) in place of the current one, which is
	// deleted, and redraws; under the lock of the view's window, if any.
	void SetBitmap(BBitmap* picture);

private:
	std::unique_ptr<BBitmap> picture;
};

#endif
