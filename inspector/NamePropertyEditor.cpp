// NamePropertyEditor: the rules for component names.
#include "NamePropertyEditor.h"

#include "CProperty.h"
#include "ComponentListener.h"
#include "CppNames.h"

#include <Alert.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char kAlertTitle[] = "Bad Component Name";
const char kTakenName[] = "Another component with that name already exits";

}


bool
NamePropertyEditor::CanHandle(BArchivable*, const char* name, type_code type)
{
	// The match is exact, on both type and field name, so other string fields are left to
	// whichever editor accepts them.
	return type == B_STRING_TYPE && strcmp(name, "_name") == 0;
}


const char*
NamePropertyEditor::Refusal(const char* name)
{
	// The first rule that fails picks the message: "_my view" is reported as reserved, not for its
	// space. A tab passes the space test and is refused by the identifier test.
	if (name[0] == '_')
		return "Component names beginning with '_' are reserved for BeOS";
	if (name[0] == '\0')
		return "Component names must not be empty";
	if (strchr(name, ' ') != NULL)
		return "Component names must not have spaces in them";
	// The name becomes a member of the generated class.
	if (!IsIdentifierSpelling(name) || IsCppKeyword(name))
		return "Component names must be valid C++ identifiers";
	return NULL;
}


void
NamePropertyEditor::SetAsString(BMessage* archive, CProperty* property, const char* text)
{
	printf("NamePropertyEditor::SetAsString\n");
	BArchivable* target = property->Handler();
	BLooper* looper = property->Looper();

	const char* refusal = Refusal(text);
	if (refusal == NULL) {
		// If the lock fails there is nothing to rename: the archive stays unchanged and no alert
		// appears.
		if (!LockWindowHolding(looper, target))
			return;
		const BWindow* window = dynamic_cast<BWindow*>(looper);
		const BView* other = window != NULL ? window->FindView(text) : NULL;
		// Finding the target itself means the name is unchanged, which is no clash.
		if (other != NULL && static_cast<const BArchivable*>(other) != target) {
			refusal = kTakenName;
		} else {
			// Under the window's lock, so that the listeners see a live view.
			char oldName[256];
			// The old name must be read before SetAsString overwrites it in the archive.
			GetAsString(archive, property, oldName, sizeof(oldName));
			std::string newName = text;
			ComponentListener::InformRenamed(target, oldName, newName.data());
			CStringEditor::SetAsString(archive, property, text);
		}
		looper->Unlock();
	}
	if (refusal != NULL) {
		BAlert* alert = new BAlert(kAlertTitle, refusal, "OK", NULL, NULL, B_WIDTH_AS_USUAL,
			B_INFO_ALERT);
		// Go() without an invoker blocks until the button is pressed, then the alert deletes
		// itself; under the lock it would stall the design window.
		alert->Go();
	}
}
