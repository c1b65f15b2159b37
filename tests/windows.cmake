# The tests of the Windows build, each a Windows program run under wine: every test that needs
# no POSIX terminal or pipe, and the Windows machine's own at its seam. They share one
# wineserver, started by the first and stopped after the last. Their cases are listed when the
# tests run, not when they are built, so that the build starts no wineserver that nothing stops.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
set(GAINWISE_TEST_PROPERTIES FIXTURES_REQUIRED wine)
add_test(NAME wine.start COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} cmd /c exit)
add_test(NAME wine.stop COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --stop)
set_tests_properties(wine.start PROPERTIES FIXTURES_SETUP wine)
set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP wine)

add_subdirectory(core)
add_subdirectory(console)
add_subdirectory(input)
add_subdirectory(app)
add_subdirectory(program)
add_subdirectory(web)
add_subdirectory(platform/windows)
