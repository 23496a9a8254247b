// The form file's writer and reader, a matched pair: the reader understands
// exactly the literals that the writer produces.
#include "FormFile.h"

#include "ClassGenerator.h"
#include "InfoTree.h"
#include "ReplacementFile.h"

#include <algorithm>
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


// Appends one literal's body; returns its weight on the line.
size_t
AppendLiteralBody(std::string* text, unsigned char byte)
{
	switch (byte) {
		case '\\':
			text->append("\\\\");
			return 2;
		case '"':
			text->append("\\\"");
			return 2;
		case '\'':
			text->append("\\'");
			return 2;
	}
	if (byte >= 0x20 && byte <= 0x7A) {
		text->push_back((char)byte);
		return 1;
	}
	char escape[8];
	snprintf(escape, sizeof(escape), "\\x%x", byte);
	text->append(escape);
	return 4;
}


void
AppendLiterals(std::string* text, const unsigned char* bytes, size_t size)
{
	size_t count = 0;
	for (size_t i = 0; i < size; i++) {
		text->push_back('\'');
		size_t weight = AppendLiteralBody(text, bytes[i]);
		text->push_back('\'');
		if (i + 1 < size)
			text->push_back(',');
		count += 1 + weight + 1;
		if (count > kLiteralLineWidth) {
			text->push_back('\n');
			count = 0;
		}
	}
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
	int code = (unsigned char)digit;
	if (code > 0x5A)
		code -= 32;
	if (code > 0x40)
		return code - 55;
	return code - 48;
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
	std::string upper = UpperCaseFormName(name);
	std::string text = std::string(kFirstLine) + "\n";
	text += "#ifndef _VORLANE_" + upper + "_FORM_\n";
	text += "#define _VORLANE_" + upper + "_FORM_\n";
	text += std::string("char ") + name + "Frm[] = {\n";
	AppendLiterals(&text, (const unsigned char*)archive, size);
	text += "};\n#endif\n\n";
	text += infoBlock;

	errno = 0;
	if (fwrite(text.data(), 1, text.size(), file) != text.size() || fflush(file) != 0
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
		if (c == ';') {
			found.arrayEnd = read;
			const void* tree = memchr(buffer + read, '<', size - read);
			if (tree != NULL)
				found.treeOffset = (const char*)tree - buffer;
			break;
		}
		if (c != '\'') {
			read++;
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
				char high = buffer[last + 1];
				char low = buffer[last + 2];
				if (low == '\'') {
					byte = (char)HexDigit(high);
					last += 1;
				} else {
					byte = (char)(((unsigned)HexDigit(high) << 4 | (unsigned)HexDigit(low)) & 0xFF);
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
