# Installs the build tree into PREFIX and checks the layout: the program in bin, its data under
# share/quorv, the menu entry and icons where desktops look for them.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(expected
    bin/quorv
    share/applications/quorv.desktop
    share/icons/hicolor/scalable/apps/quorv.svg
    share/icons/hicolor/256x256/apps/quorv.png
    share/quorv/Fonts)
foreach(language RU EN DE FR)
    list(APPEND expected share/quorv/Templates/${language}/templateMinutes.docx)
endforeach()
foreach(path IN LISTS expected)
    if(NOT EXISTS "${PREFIX}/${path}")
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()
# The templates live under share/quorv now, not beside the program.
if(EXISTS "${PREFIX}/bin/Templates")
    message(FATAL_ERROR "templates installed into bin/Templates")
endif()

if(DESKTOP_FILE_VALIDATE)
    execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${PREFIX}/share/applications/quorv.desktop"
                    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT result EQUAL 0 OR NOT out STREQUAL "")
        message(FATAL_ERROR "desktop-file-validate: ${out}")
    endif()
else()
    message(STATUS "desktop-file-validate not found; the menu entry was not validated")
endif()
