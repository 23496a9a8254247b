// The form file's writer and reader, a matched pair: the reader understands
// exactly the literals that the writer produces.
#include "FormFile.h"

#include "ClassGenerator.h"
#include "InfoTree.h"
#include "ReplacementFile.h"

#include <cerrno>
#include <cstring>
#include <new>

namespace {

// A literal's line is broken once its running count passes this.
constexpr size_t kLiteralLineWidth = 64;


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


status_t
WriteFormFile(FILE* file, const char* name, const void* archive, size_t size, CInfoNode* info)
{
	if (file == NULL || name == NULL || (archive == NULL && size > 0))
		return B_BAD_VALUE;
	std::string upper = UpperCaseFormName(name);
	std::string text = "// Vorlane form file - should not be modified\n\n";
	text += "#ifndef _VORLANE_" + upper + "_FORM_\n";
	text += "#define _VORLANE_" + upper + "_FORM_\n";
	text += std::string("char ") + name + "Frm[] = {\n";
	AppendLiterals(&text, (const unsigned char*)archive, size);
	text += "};\n#endif\n\n";

	errno = 0;
	if (fwrite(text.data(), 1, text.size(), file) != text.size())
		return StatusFromErrno(errno);
	if (info != NULL && info->HasChildren()) {
		if (fputs("/* FORM INFO\n", file) == EOF)
			return StatusFromErrno(errno);
		info->SaveToStream(file);
		if (fputs("*/\n", file) == EOF)
			return StatusFromErrno(errno);
	}
	if (fflush(file) != 0 || ferror(file))
		return StatusFromErrno(errno);
	return B_OK;
}


status_t
SaveFormFile(const char* directory, const char* name, const void* archive, size_t size,
	CInfoNode* info, std::string* path, std::string* reason)
{
	std::string target;
	status_t status = ComposeFormPath(directory, name, &target);
	if (status == B_NAME_TOO_LONG) {
		*reason = "the path is longer than " + std::to_string(kMaxFormSavePathLength)
			+ " characters";
		return status;
	}
	if (status == B_OK && archive == NULL && size > 0)
		status = B_BAD_VALUE;
	if (status != B_OK) {
		*reason = "the form has no valid name, folder or archive";
		return status;
	}
	*path = target;

	ReplacementFile file;
	status = file.Open(target);
	if (status == B_OK) {
		status = WriteFormFile(file.File(), name, archive, size, info);
		status_t closed = file.Close();
		if (status == B_OK)
			status = closed;
	}
	if (status == B_OK)
		status = file.Commit();
	if (status != B_OK)
		*reason = file.Reason().empty() ? "cannot write the file" : file.Reason();
	return status;
}


size_t
ConvertFormLiterals(char* buffer, size_t size, ssize_t* treeOffset)
{
	ssize_t offset = -1;
	size_t read = 0;
	size_t write = 0;
	while (read < size) {
		char c = buffer[read];
		if (c == ';') {
			const void* tree = memchr(buffer + read, '<', size - read);
			if (tree != NULL)
				offset = (const char*)tree - buffer;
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
	if (treeOffset != NULL)
		*treeOffset = offset;
	return write;
}


status_t
LoadFormFile(const char* path, BMessage* archive, std::unique_ptr<CInfoNode>* info,
	status_t* archiveStatus)
{
	if (path == NULL || archive == NULL || info == NULL)
		return B_BAD_VALUE;
	if (strlen(path) > kMaxFormLoadPathLength)
		return B_NAME_TOO_LONG;

	errno = 0;
	FileHandle file(fopen(path, "rb"));
	if (!file)
		return StatusFromErrno(errno);
	// A directory opens, but does not read.
	if (fgetc(file.get()) == EOF && ferror(file.get()))
		return StatusFromErrno(errno);

	if (fseek(file.get(), 0, SEEK_END) != 0)
		return StatusFromErrno(errno);
	long length = ftell(file.get());
	if (length < 0 || fseek(file.get(), 0, SEEK_SET) != 0)
		return StatusFromErrno(errno);

	std::unique_ptr<char[]> buffer(new (std::nothrow) char[length > 0 ? length : 1]);
	if (!buffer)
		return B_NO_MEMORY;
	size_t size = fread(buffer.get(), 1, length, file.get());
	if (size != (size_t)length && ferror(file.get()))
		return StatusFromErrno(errno);

	ssize_t treeOffset;
	size_t count = ConvertFormLiterals(buffer.get(), size, &treeOffset);
	std::unique_ptr<CInfoNode> tree;
	if (treeOffset >= 0 && fseek(file.get(), treeOffset, SEEK_SET) == 0)
		tree = std::make_unique<CInfoNode>(file.get());

	status_t status = archive->Unflatten(buffer.get(), (ssize_t)count);
	if (archiveStatus != NULL)
		*archiveStatus = status;
	*info = std::move(tree);
	return B_OK;
}
