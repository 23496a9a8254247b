/*
 * Loads a component from its INI file and links it into the list that starts at sHead. The
 * constructor copies out the class name and picture, while the other sections are looked up in the
 * kept file on request. Searches walk the list from the newest component.
 */
#include "Component.h"

#include "INIFile.h"

#include <Bitmap.h>
#include <ClassInfo.h>
#include <Message.h>
#include <TranslationUtils.h>


namespace {

Component* sHead = nullptr;

}


Component::Component(const char* path, ComponentPicture picture)
	:
	file(std::make_unique<INIFile>(path)),
	next(nullptr),
	written(false)
{
	const char* classOfSection;
	// Without a class string className stays unset, which equals no name, not even an empty one,
	// so FindComponent passes this component over.
	if (BMessage* archive = GetMessage(); archive != nullptr
		&& archive->FindString("class", &classOfSection) == B_OK)
		className = classOfSection;
	Section* section = picture == kReadPicture ? file->FindSection("Image") : nullptr;
	if (section != nullptr) {
		const char* picture;
		if (section->FindString("toolbar", &picture) == B_OK)
			image.reset(BTranslationUtils::GetBitmapFile(picture));
	}

	// Linked in last, once the file has been read. Making A, B and C in turn leaves the list as C,
	// B, A.
	next = sHead;
	sHead = this;
}


Component::~Component()
{
	// Components normally live for the whole process; one that is destroyed all
	// the same leaves the list, so that no search meets it.
	for (Component** link = &sHead; *link != nullptr; link = &(*link)->next) {
		// link is the address of either sHead or the previous component's next, so removing the
		// first entry needs no case of its own.
		if (*link == this) {
			*link = next;
			break;
		}
	}
}


// The component keeps ownership, so the picture must not be deleted by whoever shows it.
BBitmap*
Component::GetImage() const
{
	return image.get();
}


BMessage*
Component::GetMessage() const
{
	return file->FindSection("Class");
}


// The string belongs to the component's file and lasts no longer than the component.
const char*
Component::GetIncludeFile() const
{
	Section* section = file->FindSection("Include");
	if (section == nullptr)
		return nullptr;
	const char* header;
	if (section->FindString("header", &header) != B_OK)
		return nullptr;
	return header;
}


// Each call builds a separate object, which the caller owns.
BArchivable*
Component::NewInstance() const
{
	BMessage* archive = GetMessage();
	if (archive == nullptr)
		return nullptr;
	return instantiate_object(archive);
}


bool
Component::IsWritten() const
{
	return written;
}


void
Component::SetWritten(bool isWritten)
{
	written = isWritten;
}


Component*
Component::GetNext() const
{
	return next;
}


Component*
Component::GetHead()
{
	return sHead;
}


Component*
Component::FindComponent(BArchivable* object)
{
	if (object == nullptr)
		return nullptr;
	return FindComponent(class_name(object));
}


Component*
Component::FindComponent(const char* className)
{
	if (className == nullptr)
		return nullptr;
	for (Component* component = sHead; component != nullptr; component = component->next) {
		if (component->className == className)
			return component;
	}
	return nullptr;
}


// Without this, components marked in one save would still count as written in the next.
void
Component::ClearWrittenFlags()
{
	for (Component* component = sHead; component != nullptr; component = component->next)
		component->written = false;
}
