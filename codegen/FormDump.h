// Forms as readable text, for diffs and the clipboard: an archive one line a field
// item, then the information tree one line an element.
//
//   class[0] string "login"
//   class[1] string "loginBase"
//   _frame rect BRect(100, 100, 299, 199)
//   _views message {
//   	class[0] string "BButton"
//   	_label string "OK"
//   	_msg message 'OkOk' {}
//   }
//
//   FORM INFO
//   <FORM>
//   	<HINTS>
//   		<bOK TEXT="Closes the window"/>
//   	</HINTS>
//   </FORM>
//
// A field of several items numbers them. Nested messages are indented by one tab
// a level and show their what code when it is not 0 ('OkOk' when it reads as four
// characters). Integers are written in decimal, but the colours "_color",
// "_bcolor" and "_fcolor" (0xRRGGBBAA) and the bit masks "_flags", "_resize_mode"
// and "_evmask" in hexadecimal; floats in their shortest exact form,
// strings in double quotes with C escapes (valid UTF-8 as it is), and other data
// as its size and a short hash, or, for a PNG stream, as "png WxH, N bytes".
// Nothing of the flattened form (sizes, offsets, checksums) shows, so two archives
// that differ in one value differ in one line.
//
// The tree is indented by depth (up to 64 levels) with its children and attributes
// sorted by name: its lists are kept newest first and every load and save reverses
// them, which says nothing about the form.
#ifndef _VORLANE_FORM_DUMP_H
#define _VORLANE_FORM_DUMP_H

#include <Message.h>

#include <string>

class CInfoNode;

// The fields of message, nested messages included.
std::string DumpMessage(const BMessage& message);

// The tree from root down, or nothing for a null root.
std::string DumpInfoTree(CInfoNode* root);

// The archive, then, when info has children, an empty line, "FORM INFO" and the
// tree: what a form file holds.
std::string DumpForm(const BMessage& archive, CInfoNode* info);

#endif
