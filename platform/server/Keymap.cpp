/*
 * Turns key names, single characters and chord text into key codes, typed bytes and modifier bits
 * by searching two constant tables. ParseChord splits a chord, asking ModifierKeyBits about the
 * parts before the key, and leaves bits and a name in the form that KeyForName takes. KeyForName
 * tries named keys, then function keys, then hands a single character to KeyForCharacter. No state
 * is kept between calls.
 */
#include "server/Keymap.h"

#include <InterfaceDefs.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

namespace vorlane::server {

namespace {

struct CharacterKey {
	int32 code;
	char plain;
	// Same as plain for the space bar, which Shift does not change.
	char shifted;
};

// The character keys of the US layout, by key code.
constexpr std::array kCharacterKeys = {
	CharacterKey{0x11, '`', '~'}, CharacterKey{0x12, '1', '!'}, CharacterKey{0x13, '2', '@'},
	CharacterKey{0x14, '3', '#'}, CharacterKey{0x15, '4', '$'}, CharacterKey{0x16, '5', '%'},
	CharacterKey{0x17, '6', '^'}, CharacterKey{0x18, '7', '&'}, CharacterKey{0x19, '8', '*'},
	CharacterKey{0x1a, '9', '('}, CharacterKey{0x1b, '0', ')'}, CharacterKey{0x1c, '-', '_'},
	CharacterKey{0x1d, '=', '+'},
	CharacterKey{0x27, 'q', 'Q'}, CharacterKey{0x28, 'w', 'W'}, CharacterKey{0x29, 'e', 'E'},
	CharacterKey{0x2a, 'r', 'R'}, CharacterKey{0x2b, 't', 'T'}, CharacterKey{0x2c, 'y', 'Y'},
	CharacterKey{0x2d, 'u', 'U'}, CharacterKey{0x2e, 'i', 'I'}, CharacterKey{0x2f, 'o', 'O'},
	CharacterKey{0x30, 'p', 'P'}, CharacterKey{0x31, '[', '{'}, CharacterKey{0x32, ']', '}'},
	CharacterKey{0x33, '\\', '|'},
	CharacterKey{0x3c, 'a', 'A'}, CharacterKey{0x3d, 's', 'S'}, CharacterKey{0x3e, 'd', 'D'},
	CharacterKey{0x3f, 'f', 'F'}, CharacterKey{0x40, 'g', 'G'}, CharacterKey{0x41, 'h', 'H'},
	CharacterKey{0x42, 'j', 'J'}, CharacterKey{0x43, 'k', 'K'}, CharacterKey{0x44, 'l', 'L'},
	CharacterKey{0x45, ';', ':'}, CharacterKey{0x46, '\'', '"'},
	CharacterKey{0x4c, 'z', 'Z'}, CharacterKey{0x4d, 'x', 'X'}, CharacterKey{0x4e, 'c', 'C'},
	CharacterKey{0x4f, 'v', 'V'}, CharacterKey{0x50, 'b', 'B'}, CharacterKey{0x51, 'n', 'N'},
	CharacterKey{0x52, 'm', 'M'}, CharacterKey{0x53, ',', '<'}, CharacterKey{0x54, '.', '>'},
	CharacterKey{0x55, '/', '?'},
	CharacterKey{0x5e, ' ', ' '},
};

struct NamedKey {
	const char* name;
	int32 code;
	char byte;
};

// Names must be in lower case here, because KeyForName lowers its input before comparing. Aliases
// repeat a code; Enter and keypad Enter share a byte and differ only by code.
constexpr std::array kNamedKeys = {
	NamedKey{"escape", 0x01, B_ESCAPE}, NamedKey{"esc", 0x01, B_ESCAPE},
	NamedKey{"backspace", 0x1e, B_BACKSPACE}, NamedKey{"insert", 0x1f, B_INSERT},
	NamedKey{"home", 0x20, B_HOME}, NamedKey{"pageup", 0x21, B_PAGE_UP},
	NamedKey{"tab", 0x26, B_TAB}, NamedKey{"delete", 0x34, B_DELETE},
	NamedKey{"del", 0x34, B_DELETE}, NamedKey{"end", 0x35, B_END},
	NamedKey{"pagedown", 0x36, B_PAGE_DOWN}, NamedKey{"enter", 0x47, B_ENTER},
	NamedKey{"return", 0x47, B_RETURN}, NamedKey{"keypadenter", 0x5b, B_ENTER},
	NamedKey{"up", 0x57, B_UP_ARROW}, NamedKey{"left", 0x61, B_LEFT_ARROW},
	NamedKey{"down", 0x62, B_DOWN_ARROW}, NamedKey{"right", 0x63, B_RIGHT_ARROW},
	NamedKey{"space", 0x5e, ' '},
	NamedKey{"print", B_PRINT_KEY, B_FUNCTION_KEY}, NamedKey{"scrolllock", B_SCROLL_KEY, B_FUNCTION_KEY},
	NamedKey{"pause", B_PAUSE_KEY, B_FUNCTION_KEY},
};

std::string Lowered(const std::string& text)
{
	std::string lowered = text;
	// The lambda takes unsigned char because tolower is undefined for negative values, which bytes
	// of UTF-8 text can be where char is signed.
	std::transform(lowered.begin(), lowered.end(), lowered.begin(),
		[](unsigned char c) { return static_cast<char>(std::tolower(c)); });
	return lowered;
}

}

// Shift, Command and Option give the general bit together with the left-hand one, as if the left
// key were held. ParseChord relies on 0 meaning "not a modifier".
uint32 ModifierKeyBits(const std::string& name)
{
	const std::string key = Lowered(name);
	if (key == "shift")
		return B_SHIFT_KEY | B_LEFT_SHIFT_KEY;
	if (key == "ctrl" || key == "control" || key == "alt" || key == "command" || key == "cmd")
		return B_COMMAND_KEY | B_LEFT_COMMAND_KEY;
	if (key == "option" || key == "win")
		return B_OPTION_KEY | B_LEFT_OPTION_KEY;
	if (key == "menu")
		return B_MENU_KEY;
	if (key == "capslock")
		return B_CAPS_LOCK;
	return 0;
}

KeyStroke KeyForCharacter(const std::string& utf8, uint32 modifiers)
{
	KeyStroke key;
	key.bytes = utf8;
	// Anything but a single byte skips the table: code stays 0, the bytes pass through unchanged,
	// and rawChar gets only the first byte.
	if (utf8.size() != 1) {
		key.rawChar = utf8.empty() ? 0 : static_cast<uint8>(utf8[0]);
		return key;
	}
	const char c = utf8[0];
	for (const CharacterKey& entry : kCharacterKeys) {
		if (entry.plain != c && entry.shifted != c)
			continue;
		key.code = entry.code;
		key.rawChar = static_cast<uint8>(entry.plain);
		// The second test keeps a space from needing Shift, since both of its characters match.
		key.needsShift = entry.shifted == c && entry.plain != c;
		const bool letter = std::isalpha(static_cast<unsigned char>(entry.plain)) != 0;
		bool shifted = (modifiers & B_SHIFT_KEY) != 0 || key.needsShift;
		// Caps Lock inverts Shift for letters only: 'a' with Caps Lock types "A", with Shift as
		// well it types "a" again, while '1' ignores Caps Lock.
		if (letter && (modifiers & B_CAPS_LOCK) != 0)
			shifted = !shifted;
		// The bytes can differ from the character asked for: '1' with B_SHIFT_KEY held gives "!",
		// and rawChar stays '1'.
		key.bytes = std::string(1, shifted ? entry.shifted : entry.plain);
		return key;
	}
	key.rawChar = static_cast<uint8>(c);
	return key;
}

// On false, *key is left untouched. The modifiers matter only for single characters; named and
// function keys ignore them.
bool KeyForName(const std::string& name, uint32 modifiers, KeyStroke* key)
{
	if (name.empty())
		return false;
	const std::string lowered = Lowered(name);
	for (const NamedKey& entry : kNamedKeys) {
		if (lowered != entry.name)
			continue;
		key->code = entry.code;
		key->bytes = std::string(1, entry.byte);
		key->rawChar = static_cast<uint8>(entry.byte);
		key->needsShift = false;
		return true;
	}
	// Requiring a digit keeps out the sign or blanks that strtol would accept, and the size test
	// lets a plain "f" through to the character case.
	if (lowered.size() >= 2 && lowered[0] == 'f' && std::isdigit(static_cast<unsigned char>(lowered[1]))) {
		char* end = NULL;
		const long number = strtol(lowered.c_str() + 1, &end, 10);
		if (*end == '\0' && number >= 1 && number <= 12) {
			// "F5" gives B_F1_KEY + 4. Function keys share one byte, so only the code tells them
			// apart.
			key->code = B_F1_KEY + static_cast<int32>(number) - 1;
			key->bytes = std::string(1, static_cast<char>(B_FUNCTION_KEY));
			key->rawChar = B_FUNCTION_KEY;
			key->needsShift = false;
			return true;
		}
	}
	// One character, in UTF-8: its lead byte says how long it is.
	const unsigned char lead = static_cast<unsigned char>(name[0]);
	// A lead of 0xc3 means two bytes, so "é" passes; a continuation byte (0x80 to 0xbf) gives 0
	// and is refused. Unknown names such as "f13" fail the length test.
	const size_t length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 0;
	if (length == 0 || name.size() != length)
		return false;
	*key = KeyForCharacter(name, modifiers);
	return true;
}

// When a part is no modifier, *modifiers keeps the bits gathered so far and *keyName is not
// written, so use neither after false.
bool ParseChord(const std::string& chord, uint32* modifiers, std::string* keyName)
{
	*modifiers = 0;
	size_t start = 0;
	for (;;) {
		const size_t plus = chord.find('+', start);
		// The key itself may be '+': a plus at the very end, or a part that is empty.
		if (plus == std::string::npos || plus == chord.size() - 1 || plus == start) {
			*keyName = chord.substr(start);
			return !keyName->empty();
		}
		// For "Ctrl++" this takes "Ctrl" and start becomes 5; the next plus is the last character,
		// so the key name is "+".
		const uint32 bits = ModifierKeyBits(chord.substr(start, plus - start));
		if (bits == 0)
			return false;
		*modifiers |= bits;
		start = plus + 1;
	}
}

}
