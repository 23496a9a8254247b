// The vorlane executable as a command: its options, its refusal without a
// display, and a start on the headless screen that opens a form and quits on
// SIGTERM.
#include <FormSave.h>

#include <gtest/gtest.h>

#include <Message.h>

#include <chrono>
#include <pthread.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Outcome {
	int status = -1;
	std::string out;
	std::string err;
};


std::string
ReadAll(const fs::path& path)
{
	std::ifstream file(path);
	return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}


// Runs vorlane (or another copy of it) with the arguments and exactly the
// environment given. With terminate, SIGTERM is sent at once; it reaches the
// process blocked and waits there until vorlane has set up its handling of it.
Outcome
RunVorlane(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
	bool terminate = false, const char* executable = VORLANE_EXECUTABLE)
{
	const fs::path directory = fs::temp_directory_path()
		/ ("vorlane-host-" + std::to_string(getpid()));
	fs::create_directories(directory);
	const fs::path outPath = directory / "out";
	const fs::path errPath = directory / "err";

	std::vector<char*> argv{const_cast<char*>(executable)};
	for (const std::string& argument : arguments)
		argv.push_back(const_cast<char*>(argument.c_str()));
	argv.push_back(nullptr);
	std::vector<std::string> variables = environment;
	// A sanitizer build's settings (its suppressions) go along; vorlane reads none.
	for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"}) {
		if (const char* value = getenv(name))
			variables.push_back(std::string(name) + "=" + value);
	}
	std::vector<char*> envp;
	for (const std::string& variable : variables)
		envp.push_back(const_cast<char*>(variable.c_str()));
	envp.push_back(nullptr);

	FILE* out = fopen(outPath.c_str(), "w");
	FILE* err = fopen(errPath.c_str(), "w");
	sigset_t terminating;
	sigemptyset(&terminating);
	sigaddset(&terminating, SIGTERM);

	Outcome outcome;
	// Blocked from before the fork, so that the child is born with it blocked.
	sigset_t previous;
	pthread_sigmask(SIG_BLOCK, &terminating, &previous);
	const pid_t child = fork();
	if (child == 0) {
		dup2(fileno(out), STDOUT_FILENO);
		dup2(fileno(err), STDERR_FILENO);
		execve(executable, argv.data(), envp.data());
		_exit(127);
	}
	pthread_sigmask(SIG_SETMASK, &previous, nullptr);
	fclose(out);
	fclose(err);
	if (child < 0)
		return outcome;
	if (terminate)
		kill(child, SIGTERM);

	// Bounds the wait on a process that hangs; not a measure of its speed.
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
	int status = 0;
	while (waitpid(child, &status, WNOHANG) == 0) {
		if (std::chrono::steady_clock::now() > deadline) {
			kill(child, SIGKILL);
			waitpid(child, &status, 0);
			ADD_FAILURE() << "vorlane did not end";
			break;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
	outcome.out = ReadAll(outPath);
	outcome.err = ReadAll(errPath);
	fs::remove_all(directory);
	return outcome;
}


size_t
Lines(const std::string& text)
{
	size_t lines = 0;
	for (char c : text)
		lines += c == '\n';
	return lines;
}

}


TEST(VorlaneCommand, HelpAndVersionAnswerAndExit)
{
	Outcome version = RunVorlane({"--version"}, {});
	EXPECT_EQ(version.status, 0);
	EXPECT_EQ(version.out.rfind("vorlane ", 0), 0u) << version.out;
	EXPECT_NE(version.out.find("v0.1a Beta 7"), std::string::npos);
	EXPECT_EQ(Lines(version.out), 1u);

	Outcome help = RunVorlane({"--help"}, {});
	EXPECT_EQ(help.status, 0);
	EXPECT_NE(help.out.find("Usage: vorlane"), std::string::npos) << help.out;
	EXPECT_TRUE(help.err.empty());

	Outcome unknown = RunVorlane({"--frobnicate"}, {});
	EXPECT_NE(unknown.status, 0);
	EXPECT_EQ(Lines(unknown.err), 1u);
}


TEST(VorlaneCommand, WithoutADisplayItSaysSoAndFails)
{
	const std::vector<std::string> cases[] = {
		{},
		{"DISPLAY=", "WAYLAND_DISPLAY="},
		{"VORLANE_DISPLAY="},
	};
	for (const std::vector<std::string>& environment : cases) {
		SCOPED_TRACE(environment.empty() ? "" : environment[0]);
		Outcome outcome = RunVorlane({}, environment);
		EXPECT_NE(outcome.status, 0);
		EXPECT_EQ(Lines(outcome.err), 1u) << outcome.err;
		EXPECT_NE(outcome.err.find("display"), std::string::npos) << outcome.err;
		EXPECT_TRUE(outcome.out.empty());
	}
}


// VORLANE_DISPLAY lists the displays to try in order: a name it does not know,
// or SDL with no desktop to reach, passes to the next; when none starts, one
// line names each one tried. SDL is held to X11, which has no display here.
TEST(VorlaneCommand, TriesTheDisplaysItIsGivenInOrder)
{
	struct Case {
		std::vector<std::string> environment;
		bool starts;
		std::vector<std::string> named;
	};
	const Case cases[] = {
		{{"VORLANE_DISPLAY=nonsense,headless"}, true, {}},
		{{"VORLANE_DISPLAY=sdl, headless", "SDL_VIDEODRIVER=x11"}, true, {}},
		{{"VORLANE_DISPLAY=nonsense", "DISPLAY=:nonexistent"}, false,
			{"VORLANE_DISPLAY=nonsense", "nonsense: unknown (known: headless, sdl)"}},
		{{"VORLANE_DISPLAY=sdl,nonsense", "DISPLAY=:nonexistent", "SDL_VIDEODRIVER=x11"}, false,
			{"sdl: ", "; nonsense: unknown"}},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.environment[0]);
		Outcome outcome = RunVorlane({}, test.environment, test.starts);
		if (test.starts) {
			EXPECT_EQ(outcome.status, 0) << outcome.err;
			EXPECT_TRUE(outcome.err.empty()) << outcome.err;
			continue;
		}
		EXPECT_EQ(outcome.status, 1);
		EXPECT_EQ(Lines(outcome.err), 1u) << outcome.err;
		for (const std::string& named : test.named)
			EXPECT_NE(outcome.err.find(named), std::string::npos) << outcome.err;
	}
}


// Started on the headless screen with a form, from another directory than its
// data directory: it builds the toolbar, opens the form and ends cleanly when
// asked to by SIGTERM.
TEST(VorlaneCommand, StartsHeadlessWithAFormAndQuitsOnSigterm)
{
	const fs::path directory = fs::temp_directory_path()
		/ ("vorlane-host-form-" + std::to_string(getpid()));
	fs::create_directories(directory);
	FormContent form;
	form.name = "Login";
	form.directory = directory.string();
	form.archive.AddString("class", "Login");
	form.archive.AddString("class", "LoginBase");
	form.archive.AddRect("_frame", BRect(100, 100, 299, 199));
	form.archive.AddString("_title", "Login");
	std::string path;
	std::string reason;
	ASSERT_EQ(SaveFormFiles(nullptr, form, kSaveFormFile, &path, &reason), B_OK) << reason;

	const fs::path previous = fs::current_path();
	fs::current_path(directory);
	Outcome outcome = RunVorlane({"Login.frm"}, {"VORLANE_DISPLAY=headless"}, true);
	fs::current_path(previous);
	fs::remove_all(directory);

	EXPECT_EQ(outcome.status, 0) << outcome.err;
	EXPECT_TRUE(outcome.err.empty()) << outcome.err;
}


// A file that is no form opens nothing and says so: in an alert, and in the
// same words on standard error.
TEST(VorlaneCommand, SaysWhyAFileIsNoForm)
{
	const fs::path directory = fs::temp_directory_path()
		/ ("vorlane-host-notaform-" + std::to_string(getpid()));
	fs::create_directories(directory);
	std::ofstream(directory / "notaform.frm") << "int main() { return 0; }\n";

	const fs::path previous = fs::current_path();
	fs::current_path(directory);
	Outcome outcome = RunVorlane({"notaform.frm", "missing.frm"},
		{"VORLANE_DISPLAY=headless"}, true);
	fs::current_path(previous);
	const std::string folder = fs::canonical(directory).string();
	fs::remove_all(directory);

	EXPECT_EQ(outcome.status, 0) << outcome.err;
	EXPECT_EQ(outcome.err,
		"vorlane: " + folder + "/notaform.frm is not a Vorlane form\n"
		"vorlane: " + folder + "/missing.frm cannot be read: No such file or directory\n");
}


// A copy in an installed layout takes its data from ../share/vorlane and loads each
// module of its add-on folder once, reporting the ones that do not load.
TEST(VorlaneCommand, InstalledLayoutLoadsItsAddOnsOnce)
{
	const fs::path prefix = fs::temp_directory_path()
		/ ("vorlane-host-prefix-" + std::to_string(getpid()));
	const fs::path addOns = prefix / VORLANE_INSTALL_ADDON_DIR;
	fs::create_directories(prefix / "bin");
	fs::create_directories(addOns);
	fs::create_directories(prefix / VORLANE_INSTALL_DATA_DIR);
	fs::copy_file(VORLANE_EXECUTABLE, prefix / "bin/vorlane");
	fs::copy(fs::path(VORLANE_SOURCE_DATA_DIR) / "components",
		prefix / VORLANE_INSTALL_DATA_DIR / "components", fs::copy_options::recursive);
	fs::copy_file(VORLANE_ECHO_ADDON, addOns / "echo.so");
	fs::create_symlink("echo.so", addOns / "echo-again.so");
	std::ofstream(addOns / "broken.so") << "not a module";

	const std::string executable = (prefix / "bin/vorlane").string();
	Outcome outcome = RunVorlane({}, {"VORLANE_DISPLAY=headless"}, true, executable.c_str());
	fs::remove_all(prefix);

	EXPECT_EQ(outcome.status, 0) << outcome.err;
	EXPECT_EQ(Lines(outcome.err), 2u) << outcome.err;
	const size_t loaded = outcome.err.find("echo add-on loaded\n");
	EXPECT_NE(loaded, std::string::npos) << outcome.err;
	EXPECT_EQ(outcome.err.find("echo add-on loaded", loaded + 1), std::string::npos);
	EXPECT_NE(outcome.err.find("broken.so could not be loaded"), std::string::npos)
		<< outcome.err;
}
