// A quiet terminate handler in place of libstdc++'s verbose one.
//
// libstdc++'s default handler prints the uncaught exception's demangled type to stderr, which a GUI
// program does not have; the demangler and the printf it brings weigh about 70 KB of a static
// gromfpad.exe. A definition of the same name here keeps libstdc++'s out of the link. Every exception
// the program expects is caught in its start routine; any other one ends the process here.
#include <cxxabi.h>

#include <cstdlib>

namespace __gnu_cxx {

void __verbose_terminate_handler() { std::abort(); }

} // namespace __gnu_cxx
