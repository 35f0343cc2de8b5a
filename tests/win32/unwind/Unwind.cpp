// gromfpad-unwind.exe: exceptions still unwind through every kind of function that gromfpad.exe's link keeps.
//
// Built and linked as gromfpad.exe is (static libstdc++, --gc-sections, gc-unwind-link.sh), but as C++17,
// where std::string's members come from libstdc++'s own instantiations instead of this file's. A function
// whose unwind table the link lost ends the process in std::terminate instead of reaching its catch.
#include <cstdio>
#include <exception>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

int failures = 0;

template <typename Exception, typename Throwing> void expectCaught(const char* what, Throwing throwing) {
    try {
        throwing();
        std::printf("FAIL: %s threw nothing\n", what);
    } catch (const Exception&) {
        std::printf("ok: %s\n", what);
        return;
    } catch (...) {
        std::printf("FAIL: %s threw something else\n", what);
    }
    ++failures;
}

// Inline and template code of our own: its own section and unwind table in this object.
template <typename Text> [[gnu::noinline]] Text nested(const Text& text, unsigned depth) {
    if (depth == 0) return text.substr(text.size() + 1);
    return nested(text + text.substr(0, 1), depth - 1);
}

} // namespace

int main() {
    // Thrown inside libstdc++'s std::string instantiations (string-inst.o), through their frames.
    expectCaught<std::length_error>("std::string::reserve past max_size", [] {
        std::string text("gromf");
        text.reserve(text.max_size() + 1);
    });
    expectCaught<std::out_of_range>("std::string::replace past the end", [] {
        std::string text("gromf");
        text.replace(9, 1, "!");
    });
    expectCaught<std::out_of_range>("std::wstring::substr past the end",
                                    [] { std::wstring(L"gromf").substr(7); });
    // Thrown in libstdc++'s own compiled code, through a template instantiated here.
    expectCaught<std::out_of_range>("std::map::at of a missing key",
                                    [] { std::map<std::string, int>{}.at("x"); });
    expectCaught<std::length_error>("std::vector::reserve past max_size", [] {
        std::vector<int> numbers;
        numbers.reserve(numbers.max_size() + 1);
    });
    // Through several frames of our own templates, for two string types.
    expectCaught<std::out_of_range>("our template, 8 frames deep", [] { nested(std::string("g"), 8); });
    expectCaught<std::out_of_range>("our template on UTF-16", [] { nested(std::u16string(u"g"), 8); });
    // Caught, kept, and thrown again elsewhere, as the Win32 backend does with a window procedure's fault.
    std::exception_ptr kept;
    try {
        throw std::runtime_error(std::string("cannot create ") + "frmPad");
    } catch (...) {
        kept = std::current_exception();
    }
    expectCaught<std::runtime_error>("std::rethrow_exception", [&] { std::rethrow_exception(kept); });

    std::printf("%d failed\n", failures);
    return failures == 0 ? 0 : 1;
}
