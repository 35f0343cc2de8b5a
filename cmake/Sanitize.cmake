# The sanitized Linux build (GROMFPAD_SANITIZE=ON): ASan, UBSan and LSan on all our code, and the options
# its tests run with.
option(GROMFPAD_SANITIZE "Build with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer" OFF)

if(GROMFPAD_SANITIZE)
  if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    message(FATAL_ERROR "GROMFPAD_SANITIZE is for the Linux build; mingw-w64 has no sanitizer runtimes")
  endif()
  # Line numbers in every report, and optimised much as the shipped program is.
  if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE RelWithDebInfo)
  endif()
  # Any finding ends the process at once with a failing exit code: no test can pass over a report.
  set(GROMFPAD_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${GROMFPAD_SANITIZE_FLAGS})
  add_link_options(${GROMFPAD_SANITIZE_FLAGS})

  set(GROMFPAD_SANITIZE_ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1"
    "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/sanitizers/lsan.supp")
endif()

# In the sanitized build, gives every test added so far in the current folder the sanitizers' options.
function(gromfpad_sanitize_tests)
  get_property(tests DIRECTORY PROPERTY TESTS)
  if(GROMFPAD_SANITIZE AND tests)
    set_property(TEST ${tests} APPEND PROPERTY ENVIRONMENT ${GROMFPAD_SANITIZE_ENVIRONMENT})
  endif()
endfunction()

# The same for the tests that gtest_discover_tests finds in TARGET. They exist only once CTest reads the
# discovered list, and the properties handed to gtest_discover_tests cannot carry a list of variables, so
# a script that CTest reads after that list sets them.
function(gromfpad_sanitize_discovered_tests target)
  if(NOT GROMFPAD_SANITIZE)
    return()
  endif()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_sanitize.cmake)
  file(WRITE ${script}
    "if(DEFINED ${target}_TESTS)\n"
    "  set_tests_properties(\${${target}_TESTS} PROPERTIES ENVIRONMENT [==[${GROMFPAD_SANITIZE_ENVIRONMENT}]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
