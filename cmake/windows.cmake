# The Windows console program: gainwise.exe on the Windows machine (platform/windows), its zip,
# and its tests under wine.
add_executable(gainwise main.cpp)
target_link_libraries(gainwise PRIVATE gainwise_app gainwise_program gainwise_windows
  gainwise_warnings)
target_link_options(gainwise PRIVATE -municode)  # wmain: the arguments in UTF-16

# cpack -G ZIP: gainwise-<version>-windows-x86_64.zip, one folder of the program, the licence
# and a short text on its use.
install(TARGETS gainwise RUNTIME DESTINATION .)
install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
# README.txt with CR LF: Notepad before Windows 10's of late 2018 shows a text of LF alone as
# one line.
configure_file(docs/windows.txt README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.txt DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME gainwise)
set(CPACK_PACKAGE_FILE_NAME gainwise-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_STRIP_FILES ON)
include(CPack)

if(GAINWISE_TESTS)
  enable_testing()
  add_subdirectory(tests)
endif()
