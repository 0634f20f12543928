# Run by CMake after each build of a GoogleTest program (cmake -P): writes CTEST_FILE, which adds
# one CTest entry per test suite of TEST_EXECUTABLE, named after the suite. Each runs the suite's
# cases in one process (--gtest_filter=SUITE.*), so a failing case is named in its output; each
# is bounded by TEST_TIMEOUT seconds.
foreach(variable TEST_EXECUTABLE CTEST_FILE TEST_TIMEOUT)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "add_suites.cmake: ${variable} is not set")
    endif()
endforeach()

set(listing_file "${CTEST_FILE}.json")
execute_process(
    COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests "--gtest_output=json:${listing_file}"
    OUTPUT_QUIET
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT EXISTS "${listing_file}")
    message(FATAL_ERROR "add_suites.cmake: ${TEST_EXECUTABLE} did not list its tests (${result}):\n${errors}")
endif()
file(READ "${listing_file}" listing)
file(REMOVE "${listing_file}")

set(script "")
string(JSON suite_count LENGTH "${listing}" testsuites)
if(suite_count GREATER 0)
    math(EXPR last "${suite_count} - 1")
    foreach(index RANGE ${last})
        string(JSON suite GET "${listing}" testsuites ${index} name)
        string(APPEND script
            "add_test([==[${suite}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
            "set_tests_properties([==[${suite}]==] PROPERTIES TIMEOUT ${TEST_TIMEOUT})\n")
    endforeach()
endif()
file(WRITE "${CTEST_FILE}" "${script}")
