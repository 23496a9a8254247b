// Registers Vorlane's editors when libVorlane loads. A lookup tries the latest
// registration first, so add-ons' editors win over these, and among these a
// lower line wins: field-specific editors sit below the per-type ones, and the
// fallback that takes any field is on the first line.
#include "FlagEditors.h"
#include "NamePropertyEditor.h"
#include "PropertyEditor.h"
#include "ValueEditors.h"
#include "WindowTitleEditor.h"

namespace {

[[maybe_unused]] const bool sRegistered = [] {
	RegPropertyEditor(new CPropertyEditor);
	RegPropertyEditor(new CStringEditor);
	RegPropertyEditor(new CIntEditor);
	RegPropertyEditor(new CFloatEditor);
	RegPropertyEditor(new CRectEditor);
	RegPropertyEditor(new CWindowTitleEditor);
	RegPropertyEditor(new CWindowFlagsEditor);
	RegPropertyEditor(new CViewFontEditor);
	RegPropertyEditor(new CViewFlagsEditor);
	RegPropertyEditor(new CViewResizeEditor);
	RegPropertyEditor(new NamePropertyEditor);
	return true;
}();

}
