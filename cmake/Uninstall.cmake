# Takes an install of Vorlane out of a prefix again, by the record that the install
# wrote (InstallRecord.cmake):
#
#   cmake -DVORLANE_LAYOUT=build/InstallLayout.cmake [-DPREFIX=/usr/local] \
#       -P cmake/Uninstall.cmake
#
# `make uninstall PREFIX=...` runs it. It removes every file the record lists, brings
# the desktop's caches up to date without them, and removes the folders that are
# Vorlane's own and those the install made, when nothing else is left in them.
include("${VORLANE_LAYOUT}")
include("${CMAKE_CURRENT_LIST_DIR}/DesktopCaches.cmake")
if(NOT DEFINED PREFIX OR PREFIX STREQUAL "")
	set(PREFIX "${VORLANE_DEFAULT_PREFIX}")
endif()
set(root "$ENV{DESTDIR}${PREFIX}")
set(record "${root}/${VORLANE_INSTALL_RECORD}")
if(NOT EXISTS "${record}")
	message(FATAL_ERROR "Vorlane is not installed in ${root}: there is no ${record}")
endif()

file(STRINGS "${record}" lines REGEX "^(file|directory) ")
set(made)
foreach(line IN LISTS lines)
	# The record names places inside the prefix, and nothing else is touched.
	if(line MATCHES "^[a-z]+ /" OR line MATCHES "(^[a-z]+ |/)\\.\\.(/|$)")
		message(WARNING "Skipping a line of ${record} that leaves the prefix: ${line}")
	elseif(line MATCHES "^file (.*)$")
		set(file "${root}/${CMAKE_MATCH_1}")
		if(EXISTS "${file}" OR IS_SYMLINK "${file}")
			message(STATUS "Removing ${file}")
			file(REMOVE "${file}")
		endif()
	elseif(line MATCHES "^directory (.*)$")
		list(APPEND made "${CMAKE_MATCH_1}")
	endif()
endforeach()
file(REMOVE "${record}")

vorlane_refresh_desktop_caches("${root}")
# Caches that describe nothing once the last package or launcher has gone.
set(mime "${root}/${VORLANE_DATA_DIR}/mime")
file(GLOB packages "${mime}/packages/*.xml")
if(IS_DIRECTORY "${mime}" AND NOT packages)
	file(GLOB generated LIST_DIRECTORIES true "${mime}/*")
	list(REMOVE_ITEM generated "${mime}/packages")
	if(generated)
		file(REMOVE_RECURSE ${generated})
	endif()
endif()
set(applications "${root}/${VORLANE_DATA_DIR}/applications")
file(GLOB launchers "${applications}/*.desktop")
if(NOT launchers)
	file(REMOVE "${applications}/mimeinfo.cache")
endif()

# Empty folders, the deepest first.
function(remove_if_empty directory)
	file(GLOB entries LIST_DIRECTORIES true "${directory}/*" "${directory}/.*")
	if(IS_DIRECTORY "${directory}" AND NOT entries)
		file(REMOVE_RECURSE "${directory}")
	endif()
endfunction()
foreach(own IN LISTS VORLANE_OWN_INSTALL_DIRS)
	if(IS_DIRECTORY "${root}/${own}")
		file(GLOB_RECURSE inside LIST_DIRECTORIES true "${root}/${own}/*")
		list(SORT inside ORDER DESCENDING)
		foreach(directory IN LISTS inside)
			if(IS_DIRECTORY "${directory}")
				remove_if_empty("${directory}")
			endif()
		endforeach()
		remove_if_empty("${root}/${own}")
	endif()
endforeach()
list(SORT made ORDER DESCENDING)
foreach(directory IN LISTS made)
	remove_if_empty("${root}/${directory}")
endforeach()
