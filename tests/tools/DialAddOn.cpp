// A module with a view class of its own, Dial, for the tests that tell the
// classes of a form's add-ons from the library's. A Dial keeps the picture of its
// archive (the "bitmap" message, a PNG stream in "data") as it was.
#include <Message.h>
#include <View.h>

class Dial : public BView {
public:
	explicit Dial(BMessage* archive)
		:
		BView(archive)
	{
		archive->FindMessage("bitmap", &fBitmap);
	}

	status_t Archive(BMessage* into, bool deep) const override
	{
		status_t status = BView::Archive(into, deep);
		return status == B_OK ? into->AddMessage("bitmap", &fBitmap) : status;
	}

	static BArchivable* Instantiate(BMessage* archive);

private:
	BMessage fBitmap;
};


BArchivable*
Dial::Instantiate(BMessage* archive)
{
	return validate_instantiation(archive, "Dial") ? new Dial(archive) : NULL;
}
