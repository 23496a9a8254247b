// Vorlane's own editors, put in the registry as libVorlane loads. The registry
// asks the newest first: add-ons' editors before all of these, then these from
// the bottom line up, so an editor for particular fields gets them before the
// editors by type, and the editor for anything at all comes last.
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
