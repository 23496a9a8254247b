// Reading a form file: the archive's byte literals, the FORM INFO tree after
// them, and unflattening what the literals give; then writing the tree out again
// and the whole form as text, as vorlane-gen --dump does.
#include <FormDump.h>
#include <FormFile.h>
#include <InfoTree.h>

#include <Message.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string sPath;
FILE* sDiscard = NULL;

}

extern "C" int
LLVMFuzzerInitialize(int*, char***)
{
	char path[] = "/tmp/fuzz_form_file.XXXXXX";
	const int descriptor = mkstemp(path);
	if (descriptor < 0)
		return 1;
	close(descriptor);
	sPath = path;
	atexit([] { unlink(sPath.c_str()); });
	sDiscard = fopen("/dev/null", "w");
	return sDiscard != NULL ? 0 : 1;
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	FILE* file = fopen(sPath.c_str(), "wb");
	if (file == NULL)
		return 0;
	const bool written = fwrite(data, 1, size, file) == size;
	if (fclose(file) != 0 || !written)
		return 0;

	BMessage archive;
	std::unique_ptr<CInfoNode> info;
	FormDefect defect;
	if (LoadFormFile(sPath.c_str(), &archive, &info, &defect) != B_OK) {
		if (defect.kind == FormDefect::kNone || FormDefectText(defect).empty())
			__builtin_trap();
		return 0;
	}
	if (info != nullptr)
		info->SaveToStream(sDiscard);
	const std::string text = DumpForm(archive, info.get());
	fwrite(text.data(), 1, text.size(), sDiscard);
	return 0;
}
