// A program outside the tree: builds against the installed headers and library
// only. With the argument "picture" it builds a picture view from an archive,
// which only the PicturePane add-on's class can do.
#include <Archivable.h>
#include <Message.h>
#include <View.h>

#include <cstdio>
#include <cstring>

class Greeting : public BArchivable {
public:
	explicit Greeting(const char* text) { strncpy(fText, text, sizeof(fText) - 1); }
	explicit Greeting(BMessage* archive) : BArchivable(archive)
	{
		// NULL when the archive has no text.
		if (const char* text = archive->FindString("text"))
			strncpy(fText, text, sizeof(fText) - 1);
	}

	status_t Archive(BMessage* into, bool deep) const override
	{
		status_t status = BArchivable::Archive(into, deep);
		return status == B_OK ? into->AddString("text", fText) : status;
	}

	// Defined out of line: an inline one is never emitted, so it could not be found.
	static BArchivable* Instantiate(BMessage* archive);

	const char* Text() const { return fText; }

private:
	char fText[64] = {};
};

BArchivable* Greeting::Instantiate(BMessage* archive)
{
	return validate_instantiation(archive, "Greeting") ? new Greeting(archive) : NULL;
}

// The add-on's class, found by name when the program holds the add-on.
bool BuildsPictureView()
{
	BMessage archive;
	archive.AddString("class", "PicturePane");
	archive.AddRect("_frame", BRect(0, 0, 9, 9));
	BView* view = dynamic_cast<BView*>(instantiate_object(&archive));
	delete view;
	return view != NULL;
}

int main(int argc, char** argv)
{
	if (argc == 2 && strcmp(argv[1], "picture") == 0) {
		printf("%s\n", BuildsPictureView() ? "picture view built" : "no picture view");
		return 0;
	}

	BMessage archive;
	Greeting("hello from outside").Archive(&archive, true);

	ssize_t size = archive.FlattenedSize();
	char* bytes = new char[size];
	archive.Flatten(bytes, size);
	BMessage copy;
	status_t status = copy.Unflatten(bytes, size);
	delete[] bytes;

	Greeting* greeting = dynamic_cast<Greeting*>(instantiate_object(&copy));
	if (status != B_OK || greeting == NULL) {
		fprintf(stderr, "could not rebuild the object\n");
		return 1;
	}
	printf("%s\n", greeting->Text());
	delete greeting;
	return 0;
}
