// The keyboard map: key names and characters to the platform's codes and bytes.
#include "server/Keymap.h"

#include <InterfaceDefs.h>

#include <gtest/gtest.h>

using namespace vorlane::server;

// Lookup ignores the case of the name: "Left", "right" and "UP" are written differently on
// purpose. Two names may share one key, as "Esc" and "Escape" both give code 0x01.
TEST(Keymap, NamedKeysGiveThePlatformBytes)
{
	struct Case {
		const char* name;
		int32 code;
		std::string bytes;
	};
	const Case cases[] = {
		{"Left", 0x61, "\x1c"}, {"right", 0x63, "\x1d"}, {"UP", 0x57, "\x1e"},
		{"Down", 0x62, "\x1f"}, {"Escape", 0x01, "\x1b"}, {"Esc", 0x01, "\x1b"},
		{"Delete", 0x34, "\x7f"}, {"Enter", 0x47, "\n"}, {"Return", 0x47, "\n"},
		{"Backspace", 0x1e, "\x08"}, {"Tab", 0x26, "\t"}, {"Home", 0x20, "\x01"},
		{"End", 0x35, "\x04"}, {"PageUp", 0x21, "\x0b"}, {"PageDown", 0x36, "\x0c"},
		{"Insert", 0x1f, "\x05"}, {"Space", 0x5e, " "}, {"F1", B_F1_KEY, "\x10"},
		{"F12", B_F12_KEY, "\x10"},
	};
	for (const Case& c : cases) {
		KeyStroke key;
		// A failed lookup ends the test here, since the checks below would read a stroke that was
		// not filled in.
		ASSERT_TRUE(KeyForName(c.name, 0, &key)) << c.name;
		EXPECT_EQ(c.code, key.code) << c.name;
		EXPECT_EQ(c.bytes, key.bytes) << c.name;
		// The raw character is the first byte of the key's output, so "\x1c" for Left must come
		// back as 0x1c. The cast makes the byte unsigned before the comparison.
		EXPECT_EQ(static_cast<uint8>(c.bytes[0]), key.rawChar) << c.name;
	}
	KeyStroke key;
	// F13 and F0 lie just outside the range whose ends, F1 and F12, the table accepts.
	EXPECT_FALSE(KeyForName("F13", 0, &key));
	EXPECT_FALSE(KeyForName("F0", 0, &key));
	EXPECT_FALSE(KeyForName("Hyper", 0, &key));
	EXPECT_FALSE(KeyForName("", 0, &key));
	EXPECT_FALSE(KeyForName("\xc3", 0, &key)) << "a cut UTF-8 sequence";
}

// Shift and Caps Lock cancel each other on a letter: "a" gives "A" with either one and "a" with
// both. Caps Lock leaves the digit "1" as it is. The raw character stays that of the unshifted
// key, so "!" reports '1', and needsShift is set where the character needs a Shift that the
// modifiers don't hold.
TEST(Keymap, CharactersFollowShiftAndCapsLock)
{
	struct Case {
		const char* character;
		uint32 modifiers;
		int32 code;
		std::string bytes;
		int32 rawChar;
		bool needsShift;
	};
	const Case cases[] = {
		{"a", 0, 0x3c, "a", 'a', false},
		{"a", B_SHIFT_KEY, 0x3c, "A", 'a', false},
		{"A", 0, 0x3c, "A", 'a', true},
		{"a", B_CAPS_LOCK, 0x3c, "A", 'a', false},
		{"a", B_CAPS_LOCK | B_SHIFT_KEY, 0x3c, "a", 'a', false},
		{"1", B_CAPS_LOCK, 0x12, "1", '1', false},
		{"!", 0, 0x12, "!", '1', true},
		{"s", B_COMMAND_KEY, 0x3d, "s", 's', false},
		{"/", 0, 0x55, "/", '/', false},
		{" ", 0, 0x5e, " ", ' ', false},
	};
	for (const Case& c : cases) {
		const KeyStroke key = KeyForCharacter(c.character, c.modifiers);
		EXPECT_EQ(c.code, key.code) << c.character;
		EXPECT_EQ(c.bytes, key.bytes) << c.character;
		EXPECT_EQ(c.rawChar, key.rawChar) << c.character;
		EXPECT_EQ(c.needsShift, key.needsShift) << c.character;
	}
	// A character with no key in the map gets code 0 but keeps its full UTF-8 bytes, two of them
	// here.
	const KeyStroke accented = KeyForCharacter("\xc3\xa9", 0);
	EXPECT_EQ(0, accented.code);
	EXPECT_EQ("\xc3\xa9", accented.bytes);
}

TEST(Keymap, CtrlAndAltAreCommand)
{
	EXPECT_EQ(ModifierKeyBits("Ctrl"), ModifierKeyBits("Alt"));
	// Masking picks out the one bit under test, so the name may bring further bits without
	// failing.
	EXPECT_EQ(static_cast<uint32>(B_COMMAND_KEY), ModifierKeyBits("control") & B_COMMAND_KEY);
	EXPECT_EQ(0u, ModifierKeyBits("Ctrl") & B_CONTROL_KEY);
	EXPECT_EQ(static_cast<uint32>(B_SHIFT_KEY), ModifierKeyBits("shift") & B_SHIFT_KEY);
	EXPECT_EQ(static_cast<uint32>(B_OPTION_KEY), ModifierKeyBits("Win") & B_OPTION_KEY);
	// Zero means that the name is no modifier.
	EXPECT_EQ(0u, ModifierKeyBits("S"));
}

// A plus sign is both the separator and a possible key: "Ctrl++" splits into Ctrl and the key "+".
// The last part is the key even when it names a modifier, so "Shift" alone gives no modifier bits.
TEST(Keymap, ChordsSplitIntoModifiersAndAKey)
{
	struct Case {
		const char* chord;
		bool valid;
		uint32 command;
		uint32 shift;
		const char* key;
	};
	const Case cases[] = {
		{"S", true, 0, 0, "S"},
		{"Ctrl+S", true, B_COMMAND_KEY, 0, "S"},
		{"Alt+Shift+Right", true, B_COMMAND_KEY, B_SHIFT_KEY, "Right"},
		{"+", true, 0, 0, "+"},
		{"Ctrl++", true, B_COMMAND_KEY, 0, "+"},
		{"Shift", true, 0, 0, "Shift"},
		{"Hyper+S", false, 0, 0, ""},
	};
	for (const Case& c : cases) {
		uint32 modifiers = 0;
		std::string key;
		ASSERT_EQ(c.valid, ParseChord(c.chord, &modifiers, &key)) << c.chord;
		// For a refused chord the outputs are left unchecked, as they carry no promise.
		if (!c.valid)
			continue;
		EXPECT_EQ(c.command, modifiers & B_COMMAND_KEY) << c.chord;
		EXPECT_EQ(c.shift, modifiers & B_SHIFT_KEY) << c.chord;
		EXPECT_EQ(c.key, key) << c.chord;
	}
}
