# Installs the build into a fresh prefix and checks the layout: the driver library in <prefix>/<INSTALL_DIR> and,
# beside it, the en-US message files (the SDK's and the product driver's) exactly as the registry generates them; the
# same files stand beside the library in the build folder.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()
if(NOT EXISTS "${PREFIX}/${INSTALL_DIR}/${LIBRARY_NAME}")
  message(FATAL_ERROR "no ${LIBRARY_NAME} in ${PREFIX}/${INSTALL_DIR}:\n${output}")
endif()
# The product driver's own files are installed with the SDK's.
set(result 0)
foreach(folder "${PREFIX}/${INSTALL_DIR}" "${BUILD_DIR}")
  foreach(driver_file "" VUDMessages DSMessages DSKelmMessages)
    if(result EQUAL 0)
      execute_process(COMMAND "${TOOL}" check-files "${folder}" ${driver_file}
        RESULT_VARIABLE result OUTPUT_VARIABLE files ERROR_VARIABLE files)
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the installed message files are not the generated ones:\n${files}")
endif()
