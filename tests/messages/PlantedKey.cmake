# Copies the sources, plants a post of a key the registry does not have, and runs the registry check on the copy:
# passes only when the check fails and names the planted key.
file(REMOVE_RECURSE "${WORK_DIR}")
file(COPY "${SOURCE_DIR}/" DESTINATION "${WORK_DIR}/src")
file(WRITE "${WORK_DIR}/src/DSI/PlantedKey.cpp"
  "// A post of a key that no registry row has.\n"
  "#include \"DSI/DSIMessageKeys.h\"\n"
  "#include \"DSI/Exceptions/DSIException.h\"\n"
  "void Planted() { throw Ovrin::DSI::DSIException(Ovrin::Support::MakeDiagnostic(Ovrin::Msg::DSI::PlantedUnknownKey)); }\n")
execute_process(COMMAND "${TOOL}" check "${WORK_DIR}/src" "${MESSAGES_DIR}" ${DRIVER_FOLDERS}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(REMOVE_RECURSE "${WORK_DIR}")
if(result EQUAL 0)
  message(FATAL_ERROR "the registry check passed on sources with an unknown key planted:\n${output}")
endif()
if(NOT output MATCHES "PlantedUnknownKey")
  message(FATAL_ERROR "the registry check failed without naming the planted key:\n${output}")
endif()
message(STATUS "the planted key was found:\n${output}")
