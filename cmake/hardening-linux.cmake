# Hardening for everything built for Linux: PIE, full RELRO, stack protector, fortified libc calls, no
# executable stack. Debian's compiler gives PIE alone by default; the check in tests/hardening reads
# the result back from the binary.
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong)
# Fortifying needs the optimiser to know buffer sizes; a Debug build would only warn that it cannot.
add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
# BIND_NOW resolves every symbol at start-up, so that RELRO can make the whole GOT read-only.
add_link_options(-Wl,-z,relro -Wl,-z,now -Wl,-z,noexecstack)
