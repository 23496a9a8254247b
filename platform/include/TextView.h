// Text views: editable, selectable text laid out in a text rectangle, wrapped at
// its width when word wrap is on.
//
// Offsets count bytes of UTF-8 text; the caret and the selection never split a
// character. The text is set in the view's font and high colour, one style for
// the whole text (SetFontAndColor changes both); a stylable view keeps the flag
// for its archive. Lines end after a newline or where the text wraps; a text
// that ends with a newline has an empty last line, and an empty text one empty
// line. Tabs advance to the next multiple of the tab width from the left of the
// text rectangle.
//
// Keys: characters insert their bytes, Backspace and Delete remove, the arrows,
// Home and End move the caret (Shift extends the selection), Enter inserts a
// newline (indented like the line above with auto-indent), Tab a tab. Command+X,
// C, V and A reach the view as B_CUT, B_COPY, B_PASTE and B_SELECT_ALL. Copied
// text goes to be_clipboard, as "text/plain".
//
// Archives: "_text" STRING, "_align" INT32, "_tab" FLOAT, "_trect" RECT, "_max"
// INT32, "_sel" INT32[2], "_stylable", "_auto_in", "_wrap" BOOL, and "_nsel",
// "_nedit" BOOL present when the view is not selectable or not editable.
#ifndef _TEXT_VIEW_H
#define _TEXT_VIEW_H

#include <View.h>

#include <memory>

class BClipboard;

class BTextView : public BView {
public:
	BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode,
		uint32 flags);
	BTextView(BRect frame, const char* name, BRect textRect, const BFont* initialFont,
		const rgb_color* initialColor, uint32 resizingMode, uint32 flags);
	BTextView(BMessage* archive);
	virtual ~BTextView();

	static BArchivable* Instantiate(BMessage* archive);
	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	virtual void KeyDown(const char* bytes, int32 numBytes);
	virtual void MakeFocus(bool focus = true);
	virtual void WindowActivated(bool active);
	virtual void MessageReceived(BMessage* message);
	// Lays the text out again in the new font.
	virtual void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);

	// Replaces the text and puts the caret at its end. Bytes beyond MaxBytes()
	// are dropped here and by the inserts, without splitting a character; a
	// length stops early at a NUL byte.
	void SetText(const char* text);
	void SetText(const char* text, int32 length);
	// At the start of the selection, or at an offset. The selection and the
	// caret move with the text that follows the insertion point.
	void Insert(const char* text);
	void Insert(const char* text, int32 length);
	void Insert(int32 offset, const char* text, int32 length);
	// The selection, or a range.
	void Delete();
	void Delete(int32 startOffset, int32 endOffset);

	const char* Text() const;
	int32 TextLength() const;
	// Copies up to length bytes from offset and terminates the buffer, which
	// must hold length + 1 bytes.
	void GetText(int32 offset, int32 length, char* buffer) const;
	// 0 outside the text.
	uchar ByteAt(int32 offset) const;

	int32 CountLines() const;
	// The line of the caret.
	int32 CurrentLine() const;
	void GoToLine(int32 lineNumber);
	int32 LineAt(int32 offset) const;
	int32 LineAt(BPoint point) const;
	// The left top of the character at offset, and the height of its line.
	BPoint PointAt(int32 offset, float* height = NULL) const;
	int32 OffsetAt(BPoint point) const;
	// The first offset of a line.
	int32 OffsetAt(int32 line) const;
	// The width of a line's text, without its newline and trailing blanks.
	float LineWidth(int32 lineNumber = 0) const;
	float LineHeight(int32 lineNumber = 0) const;
	// From the top of startLine to the bottom of endLine, lines clamped to the
	// text's.
	float TextHeight(int32 startLine, int32 endLine) const;

	virtual void Select(int32 startOffset, int32 endOffset);
	void SelectAll();
	void GetSelection(int32* start, int32* end) const;
	// Scrolls the view just enough that the offset's character is inside it.
	void ScrollToOffset(int32 offset);
	void ScrollToSelection();

	// There is one clipboard, the application's, whatever is passed.
	virtual void Cut(BClipboard* clipboard = NULL);
	virtual void Copy(BClipboard* clipboard = NULL);
	virtual void Paste(BClipboard* clipboard = NULL);

	void SetTextRect(BRect rect);
	BRect TextRect() const;
	void SetStylable(bool stylable);
	bool IsStylable() const;
	void SetTabWidth(float width);
	float TabWidth() const;
	// A view that is not selectable takes no clicks; one that is not editable
	// takes no typing.
	void MakeSelectable(bool selectable = true);
	bool IsSelectable() const;
	void MakeEditable(bool editable = true);
	bool IsEditable() const;
	void SetWordWrap(bool wrap);
	bool DoesWordWrap() const;
	void SetMaxBytes(int32 max);
	int32 MaxBytes() const;
	// Characters the user cannot type (a code point, or a byte for ASCII).
	void DisallowChar(uint32 character);
	void AllowChar(uint32 character);
	void SetAlignment(alignment align);
	alignment Alignment() const;
	void SetAutoindent(bool state);
	bool DoesAutoindent() const;

	// The font (the parts that properties name) and colour of the whole text;
	// a NULL font or colour keeps the current one.
	void SetFontAndColor(const BFont* font, uint32 properties = B_FONT_ALL,
		const rgb_color* color = NULL);
	// Every offset has the one font and colour.
	void GetFontAndColor(int32 offset, BFont* font, rgb_color* color = NULL) const;

	// The text rectangle's width and the text's height, with the rectangle's
	// margins.
	virtual void GetPreferredSize(float* width, float* height);

protected:
	// Every change of the text passes through these two.
	virtual void InsertText(const char* text, int32 length, int32 offset);
	virtual void DeleteText(int32 fromOffset, int32 toOffset);

private:
	struct Data;

	void _Init(BRect textRect);
	void _Layout();
	// Insertion of what the user typed or pasted, over the selection, as much
	// as MaxBytes() lets in.
	void _ReplaceSelection(const char* text, int32 length);
	void _MoveCaret(int32 offset, bool extend);
	void _MoveVertically(int32 lines, bool extend);
	void _SelectWordAt(int32 offset);
	// How much of length bytes at text fits under MaxBytes() when replacing
	// replaced bytes, cut at a character boundary.
	int32 _FittingLength(const char* text, int32 length, int32 replaced) const;
	int32 _LineEnd(int32 line, bool withNewline) const;
	float _LineLeft(int32 line) const;
	float _LineTop(int32 line) const;
	float _PrefixWidth(int32 from, int32 to) const;
	int32 _PreviousCharacter(int32 offset) const;
	int32 _NextCharacter(int32 offset) const;
	int32 _CharacterStart(int32 offset) const;
	bool _IsAllowed(const char* bytes, int32 numBytes) const;
	bool _IsActive() const;
	uint32 _CurrentModifiers() const;

	std::unique_ptr<Data> fData;
};

#endif
