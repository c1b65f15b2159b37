# Windows x86-64 from Debian: the mingw-w64 compiler of the posix thread model (the other model
# lacks std::thread and std::mutex), every program linked static so that it needs no DLL of
# the compiler's, and each test program run under wine (cmake/wine-run) in a prefix of the
# build's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run ${CMAKE_BINARY_DIR}/wine)

if(NOT EXISTS /usr/bin/${CMAKE_CXX_COMPILER})
  message(FATAL_ERROR "No ${CMAKE_CXX_COMPILER} for the Windows build: "
    "install the Debian package g++-mingw-w64-x86-64-posix.")
endif()
