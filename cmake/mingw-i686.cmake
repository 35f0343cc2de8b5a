# Cross-compiles the Windows program with mingw-w64 for 32-bit x86 (i686-w64-mingw32).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(GROMFPAD_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${GROMFPAD_MINGW_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${GROMFPAD_MINGW_PREFIX}-g++)
set(CMAKE_RC_COMPILER ${GROMFPAD_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${GROMFPAD_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything static, so that the executables need only DLLs that ship with Windows
# (no libgcc_s, libstdc++ or libwinpthread beside them).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
