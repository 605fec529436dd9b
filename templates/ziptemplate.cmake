# Zips one template folder into a .docx package: cmake -DSOURCE_DIR=… -DOUTPUT=… -P ziptemplate.cmake
# Paths inside the zip are relative to the folder ("word/document.xml", never "./word/…"), the
# content types come first, and the package appears under its final name only when complete.
if(NOT SOURCE_DIR OR NOT OUTPUT)
    message(FATAL_ERROR "ziptemplate.cmake needs SOURCE_DIR and OUTPUT")
endif()
file(GLOB_RECURSE parts RELATIVE "${SOURCE_DIR}" LIST_DIRECTORIES false "${SOURCE_DIR}/*")
list(SORT parts)
list(REMOVE_ITEM parts "[Content_Types].xml")
list(PREPEND parts "[Content_Types].xml")
get_filename_component(folder "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
set(partial "${OUTPUT}.partial")
execute_process(
    COMMAND ${CMAKE_COMMAND} -E tar cf "${partial}" --format=zip "--mtime=2024-01-01 00:00:00 UTC" ${parts}
    WORKING_DIRECTORY "${SOURCE_DIR}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(REMOVE "${partial}")
    message(FATAL_ERROR "Cannot zip the template in ${SOURCE_DIR}")
endif()
file(RENAME "${partial}" "${OUTPUT}")
