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
	FormLiterals found;
	size_t read = 0;
	size_t write = 0;
	while (read < size) {
		char c = buffer[read];
		if (c != '\'') {
			if (c == ';') {
				found.arrayEnd = read;
				const void* tree = memchr(buffer + read, '<', size - read);
				if (tree != NULL)
					found.treeOffset = (const char*)tree - buffer;
				break;
			}
			read++;
			continue;
		}

		// Away from the end, the four characters after the apostrophe are taken
		// at once and the kind of literal chosen without a branch: the literals of
		// an archive's bytes come in no order a branch could guess. The comma that
		// mostly follows is passed over at once too.
		if (read + 7 < size) {
			const char first = buffer[read + 1];
			const char second = buffer[read + 2];
			const uint8 high = kHexValues[(unsigned char)buffer[read + 3]];
			const char low = buffer[read + 4];
			const bool escaped = first == '\\';
			const bool hex = escaped && second == 'x';
			const bool oneDigit = low == '\'';
			const char hexByte = (char)(oneDigit ? high
				: (high << 4 | kHexValues[(unsigned char)low]) & 0xFF);
			buffer[write++] = hex ? hexByte : escaped ? second : first;
			read += hex ? (oneDigit ? 5 : 6) : escaped ? 4 : 3;
			read += buffer[read] == ',';
			continue;
		}

		// The literal's last body character; the closing apostrophe follows it.
		size_t last = read + 1;
		if (last >= size)
			break;
		char byte = buffer[last];
		if (byte == '\\') {
			if (++last >= size)
				break;
			byte = buffer[last];
			if (byte == 'x') {
				if (last + 2 >= size)
					break;
				const uint8 high = kHexValues[(unsigned char)buffer[last + 1]];
				const char low = buffer[last + 2];
				if (low == '\'') {
					byte = (char)high;
					last += 1;
				} else {
					byte = (char)((high << 4 | kHexValues[(unsigned char)low]) & 0xFF);
					last += 2;
				}
			}
		}
		buffer[write++] = byte;
		read = last + 2;
	}
	found.count = write;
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

	std::unique_ptr<char[]> buffer(new (std::nothrow) char[length > 0 ? length : 1]);
	if (!buffer)
		return unreadable(ENOMEM);
	size_t size = fread(buffer.get(), 1, length, file.get());
	if (size != (size_t)length && ferror(file.get()))
		return unreadable(errno);

	defect->fileSize = size;
	auto found = [defect](FormDefect::Kind kind) -> status_t {
		defect->kind = kind;
		if (kind == FormDefect::kTruncated)
			return B_PARTIAL_READ;
		return B_BAD_DATA;
	};
	const std::string_view text(buffer.get(), size);
	if (text.substr(0, text.find('\'')).find(kArrayDeclaration) == std::string_view::npos)
		return found(EndsInsideTheHeader(text) ? FormDefect::kTruncated : FormDefect::kNotAForm);

	// The text from the array's end on is left as it was by the conversion.
	const FormLiterals literals = ConvertFormLiterals(buffer.get(), size);
	defect->archiveSize = literals.count;
	if (literals.arrayEnd < 0 || !EndsAsWritten(text.substr(literals.arrayEnd)))
		return found(FormDefect::kTruncated);

	BMessage read;
	if (read.Unflatten(buffer.get(), (ssize_t)literals.count) != B_OK)
		return found(FormDefect::kDamagedArchive);
	std::unique_ptr<CInfoNode> tree;
	if (literals.treeOffset >= 0 && fseek(file.get(), literals.treeOffset, SEEK_SET) == 0)
		tree = std::make_unique<CInfoNode>(file.get());

	*archive = read;
	*info = std::move(tree);
	return B_OK;
}
