// The form file's writer and reader, a matched pair: the reader understands
// exactly the literals that the writer produces.
#include "FormFile.h"

#include "ClassGenerator.h"
#include "InfoTree.h"
#include "ReplacementFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

namespace {

// A literal's line is broken once its running count passes this.
constexpr size_t kLiteralLineWidth = 64;

constexpr std::string_view kFirstLine = "// Vorlane form file - should not be modified\n";

// What the writer puts before the first literal: "char <Name>Frm[] = {".
constexpr std::string_view kArrayDeclaration = "Frm[] = {";


struct FileCloser {
	void operator()(FILE* file) const { fclose(file); }
};

typedef std::unique_ptr<FILE, FileCloser> FileHandle;


constexpr int
HexValue(char digit)
{
	int code = (unsigned char)digit;
	if (code > 0x5A)
		code -= 32;
	if (code > 0x40)
		return code - 55;
	return code - 48;
}


// HexValue of every character, kept to the 8 bits a literal's byte keeps of it.
constexpr std::array<uint8, 256>
MakeHexValues()
{
	std::array<uint8, 256> values = {};
	for (unsigned c = 0; c < 256; c++)
		values[c] = (uint8)(HexValue((char)c) & 0xFF);
	return values;
}

constexpr std::array<uint8, 256> kHexValues = MakeHexValues();


// One byte's literal: the apostrophes and the body between them, and the weight
// it adds to its line's count.
struct Literal {
	char text[6];
	uint8 length;
	uint8 weight;
};


constexpr Literal
LiteralOf(unsigned byte)
{
	constexpr char kDigits[] = "0123456789abcdef";
	Literal literal = {};
	uint8 length = 0;
	literal.text[length++] = '\'';
	if (byte == '\\' || byte == '"' || byte == '\'') {
		literal.text[length++] = '\\';
		literal.text[length++] = (char)byte;
		literal.weight = 2;
	} else if (byte >= 0x20 && byte <= 0x7A) {
		literal.text[length++] = (char)byte;
		literal.weight = 1;
	} else {
		// Lower case, without leading zeros, and the same weight for one digit or two.
		literal.text[length++] = '\\';
		literal.text[length++] = 'x';
		if (byte >= 0x10)
			literal.text[length++] = kDigits[byte >> 4];
		literal.text[length++] = kDigits[byte & 0xF];
		literal.weight = 4;
	}
	literal.text[length++] = '\'';
	literal.length = length;
	// The opening apostrophe, and the closing one with its comma.
	literal.weight += 2;
	return literal;
}


constexpr std::array<Literal, 256>
MakeLiterals()
{
	std::array<Literal, 256> literals = {};
	for (unsigned byte = 0; byte < 256; byte++)
		literals[byte] = LiteralOf(byte);
	return literals;
}

constexpr std::array<Literal, 256> kLiterals = MakeLiterals();

// The most a byte takes: its longest literal, a comma and a line feed.
constexpr size_t kMostPerByte = 8;

// The longest literal with the comma after it: '\xff',
constexpr size_t kLongestLiteral = 7;

// How much of a form file the reader holds at a time.
constexpr size_t kPieceSize = 64 * 1024;


// Writes the literals of bytes to file a piece at a time: a large form's text is
// never held whole. False when a write failed.
bool
WriteLiterals(FILE* file, const unsigned char* bytes, size_t size)
{
	constexpr size_t kBytesPerPiece = 8192;
	std::string text(kBytesPerPiece * kMostPerByte, '\0');
	// The line's running count goes on from piece to piece.
	size_t count = 0;
	for (size_t start = 0; start < size; start += kBytesPerPiece) {
		const size_t end = std::min(size, start + kBytesPerPiece);
		char* out = text.data();
		for (size_t i = start; i < end; i++) {
			const Literal& literal = kLiterals[bytes[i]];
			memcpy(out, literal.text, sizeof(literal.text));
			out += literal.length;
			if (i + 1 < size)
				*out++ = ',';
			count += literal.weight;
			if (count > kLiteralLineWidth) {
				*out++ = '\n';
				count = 0;
			}
		}
		const size_t length = out - text.data();
		if (fwrite(text.data(), 1, length, file) != length)
			return false;
	}
	return true;
}


// What ConvertLiterals took and gave.
struct ConvertedLiterals {
	// How much of the text was taken.
	size_t used;
	// The bytes written.
	size_t count;
	// Where the semicolon that ends the array is, or -1.
	ssize_t arrayEnd;
};


// Turns the literals of text[0, size) into bytes at out, which may be text itself:
// out is never written ahead of what is read. With more text to follow (last
// false) it stops where a literal could go on past size; at the end of the text,
// a literal cut off ends the scan.
ConvertedLiterals
ConvertLiterals(const char* text, size_t size, char* out, bool last)
{
	size_t read = 0;
	size_t write = 0;
	while (read < size) {
		if (!last && size - read <= kLongestLiteral)
			break;
		const char c = text[read];
		if (c != '\'') {
			if (c == ';')
				return {read, write, (ssize_t)read};
			read++;
			continue;
		}

		// Away from the end, the four characters after the apostrophe are taken
		// at once and the kind of literal chosen without a branch: the literals of
		// an archive's bytes come in no order a branch could guess. The comma that
		// mostly follows is passed over at once too.
		if (read + kLongestLiteral < size) {
			const char first = text[read + 1];
			const char second = text[read + 2];
			const uint8 high = kHexValues[(unsigned char)text[read + 3]];
			const char low = text[read + 4];
			const bool escaped = first == '\\';
			const bool hex = escaped && second == 'x';
			const bool oneDigit = low == '\'';
			const char hexByte = (char)(oneDigit ? high
				: (high << 4 | kHexValues[(unsigned char)low]) & 0xFF);
			out[write++] = hex ? hexByte : escaped ? second : first;
			read += hex ? (oneDigit ? 5 : 6) : escaped ? 4 : 3;
			read += text[read] == ',';
			continue;
		}

		// The literal's last body character; the closing apostrophe follows it.
		size_t body = read + 1;
		if (body >= size)
			break;
		char byte = text[body];
		if (byte == '\\') {
			if (++body >= size)
				break;
			byte = text[body];
			if (byte == 'x') {
				if (body + 2 >= size)
					break;
				const uint8 high = kHexValues[(unsigned char)text[body + 1]];
				const char low = text[body + 2];
				if (low == '\'') {
					byte = (char)high;
					body += 1;
				} else {
					byte = (char)((high << 4 | kHexValues[(unsigned char)low]) & 0xFF);
					body += 2;
				}
			}
		}
		out[write++] = byte;
		read = body + 2;
	}
	return {std::min(read, size), write, -1};
}


// Whether the file is no more than the start of a form file's header: its first
// line, or the start of it, and nothing that holds or ends an array.
bool
EndsInsideTheHeader(std::string_view text)
{
	return !text.empty()
		&& kFirstLine.substr(0, text.size()) == text.substr(0, kFirstLine.size())
		&& text.find_first_of("';") == std::string_view::npos;
}


// Whether the text from the array's end on ends as the writer ends it: the guard's
// "#endif", and the end of the comment block that the tree is read from.
bool
EndsAsWritten(std::string_view tail)
{
	const size_t guardEnd = tail.find("#endif");
	if (guardEnd == std::string_view::npos)
		return false;
	size_t blockText = tail.find("/*", guardEnd);
	if (blockText != std::string_view::npos)
		blockText += 2;
	blockText = std::min(blockText, tail.find('<'));
	return blockText == std::string_view::npos
		|| tail.find("*/", blockText) != std::string_view::npos;
}

}


std::string
UpperCaseFormName(const char* name)
{
	std::string upper(name);
	for (char& c : upper) {
		if (c >= 'a' && c <= 'z')
			c = c - 'a' + 'A';
	}
	return upper;
}


int
HexDigit(char digit)
{
	return HexValue(digit);
}


status_t
ComposeFormPath(const char* directory, const char* name, std::string* path)
{
	return ComposeClassFilePath(directory, name, ".frm", path);
}


std::string
FormInfoBlock(CInfoNode* info)
{
	if (info == NULL || !info->HasChildren())
		return std::string();
	std::string block = "/* FORM INFO\n";
	info->SaveToString(&block);
	block += "*/\n";
	return block;
}


status_t
WriteFormFile(FILE* file, const char* name, const void* archive, size_t size,
	const std::string& infoBlock)
{
	if (file == NULL || name == NULL || (archive == NULL && size > 0))
		return B_BAD_VALUE;
	const std::string upper = UpperCaseFormName(name);
	const std::string head = std::string(kFirstLine) + "\n"
		"#ifndef _VORLANE_" + upper + "_FORM_\n"
		"#define _VORLANE_" + upper + "_FORM_\n"
		"char " + name + "Frm[] = {\n";
	const std::string tail = "};\n#endif\n\n" + infoBlock;

	errno = 0;
	if (fwrite(head.data(), 1, head.size(), file) != head.size()
		|| !WriteLiterals(file, (const unsigned char*)archive, size)
		|| fwrite(tail.data(), 1, tail.size(), file) != tail.size() || fflush(file) != 0
		|| ferror(file))
		return StatusFromErrno(errno);
	return B_OK;
}


FormLiterals
ConvertFormLiterals(char* buffer, size_t size)
{
	const ConvertedLiterals converted = ConvertLiterals(buffer, size, buffer, true);
	FormLiterals found;
	found.count = converted.count;
	found.arrayEnd = converted.arrayEnd;
	if (found.arrayEnd >= 0) {
		const void* tree = memchr(buffer + found.arrayEnd, '<', size - found.arrayEnd);
		if (tree != NULL)
			found.treeOffset = (const char*)tree - buffer;
	}
	return found;
}


std::string
FormDefectText(const FormDefect& defect)
{
	switch (defect.kind) {
		case FormDefect::kNone:
			break;
		case FormDefect::kUnreadable:
			return "cannot be read: " + defect.reason;
		case FormDefect::kNotAForm:
		case FormDefect::kDamagedArchive:
			return "is not a Vorlane form";
		case FormDefect::kTruncated:
			return "is truncated";
	}
	return std::string();
}


status_t
LoadFormFile(const char* path, BMessage* archive, std::unique_ptr<CInfoNode>* info,
	FormDefect* defect)
{
	FormDefect ignored;
	if (defect == NULL)
		defect = &ignored;
	*defect = FormDefect();
	auto refused = [defect](const std::string& reason, status_t status) {
		defect->kind = FormDefect::kUnreadable;
		defect->reason = reason;
		return status;
	};
	if (path == NULL || archive == NULL || info == NULL)
		return refused("it names no file", B_BAD_VALUE);
	if (strlen(path) > kMaxFormLoadPathLength) {
		return refused("its path is longer than " + std::to_string(kMaxFormLoadPathLength)
			+ " characters", B_NAME_TOO_LONG);
	}
	auto unreadable = [&refused](int error) {
		return refused(ErrorText(error), StatusFromErrno(error));
	};

	errno = 0;
	FileHandle file(fopen(path, "rb"));
	if (!file)
		return unreadable(errno);
	// A directory opens, but does not read.
	if (fgetc(file.get()) == EOF && ferror(file.get()))
		return unreadable(errno);

	if (fseek(file.get(), 0, SEEK_END) != 0)
		return unreadable(errno);
	long length = ftell(file.get());
	if (length < 0 || fseek(file.get(), 0, SEEK_SET) != 0)
		return unreadable(errno);

	defect->fileSize = length;
	auto found = [defect](FormDefect::Kind kind) -> status_t {
		defect->kind = kind;
		if (kind == FormDefect::kTruncated)
			return B_PARTIAL_READ;
		return B_BAD_DATA;
	};

	// The file is read a piece at a time. Its literals become the archive's
	// bytes, converted in place in the piece; a piece's last few characters, where
	// a literal may go on into the next piece, are kept for it. What comes before
	// the first literal must declare the array.
	std::vector<char> piece(kPieceSize + kLongestLiteral);
	std::vector<char> bytes;
	// A literal and its comma take four characters at least.
	bytes.reserve(length / 4 + 1);
	std::string head;
	bool headDone = false;
	size_t kept = 0;
	long pieceOffset = 0;
	size_t pieceSize = 0;
	ssize_t arrayEnd = -1;
	for (bool atEnd = false; !atEnd;) {
		const size_t got = fread(piece.data() + kept, 1, kPieceSize, file.get());
		if (got < kPieceSize && ferror(file.get()))
			return unreadable(errno);
		atEnd = got < kPieceSize;
		pieceSize = kept + got;
		if (!headDone) {
			const char* apostrophe = (const char*)memchr(piece.data() + kept, '\'', got);
			const size_t end = apostrophe != NULL ? apostrophe - piece.data() : pieceSize;
			head.append(piece.data() + kept, end - kept);
			headDone = apostrophe != NULL;
			// Without a literal, the head is the whole file.
			if ((headDone || atEnd) && head.find(kArrayDeclaration) == std::string::npos) {
				return found(!headDone && EndsInsideTheHeader(head) ? FormDefect::kTruncated
					: FormDefect::kNotAForm);
			}
		}
		const ConvertedLiterals converted = ConvertLiterals(piece.data(), pieceSize,
			piece.data(), atEnd);
		bytes.insert(bytes.end(), piece.data(), piece.data() + converted.count);
		if (converted.arrayEnd >= 0) {
			arrayEnd = converted.arrayEnd;
			break;
		}
		kept = pieceSize - converted.used;
		memmove(piece.data(), piece.data() + converted.used, kept);
		pieceOffset += converted.used;
	}
	defect->archiveSize = bytes.size();
	if (arrayEnd < 0)
		return found(FormDefect::kTruncated);

	// The text from the array's end on, which the conversion left as it was: the
	// guard's end and the FORM INFO block, from whose first '<' the tree is read.
	std::string tail(piece.data() + arrayEnd, pieceSize - arrayEnd);
	for (size_t got = kPieceSize; got == kPieceSize;) {
		got = fread(piece.data(), 1, kPieceSize, file.get());
		if (got < kPieceSize && ferror(file.get()))
			return unreadable(errno);
		tail.append(piece.data(), got);
	}
	if (!EndsAsWritten(tail))
		return found(FormDefect::kTruncated);
	const size_t treeStart = tail.find('<');
	const long treeOffset = treeStart != std::string::npos
		? pieceOffset + arrayEnd + (long)treeStart : -1;

	BMessage read;
	if (read.Unflatten(bytes.data(), (ssize_t)bytes.size()) != B_OK)
		return found(FormDefect::kDamagedArchive);
	std::unique_ptr<CInfoNode> tree;
	if (treeOffset >= 0 && fseek(file.get(), treeOffset, SEEK_SET) == 0)
		tree = std::make_unique<CInfoNode>(file.get());

	*archive = read;
	*info = std::move(tree);
	return B_OK;
}
