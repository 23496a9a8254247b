# Fails when a source of the system or of an add-on includes anything but the
# public headers (the platform's and the system's) and the C++ standard library:
# no header private to the platform however it is reached (a relative path, say),
# no Linux, cairo or SDL header, no <thread>. The build's include paths already
# refuse a platform-private header named as the platform names it; this catches
# the rest. Outside shell/, the toolbar is reached only through ComponentChoice.h
# and ToolbarMessages.h, never ToolbarWindow.h.
#
# cmake -DSOURCE_DIR=<tree> -DPUBLIC_DIRS=<dir;...> -DCHECKED_DIRS=<dir;...> -P CheckIncludes.cmake
cmake_minimum_required(VERSION 3.22)

set(standard_headers
	algorithm any array atomic barrier bit bitset charconv chrono compare complex concepts
	condition_variable coroutine deque exception execution filesystem format forward_list
	fstream functional initializer_list iomanip ios iosfwd iostream istream iterator latch
	limits list locale map memory memory_resource mutex new numbers numeric optional
	ostream queue random ranges ratio regex scoped_allocator semaphore set shared_mutex
	source_location span sstream stack stdexcept streambuf string string_view syncstream
	system_error tuple type_traits typeindex typeinfo unordered_map unordered_set utility
	valarray variant vector version
	cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal
	cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype)

# Whether name is a file in one of the public include directories, or in those
# of the includer's own add-on (its folder and its forms/).
function(is_public_header source name result)
	set(${result} FALSE PARENT_SCOPE)
	set(dirs ${PUBLIC_DIRS})
	if(source MATCHES "^${SOURCE_DIR}/addons/([^/]+)/")
		list(APPEND dirs "${SOURCE_DIR}/addons/${CMAKE_MATCH_1}"
			"${SOURCE_DIR}/addons/${CMAKE_MATCH_1}/forms")
	endif()
	foreach(dir IN LISTS dirs)
		if(EXISTS "${dir}/${name}" AND NOT IS_DIRECTORY "${dir}/${name}")
			file(REAL_PATH "${dir}/${name}" found)
			# A path that climbs out of the folder reaches no public header.
			cmake_path(IS_PREFIX dir "${found}" NORMALIZE inside)
			if(inside)
				set(${result} TRUE PARENT_SCOPE)
				return()
			endif()
		endif()
	endforeach()
endfunction()

set(faults "")
foreach(checked IN LISTS CHECKED_DIRS)
	file(GLOB_RECURSE sources "${checked}/*.h" "${checked}/*.cpp" "${checked}/*.frm")
	foreach(source IN LISTS sources)
		file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include")
		get_filename_component(own_dir "${source}" DIRECTORY)
		foreach(line IN LISTS lines)
			if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
				set(name "${CMAKE_MATCH_1}")
				# A quoted include finds the includer's own folder first.
				set(own_file "${own_dir}/${name}")
				if(EXISTS "${own_file}")
					file(REAL_PATH "${own_file}" found)
					cmake_path(IS_PREFIX own_dir "${found}" NORMALIZE inside)
					if(inside)
						continue()
					endif()
				endif()
			elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
				set(name "${CMAKE_MATCH_1}")
				if(name IN_LIST standard_headers)
					continue()
				endif()
			else()
				continue()
			endif()
			is_public_header("${source}" "${name}" public)
			if(name STREQUAL "ToolbarWindow.h" AND NOT source MATCHES "^${SOURCE_DIR}/shell/")
				set(public FALSE)
			endif()
			if(NOT public)
				file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
				list(APPEND faults "${shown}: ${line}")
			endif()
		endforeach()
	endforeach()
endforeach()

if(faults)
	list(JOIN faults "\n  " text)
	message(FATAL_ERROR "Includes of neither a public header nor the C++ standard library, or of the\ntoolbar's class outside shell/:\n  ${text}")
endif()
