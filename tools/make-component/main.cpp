// Writes a catalogue component file whose [Class*] section is the flattened
// archive of a control built and configured through the platform, so the
// catalogue carries real archives as well as key lines.
//
//   make-component slider components/Slider.ini
#include <Message.h>
#include <Slider.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Hexadecimal data lines of this many bytes.
constexpr size_t kBytesPerLine = 32;


struct ComponentFile {
	const char* description;
	const char* image;
	const char* header;
	std::unique_ptr<BView> view;
};


ComponentFile
MakeSlider()
{
	BSlider* slider = new BSlider(BRect(0, 0, 149, 39), "Slider", "Slider", NULL, 0, 100);
	slider->SetHashMarks(B_HASH_MARKS_BOTTOM);
	slider->SetHashMarkCount(11);
	slider->SetKeyIncrementValue(5);
	slider->SetBarColor(rgb_color{102, 152, 203, 255});
	slider->SetLimitLabels("0", "100");
	float width, height;
	slider->GetPreferredSize(&width, &height);
	slider->ResizeTo(149, height);
	return {"A slider, stored as the flattened archive of a configured BSlider.",
		"components/images/slider.png", "<Slider.h>", std::unique_ptr<BView>(slider)};
}


bool
WriteComponent(FILE* file, const ComponentFile& component, const std::vector<char>& bytes)
{
	fprintf(file, "%s\nWritten by tools/make-component; rebuild it rather than edit it.\n",
		component.description);
	fprintf(file, "[Image]\ntoolbar=\"%s\"\n[Class*]\n", component.image);
	for (size_t offset = 0; offset < bytes.size(); offset += kBytesPerLine) {
		const size_t end = std::min(bytes.size(), offset + kBytesPerLine);
		for (size_t index = offset; index < end; index++)
			fprintf(file, "%02x", static_cast<unsigned char>(bytes[index]));
		fputc('\n', file);
	}
	fprintf(file, "[Include]\nheader=\"%s\"\n", component.header);
	return ferror(file) == 0;
}


int
Usage(FILE* stream, int status)
{
	fprintf(stream, "usage: make-component slider FILE\n"
		"Writes the catalogue file of a component whose class is a flattened archive.\n");
	return status;
}

}


// Never a window on the desktop, whatever the environment says: the library
// reads this as it loads.
extern "C" const char* const vorlane_display = "headless";

int
main(int argc, char** argv)
{
	if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0))
		return Usage(stdout, 0);
	if (argc != 3 || strcmp(argv[1], "slider") != 0)
		return Usage(stderr, 2);

	ComponentFile component = MakeSlider();
	BMessage archive;
	if (component.view->Archive(&archive, true) != B_OK) {
		fprintf(stderr, "make-component: the control could not be archived\n");
		return 1;
	}
	std::vector<char> bytes(archive.FlattenedSize());
	if (archive.Flatten(bytes.data(), bytes.size()) != B_OK) {
		fprintf(stderr, "make-component: the archive could not be flattened\n");
		return 1;
	}

	FILE* file = fopen(argv[2], "w");
	if (file == NULL) {
		fprintf(stderr, "make-component: cannot write %s: %s\n", argv[2], strerror(errno));
		return 1;
	}
	const bool written = WriteComponent(file, component, bytes);
	if (fclose(file) != 0 || !written) {
		fprintf(stderr, "make-component: writing %s failed\n", argv[2]);
		return 1;
	}
	return 0;
}
