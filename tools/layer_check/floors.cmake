# Run by the build (cmake -P): every quoted #include in the program's folders
# may reach its own floor or a lower one, never a floor above it. A window
# folder included from plain code, or the main window included from a window,
# fails the build with the file, the line and the rule.
#
#   -DSOURCE_DIR=<tree>  -DSTAMP=<file written when all is well>

# Floors, lowest first. A folder listed deeper (webdb_client/ui) wins over its
# parent (webdb_client).
set(FLOOR_0 platform)
set(FLOOR_1 core scanner_link webdb_client clone_utility)
set(FLOOR_2 webdb_client/ui import_export)
set(FLOOR_3 channel_editor settings_editor live link_windows webdb_import)
set(FLOOR_4 system_editor)
set(FLOOR_5 mainwindow)
set(FLOOR_COUNT 6)

# The floor of a folder path ("webdb_client/ui" -> 2 ...); -1 when it is none of ours.
function(floor_of dir out)
  set(best -1)
  set(best_len 0)
  math(EXPR last "${FLOOR_COUNT} - 1")
  foreach(i RANGE ${last})
    foreach(f IN LISTS FLOOR_${i})
      string(LENGTH "${f}" len)
      if((dir STREQUAL f OR dir MATCHES "^${f}/") AND len GREATER best_len)
        set(best ${i})
        set(best_len ${len})
      endif()
    endforeach()
  endforeach()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

set(problems)
math(EXPR last "${FLOOR_COUNT} - 1")
set(folders)
foreach(i RANGE ${last})
  list(APPEND folders ${FLOOR_${i}})
endforeach()
set(files)
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE found ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND files ${found})
endforeach()
list(REMOVE_DUPLICATES files)
foreach(path IN LISTS files)
    file(RELATIVE_PATH rel ${SOURCE_DIR} ${path})
    get_filename_component(dir ${rel} DIRECTORY)
    floor_of("${dir}" own)
    file(STRINGS ${path} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" inc "${line}")
      get_filename_component(inc_dir "${inc}" DIRECTORY)
      if(inc_dir STREQUAL "")
        continue()
      endif()
      floor_of("${inc_dir}" theirs)
      if(theirs GREATER own)
        list(APPEND problems "${rel}: #include \"${inc}\" reaches up from floor ${own} (${dir}) to floor ${theirs} (${inc_dir})")
      endif()
    endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Includes that run up to a higher floor (see tools/layer_check/floors.cmake):\n  ${text}")
endif()
file(WRITE ${STAMP} "ok\n")
