# The layering check: tw_check_layering() writes the link table of the folder libraries
# (tw_folder_library in CMakeLists.txt) to the build tree and makes every build run
# CheckLayering.cmake over the include lines of src/, so an include of a folder that is not
# linked fails the build with the file and the include named. With the tests, ctest also proves
# that such an include is caught (layering_check).

function(tw_check_layering)
  get_property(libraries GLOBAL PROPERTY TW_FOLDER_LIBRARIES)
  set(table "# Written by CMakeLists.txt from its tw_folder_library lines; do not edit.\n")
  set(folders "")
  foreach(library IN LISTS libraries)
    get_property(dir GLOBAL PROPERTY TW_FOLDER_OF_${library})
    get_property(links GLOBAL PROPERTY TW_LINKS_OF_${library})
    list(APPEND folders ${dir})
    set(linked "")
    foreach(link IN LISTS links)
      if(link IN_LIST libraries)
        get_property(link_dir GLOBAL PROPERTY TW_FOLDER_OF_${link})
        list(APPEND linked ${link_dir})
      else()
        list(APPEND linked ${link})
      endif()
    endforeach()
    string(MAKE_C_IDENTIFIER "${dir}" key)
    string(APPEND table "set(TW_LAYER_LINKS_${key} \"${linked}\")\n")
  endforeach()
  string(APPEND table "set(TW_LAYER_FOLDERS \"${folders}\")\n")
  set(table_file ${CMAKE_BINARY_DIR}/layering_table.cmake)
  file(CONFIGURE OUTPUT ${table_file} CONTENT "${table}")

  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/CheckLayering.cmake)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.cpp)
  set(stamp ${CMAKE_BINARY_DIR}/layering.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DTABLE=${table_file} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/src
            -DSTAMP=${stamp} -P ${script}
    DEPENDS ${sources} ${table_file} ${script}
    COMMENT "Checking the include lines of src/ against the link table"
    VERBATIM)
  add_custom_target(tw_layering ALL DEPENDS ${stamp})
  # The folder libraries are built only once their includes are known to be allowed.
  foreach(library IN LISTS libraries)
    add_dependencies(${library} tw_layering)
  endforeach()

  if(TW_BUILD_TESTS)
    add_test(NAME layering_check
      COMMAND ${CMAKE_COMMAND} -DTABLE=${table_file} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/src
              -DSCRATCH=${CMAKE_BINARY_DIR}/layering-check -DCHECK=${script}
              -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/LayeringCheckTest.cmake)
    set_tests_properties(layering_check PROPERTIES LABELS unit)
    add_test(NAME contributing_link_table
      COMMAND ${CMAKE_COMMAND} -DTABLE=${table_file} -DGUIDE=${CMAKE_SOURCE_DIR}/CONTRIBUTING.md
              -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ContributingTableTest.cmake)
    set_tests_properties(contributing_link_table PROPERTIES LABELS unit)
  endif()
endfunction()
