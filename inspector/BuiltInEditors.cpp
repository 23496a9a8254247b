// The library's own editors, registered once when the library is loaded. The
// registry asks the newest first, so these are tried from the last line up,
// after every add-on's editor, and the catch-all editor last of all: an editor
// made for certain fields claims them before the generic type editors see them.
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
