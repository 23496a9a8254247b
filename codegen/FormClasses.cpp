/*
 * Walks the messages nested in a form archive and tries to build each object among them, to learn
 * which classes the form needs and whether this process has them. FindFormClasses starts the
 * descent; each nested message is judged by TakeObject and then entered itself, so a parent comes
 * before its children. The counts, the add-on classes and the first problem gather in one
 * FormClasses passed down the whole way.
 */
#include "FormClasses.h"

#include "ClassGenerator.h"

#include <Archivable.h>
#include <Message.h>
#include <View.h>

#include <cstring>
#include <memory>

namespace {

void
NoteProblem(FormClasses* classes, const std::string& problem)
{
	// Later problems are dropped, but the descent goes on, so the counts still cover the whole
	// form.
	if (classes->problem.empty())
		classes->problem = problem;
}


void
TakeObject(const BMessage& object, bool isView, FormClasses* classes)
{
	if (isView) {
		classes->views++;
		const char* name = NULL;
		if (object.FindString("_name", &name) == B_OK && IsMemberName(name))
			classes->namedMembers++;
	}
	const char* className = NULL;
	if (object.FindString("class", &className) != B_OK) {
		if (isView)
			NoteProblem(classes, "an archived view has no class");
		// Outside "_views", a message without a class is plain data and no problem.
		return;
	}
	if (find_instantiation_func(className) == NULL) {
		NoteProblem(classes, std::string("unknown class ") + className);
		return;
	}
	BMessage alone(object);
	// The descent takes the child views by themselves, so a failure here belongs to this class
	// alone.
	alone.RemoveName("_views");
	int32 image = B_BAD_IMAGE_ID;
	std::unique_ptr<BArchivable> built(instantiate_object(&alone, &image));
	if (built == nullptr) {
		NoteProblem(classes,
			std::string("class ") + className + " cannot be built from its archive");
		return;
	}
	if (isView && dynamic_cast<BView*>(built.get()) == nullptr)
		NoteProblem(classes, std::string("class ") + className + " is not a view");
	if (image != B_BAD_IMAGE_ID)
		classes->addOnClasses.insert(className);
}


// Every message nested in message, and theirs. The platform bounds the nesting of
// messages, and so this recursion.
void
TakeNestedObjects(const BMessage& message, FormClasses* classes)
{
	const char* name;
	type_code type;
	int32 count;
	for (int32 field = 0; message.GetInfo(B_MESSAGE_TYPE, field, &name, &type, &count) == B_OK;
			field++) {
		const bool views = strcmp(name, "_views") == 0;
		for (int32 index = 0; index < count; index++) {
			BMessage nested;
			if (message.FindMessage(name, index, &nested) != B_OK)
				continue;
			TakeObject(nested, views, classes);
			TakeNestedObjects(nested, classes);
		}
	}
}

}


FormClasses
FindFormClasses(const BMessage& archive)
{
	FormClasses classes;
	TakeNestedObjects(archive, &classes);
	return classes;
}
