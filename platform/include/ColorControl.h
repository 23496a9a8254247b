// Colour controls: a field of cells with the grey, red, green and blue ramps,
// and text fields for the red, green and blue components.
//
// The cells are laid out in the layout's columns and rows, each cellSize
// square. The ramps are bands of rows from top to bottom: grey, red, green,
// blue, each running from 0 at the left to 255 at the right. A click in a cell
// sets its band's component (all three for grey); typing a component value and
// pressing Enter, or leaving its field, sets that component. Either invokes.
// The text fields are BTextControls named "_red", "_green" and "_blue" labelled
// "Red:", "Green:" and "Blue:", which the control builds itself and does not
// archive.
//
// The value packs the colour as 0xRRGGBB00: red in the top byte, the low byte 0.
//
// Archives: BControl's fields ("_val" the packed colour), "_layout" INT32 (the
// layout's columns), "_csize" FLOAT cell size, "_use_off" BOOL.
#ifndef _COLOR_CONTROL_H
#define _COLOR_CONTROL_H

#include <Control.h>

class BTextControl;

enum color_control_layout {
	B_CELLS_4x64 = 4,
	B_CELLS_8x32 = 8,
	B_CELLS_16x16 = 16,
	B_CELLS_32x8 = 32,
	B_CELLS_64x4 = 64
};

class BColorControl : public BControl {
public:
	BColorControl(BPoint leftTop, color_control_layout layout, float cellSize,
		const char* name, BMessage* message = NULL, bool useOffscreen = false);
	BColorControl(BMessage* archive);
	virtual ~BColorControl();

	static BArchivable* Instantiate(BMessage* archive);
	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	// The packed colour; the low byte is cleared.
	virtual void SetValue(int32 value);
	void SetValue(rgb_color color);
	// The colour, opaque.
	rgb_color ValueAsColor();

	virtual void SetLayout(color_control_layout layout);
	color_control_layout Layout() const;
	virtual void SetCellSize(float size);
	float CellSize() const;
	// Drawing is the same either way here; the choice is kept for the archive.
	bool UsesOffscreen() const;

	virtual void AttachedToWindow();
	virtual void MessageReceived(BMessage* message);
	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	virtual void KeyDown(const char* bytes, int32 numBytes);
	virtual void SetEnabled(bool enabled);

	virtual void GetPreferredSize(float* width, float* height);

private:
	void _Init();
	void _LayoutFields();
	BRect _CellField() const;
	// Whether a point lies on a cell; sets the value for it and says so.
	bool _PickCell(BPoint where);
	void _UpdateFields();
	void _TakeFieldValues();

	color_control_layout fLayout;
	float fCellSize;
	bool fUseOffscreen;
	// Children, owned by the view tree.
	BTextControl* fRed;
	BTextControl* fGreen;
	BTextControl* fBlue;
};

#endif
