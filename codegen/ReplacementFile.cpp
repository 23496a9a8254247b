#include "ReplacementFile.h"

#include <Entry.h>
#include <Node.h>
#include <Path.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Attempts at a free temporary name, each with fresh random digits.
constexpr int kTemporaryNameAttempts = 8;
// Hexadecimal digits of a save's own names.
constexpr size_t kTokenLength = 16;

const char kNewSuffix[] = ".new";
const char kOldSuffix[] = ".old";


std::string
RandomToken()
{
	static std::random_device source;
	const uint64 value = (uint64)source() << 32 | source();
	char token[kTokenLength + 1];
	snprintf(token, sizeof(token), "%016llx", (unsigned long long)value);
	return token;
}


// Splits an absolute or relative "<directory>/<leaf>"; false without either part.
bool
SplitPath(const std::string& path, std::string* directory, std::string* leaf)
{
	size_t slash = path.rfind('/');
	if (slash == std::string::npos || slash + 1 == path.size())
		return false;
	*directory = slash == 0 ? "/" : path.substr(0, slash);
	*leaf = path.substr(slash + 1);
	return true;
}


// A save's own name beside path: ".<leaf>.<token><suffix>".
std::string
SiblingPath(const std::string& path, const std::string& token, const char* suffix)
{
	std::string directory;
	std::string leaf;
	SplitPath(path, &directory, &leaf);
	return (directory == "/" ? "" : directory) + "/." + leaf + "." + token + suffix;
}


// What a symbolic link in the leaf of target names, followed to its end; target
// itself when it is no link or the link cannot be followed.
std::string
Destination(const std::string& target)
{
	BEntry entry(target.c_str(), false);
	if (!entry.IsSymLink())
		return target;
	BEntry followed(target.c_str(), true);
	BPath path;
	if (followed.GetPath(&path) != B_OK)
		return target;
	return path.Path();
}


bool
IsHexDigits(const std::string& text)
{
	for (char c : text) {
		if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
			return false;
	}
	return true;
}


bool
IsDigits(const std::string& text)
{
	for (char c : text) {
		if (c < '0' || c > '9')
			return false;
	}
	return !text.empty();
}


// Whether name is one a save of leaf leaves behind when it is stopped.
bool
IsLeftoverOf(const std::string& name, const std::string& leaf)
{
	const std::string prefix = "." + leaf + ".";
	if (name.compare(0, prefix.size(), prefix) != 0)
		return false;
	const std::string rest = name.substr(prefix.size());
	auto endsWith = [&rest](const char* suffix, size_t stem) {
		const size_t length = strlen(suffix);
		return rest.size() == stem + length && rest.compare(stem, length, suffix) == 0;
	};
	if (endsWith(kNewSuffix, kTokenLength) || endsWith(kOldSuffix, kTokenLength))
		return IsHexDigits(rest.substr(0, kTokenLength));
	// Earlier versions named their temporary files ".<leaf>.<0 to 99>.tmp".
	const size_t dot = rest.find('.');
	return dot != std::string::npos && dot <= 2 && rest.substr(dot) == ".tmp"
		&& IsDigits(rest.substr(0, dot));
}

}


status_t
StatusFromErrno(int error)
{
	switch (error) {
		case 0:
			return B_ERROR;
		case EACCES:
		case EPERM:
			return B_PERMISSION_DENIED;
		case ENOENT:
			return B_ENTRY_NOT_FOUND;
		case ENOTDIR:
			return B_NOT_A_DIRECTORY;
		case EISDIR:
			return B_IS_A_DIRECTORY;
		case EEXIST:
			return B_FILE_EXISTS;
		case ENAMETOOLONG:
			return B_NAME_TOO_LONG;
		case ENOSPC:
			return B_DEVICE_FULL;
		case EROFS:
			return B_READ_ONLY_DEVICE;
		case ENOMEM:
			return B_NO_MEMORY;
		case EMFILE:
			return B_NO_MORE_FDS;
		default:
			return B_IO_ERROR;
	}
}


std::string
ErrorText(int error)
{
	return error != 0 ? strerror(error) : "unknown error";
}


ReplacementFile::ReplacementFile()
	:
	fFile(NULL),
	fFlush(kFlushToDevice),
	fWritten(false)
{
}


ReplacementFile::~ReplacementFile()
{
	Discard();
}


status_t
ReplacementFile::Open(const std::string& target, FileFlush flush)
{
	Discard();
	fTarget = target;
	fFlush = flush;
	std::string directory;
	std::string leaf;
	if (!SplitPath(target, &directory, &leaf)) {
		fReason = "the file has no name or folder";
		return B_BAD_VALUE;
	}
	fDestination = Destination(target);
	SplitPath(fDestination, &directory, &leaf);

	int error = 0;
	for (int attempt = 0; attempt < kTemporaryNameAttempts; attempt++) {
		fToken = RandomToken();
		fTemporaryPath = SiblingPath(fDestination, fToken, kNewSuffix);
		errno = 0;
		// Exclusive: never a file or a link that is already there.
		fFile = fopen(fTemporaryPath.c_str(), "wx");
		if (fFile != NULL)
			return B_OK;
		error = errno;
		if (error != EEXIST)
			break;
	}
	fTemporaryPath.clear();
	fReason = "cannot create a file in " + directory + ": " + ErrorText(error);
	return StatusFromErrno(error);
}


FILE*
ReplacementFile::File() const
{
	return fFile;
}


status_t
ReplacementFile::Close()
{
	if (fFile == NULL) {
		fReason = "the file is not open";
		return B_BAD_VALUE;
	}
	// A write that failed left its error number, as nothing ran since.
	int error = ferror(fFile) ? (errno != 0 ? errno : EIO) : 0;
	errno = 0;
	if (error == 0 && fflush(fFile) != 0)
		error = errno != 0 ? errno : EIO;
	errno = 0;
	if (fclose(fFile) != 0 && error == 0)
		error = errno != 0 ? errno : EIO;
	fFile = NULL;

	if (error == 0) {
		// Opened before its permissions change, which may take away reading.
		BNode node(fTemporaryPath.c_str());
		std::error_code missing;
		const fs::file_status old = fs::status(fDestination, missing);
		std::error_code failure;
		if (fs::is_regular_file(old))
			fs::permissions(fTemporaryPath, old.permissions(), failure);
		if (failure)
			error = failure.value();
		else if (fFlush == kFlushToDevice && node.Sync() != B_OK)
			error = errno != 0 ? errno : EIO;
	}
	if (error != 0) {
		Discard();
		fReason = "cannot write the file: " + ErrorText(error);
		return StatusFromErrno(error);
	}
	fWritten = true;
	return B_OK;
}


void
ReplacementFile::Discard()
{
	if (fFile != NULL) {
		fclose(fFile);
		fFile = NULL;
	}
	if (!fTemporaryPath.empty()) {
		remove(fTemporaryPath.c_str());
		fTemporaryPath.clear();
	}
	fWritten = false;
}


bool
ReplacementFile::IsWritten() const
{
	return fWritten;
}


const std::string&
ReplacementFile::Target() const
{
	return fTarget;
}


const std::string&
ReplacementFile::Reason() const
{
	return fReason;
}


status_t
CommitReplacements(const std::vector<ReplacementFile*>& files, std::string* path,
	std::string* reason)
{
	std::vector<std::string> destinations;
	std::vector<std::string> backups(files.size());
	for (ReplacementFile* file : files)
		destinations.push_back(file->fDestination);

	// Ends a commit that failed at file once the first renamed files had been put
	// in place: every target as it was, nothing left. An old file that cannot be
	// put back keeps its second name rather than be lost.
	auto fail = [&](size_t renamed, ReplacementFile* file, const std::string& why,
			status_t status) {
		for (size_t index = 0; index < files.size(); index++) {
			const std::string& backup = backups[index];
			if (index >= renamed) {
				if (!backup.empty())
					remove(backup.c_str());
			} else if (backup.empty())
				remove(destinations[index].c_str());
			else
				rename(backup.c_str(), destinations[index].c_str());
		}
		for (ReplacementFile* each : files)
			each->Discard();
		*path = file->Target();
		*reason = why;
		return status;
	};

	// The old files are kept under a second name until every new one is in place.
	for (size_t index = 0; index < files.size(); index++) {
		ReplacementFile* file = files[index];
		if (!file->IsWritten())
			return fail(0, file, "the file was not written", B_BAD_VALUE);
		std::error_code error;
		const fs::file_status old = fs::symlink_status(destinations[index], error);
		if (fs::is_directory(old))
			return fail(0, file, "a folder has the file's name", B_IS_A_DIRECTORY);
		if (!fs::exists(old))
			continue;
		const std::string backup = SiblingPath(destinations[index], file->fToken, kOldSuffix);
		fs::create_hard_link(destinations[index], backup, error);
		if (error) {
			// A file system without links, or a file another user owns.
			error.clear();
			fs::copy_file(destinations[index], backup, error);
		}
		if (error) {
			remove(backup.c_str());
			return fail(0, file, "cannot keep the old file: " + error.message(),
				StatusFromErrno(error.value()));
		}
		backups[index] = backup;
	}

	for (size_t index = 0; index < files.size(); index++) {
		ReplacementFile* file = files[index];
		errno = 0;
		if (rename(file->fTemporaryPath.c_str(), destinations[index].c_str()) != 0) {
			const int error = errno;
			return fail(index, file, "cannot replace the file: " + ErrorText(error),
				StatusFromErrno(error));
		}
		file->fTemporaryPath.clear();
		file->fWritten = false;
	}

	// The renames themselves survive a power loss once their folders are flushed.
	std::set<std::string> folders;
	for (size_t index = 0; index < files.size(); index++) {
		if (files[index]->fFlush == kFlushToDevice)
			folders.insert(fs::path(destinations[index]).parent_path().string());
	}
	for (const std::string& folder : folders) {
		errno = 0;
		if (BNode(folder.c_str()).Sync() != B_OK) {
			const int error = errno;
			size_t index = 0;
			while (fs::path(destinations[index]).parent_path() != folder)
				index++;
			return fail(files.size(), files[index],
				"cannot write the folder " + folder + ": " + ErrorText(error),
				StatusFromErrno(error));
		}
	}

	for (const std::string& backup : backups) {
		if (!backup.empty())
			remove(backup.c_str());
	}
	return B_OK;
}


void
ClearLeftovers(const std::vector<std::string>& targets)
{
	std::map<std::string, std::set<std::string>> leavesByFolder;
	for (const std::string& target : targets) {
		for (const std::string& path : {target, Destination(target)}) {
			std::string directory;
			std::string leaf;
			if (SplitPath(path, &directory, &leaf))
				leavesByFolder[directory].insert(leaf);
		}
	}
	for (const auto& [folder, leaves] : leavesByFolder) {
		std::error_code error;
		for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
				entry.increment(error)) {
			const std::string name = entry->path().filename().string();
			for (const std::string& leaf : leaves) {
				if (IsLeftoverOf(name, leaf)) {
					std::error_code ignored;
					fs::remove(entry->path(), ignored);
					break;
				}
			}
		}
	}
}
