// Courier: the message constant of each control, from the inspector to the
// generated class.
#include "Courier.h"

#include <CProperty.h>
#include <CppNames.h>
#include <InfoTree.h>
#include <PropertyEditor.h>
#include <ViewInfo.h>

#include <Alert.h>
#include <Autolock.h>
#include <Invoker.h>
#include <Looper.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

namespace {

const ViewInfo kMessages("MESSAGES", "NAME");
const char kMessageField[] = "Message";


// The platform's own constants, which the generated header does not define.
bool
IsPlatformConstant(const char* name)
{
	return strncmp(name, "B_", 2) == 0;
}

}


bool
MessageEnumerator::CanHandle(BArchivable* target)
{
	return dynamic_cast<BInvoker*>(target) != NULL;
}


void
MessageEnumerator::EnumerateProperties(BArchivable* target, BMessage* archive)
{
	kMessages.AddAsField(dynamic_cast<BView*>(target), archive, kMessageField);
}


bool
MessagePropertyEditor::CanHandle(BArchivable*, const char* name, type_code type)
{
	return type == B_STRING_TYPE && strcmp(name, kMessageField) == 0;
}


void
MessagePropertyEditor::SetAsString(BMessage*, CProperty* property, const char* text)
{
	BLooper* looper = property->Looper();
	if (!LockWindowHolding(looper, property->Handler()))
		return;
	BView* control = dynamic_cast<BView*>(property->Handler());
	const char* refusal = Refusal(control, text);
	if (refusal == NULL)
		kMessages.SetValueOf(control, text);
	looper->Unlock();

	if (refusal != NULL) {
		// Without a lock: the inspector's thread waits here for the user.
		BAlert* alert = new BAlert("Bad Message Name", refusal, "OK", NULL, NULL,
			B_WIDTH_AS_USUAL, B_INFO_ALERT);
		alert->Go();
	}
}


const char*
MessagePropertyEditor::Refusal(BView* control, const char* text)
{
	if (text == NULL || text[0] == '\0')
		return NULL;
	// The name is defined as a macro and written into the constructor.
	if (!IsIdentifierSpelling(text) || IsCppKeyword(text))
		return "Message names must be valid C++ identifiers";
	// A define of a member's name would take the member's place in the class.
	BWindow* window = control != NULL ? control->Window() : NULL;
	if (window != NULL && window->FindView(text) != NULL)
		return "Message names must not be the names of components";
	return NULL;
}


void
MessageCodeGenerator::BeforeClass(BWindow* window, FILE* file)
{
	BAutolock lock(window);
	if (!lock.IsLocked())
		return;
	CInfoNode* messages = kMessages.Group(window);
	if (messages == NULL || !messages->HasChildren())
		return;
	fputs("\n", file);
	fputs("// Messages\n", file);
	// A second define of one name with another number would not compile cleanly.
	std::set<std::string> defined;
	int number = 1000;
	for (CInfoNode* element = messages->FirstChild(); element != NULL;
			element = element->Next()) {
		const char* name = kMessages.ValueIn(element);
		if (name == NULL || IsPlatformConstant(name) || !defined.insert(name).second)
			continue;
		fprintf(file, "#define %s %d\n", name, number++);
	}
	fputs("\n", file);
}


void
MessageCodeGenerator::AfterConstructorItem(BWindow*, BArchivable* item, FILE* file)
{
	BView* control = dynamic_cast<BView*>(item);
	const char* name = kMessages.ValueOf(control);
	if (name != NULL)
		fprintf(file, "\t%s->SetMessage( new BMessage( %s ) );\n", control->Name(), name);
}


void
MessageListener::Renamed(BArchivable* view, char* oldName, char* newName)
{
	kMessages.Renamed(dynamic_cast<BView*>(view), oldName, newName);
}


void
MessageListener::Added(BArchivable* view)
{
	kMessages.Forget(dynamic_cast<BView*>(view));
}


void
MessageListener::Deleted(BArchivable* view)
{
	kMessages.Forget(dynamic_cast<BView*>(view));
}


namespace {

// Made when the host loads the add-on, in this order, and never freed.
MessageEnumerator* const sEnumerator = new MessageEnumerator;
CPropertyEditor* const sEditor = RegisterPropertyEditor(new MessagePropertyEditor);
MessageCodeGenerator* const sCodeGenerator = new MessageCodeGenerator;
MessageListener* const sListener = new MessageListener;

}
