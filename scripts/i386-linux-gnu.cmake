# The 32-bit x86 build (./test --m32): Debian's i686 cross compiler with the i386 multiarch
# packages that scripts/setup --m32 installs; Qt's host tools come from the 64-bit packages.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# Some virtual machines' kernels cannot run 32-bit x86 code: there the tests, and the programs
# they start, run in qemu's user-mode emulator.
execute_process(COMMAND /lib/ld-linux.so.2 --version RESULT_VARIABLE native_i386
                OUTPUT_QUIET ERROR_QUIET)
if(NOT native_i386 EQUAL 0)
  set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-i386 CACHE FILEPATH "Runs the 32-bit programs")
endif()
