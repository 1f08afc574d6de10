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

# morvane_add_test(NAME <name> SOURCES <files...> [LIBRARIES <libs...>] [ENVIRONMENT <VAR=value...>]
#                  [OWN_MAIN])
# Builds one GoogleTest executable and registers its tests with CTest, one CTest entry per test.
# OWN_MAIN: the sources bring their own main() (the Qt tests do, to create the application first).
function(morvane_add_test)
    cmake_parse_arguments(ARG "OWN_MAIN" "NAME" "SOURCES;LIBRARIES;ENVIRONMENT" ${ARGN})
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    morvane_set_warnings(${ARG_NAME})
    set_target_properties(${ARG_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gmock)
    if(NOT ARG_OWN_MAIN)
        target_link_libraries(${ARG_NAME} PRIVATE GTest::gtest_main)
    endif()
    # Qt tests list themselves only once the application can start, so they are listed when the
    # tests run rather than at build time. A search's result page for a catalogue the tests cannot
    # write to goes into the build folder, never into the cache of whoever runs them, and so do the
    # bookmarks and the window places of a test that keeps none of its own.
    gtest_discover_tests(${ARG_NAME}
        DISCOVERY_TIMEOUT 60
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT
            "QT_QPA_PLATFORM=offscreen;XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/tests/cache;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/tests/data;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/tests/config;${ARG_ENVIRONMENT}")
endfunction()
