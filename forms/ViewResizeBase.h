// Vorlane generated header file - should not be modified

#include <Window.h>
#include <StringView.h>
#include <CheckBox.h>
#include <Button.h>

#ifndef _VORLANE_VIEWRESIZE_BASE_
#define _VORLANE_VIEWRESIZE_BASE_
class ViewResizeBase : public BWindow {
public:
	BStringView* BStringView1;
	BCheckBox* cbLeft;
	BCheckBox* cbRight;
	BCheckBox* cbHCenter;
	BCheckBox* cbTop;
	BCheckBox* cbBottom;
	BCheckBox* cbVCenter;
	BButton* bCancel;
	BButton* bOK;
	BCheckBox* cbAllSides;

	// The window's thread starts only with Show, so until then the creating thread can set the
	// check boxes without taking the lock.
	ViewResizeBase();
};
#endif
