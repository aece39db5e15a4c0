# The driver as users get it: its files beside the library in the build tree, `cmake --install` into one folder
# under <prefix>/lib, and a Debian package (CPack) whose maintainer scripts register the driver with unixODBC.
include_guard(GLOBAL)

# The folder under <prefix>/lib that holds the library and the files it reads from its own folder, and the name of
# the driver's entry in odbcinst.ini (also scripts/register-driver.sh's and tests/integration/dmfixture.py's).
set(OVRIN_DRIVER_FOLDER "norviazelvaneodbc")
set(OVRIN_ODBC_DRIVER_NAME "NorviaZelvane")
set(OVRIN_ODBC_DRIVER_DESCRIPTION "Norvia Zelvane ODBC driver")

# The driver reads its message files from en-US/ in its own folder. Copied beside the built library, they make the
# build tree a working installation: a driver registered straight from build/<flavour> gives readable errors.
file(GLOB OVRIN_MESSAGE_FILES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/DSI/Messages/en-US/*.xml")
set(copied_files "")
foreach(source IN LISTS OVRIN_MESSAGE_FILES)
  get_filename_component(name "${source}" NAME)
  set(copy "${PROJECT_BINARY_DIR}/en-US/${name}")
  add_custom_command(OUTPUT "${copy}" COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${source}" "${copy}"
    DEPENDS "${source}" VERBATIM)
  list(APPEND copied_files "${copy}")
endforeach()
add_custom_target(ovrin_driver_files DEPENDS ${copied_files})
add_dependencies(OvrinDriverLibrary ovrin_driver_files)

# `cmake --install <build> --prefix <prefix>` (DESTDIR works): the library and its message files in
# <prefix>/lib/<folder>; the user's part of the README and a sample odbc.ini in <prefix>/share/doc/<folder>.
set(OVRIN_INSTALL_DIR "lib/${OVRIN_DRIVER_FOLDER}")
install(TARGETS OvrinDriverLibrary LIBRARY DESTINATION "${OVRIN_INSTALL_DIR}")
install(FILES ${OVRIN_MESSAGE_FILES} DESTINATION "${OVRIN_INSTALL_DIR}/en-US")

# The user's part of the README: its title and introduction, "Using the driver" and "What the system does not do".
file(READ "${PROJECT_SOURCE_DIR}/README.md" readme)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/README.md")
string(REGEX MATCH "^[^\n]*\n" user_guide "${readme}")
foreach(section "Using the driver" "What the system does not do")
  string(FIND "${readme}" "\n## ${section}\n" begin)
  if(begin EQUAL -1)
    message(FATAL_ERROR "README.md has no section \"${section}\"")
  endif()
  string(SUBSTRING "${readme}" ${begin} -1 rest)
  string(SUBSTRING "${rest}" 1 -1 rest)
  string(FIND "${rest}" "\n## " end)
  string(SUBSTRING "${rest}" 0 ${end} part)
  string(APPEND user_guide "\n${part}\n")
endforeach()
file(WRITE "${PROJECT_BINARY_DIR}/doc/README.md" "${user_guide}")
set(OVRIN_DOC_DIR "share/doc/${OVRIN_DRIVER_FOLDER}")
install(FILES "${PROJECT_BINARY_DIR}/doc/README.md" "${PROJECT_SOURCE_DIR}/cmake/package/odbc.ini.sample"
  DESTINATION "${OVRIN_DOC_DIR}")

# The Debian package (scripts/package.sh): installed under /usr; its dependencies are what dpkg-shlibdeps finds the
# library linked to, plus odbcinst, which the maintainer scripts run to register and unregister the driver.
set(OVRIN_PACKAGE_LIBRARY "/usr/${OVRIN_INSTALL_DIR}/libnorviazelvaneodbc_ov64-universal.so")
foreach(script postinst prerm)
  configure_file("${PROJECT_SOURCE_DIR}/cmake/package/${script}.in" "${PROJECT_BINARY_DIR}/debian/${script}" @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME "${OVRIN_DRIVER_FOLDER}")
# The package's version is the driver's (SQL_DRIVER_VER), the project's version. Its maintainer is the project itself:
# the packaged README's "Reporting a problem" says what to send.
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Ovrin")
set(CPACK_PACKAGE_CONTACT "The Norvia Zelvane ODBC driver project")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${OVRIN_ODBC_DRIVER_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "ODBC 3.x driver for the Zelvane data-warehouse service of the Norvia cloud. Installing \
the package registers the driver with unixODBC as ${OVRIN_ODBC_DRIVER_NAME}; removing it unregisters it.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "libs")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "odbcinst")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${PROJECT_BINARY_DIR}/debian/postinst" "${PROJECT_BINARY_DIR}/debian/prerm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
