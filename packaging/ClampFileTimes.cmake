# Run by cpack after installing into its staging folder and before packing it: every file and
# folder newer than SOURCE_DATE_EPOCH is given that time, so that the .deb does not depend on when
# it was built. Without SOURCE_DATE_EPOCH the times are left as they are.

if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  return()
endif()
set(epoch $ENV{SOURCE_DATE_EPOCH})
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a number of seconds: '${epoch}'")
endif()
execute_process(
  COMMAND find ${CPACK_TEMPORARY_INSTALL_DIRECTORY} -newermt @${epoch}
          -exec touch --no-dereference --date=@${epoch} {} +
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "setting the package's file times to ${epoch} failed")
endif()
