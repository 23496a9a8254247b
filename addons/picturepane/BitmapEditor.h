// The bitmap dialog, on the base class generated from the BitmapWindow form: a
// preview of the picture being edited, Load (an open panel, any picture a
// translator reads), Clear, OK and Cancel. It is not modal. The inspected view
// hears of nothing before OK, which gives it a copy of the preview's picture;
// Cancel, Escape and the close box change nothing. A view deleted while the
// dialog is open is never touched: OK then only closes.
#ifndef _VORLANE_BITMAP_EDITOR_H
#define _VORLANE_BITMAP_EDITOR_H

#include <BitmapWindowBase.h>

#include <memory>

class BFilePanel;
class CProperty;
class KeptProperty;

class BitmapEditor : public BitmapWindowBase {
public:
	// Builds the dialog, hidden and centred, with its open panel.
	BitmapEditor();
	virtual ~BitmapEditor();

	virtual void MessageReceived(BMessage* message);

	// Shows a copy of the property's picture view's picture in the preview and
	// shows the dialog; returns at once. Called in the inspector's thread while
	// the property is valid.
	void Execute(CProperty* property);
	// Loads the first file of a "refs" message into the preview. A file that
	// cannot be read or that no translator reads leaves the preview as it was
	// and is told in an alert.
	status_t HandleLoad(BMessage* message);

private:
	void Apply();

	std::unique_ptr<KeptProperty> property;
	std::unique_ptr<BFilePanel> panel;
};

#endif
