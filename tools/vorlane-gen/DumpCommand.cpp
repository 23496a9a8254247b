/*
 * Builds the whole dump in memory before writing it, so an unreadable form prints nothing on
 * standard output.
 */
#include "DumpCommand.h"

#include "Failure.h"
#include "FormInput.h"

#include "FormDump.h"
#include "InfoTree.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>


int
DumpFormFile(const std::string& path)
{
	BMessage archive;
	std::unique_ptr<CInfoNode> info;
	if (!ReadCompleteForm(path, &archive, &info))
		return 1;
	const std::string text = DumpForm(archive, info.get());
	errno = 0;
	// The flush brings out write errors that buffering would hide from fwrite.
	if (fwrite(text.data(), 1, text.size(), stdout) != text.size() || fflush(stdout) != 0)
		return Fail(std::string("cannot write the dump: ") + strerror(errno));
	return 0;
}
