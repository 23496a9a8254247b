# The desktop's caches of the MIME database and of the launchers' MIME types, which
# the form files' type and the designer's entry reach desktops through. They are
# brought up to date only for a live install: with DESTDIR set, a package is being
# built, and the system that installs it refreshes them.
function(vorlane_refresh_cache tool folder)
	find_program(VORLANE_${tool} ${tool})
	if(VORLANE_${tool} AND IS_DIRECTORY "${folder}")
		execute_process(COMMAND "${VORLANE_${tool}}" "${folder}" OUTPUT_QUIET ERROR_QUIET)
	endif()
endfunction()


function(vorlane_refresh_desktop_caches root)
	if("$ENV{DESTDIR}" STREQUAL "")
		vorlane_refresh_cache(update-mime-database "${root}/${VORLANE_DATA_DIR}/mime")
		vorlane_refresh_cache(update-desktop-database "${root}/${VORLANE_DATA_DIR}/applications")
	endif()
endfunction()
