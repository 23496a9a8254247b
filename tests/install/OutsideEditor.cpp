// An add-on's editor outside the tree: derives from the installed editor classes,
// registers itself and is found before the library's own editors.
#include <CProperty.h>
#include <InspectorWindow.h>
#include <PropertyEditor.h>
#include <PropertyEnumerator.h>
#include <ValueEditors.h>

#include <Message.h>

#include <cstdio>
#include <cstring>

class HexEditor : public CIntEditor {
public:
	bool CanHandle(BArchivable*, const char* name, type_code type) override
	{
		return strcmp(name, "colour") == 0 && type == B_INT32_TYPE;
	}

	void GetAsString(BMessage* archive, CProperty* property, char* out, int size) override
	{
		// Stays 0 when the item is missing, which then shows as 0x00000000.
		int32 value = 0;
		archive->FindInt32(property->Name(), property->Index(), &value);
		// The cast gives %x the unsigned type it expects: -1 becomes 0xffffffff. The text needs 11
		// bytes with its terminator, and snprintf cuts it to size if there are fewer.
		snprintf(out, size, "0x%08x", static_cast<unsigned>(value));
	}
};

// Runs before main, which compares the pointer kept here with what Find returns.
static CPropertyEditor* const sHexEditor = RegisterPropertyEditor(new HexEditor);

int main()
{
	BMessage archive;
	archive.AddInt32("colour", 0x336699ff);
	CPropertyEditor* editor = CPropertyEditor::Find(NULL, "colour", B_INT32_TYPE);
	CPropertyEditor* other = CPropertyEditor::Find(NULL, "_flags", B_INT32_TYPE);
	// Without a target, "_flags" is a plain integer field, so the library's CIntEditor must
	// answer, not HexEditor, which takes only "colour".
	if (editor != sHexEditor || other == NULL || strcmp(other->ClassName(), "CIntEditor") != 0
		|| viewPropertyEnumerator == NULL) {
		fprintf(stderr, "the registry did not find the editors\n");
		return 1;
	}
	CProperty property(NULL, NULL, "colour", 0, B_INT32_TYPE);
	char text[32];
	// Called through the base class, so the override runs and the line printed is 0x336699ff.
	editor->GetAsString(&archive, &property, text, sizeof(text));
	printf("%s\n", text);
	return 0;
}
