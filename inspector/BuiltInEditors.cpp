// Our editors go into the registry as libVorlane loads. Later registrations are
// asked first, so add-ons override ours; hence the catch-all editor is added
// first and the editors of single fields last.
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
