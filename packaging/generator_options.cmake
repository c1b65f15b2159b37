# What each artefact of the packages holds, read by cpack once for each generator. Another
# artefact is one more generator in CPACK_GENERATOR (the top-level CMakeLists.txt) and one more
# branch here.
set(gainwise_build "${CPACK_GAINWISE_BUILD}")
if(CPACK_GENERATOR STREQUAL "DEB")
  # Below /usr, with Debian's changelog and the note to lintian.
  set(CPACK_INSTALL_CMAKE_PROJECTS
    "${gainwise_build};gainwise;program;/;${gainwise_build};gainwise;debian;/")
elseif(CPACK_GENERATOR STREQUAL "TGZ")
  # gainwise-VERSION-linux-x86_64/ with bin/, share/man/ and share/doc/ as below a prefix, so
  # that it unpacks as it is into /usr/local or a home.
  set(CPACK_INSTALL_CMAKE_PROJECTS "${gainwise_build};gainwise;program;/")
  set(CPACK_PACKAGING_INSTALL_PREFIX "/")
  set(CPACK_PACKAGE_FILE_NAME "gainwise-${CPACK_PACKAGE_VERSION}-linux-x86_64")
elseif(CPACK_GENERATOR STREQUAL "ZIP")
  # The web page's folder as it is, to be copied to any static host.
  set(CPACK_INSTALL_CMAKE_PROJECTS "")
  set(CPACK_INSTALLED_DIRECTORIES "${CPACK_GAINWISE_WEB_PAGE};.")
  set(CPACK_PACKAGING_INSTALL_PREFIX "/")
  set(CPACK_PACKAGE_FILE_NAME "gainwise-${CPACK_PACKAGE_VERSION}-web")
endif()
