/*
 * Keeps a UTF-8 text, its line starts and its selection, and edits, measures and draws them in one
 * font. Input from keys, mouse and clipboard ends in _MoveCaret or _ReplaceSelection; edits of the
 * text go through the virtual InsertText and DeleteText, which shift the selection and call
 * _Layout. That rebuilds the line starts, on which the conversions between offsets, lines and
 * points rest, so it must run after a change to the text, font, rectangle, tab width or wrapping.
 * Offsets are bytes and are snapped to character boundaries before they are used for editing or
 * selecting.
 */
#include <TextView.h>

#include <AppDefs.h>
#include <Clipboard.h>
#include <Message.h>
#include <TypeConstants.h>
#include <Window.h>

#include "interface/ControlLook.h"
#include "support/SaturatingCast.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr float kDefaultTabWidth = 28;

// Bytes after the first in a UTF-8 character have 10 as their top two bits; the stepping and
// cutting code below relies on this.
bool IsContinuationByte(char byte)
{
	return ((uchar)byte & 0xc0) == 0x80;
}

// The code point of the UTF-8 character at text, and its length in bytes; a
// malformed sequence is taken one byte at a time.
uint32 DecodeCharacter(const char* text, int32 available, int32* length)
{
	const uchar first = (uchar)text[0];
	int32 count = first < 0x80 ? 1 : (first & 0xe0) == 0xc0 ? 2 : (first & 0xf0) == 0xe0 ? 3
		: (first & 0xf8) == 0xf0 ? 4 : 1;
	// A sequence cut off by the end of the data counts as a single byte. The caller must offer at
	// least one byte.
	if (count > available)
		count = 1;
	// The mask strips the length bits of the first byte. For C3 A9, count is 2 and C3 & 1F is 3;
	// the loop then adds the low six bits of A9, giving E9.
	uint32 code = count == 1 ? first : first & (0x7f >> count);
	for (int32 i = 1; i < count; i++) {
		if (!IsContinuationByte(text[i])) {
			*length = 1;
			return first;
		}
		code = (code << 6) | ((uchar)text[i] & 0x3f);
	}
	*length = count;
	return code;
}

bool IsBlank(char c)
{
	return c == ' ' || c == '\t';
}

// Double clicks select a run of characters of one class.
int CharacterClass(char c)
{
	const uchar byte = (uchar)c;
	if (IsBlank(c) || c == '\n')
		return 0;
	// Every byte from 0x80 up counts as a word character, so accented letters do not split a word
	// and isalnum sees only ASCII.
	if (byte >= 0x80 || isalnum(byte) || c == '_')
		return 1;
	return 2;
}

// Measures up to the terminator or the given length, whichever comes first, so a length larger
// than the string is harmless and NULL or a negative length counts as empty.
int32 ClampedLength(const char* text, int32 length)
{
	if (text == NULL || length <= 0)
		return 0;
	return (int32)strnlen(text, (size_t)length);
}

}

// The offsets are byte positions in text. selectionStart and selectionEnd are the lower and the
// higher of anchor and caret; code that moves one pair must move the other with it.
struct BTextView::Data {
	std::string text;
	// The first offset of every line; never empty.
	std::vector<int32> lineStarts = {0};
	// Gives the text's origin and its wrapping width. Its height does not limit how many lines
	// there are.
	BRect textRect;
	float lineHeight = 0;
	float ascent = 0;

	int32 selectionStart = 0;
	int32 selectionEnd = 0;
	// The ends of the selection that Shift-moves and drags keep and move.
	int32 anchor = 0;
	int32 caret = 0;
	// The x a run of up and down moves keeps to; negative when there is none.
	float goalX = -1;
	// True from a mouse press until the release; MouseMoved extends the selection only while it is
	// set.
	bool tracking = false;

	float tabWidth = kDefaultTabWidth;
	// Limits the length in bytes, not characters.
	int32 maxBytes = INT32_MAX;
	// Code points that typing and pasting refuse. SetText and Insert do not consult the set.
	std::set<uint32> disallowed;
	alignment align = B_ALIGN_LEFT;
	bool stylable = false;
	bool autoindent = false;
	bool wrap = true;
	bool selectable = true;
	bool editable = true;

	int32 Length() const { return (int32)text.size(); }
};

BTextView::BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode,
	uint32 flags)
	:
	BView(frame, name, resizingMode, flags)
{
	_Init(textRect);
}

BTextView::BTextView(BRect frame, const char* name, BRect textRect, const BFont* initialFont,
	const rgb_color* initialColor, uint32 resizingMode, uint32 flags)
	:
	BView(frame, name, resizingMode, flags)
{
	// The base class version is named because this class's SetFont lays out the text, and fData
	// does not exist until _Init. The font has to come first, as _Init measures with it.
	if (initialFont != NULL)
		BView::SetFont(initialFont);
	if (initialColor != NULL)
		SetHighColor(*initialColor);
	_Init(textRect);
}

BTextView::BTextView(BMessage* archive)
	:
	BView(archive)
{
	BRect textRect;
	if (archive->FindRect("_trect", &textRect) != B_OK)
		textRect = Bounds();
	_Init(textRect);

	Data& data = *fData;
	int32 value;
	if (archive->FindInt32("_align", &value) == B_OK && value >= B_ALIGN_LEFT
		&& value <= B_ALIGN_CENTER)
		data.align = (alignment)value;
	float tab;
	// The tab width must be positive, since _PrefixWidth divides by it. NaN fails the comparison
	// too.
	if (archive->FindFloat("_tab", &tab) == B_OK && tab > 0)
		data.tabWidth = tab;
	if (archive->FindInt32("_max", &value) == B_OK && value >= 0)
		data.maxBytes = value;
	bool flag;
	if (archive->FindBool("_stylable", &flag) == B_OK)
		data.stylable = flag;
	if (archive->FindBool("_auto_in", &flag) == B_OK)
		data.autoindent = flag;
	if (archive->FindBool("_wrap", &flag) == B_OK)
		data.wrap = flag;
	// This field and the next hold the negated setting, so an archive without them gives a view
	// that is selectable and editable.
	if (archive->FindBool("_nsel", &flag) == B_OK)
		data.selectable = !flag;
	if (archive->FindBool("_nedit", &flag) == B_OK)
		data.editable = !flag;

	const char* text;
	// Comes after the settings, so that the limit, tab width and wrapping already apply to the
	// text, and before the selection, because SetText moves the caret to the end.
	SetText(archive->FindString("_text", &text) == B_OK ? text : "");
	int32 start;
	int32 end;
	if (archive->FindInt32("_sel", 0, &start) == B_OK && archive->FindInt32("_sel", 1, &end) == B_OK)
		Select(start, end);
}

BTextView::~BTextView() = default;

void BTextView::_Init(BRect textRect)
{
	// Nearly every method reads fData, so it is created before the first layout. Laying out even
	// an empty text sets the line height that callers ask for.
	fData = std::make_unique<Data>();
	fData->textRect = textRect;
	_Layout();
}

BArchivable* BTextView::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BTextView"))
		return NULL;
	return new BTextView(archive);
}

status_t BTextView::Archive(BMessage* archive, bool deep) const
{
	const Data& data = *fData;
	status_t status = BView::Archive(archive, deep);
	if (status == B_OK)
		status = archive->AddString("_text", data.text.c_str());
	if (status == B_OK)
		status = archive->AddInt32("_align", data.align);
	if (status == B_OK)
		status = archive->AddFloat("_tab", data.tabWidth);
	if (status == B_OK)
		status = archive->AddRect("_trect", data.textRect);
	if (status == B_OK)
		status = archive->AddInt32("_max", data.maxBytes);
	// Both ends go under one name, start first; the archive constructor reads them back by index 0
	// and 1. Which end held the caret is not kept.
	if (status == B_OK)
		status = archive->AddInt32("_sel", data.selectionStart);
	if (status == B_OK)
		status = archive->AddInt32("_sel", data.selectionEnd);
	if (status == B_OK)
		status = archive->AddBool("_stylable", data.stylable);
	if (status == B_OK)
		status = archive->AddBool("_auto_in", data.autoindent);
	if (status == B_OK)
		status = archive->AddBool("_wrap", data.wrap);
	if (status == B_OK && !data.selectable)
		status = archive->AddBool("_nsel", true);
	if (status == B_OK && !data.editable)
		status = archive->AddBool("_nedit", true);
	return status;
}

// Layout

void BTextView::_Layout()
{
	// Rebuilds all line starts from the beginning of the text, one line for each pass of the loop.
	// The height and ascent are rounded up to whole pixels so that lines fall on pixel rows.
	Data& data = *fData;
	font_height height;
	GetFontHeight(&height);
	data.ascent = ceilf(height.ascent);
	data.lineHeight = ceilf(height.ascent + height.descent + height.leading);

	data.lineStarts.assign(1, 0);
	const int32 length = data.Length();
	const float wrapWidth = data.textRect.Width();
	int32 start = 0;
	while (start < length) {
		const size_t newline = data.text.find('\n', start);
		const int32 contentEnd = newline == std::string::npos ? length : (int32)newline;
		// Unless wrapping cuts the line short, the next one starts just after the newline, or at
		// the end of the text.
		int32 next = newline == std::string::npos ? length : contentEnd + 1;

		if (data.wrap) {
			// Break after the last word that fits, blanks and all.
			int32 lastFit = start;
			bool overflows = false;
			for (int32 i = start; i < contentEnd;) {
				int32 wordEnd = i;
				while (wordEnd < contentEnd && !IsBlank(data.text[wordEnd]))
					wordEnd++;
				// The width is measured before the blanks that follow the word, so trailing blanks
				// may hang over the edge without causing a break. If "aaa" fits but "aaa bbb" does
				// not, lastFit is 4 and the next line starts at the first b.
				if (_PrefixWidth(start, wordEnd) > wrapWidth) {
					overflows = true;
					break;
				}
				while (wordEnd < contentEnd && IsBlank(data.text[wordEnd]))
					wordEnd++;
				lastFit = i = wordEnd;
			}
			if (overflows && lastFit > start) {
				next = lastFit;
			} else if (overflows) {
				// A word wider than the line: break inside it, after one
				// character at least.
				next = _NextCharacter(start);
				// The one character already taken guarantees progress; a rectangle narrower than
				// any character, even an empty one, would otherwise keep the outer loop on the
				// same start for ever.
				while (next < contentEnd) {
					const int32 after = _NextCharacter(next);
					if (_PrefixWidth(start, after) > wrapWidth)
						break;
					next = after;
				}
			}
		}

		if (next >= length) {
			// A text that ends in a newline has an empty last line for the caret. For "ab\n",
			// contentEnd is 2 and next is 3, so a line starting at 3 is added; "ab" gets none.
			if (next == contentEnd + 1)
				data.lineStarts.push_back(length);
			break;
		}
		data.lineStarts.push_back(next);
		start = next;
	}
}

// Measures the bytes between two offsets, tabs included. Tab stops are counted from the first
// offset, so it has to be a line's start for the result to match what is drawn.
float BTextView::_PrefixWidth(int32 from, int32 to) const
{
	const Data& data = *fData;
	const char* text = data.text.c_str();
	float x = 0;
	int32 segment = from;
	for (int32 i = from; i < to; i++) {
		if (text[i] != '\t')
			continue;
		x += StringWidth(text + segment, i - segment);
		// Moves on to the next multiple of the tab width. With stops every 28, both 28 and 30
		// become 56, so a tab always takes up some room.
		x = (floorf(x / data.tabWidth) + 1) * data.tabWidth;
		segment = i + 1;
	}
	return x + StringWidth(text + segment, to - segment);
}

// A line broken by wrapping has no newline at its end, so both variants give the same offset for
// it: the start of the next line.
int32 BTextView::_LineEnd(int32 line, bool withNewline) const
{
	const Data& data = *fData;
	const int32 count = (int32)data.lineStarts.size();
	int32 end = line + 1 < count ? data.lineStarts[line + 1] : data.Length();
	if (!withNewline && end > data.lineStarts[line] && data.text[end - 1] == '\n')
		end--;
	return end;
}

float BTextView::_LineLeft(int32 line) const
{
	const Data& data = *fData;
	switch (data.align) {
		case B_ALIGN_CENTER:
			return data.textRect.left + floorf((data.textRect.Width() - LineWidth(line)) / 2);
		case B_ALIGN_RIGHT:
			return data.textRect.left + data.textRect.Width() - LineWidth(line);
		case B_ALIGN_LEFT:
			break;
	}
	return data.textRect.left;
}

float BTextView::_LineTop(int32 line) const
{
	// Also accepts the number of lines as the line, which gives the bottom of the text;
	// ScrollToOffset uses it that way.
	return fData->textRect.top + line * fData->lineHeight;
}

int32 BTextView::_NextCharacter(int32 offset) const
{
	const Data& data = *fData;
	if (offset >= data.Length())
		return data.Length();
	offset++;
	// Skips the rest of the character, so a caret that starts on a boundary lands on one.
	while (offset < data.Length() && IsContinuationByte(data.text[offset]))
		offset++;
	return offset;
}

int32 BTextView::_PreviousCharacter(int32 offset) const
{
	const Data& data = *fData;
	if (offset <= 0)
		return 0;
	offset = std::min(offset, data.Length()) - 1;
	while (offset > 0 && IsContinuationByte(data.text[offset]))
		offset--;
	return offset;
}

// Brings an offset into range and back to the start of the character it falls in. In "é", which is
// two bytes, 1 becomes 0, while 2, the end of the text, stays.
int32 BTextView::_CharacterStart(int32 offset) const
{
	const Data& data = *fData;
	offset = std::clamp(offset, (int32)0, data.Length());
	while (offset > 0 && offset < data.Length() && IsContinuationByte(data.text[offset]))
		offset--;
	return offset;
}

// Text

void BTextView::SetText(const char* text)
{
	SetText(text, text != NULL ? (int32)strlen(text) : 0);
}

void BTextView::SetText(const char* text, int32 length)
{
	Data& data = *fData;
	if (data.Length() > 0)
		DeleteText(0, data.Length());
	// The old text must be gone by now, because _FittingLength counts what the view still holds
	// against the limit.
	length = _FittingLength(text, ClampedLength(text, length), 0);
	if (length > 0)
		InsertText(text, length, 0);
	// The hooks have already moved the ends, but a subclass may override them, so the caret is put
	// at the end of the text here.
	data.selectionStart = data.selectionEnd = data.anchor = data.caret = data.Length();
	data.goalX = -1;
	Invalidate();
}

void BTextView::Insert(const char* text)
{
	Insert(fData->selectionStart, text, text != NULL ? (int32)strlen(text) : 0);
}

void BTextView::Insert(const char* text, int32 length)
{
	Insert(fData->selectionStart, text, length);
}

// Adds text without replacing the selection. What exceeds the byte limit is dropped from the end,
// and nothing happens if no whole character fits.
void BTextView::Insert(int32 offset, const char* text, int32 length)
{
	length = _FittingLength(text, ClampedLength(text, length), 0);
	if (length > 0)
		InsertText(text, length, _CharacterStart(offset));
}

void BTextView::Delete()
{
	Delete(fData->selectionStart, fData->selectionEnd);
}

void BTextView::Delete(int32 startOffset, int32 endOffset)
{
	startOffset = _CharacterStart(startOffset);
	endOffset = _CharacterStart(endOffset);
	// A reversed or empty range is ignored; Select, by contrast, swaps reversed ends.
	if (startOffset < endOffset)
		DeleteText(startOffset, endOffset);
}

// Expects an offset on a character boundary within the text and a length already cut to the limit;
// callers see to both.
void BTextView::InsertText(const char* text, int32 length, int32 offset)
{
	Data& data = *fData;
	data.text.insert((size_t)offset, text, (size_t)length);
	// An end exactly at the insertion point moves too, which is what carries the caret along while
	// typing: inserting 2 bytes at 3 takes a caret at 3 to 5.
	for (int32* end : {&data.selectionStart, &data.selectionEnd, &data.anchor, &data.caret}) {
		if (*end >= offset)
			*end += length;
	}
	_Layout();
	Invalidate();
}

void BTextView::DeleteText(int32 fromOffset, int32 toOffset)
{
	Data& data = *fData;
	data.text.erase((size_t)fromOffset, (size_t)(toOffset - fromOffset));
	// Ends behind the deleted range move back by its length and ends inside it fall to its start.
	// Deleting 2 to 5 takes 7 to 4 and 3 to 2, and leaves 1 alone.
	for (int32* end : {&data.selectionStart, &data.selectionEnd, &data.anchor, &data.caret}) {
		if (*end >= toOffset)
			*end -= toOffset - fromOffset;
		else if (*end > fromOffset)
			*end = fromOffset;
	}
	_Layout();
	Invalidate();
}

// Tells how many bytes of text may be added once the replaced bytes are gone. The room is computed
// in 64 bits, so the subtraction cannot overflow.
int32 BTextView::_FittingLength(const char* text, int32 length, int32 replaced) const
{
	const Data& data = *fData;
	const int64 room = (int64)data.maxBytes - (data.Length() - replaced);
	if (room <= 0)
		return 0;
	if (length <= room)
		return length;
	int32 fitting = (int32)room;
	// Backs off to a character boundary. With room for 5 bytes, "abcdé" has the second byte of é
	// at 5, so only the 4 bytes of "abcd" fit. Reading at fitting is within the text, since length
	// is greater than room here.
	while (fitting > 0 && IsContinuationByte(text[fitting]))
		fitting--;
	return fitting;
}

const char* BTextView::Text() const
{
	return fData->text.c_str();
}

int32 BTextView::TextLength() const
{
	return fData->Length();
}

// The buffer needs room for the length asked for plus one byte for the terminator. The range is
// cut to the text but not moved to character boundaries.
void BTextView::GetText(int32 offset, int32 length, char* buffer) const
{
	if (buffer == NULL)
		return;
	const Data& data = *fData;
	offset = std::clamp(offset, (int32)0, data.Length());
	length = std::clamp(length, (int32)0, data.Length() - offset);
	memcpy(buffer, data.text.data() + offset, (size_t)length);
	buffer[length] = '\0';
}

uchar BTextView::ByteAt(int32 offset) const
{
	if (offset < 0 || offset >= fData->Length())
		return 0;
	return (uchar)fData->text[offset];
}

// Lines and positions

int32 BTextView::CountLines() const
{
	return (int32)fData->lineStarts.size();
}

int32 BTextView::CurrentLine() const
{
	return LineAt(fData->caret);
}

void BTextView::GoToLine(int32 lineNumber)
{
	const int32 offset = OffsetAt(lineNumber);
	Select(offset, offset);
}

int32 BTextView::LineAt(int32 offset) const
{
	const std::vector<int32>& starts = fData->lineStarts;
	offset = std::clamp(offset, (int32)0, fData->Length());
	return (int32)(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin()) - 1;
}

int32 BTextView::LineAt(BPoint point) const
{
	const Data& data = *fData;
	if (data.lineHeight <= 0)
		return 0;
	// The text rectangle comes from the archive, and may lie anywhere.
	const int32 line = vorlane::SaturatingCast<int32>(
		floorf((point.y - data.textRect.top) / data.lineHeight));
	// Points above the text count as the first line and points below it as the last, which lets a
	// drag go past either end.
	return std::clamp(line, (int32)0, CountLines() - 1);
}

BPoint BTextView::PointAt(int32 offset, float* height) const
{
	offset = _CharacterStart(offset);
	const int32 line = LineAt(offset);
	if (height != NULL)
		*height = fData->lineHeight;
	// Gives the top left corner of the character's cell. An offset where a line wraps belongs to
	// the line that starts there, not to the one that ends there.
	return BPoint(_LineLeft(line) + _PrefixWidth(fData->lineStarts[line], offset), _LineTop(line));
}

int32 BTextView::OffsetAt(BPoint point) const
{
	const Data& data = *fData;
	const int32 line = LineAt(point);
	const int32 start = data.lineStarts[line];
	int32 end = _LineEnd(line, false);
	// Past the end of a wrapped line the caret stays before the blank where it
	// wrapped, on this line.
	if (line + 1 < CountLines() && end == data.lineStarts[line + 1] && end > start
		&& IsBlank(data.text[end - 1]))
		end--;
	// The last character boundary left of the point, found by halving: widths
	// grow with the offset. The point then goes to the nearer side of the
	// character that follows.
	const float x = point.x - _LineLeft(line);
	std::vector<int32> boundaries;
	for (int32 i = start; i < end; i = _NextCharacter(i))
		boundaries.push_back(i);
	boundaries.push_back(end);
	size_t low = 0;
	size_t high = boundaries.size() - 1;
	while (low < high) {
		// Rounding up makes sure that low = middle moves on; rounding down would loop for ever
		// once high is low + 1.
		const size_t middle = (low + high + 1) / 2;
		if (_PrefixWidth(start, boundaries[middle]) <= x)
			low = middle;
		else
			high = middle - 1;
	}
	if (low + 1 < boundaries.size()) {
		const float left = _PrefixWidth(start, boundaries[low]);
		const float right = _PrefixWidth(start, boundaries[low + 1]);
		// With boundaries at 10 and 20, an x of 14 goes to the left one and 16 to the right. A
		// point left of the line stays at low = 0 and returns the line's start.
		if (x >= (left + right) / 2)
			return boundaries[low + 1];
	}
	return boundaries[low];
}

// Line numbers out of range give the start or the end of the text, so GoToLine accepts any number.
int32 BTextView::OffsetAt(int32 line) const
{
	if (line < 0)
		return 0;
	if (line >= CountLines())
		return fData->Length();
	return fData->lineStarts[line];
}

// Leaves out the newline and trailing blanks, which would otherwise shift centred and
// right-aligned lines.
float BTextView::LineWidth(int32 lineNumber) const
{
	if (lineNumber < 0 || lineNumber >= CountLines())
		return 0;
	const int32 start = fData->lineStarts[lineNumber];
	int32 end = _LineEnd(lineNumber, false);
	while (end > start && IsBlank(fData->text[end - 1]))
		end--;
	return _PrefixWidth(start, end);
}

float BTextView::LineHeight(int32) const
{
	return fData->lineHeight;
}

float BTextView::TextHeight(int32 startLine, int32 endLine) const
{
	startLine = std::max(startLine, (int32)0);
	endLine = std::min(endLine, CountLines() - 1);
	if (endLine < startLine)
		return 0;
	// Both lines are included, so equal numbers give the height of one line.
	return (endLine - startLine + 1) * fData->lineHeight;
}

// Selection

void BTextView::Select(int32 startOffset, int32 endOffset)
{
	Data& data = *fData;
	startOffset = _CharacterStart(startOffset);
	endOffset = _CharacterStart(endOffset);
	if (endOffset < startOffset)
		std::swap(startOffset, endOffset);
	// After any swap, the anchor is at the lower end and the caret at the higher, so a later
	// Shift-move changes the higher end. The view does not scroll.
	data.selectionStart = data.anchor = startOffset;
	data.selectionEnd = data.caret = endOffset;
	data.goalX = -1;
	Invalidate();
}

void BTextView::SelectAll()
{
	Select(0, fData->Length());
}

void BTextView::GetSelection(int32* start, int32* end) const
{
	if (start != NULL)
		*start = fData->selectionStart;
	if (end != NULL)
		*end = fData->selectionEnd;
}

// Moves the caret and, unless extending, drops the selection by bringing the anchor along. It
// leaves goalX alone, because _MoveVertically calls it in the middle of a run of up and down
// moves.
void BTextView::_MoveCaret(int32 offset, bool extend)
{
	Data& data = *fData;
	offset = _CharacterStart(offset);
	data.caret = offset;
	if (!extend)
		data.anchor = offset;
	data.selectionStart = std::min(data.anchor, data.caret);
	data.selectionEnd = std::max(data.anchor, data.caret);
	Invalidate();
	ScrollToOffset(offset);
}

void BTextView::_MoveVertically(int32 lines, bool extend)
{
	Data& data = *fData;
	const int32 line = LineAt(data.caret);
	const int32 target = line + lines;
	const float goalX = data.goalX >= 0 ? data.goalX : PointAt(data.caret).x;
	if (target < 0) {
		_MoveCaret(0, extend);
	} else if (target >= CountLines()) {
		_MoveCaret(data.Length(), extend);
	} else {
		// Aims at the middle of the target line, so that rounding cannot pick a neighbour.
		_MoveCaret(OffsetAt(BPoint(goalX, _LineTop(target) + data.lineHeight / 2)), extend);
	}
	data.goalX = goalX;
}

void BTextView::_SelectWordAt(int32 offset)
{
	const Data& data = *fData;
	offset = _CharacterStart(offset);
	// At the end of the text there is no character to look at, so the last one decides; an empty
	// text gets an empty selection.
	if (offset == data.Length() && offset > 0)
		offset = _PreviousCharacter(offset);
	if (offset >= data.Length()) {
		Select(offset, offset);
		return;
	}
	const int kind = CharacterClass(data.text[offset]);
	int32 start = offset;
	while (start > 0) {
		const int32 previous = _PreviousCharacter(start);
		if (CharacterClass(data.text[previous]) != kind)
			break;
		start = previous;
	}
	int32 end = offset;
	while (end < data.Length() && CharacterClass(data.text[end]) == kind)
		end = _NextCharacter(end);
	Select(start, end);
}

// Scrolls by the least amount that makes the caret's place visible, and not at all if it already
// is.
void BTextView::ScrollToOffset(int32 offset)
{
	float height;
	const BPoint point = PointAt(offset, &height);
	const BRect bounds = Bounds();
	float left = bounds.left;
	float top = bounds.top;
	if (point.x < left)
		left = point.x;
	else if (point.x + 1 > bounds.right)
		left = point.x + 1 - bounds.Width();
	if (point.y < top)
		top = point.y;
	else if (point.y + height - 1 > bounds.bottom)
		top = point.y + height - 1 - bounds.Height();

	// Never scroll further than the text needs, so that shortening a line
	// brings its start back into view. Wrapped text is as wide as its rect.
	float widest = fData->wrap ? fData->textRect.right : 0;
	// Unwrapped text has no fixed width, so every line is measured. If the widest ends at 150 and
	// the view is 100 wide, left may reach 52.
	if (!fData->wrap) {
		for (int32 line = 0; line < CountLines(); line++)
			widest = std::max(widest, _LineLeft(line) + LineWidth(line));
	}
	left = std::clamp(left, 0.0F, std::max(0.0F, widest + 2 - bounds.Width()));
	const float bottom = _LineTop(CountLines());
	top = std::clamp(top, 0.0F, std::max(0.0F, bottom - bounds.Height()));
	if (left != bounds.left || top != bounds.top)
		ScrollTo(BPoint(left, top));
}

void BTextView::ScrollToSelection()
{
	ScrollToOffset(fData->caret);
}

// Clipboard

void BTextView::Cut(BClipboard* clipboard)
{
	if (!fData->editable)
		return;
	// Copying has to come first, as Delete removes the bytes that Copy reads.
	Copy(clipboard);
	Delete();
}

void BTextView::Copy(BClipboard*)
{
	const Data& data = *fData;
	// An empty selection leaves the clipboard's present content in place.
	if (data.selectionStart == data.selectionEnd)
		return;
	if (!be_clipboard->Lock())
		return;
	be_clipboard->Clear();
	be_clipboard->Data()->AddData("text/plain", B_MIME_TYPE, data.text.data() + data.selectionStart,
		data.selectionEnd - data.selectionStart);
	be_clipboard->Commit();
	be_clipboard->Unlock();
}

void BTextView::Paste(BClipboard*)
{
	if (!fData->editable)
		return;
	std::string text;
	if (be_clipboard->Lock()) {
		const void* bytes = NULL;
		ssize_t size = 0;
		// The bytes belong to the clipboard's message, so they are copied while the lock is held
		// and filtered after it is released.
		if (be_clipboard->Data()->FindData("text/plain", B_MIME_TYPE, &bytes, &size) == B_OK)
			text.assign(static_cast<const char*>(bytes), static_cast<size_t>(size));
		be_clipboard->Unlock();
	}
	// Characters the view refuses are left out of what is pasted.
	std::string accepted;
	for (int32 i = 0; i < (int32)text.size();) {
		int32 length;
		// Filters character by character, since _IsAllowed turns down a whole run for one refused
		// character. The decoded length is at least 1, so malformed bytes cannot stall the loop.
		DecodeCharacter(text.c_str() + i, (int32)text.size() - i, &length);
		if (_IsAllowed(text.c_str() + i, length))
			accepted.append(text, (size_t)i, (size_t)length);
		i += length;
	}
	if (!accepted.empty())
		_ReplaceSelection(accepted.c_str(), (int32)accepted.size());
}

// Settings

void BTextView::SetTextRect(BRect rect)
{
	fData->textRect = rect;
	_Layout();
	Invalidate();
}

BRect BTextView::TextRect() const
{
	return fData->textRect;
}

void BTextView::SetStylable(bool stylable)
{
	fData->stylable = stylable;
}

bool BTextView::IsStylable() const
{
	return fData->stylable;
}

void BTextView::SetTabWidth(float width)
{
	// Zero or less is ignored, because the width is a divisor in _PrefixWidth.
	if (width <= 0)
		return;
	fData->tabWidth = width;
	_Layout();
	Invalidate();
}

float BTextView::TabWidth() const
{
	return fData->tabWidth;
}

void BTextView::MakeSelectable(bool selectable)
{
	fData->selectable = selectable;
	Invalidate();
}

bool BTextView::IsSelectable() const
{
	return fData->selectable;
}

void BTextView::MakeEditable(bool editable)
{
	fData->editable = editable;
	// Draw shows the caret only in an editable view, so the change needs a redraw.
	Invalidate();
}

bool BTextView::IsEditable() const
{
	return fData->editable;
}

void BTextView::SetWordWrap(bool wrap)
{
	fData->wrap = wrap;
	_Layout();
	Invalidate();
}

bool BTextView::DoesWordWrap() const
{
	return fData->wrap;
}

void BTextView::SetMaxBytes(int32 max)
{
	Data& data = *fData;
	data.maxBytes = std::max(max, (int32)0);
	if (data.Length() > data.maxBytes) {
		int32 cut = data.maxBytes;
		// Cuts before a character that straddles the limit: "aé" has 3 bytes, and a limit of 2
		// leaves just "a".
		while (cut > 0 && IsContinuationByte(data.text[cut]))
			cut--;
		DeleteText(cut, data.Length());
	}
}

int32 BTextView::MaxBytes() const
{
	return fData->maxBytes;
}

void BTextView::DisallowChar(uint32 character)
{
	// Affects later input only; text already in the view stays.
	fData->disallowed.insert(character);
}

void BTextView::AllowChar(uint32 character)
{
	fData->disallowed.erase(character);
}

void BTextView::SetAlignment(alignment align)
{
	// No layout is needed, since line breaks do not depend on the alignment and _LineLeft works
	// out the position at each use.
	fData->align = align;
	Invalidate();
}

alignment BTextView::Alignment() const
{
	return fData->align;
}

void BTextView::SetAutoindent(bool state)
{
	fData->autoindent = state;
}

bool BTextView::DoesAutoindent() const
{
	return fData->autoindent;
}

void BTextView::SetFont(const BFont* font, uint32 mask)
{
	BView::SetFont(font, mask);
	// Character widths and the line height change with the font, so every line start may move.
	_Layout();
	Invalidate();
}

void BTextView::SetFontAndColor(const BFont* font, uint32 properties, const rgb_color* color)
{
	if (color != NULL)
		SetHighColor(*color);
	if (font != NULL)
		SetFont(font, properties);
	Invalidate();
}

// The whole text shares the view's font and colour, so the offset makes no difference.
void BTextView::GetFontAndColor(int32, BFont* font, rgb_color* color) const
{
	if (font != NULL)
		GetFont(font);
	if (color != NULL)
		*color = HighColor();
}

void BTextView::GetPreferredSize(float* width, float* height)
{
	const BRect& rect = fData->textRect;
	// Repeats the left margin on the right, so a rectangle from 5 to 95 asks for 100. The height
	// repeats the top margin in the same way.
	if (width != NULL)
		*width = rect.right + rect.left;
	if (height != NULL)
		*height = rect.top + TextHeight(0, CountLines() - 1) + rect.top;
}

// Input

bool BTextView::_IsActive() const
{
	return IsFocus() && Window() != NULL && Window()->IsActive();
}

uint32 BTextView::_CurrentModifiers() const
{
	int32 value;
	// The modifiers sent with the event are preferred, as the keys may have changed by the time it
	// is handled; modifiers() gives the present state when there are none.
	if (Window() != NULL && Window()->CurrentMessage() != NULL
		&& Window()->CurrentMessage()->FindInt32("modifiers", &value) == B_OK)
		return (uint32)value;
	return modifiers();
}

bool BTextView::_IsAllowed(const char* bytes, int32 numBytes) const
{
	for (int32 i = 0; i < numBytes;) {
		int32 length;
		const uint32 code = DecodeCharacter(bytes + i, numBytes - i, &length);
		if (fData->disallowed.count(code) != 0)
			return false;
		i += length;
	}
	return true;
}

void BTextView::_ReplaceSelection(const char* text, int32 length)
{
	Data& data = *fData;
	const int32 selected = data.selectionEnd - data.selectionStart;
	// The selection is deleted first, so its bytes count as free. In a full view, 3 selected bytes
	// can be replaced by up to 3 new ones.
	length = _FittingLength(text, length, selected);
	// If nothing fits but there is a selection, it is deleted all the same.
	if (length <= 0 && selected == 0)
		return;
	if (selected > 0)
		DeleteText(data.selectionStart, data.selectionEnd);
	// DeleteText has drawn both ends together at the start of the gap, so the text goes in there
	// and InsertText carries the caret past it.
	if (length > 0)
		InsertText(text, length, data.selectionStart);
	data.goalX = -1;
	ScrollToOffset(data.caret);
}

void BTextView::MouseDown(BPoint where)
{
	Data& data = *fData;
	if (!data.selectable)
		return;
	if (!IsFocus())
		MakeFocus(true);
	int32 clicks = 1;
	if (Window() != NULL && Window()->CurrentMessage() != NULL)
		clicks = Window()->CurrentMessage()->GetInt32("clicks", clicks);
	const int32 offset = OffsetAt(where);
	if (clicks >= 3) {
		const int32 line = LineAt(offset);
		// A triple click takes the line as displayed, with its newline if it has one; in wrapped
		// text that can be part of a paragraph.
		Select(OffsetAt(line), _LineEnd(line, true));
	} else if (clicks == 2) {
		_SelectWordAt(offset);
	} else {
		_MoveCaret(offset, (_CurrentModifiers() & B_SHIFT_KEY) != 0);
	}
	data.goalX = -1;
	data.tracking = true;
	// Asks for pointer events outside the view as well, so that a drag can go on there and its
	// release still ends the tracking.
	SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
}

void BTextView::MouseMoved(BPoint where, uint32, const BMessage*)
{
	if (!fData->tracking)
		return;
	const int32 offset = OffsetAt(where);
	// Movement within the same position is skipped, which saves a redraw and a scroll check for
	// each event.
	if (offset != fData->caret)
		_MoveCaret(offset, true);
}

void BTextView::MouseUp(BPoint)
{
	fData->tracking = false;
}

void BTextView::KeyDown(const char* bytes, int32 numBytes)
{
	Data& data = *fData;
	if (numBytes <= 0)
		return;
	const uint32 mods = _CurrentModifiers();
	const bool extend = (mods & B_SHIFT_KEY) != 0;
	const bool hasSelection = data.selectionStart != data.selectionEnd;
	// Any key ends a run of vertical moves, so the remembered x is cleared here and put back only
	// for the up, down and page keys.
	const float goalX = data.goalX;
	data.goalX = -1;

	if (numBytes == 1) {
		switch (bytes[0]) {
			case B_LEFT_ARROW:
				// Without Shift, an arrow key first collapses a selection to the end it points to
				// instead of moving one character.
				if (!extend && hasSelection)
					_MoveCaret(data.selectionStart, false);
				else
					_MoveCaret(_PreviousCharacter(data.caret), extend);
				return;
			case B_RIGHT_ARROW:
				if (!extend && hasSelection)
					_MoveCaret(data.selectionEnd, false);
				else
					_MoveCaret(_NextCharacter(data.caret), extend);
				return;
			case B_UP_ARROW:
			case B_DOWN_ARROW:
			case B_PAGE_UP:
			case B_PAGE_DOWN:
			{
				// Moves by the whole lines that fit: a height of 200 with lines of 15 gives 13.
				// The limits avoid a division by zero and keep a very low view moving by one line.
				const int32 page = std::max((int32)1, vorlane::SaturatingCast<int32>(
					Bounds().Height() / std::max(data.lineHeight, 1.0F)));
				const int32 lines = bytes[0] == B_UP_ARROW ? -1 : bytes[0] == B_DOWN_ARROW ? 1
					: bytes[0] == B_PAGE_UP ? -page : page;
				data.goalX = goalX;
				_MoveVertically(lines, extend);
				return;
			}
			case B_HOME:
				_MoveCaret(OffsetAt(LineAt(data.caret)), extend);
				return;
			case B_END:
				_MoveCaret(_LineEnd(LineAt(data.caret), false), extend);
				return;
			case B_BACKSPACE:
				if (!data.editable)
					return;
				if (hasSelection)
					Delete();
				else if (data.caret > 0)
					Delete(_PreviousCharacter(data.caret), data.caret);
				ScrollToOffset(data.caret);
				return;
			case B_DELETE:
				if (!data.editable)
					return;
				if (hasSelection)
					Delete();
				else if (data.caret < data.Length())
					Delete(data.caret, _NextCharacter(data.caret));
				ScrollToOffset(data.caret);
				return;
			case B_ENTER:
			{
				// Leaving the switch sends a refused Enter to the printable check below. It is a
				// control character, so it goes on to BView.
				if (!data.editable || !_IsAllowed("\n", 1))
					break;
				std::string newline = "\n";
				if (data.autoindent) {
					const int32 start = OffsetAt(LineAt(data.caret));
					int32 end = start;
					// Copies the blanks at the start of the displayed line, but only those before
					// the caret: Enter inside the indentation does not repeat what follows it.
					// After "\t\tfoo" the new line begins with two tabs.
					while (end < data.caret && IsBlank(data.text[end]))
						end++;
					newline.append(data.text, (size_t)start, (size_t)(end - start));
				}
				_ReplaceSelection(newline.c_str(), (int32)newline.size());
				return;
			}
			case B_TAB:
				if (!data.editable || !_IsAllowed("\t", 1))
					break;
				_ReplaceSelection("\t", 1);
				return;
			default:
				break;
		}
	}

	const bool printable = (uchar)bytes[0] >= 0x20 && bytes[0] != B_DELETE;
	// Keys the view has no use for go to the base class, so that others can handle them.
	if (!printable || (mods & B_COMMAND_KEY) != 0 || !data.editable) {
		BView::KeyDown(bytes, numBytes);
		return;
	}
	// A refused character is dropped here rather than passed on.
	if (_IsAllowed(bytes, numBytes))
		_ReplaceSelection(bytes, numBytes);
}

void BTextView::MakeFocus(bool focus)
{
	BView::MakeFocus(focus);
	// The caret and the selection's highlight show only with the focus in an active window, so
	// both this and WindowActivated redraw.
	Invalidate();
}

void BTextView::WindowActivated(bool active)
{
	BView::WindowActivated(active);
	Invalidate();
}

void BTextView::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case B_CUT:
			Cut();
			break;
		case B_COPY:
			Copy();
			break;
		case B_PASTE:
			Paste();
			break;
		case B_SELECT_ALL:
			if (fData->selectable)
				SelectAll();
			break;
		default:
			BView::MessageReceived(message);
			break;
	}
}

// Drawing

void BTextView::Draw(BRect updateRect)
{
	const Data& data = *fData;
	vorlane::ScopedDrawingState state(this);
	// Kept because painting the selection changes the high colour, which is also the text colour.
	const rgb_color textColor = HighColor();
	const bool active = _IsActive();
	// Only the lines that the update rectangle touches are drawn; LineAt keeps both numbers within
	// the existing lines.
	const int32 first = LineAt(BPoint(0, updateRect.top));
	const int32 last = LineAt(BPoint(0, updateRect.bottom));

	if (active && data.selectionStart != data.selectionEnd) {
		SetHighColor(tint_color(ViewColor(), B_HIGHLIGHT_BACKGROUND_TINT));
		for (int32 line = first; line <= last; line++) {
			const int32 start = data.lineStarts[line];
			const int32 end = _LineEnd(line, true);
			const int32 from = std::max(data.selectionStart, start);
			const int32 to = std::min(data.selectionEnd, end);
			if (from >= to)
				continue;
			const float left = _LineLeft(line) + _PrefixWidth(start, from);
			const int32 contentEnd = _LineEnd(line, false);
			// A selection that runs on past the line's newline is painted to the right edge of the
			// text rectangle, showing that the newline is included. Otherwise it stops one pixel
			// before the next character, as a rectangle includes its right column.
			const float right = data.selectionEnd > contentEnd && to == end
				? std::max(data.textRect.right, left)
				: _LineLeft(line) + _PrefixWidth(start, to) - 1;
			const float top = _LineTop(line);
			FillRect(BRect(left, top, right, top + data.lineHeight - 1));
		}
	}

	SetHighColor(textColor);
	const char* text = data.text.c_str();
	for (int32 line = first; line <= last; line++) {
		const int32 start = data.lineStarts[line];
		const int32 end = _LineEnd(line, false);
		const float left = _LineLeft(line);
		const float baseline = _LineTop(line) + data.ascent;
		int32 segment = start;
		// Running up to and including end gives one more pass that draws the last piece. Tabs are
		// never drawn; they only split the line, and _PrefixWidth places the next piece behind the
		// gap.
		for (int32 i = start; i <= end; i++) {
			if (i < end && text[i] != '\t')
				continue;
			if (i > segment)
				DrawString(text + segment, i - segment,
					BPoint(left + _PrefixWidth(start, segment), baseline));
			segment = i + 1;
		}
	}

	// The caret marks an empty selection in a view that can be typed in; otherwise the highlight
	// alone shows the position.
	if (active && data.editable && data.selectionStart == data.selectionEnd) {
		float height;
		const BPoint caret = PointAt(data.caret, &height);
		StrokeLine(caret, BPoint(caret.x, caret.y + height - 1));
	}
}
