# Cross build of the Windows programs with Debian's MinGW-w64 (the POSIX
# threads flavour, which std::thread and std::mutex need).
#   cmake --preset windows      (or -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake)
# The test programs run under Wine through the cross-compiling emulator.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TH_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TH_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TH_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TH_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TH_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One .exe per program, no DLLs beside it: the C++ runtime, libgcc and
# winpthread are linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(TH_WINE wine)
if(TH_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TH_WINE})
endif()
