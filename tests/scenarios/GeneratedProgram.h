// Generated code compiled as a developer's build compiles it: with the system
// compiler against the built headers and libVorlane, then run.
#ifndef VORLANE_TESTS_SCENARIOS_GENERATED_PROGRAM_H
#define VORLANE_TESTS_SCENARIOS_GENERATED_PROGRAM_H

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace generatedprogram {

inline std::string
Quoted(const std::string& text)
{
	return "'" + text + "'";
}


// Compiles the sources of folder into folder/program, with warnings as errors,
// linked with libVorlane and the further shared libraries given, each found at
// run time where it was built. The further ones are kept even when the program
// calls nothing of them: an add-on's classes are found by name, from archives.
// The compiler's words go to folder/compile.log.
inline std::string
CompileCommand(const std::string& folder, const std::vector<std::string>& sources,
	const std::vector<std::string>& libraries = {},
	const std::vector<std::string>& includeDirs = {})
{
	std::string command = Quoted(VORLANE_CXX_COMPILER)
		+ " -std=c++20 -Wall -Wextra -Werror -Wno-multichar";
	std::istringstream includes(VORLANE_INCLUDE_DIRS);
	for (std::string dir; std::getline(includes, dir, ':');)
		command += " -I" + Quoted(dir);
	for (const std::string& dir : includeDirs)
		command += " -I" + Quoted(dir);
	command += " -o " + Quoted(folder + "/program");
	for (const std::string& source : sources)
		command += " " + Quoted(folder + "/" + source);
	auto link = [&command](const std::string& library) {
		const std::string libraryFolder = library.substr(0, library.rfind('/'));
		command += " " + Quoted(library) + " -Wl,-rpath," + Quoted(libraryFolder);
	};
	command += " -Wl,--push-state,--no-as-needed";
	for (const std::string& library : libraries)
		link(library);
	command += " -Wl,--pop-state";
	link(VORLANE_LIBRARY);
	command += std::string(" ") + VORLANE_LINK_FLAGS + " -pthread";
	return command + " > " + Quoted(folder + "/compile.log") + " 2>&1";
}


// Runs folder/program, its output into folder/output; bounded, should it hang.
inline int
RunProgram(const std::string& folder)
{
	const std::string run = "timeout 60 " + Quoted(folder + "/program") + " > "
		+ Quoted(folder + "/output") + " 2>&1";
	return std::system(run.c_str());
}

}

#endif
