// NamePropertyEditor: the rules for component names.
#include "NamePropertyEditor.h"

#include "CProperty.h"
#include "ComponentListener.h"

#include <Alert.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

namespace {

const char kAlertTitle[] = "Bad Component Name";
const char kTakenName[] = "Another component with that name already exits";

// Every keyword of C++20, the alternative tokens among them, in byte order.
const char* const kKeywords[] = {"alignas", "alignof", "and", "and_eq", "asm", "auto",
	"bitand", "bitor", "bool", "break", "case", "catch", "char", "char16_t", "char32_t",
	"char8_t", "class", "co_await", "co_return", "co_yield", "compl", "concept", "const",
	"const_cast", "consteval", "constexpr", "constinit", "continue", "decltype", "default",
	"delete", "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern",
	"false", "float", "for", "friend", "goto", "if", "inline", "int", "long", "mutable",
	"namespace", "new", "noexcept", "not", "not_eq", "nullptr", "operator", "or", "or_eq",
	"private", "protected", "public", "register", "reinterpret_cast", "requires", "return",
	"short", "signed", "sizeof", "static", "static_assert", "static_cast", "struct", "switch",
	"template", "this", "thread_local", "throw", "true", "try", "typedef", "typeid",
	"typename", "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t",
	"while", "xor", "xor_eq"};


bool
IsLetter(char c)
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}


bool
IsCppIdentifier(const char* name)
{
	if (!IsLetter(name[0]))
		return false;
	for (const char* c = name; *c != '\0'; c++) {
		if (!IsLetter(*c) && !(*c >= '0' && *c <= '9'))
			return false;
	}
	return !std::binary_search(std::begin(kKeywords), std::end(kKeywords), name,
		[](const char* a, const char* b) { return strcmp(a, b) < 0; });
}

}


bool
NamePropertyEditor::CanHandle(BArchivable*, const char* name, type_code type)
{
	return type == B_STRING_TYPE && strcmp(name, "_name") == 0;
}


const char*
NamePropertyEditor::Refusal(const char* name)
{
	if (name[0] == '_')
		return "Component names beginning with '_' are reserved for BeOS";
	if (name[0] == '\0')
		return "Component names must not be empty";
	if (strchr(name, ' ') != NULL)
		return "Component names must not have spaces in them";
	// The name becomes a member of the generated class.
	if (!IsCppIdentifier(name))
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
		if (!LockWindowHolding(looper, target))
			return;
		const BWindow* window = dynamic_cast<BWindow*>(looper);
		const BView* other = window != NULL ? window->FindView(text) : NULL;
		if (other != NULL && static_cast<const BArchivable*>(other) != target) {
			refusal = kTakenName;
		} else {
			// Under the window's lock, so that the listeners see a live view.
			char oldName[256];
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
		alert->Go();
	}
}
