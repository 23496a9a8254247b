// Glossa: the hint of each view, from the inspector to the generated constructor.
#include "Glossa.h"

#include <CProperty.h>
#include <InfoTree.h>
#include <PropertyEditor.h>
#include <ViewInfo.h>

#include <Alert.h>
#include <Autolock.h>
#include <Looper.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

#include <cstdio>
#include <cstring>

namespace {

const ViewInfo kHints("HINTS", "TEXT");
const char kHintField[] = "Hint";

}


bool
HintEnumerator::CanHandle(BArchivable* target)
{
	return dynamic_cast<BView*>(target) != NULL;
}


void
HintEnumerator::EnumerateProperties(BArchivable* target, BMessage* archive)
{
	kHints.AddAsField(dynamic_cast<BView*>(target), archive, kHintField);
}


bool
HintPropertyEditor::CanHandle(BArchivable*, const char* name, type_code type)
{
	return type == B_STRING_TYPE && strcmp(name, kHintField) == 0;
}


void
HintPropertyEditor::SetAsString(BMessage*, CProperty* property, const char* text)
{
	if (const char* refusal = Refusal(text)) {
		// Without a lock: the inspector's thread waits here for the user.
		BAlert* alert = new BAlert("Bad Hint", refusal, "OK", NULL, NULL, B_WIDTH_AS_USUAL,
			B_INFO_ALERT);
		alert->Go();
		return;
	}
	BLooper* looper = property->Looper();
	if (!LockWindowHolding(looper, property->Handler()))
		return;
	kHints.SetValueOf(dynamic_cast<BView*>(property->Handler()), text);
	looper->Unlock();
}


const char*
HintPropertyEditor::Refusal(const char* text)
{
	if (text == NULL)
		return NULL;
	if (!CInfoNode::CanHoldValue(text)) {
		return "Hints must not hold double quotes, line breaks or \"*/\", which the form file"
			" cannot keep";
	}
	// The form file is compiled into the program, and compilers warn of a comment
	// opened inside its comment block.
	if (strstr(text, "/*") != NULL)
		return "Hints must not hold \"/*\", which compilers warn of in the form file";
	return NULL;
}


void
HintCodeGenerator::AfterIncludes(BWindow* window, FILE* file)
{
	BAutolock lock(window);
	if (!lock.IsLocked())
		return;
	CInfoNode* hints = kHints.Group(window);
	if (hints != NULL && hints->HasChildren())
		fputs("#include \"ToolTip.h\"\n", file);
}


void
HintCodeGenerator::AfterConstructorItem(BWindow*, BArchivable* item, FILE* file)
{
	BView* view = dynamic_cast<BView*>(item);
	const char* hint = kHints.ValueOf(view);
	if (hint != NULL)
		fprintf(file, "\tWisp::ToolTip().SetTip(%s,\"%s\");\n", view->Name(), Escaped(hint).c_str());
}


std::string
HintCodeGenerator::Escaped(const char* text)
{
	std::string escaped;
	for (const char* c = text; *c != '\0'; c++) {
		const unsigned char code = *c;
		if (*c == '\\' || *c == '"') {
			escaped += '\\';
			escaped += *c;
		} else if (code < ' ' || code == 0x7F) {
			// Three digits, so that a digit after it stays a character of its own.
			char octal[5];
			snprintf(octal, sizeof(octal), "\\%03o", code);
			escaped += octal;
		} else if (*c == '?' && !escaped.empty() && escaped.back() == '?') {
			// "??" and a character would be a trigraph, which compilers warn of.
			escaped += "\\?";
		} else {
			escaped += *c;
		}
	}
	return escaped;
}


void
HintListener::Renamed(BArchivable* view, char* oldName, char* newName)
{
	kHints.Renamed(dynamic_cast<BView*>(view), oldName, newName);
}


void
HintListener::Added(BArchivable* view)
{
	kHints.Forget(dynamic_cast<BView*>(view));
}


void
HintListener::Deleted(BArchivable* view)
{
	kHints.Forget(dynamic_cast<BView*>(view));
}


namespace {

// Made when the host loads the add-on, in this order, and never freed.
HintEnumerator* const sEnumerator = new HintEnumerator;
CPropertyEditor* const sEditor = RegisterPropertyEditor(new HintPropertyEditor);
HintCodeGenerator* const sCodeGenerator = new HintCodeGenerator;
HintListener* const sListener = new HintListener;

}
