# The Windows console program: gainwise.exe on the Windows machine (platform/windows), and its
# tests under wine.
add_executable(gainwise main.cpp)
target_link_libraries(gainwise PRIVATE gainwise_app gainwise_program gainwise_windows
  gainwise_warnings)

if(GAINWISE_TESTS)
  enable_testing()
  add_subdirectory(tests)
endif()
