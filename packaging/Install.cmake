# What `cmake --install` and the Debian package put where: the program, its desktop entry and
# icons, the manual page, the package's copyright and changelog, and the demo shop.
#
# The icons in icons/ are drawn at their sizes from the shapes of tallywick.xpm with ImageMagick,
# and committed:
#   packaging/draw-icon.sh 48 packaging/icons/tallywick-48.png       (and 256)

set(tw_packaging ${CMAKE_CURRENT_SOURCE_DIR}/packaging)

install(TARGETS tallywick RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (`cmake --install --strip`, and the package) also drops the .comment section,
# the compilers' version notes, which strip leaves in.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:tallywick>\"
      RESULT_VARIABLE tw_result)
    if(NOT tw_result EQUAL 0)
      message(FATAL_ERROR \"removing the .comment section of tallywick failed\")
    endif()
  endif()")
install(FILES ${tw_packaging}/tallywick.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${tw_packaging}/tallywick.xpm DESTINATION ${CMAKE_INSTALL_DATADIR}/pixmaps)
foreach(size 48 256)
  install(FILES ${tw_packaging}/icons/tallywick-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME tallywick.png)
endforeach()
install(DIRECTORY examples/shop/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tallywick/demo-shop)

# The manual page and the changelog are installed compressed, without a time stamp in the
# gzip header, so that the same sources always give the same package.
set(tw_compressed "")
foreach(source tallywick.1 changelog)
  set(output ${CMAKE_BINARY_DIR}/packaging/${source}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND gzip -9n -c ${tw_packaging}/${source} > ${output}
    DEPENDS ${tw_packaging}/${source}
    COMMENT "Compressing packaging/${source}")
  list(APPEND tw_compressed ${output})
endforeach()
add_custom_target(tw_packaging_files ALL DEPENDS ${tw_compressed})
install(FILES ${CMAKE_BINARY_DIR}/packaging/tallywick.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz ${tw_packaging}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(EXISTS ${tw_packaging}/lintian-overrides)
  install(FILES ${tw_packaging}/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME tallywick)
endif()
