# The Windows build's settings and libraries.
#
# NOMINMAX keeps <windows.h> from defining min and max over std::min and
# std::max; _POSIX_THREAD_SAFE_FUNCTIONS gives localtime_r, as <pthread.h>
# would (same value, so the two never disagree).
# The programs' version resources (src/win32/version.rc.in) go through windres.
enable_language(RC)

add_compile_definitions(NOMINMAX WIN32_LEAN_AND_MEAN _POSIX_THREAD_SAFE_FUNCTIONS=200112L)

# The libraries: CLI11, nlohmann-json and fmt are used
# header-only from the headers Debian installs (fmt in its header-only mode);
# GoogleTest is built from the sources libgtest-dev ships. Only the three
# header folders are put on the include path, never the host's /usr/include,
# whose C headers belong to the host's C library.
set(TH_HOST_INCLUDE_DIR /usr/include CACHE PATH "Folder holding the host's fmt, CLI and nlohmann headers")
set(TH_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")

set(th_headers ${CMAKE_BINARY_DIR}/third-party-include)
file(MAKE_DIRECTORY ${th_headers})
foreach(folder fmt CLI nlohmann)
  if(NOT EXISTS ${TH_HOST_INCLUDE_DIR}/${folder})
    message(FATAL_ERROR "${TH_HOST_INCLUDE_DIR}/${folder} is missing (install libfmt-dev, libcli11-dev, nlohmann-json3-dev)")
  endif()
  if(NOT EXISTS ${th_headers}/${folder})
    file(CREATE_LINK ${TH_HOST_INCLUDE_DIR}/${folder} ${th_headers}/${folder} SYMBOLIC)
  endif()
endforeach()

function(th_header_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${th_headers}
                                           INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${th_headers})
endfunction()
th_header_library(fmt::fmt)
set_property(TARGET fmt::fmt PROPERTY INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
th_header_library(CLI11::CLI11)
th_header_library(nlohmann_json::nlohmann_json)

if(TH_BUILD_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(${TH_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  foreach(lib gtest gtest_main)
    if(NOT TARGET GTest::${lib})
      add_library(GTest::${lib} ALIAS ${lib})
    endif()
  endforeach()
endif()
