// The keyboard as the platform sees it: key codes of the classic PC layout, the
// bytes each key produces, and the modifier bits of the modifier keys.
//
// On a PC keyboard both Alt (the platform's own Command key) and Ctrl act as the
// Command key: each gives B_COMMAND_KEY, so that Ctrl+S and Alt+S both save.
#ifndef VORLANE_SERVER_KEYMAP_H
#define VORLANE_SERVER_KEYMAP_H

#include <SupportDefs.h>

#include <string>

namespace vorlane::server {

struct KeyStroke {
	// The platform's key code of the key.
	int32 code = 0;
	// What the key types with the modifiers held, in UTF-8.
	std::string bytes;
	// The character of the key without modifiers.
	int32 rawChar = 0;
	// Shift that the character needs (an upper-case letter, '!').
	bool needsShift = false;
};

// A modifier key by name ("Shift", "Ctrl", "Control", "Alt", "Command", "Cmd",
// "Option", "Win", "Menu", "CapsLock", case ignored): its bits, 0 for any other name.
uint32 ModifierKeyBits(const std::string& name);

// The key of a name ("Left", "Escape", "Enter", "F5", "Space", ...) or of a
// single character ("a", "A", "%", "é"), as typed with the modifiers given. False
// for an unknown name.
bool KeyForName(const std::string& name, uint32 modifiers, KeyStroke* key);

// The key that types one character (its UTF-8 sequence).
KeyStroke KeyForCharacter(const std::string& utf8, uint32 modifiers);

// Parses "Ctrl+Shift+Right" into the modifier bits and the key name. A lone "+"
// or a name ending in "+" names the plus key. False when a part before the last
// is not a modifier.
bool ParseChord(const std::string& chord, uint32* modifiers, std::string* keyName);

}

#endif
