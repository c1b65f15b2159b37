# After cpack: the Debian package gets the Built-Using field that CPack cannot write, naming the
# sources of the static libraries inside the program (the C and C++ libraries, terminfo).
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$" OR CPACK_GAINWISE_BUILT_USING STREQUAL "")
    continue()
  endif()
  set(tree "${package}.tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND dpkg-deb -R "${package}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  file(READ "${tree}/DEBIAN/control" control)
  string(REGEX REPLACE "\n+$" "" control "${control}")
  file(WRITE "${tree}/DEBIAN/control" "${control}\nBuilt-Using: ${CPACK_GAINWISE_BUILT_USING}\n")
  execute_process(COMMAND dpkg-deb --root-owner-group -Zxz -b "${tree}" "${package}"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endforeach()
