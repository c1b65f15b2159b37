# Run by `cmake --install` before it copies a file: each folder that the install is about to
# make (a destination and the parents it lacks, up to one that exists) is added to the build's
# record, which uninstall.cmake reads to take them away again. Entries of an earlier install
# stay, so that installing twice and uninstalling once leaves nothing.
#   GAINWISE_FOLDERS_RECORD  the record's file
#   GAINWISE_DESTINATIONS    the destinations, relative to the prefix
set(folders "")
if(EXISTS "${GAINWISE_FOLDERS_RECORD}")
  file(STRINGS "${GAINWISE_FOLDERS_RECORD}" folders)
endif()
foreach(destination IN LISTS GAINWISE_DESTINATIONS)
  set(folder "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${destination}")
  cmake_path(NORMAL_PATH folder)
  string(REGEX REPLACE "/$" "" folder "${folder}")
  while(NOT folder STREQUAL "" AND NOT IS_DIRECTORY "${folder}")
    list(APPEND folders "${folder}")
    cmake_path(GET folder PARENT_PATH folder)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES folders)
list(JOIN folders "\n" text)
file(WRITE "${GAINWISE_FOLDERS_RECORD}" "${text}\n")
