# The Windows console program: gainwise.exe on the Windows machine (platform/windows), and its
# tests under wine.
if(GAINWISE_TESTS)
  enable_testing()
  add_subdirectory(tests)
endif()
