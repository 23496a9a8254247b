// A module for the add-on tests: one archivable class that only it defines, one
// function and one variable to look up, set by a static initialiser as add-ons do.
#include <Archivable.h>
#include <Message.h>

class AddOnWidget : public BArchivable {
public:
	AddOnWidget(BMessage* from) : BArchivable(from) {}
	static BArchivable* Instantiate(BMessage* from);
};


BArchivable*
AddOnWidget::Instantiate(BMessage* from)
{
	if (!validate_instantiation(from, "AddOnWidget"))
		return NULL;
	return new AddOnWidget(from);
}


extern "C" {

int support_test_addon_value = 0;

int
support_test_addon_function()
{
	return 7;
}

}

namespace {

struct Registrar {
	Registrar() { support_test_addon_value = 42; }
} sRegistrar;

}
