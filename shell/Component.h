// A palette component: its catalogue file, with the picture of its palette button,
// the archive a new instance is built from and the header generated code includes.
#ifndef _VORLANE_COMPONENT_H
#define _VORLANE_COMPONENT_H

#include <SupportDefs.h>

#include <memory>
#include <optional>
#include <string>

class BArchivable;
class BBitmap;
class BMessage;
class INIFile;

// Whether a component reads its palette picture: tools that only generate code
// need none.
enum ComponentPicture {
	kReadPicture,
	kNoPicture
};

// Every component is linked into one process-wide list, newest first, and lives
// until the process ends: palette buttons, the current component and the code
// generator all keep plain pointers to it. The list is filled while the toolbar
// is built and only read afterwards, so it has no lock.
class Component {
public:
	// Reads the component file at path; an unreadable file gives a component
	// without image, class or include.
	explicit Component(const char* path, ComponentPicture picture = kReadPicture);
	// Leaves the list.
	~Component();

	Component(const Component&) = delete;
	Component& operator=(const Component&) = delete;

	// The palette picture, or null.
	BBitmap* GetImage() const;
	// The "Class" section: the archive of a new instance, or null.
	BMessage* GetMessage() const;
	// The "header" of the "Include" section, or null.
	const char* GetIncludeFile() const;
	// A new object built from the "Class" section, or null.
	BArchivable* NewInstance() const;

	// Whether the code generator has written this component's include line
	// during the current save.
	bool IsWritten() const;
	void SetWritten(bool written);

	// The component made before this one, or null.
	Component* GetNext() const;

	// The newest component, or null.
	static Component* GetHead();
	// The newest component whose "Class" section's "class" string is the
	// object's class name (class_name), or null.
	static Component* FindComponent(BArchivable* object);
	// The newest component whose "Class" section's "class" string is className,
	// or null.
	static Component* FindComponent(const char* className);
	static void ClearWrittenFlags();

private:
	std::unique_ptr<BBitmap> image;
	std::unique_ptr<INIFile> file;
	// The "Class" section's "class", kept for FindComponent, which every view
	// of every save asks.
	std::optional<std::string> className;
	Component* next;
	bool written;
};

#endif
