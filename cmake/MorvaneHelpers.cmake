# Shared build settings for every Morvane target.

# Warnings are errors for developers and CI (MORVANE_WERROR=ON); a packager's newer or older
# compiler may warn of things ours does not, and that must not stop their build.
set(MORVANE_WARNINGS -Wall -Wextra -Wpedantic)
if(MORVANE_WERROR)
    list(APPEND MORVANE_WARNINGS -Werror)
endif()
# GCC 12 at -O3 warns of overlapping copies inside std::string's own operator+ and insert (GCC bug
# 105651, mended in GCC 13): the warning is about the library's code, not ours.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND MORVANE_WARNINGS -Wno-restrict)
endif()

function(morvane_set_warnings target)
    target_compile_options(${target} PRIVATE ${MORVANE_WARNINGS})
endfunction()

# For targets built on Qt: moc, and no silent conversions between bytes and text, since the
# catalogue is Windows-1252 and the desktop speaks UTF-16.
function(morvane_use_qt target)
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
    target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY)
endfunction()

# The folders every test runs with in place of the home of whoever runs them: the reader's files
# a test keeps none of its own (result pages of catalogues it cannot write to, bookmarks, settings)
# and whatever Qt, the graphics driver or the desktop's programs keep for the user (shader caches,
# logs) go there, inside the build folder.
set(MORVANE_TEST_HOME ${CMAKE_BINARY_DIR}/tests/home)
set(MORVANE_TEST_ENVIRONMENT
    QT_QPA_PLATFORM=offscreen
    HOME=${MORVANE_TEST_HOME}
    XDG_CACHE_HOME=${MORVANE_TEST_HOME}/cache
    XDG_CONFIG_HOME=${MORVANE_TEST_HOME}/config
    XDG_DATA_HOME=${MORVANE_TEST_HOME}/data
    XDG_STATE_HOME=${MORVANE_TEST_HOME}/state)
file(MAKE_DIRECTORY ${MORVANE_TEST_HOME})

# morvane_add_test(NAME <name> SOURCES <files...> [LIBRARIES <libs...>] [ENVIRONMENT <VAR=value...>]
#                  [RUN_ALONE <tests...>] [OWN_MAIN])
# Builds one GoogleTest executable and registers its tests with CTest, one CTest entry per test,
# each run in MORVANE_TEST_ENVIRONMENT and ENVIRONMENT.
# RUN_ALONE: tests that time the web engine's own processes against a limit, run while no other
# test runs.
# OWN_MAIN: the sources bring their own main() (the Qt tests do, to create the application first).
function(morvane_add_test)
    cmake_parse_arguments(ARG "OWN_MAIN" "NAME" "SOURCES;LIBRARIES;ENVIRONMENT;RUN_ALONE" ${ARGN})
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    morvane_set_warnings(${ARG_NAME})
    set_target_properties(${ARG_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gmock)
    if(NOT ARG_OWN_MAIN)
        target_link_libraries(${ARG_NAME} PRIVATE GTest::gtest_main)
    endif()
    # Qt tests list themselves only once the application can start, so they are listed when the
    # tests run rather than at build time.
    gtest_discover_tests(${ARG_NAME}
        DISCOVERY_TIMEOUT 60
        DISCOVERY_MODE PRE_TEST
        TEST_LIST ${ARG_NAME}_TESTS)
    # Set on the tests once they are listed: a property handed to gtest_discover_tests keeps only
    # the first item of a list, which would leave every test but with the first variable.
    set(environment ${MORVANE_TEST_ENVIRONMENT} ${ARG_ENVIRONMENT})
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_environment.cmake)
    file(WRITE ${script}
        "if(${ARG_NAME}_TESTS)\n"
        "    set_tests_properties(\${${ARG_NAME}_TESTS} PROPERTIES ENVIRONMENT [==[${environment}]==])\n"
        "endif()\n"
        "foreach(alone ${ARG_RUN_ALONE})\n"
        "    list(FIND ${ARG_NAME}_TESTS \${alone} listed)\n"
        "    if(NOT listed EQUAL -1)\n"
        "        set_tests_properties(\${alone} PROPERTIES RUN_SERIAL TRUE)\n"
        "    endif()\n"
        "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
