# GromfPad: each target installs what it is missing, then drives CMake.
JOBS ?= $(shell nproc)
LINUX := build/linux
WINDOWS := build/windows
SANITIZE := build/sanitize
BENCH := build/bench
FUZZ := build/fuzz
# The browser program: CMake's tree in build/emscripten, the page it makes in build/web.
EMSCRIPTEN := build/emscripten
WEB := build/web
# Debian's Emscripten runs its tools with the machine's Node.js, which looks for Debian's modules only here.
export NODE_PATH := /usr/share/nodejs
# The fuzz target needs clang's libFuzzer; the version whose runtimes tools/deps.sh installs.
FUZZ_CXX ?= clang++-14
FUZZ_SECONDS ?= 300

.PHONY: all deps linux windows web sanitize fuzzer test fuzz run run-windows run-web bench bench-windows bench-web install \
	package format clean

all: linux windows web

deps:
	tools/deps.sh all

linux:
	tools/deps.sh linux
	cmake -S . -B $(LINUX) -DGROMFPAD_WINDOWS_DIR=$(CURDIR)/$(WINDOWS)
	cmake --build $(LINUX) -j $(JOBS)

windows:
	tools/deps.sh windows
	cmake -S . -B $(WINDOWS) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-i686.cmake
	cmake --build $(WINDOWS) -j $(JOBS)

web:
	tools/deps.sh web
	emcmake cmake -S . -B $(EMSCRIPTEN) -DGROMFPAD_PAGE_DIR=$(CURDIR)/$(WEB)
	cmake --build $(EMSCRIPTEN) -j $(JOBS)

# The Linux program and its tests again, under ASan, UBSan and LSan (cmake/Sanitize.cmake).
sanitize:
	tools/deps.sh linux
	cmake -S . -B $(SANITIZE) -DGROMFPAD_SANITIZE=ON
	cmake --build $(SANITIZE) -j $(JOBS)

# The whole program on the scripted backend, fuzzed against a model with libFuzzer, ASan and UBSan.
fuzzer:
	tools/deps.sh fuzz
	cmake -S . -B $(FUZZ) -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGROMFPAD_FUZZ=ON
	cmake --build $(FUZZ) -j $(JOBS)

# Every test runs: one that lacks a tool the install step should have given fails, saying what is missing
# (tests/missing.sh), instead of counting as skipped.
test: windows linux web sanitize fuzzer
	GROMFPAD_NO_SKIP=1 ctest --test-dir $(LINUX) --output-on-failure -j $(JOBS)
	GROMFPAD_NO_SKIP=1 ctest --test-dir $(EMSCRIPTEN) --output-on-failure -j $(JOBS)
	GROMFPAD_NO_SKIP=1 ctest --test-dir $(SANITIZE) --output-on-failure -j $(JOBS)
	GROMFPAD_NO_SKIP=1 ctest --test-dir $(FUZZ) --output-on-failure -j $(JOBS)

# Fuzzes for FUZZ_SECONDS, keeping what it finds in build/fuzz/corpus for the next run.
fuzz: fuzzer
	tests/fuzz/run.sh $(FUZZ)/tests/fuzz/gromfpad_fuzz $(FUZZ)/corpus -max_total_time=$(FUZZ_SECONDS)

run: linux
	tools/run-linux.sh $(LINUX)/app/qt/gromfpad

run-windows: windows
	tools/run-windows.sh $(WINDOWS)/gromfpad.exe

run-web: web
	tools/run-web.sh $(WEB)

# Every benchmark in release mode, one table on the terminal and in docs/performance.md.
bench: windows web
	tools/deps.sh linux
	cmake -S . -B $(BENCH) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BENCH) -j $(JOBS)
	bench/run-linux.sh $(BENCH) >$(BENCH)/linux.rows
	bench/win32/run.sh $(WINDOWS) >$(BENCH)/windows.rows
	bench/web/run.sh $(EMSCRIPTEN) $(WEB) >$(BENCH)/web.rows
	python3 bench/report.py --notes bench/notes.md $(BENCH)/linux.rows $(BENCH)/windows.rows $(BENCH)/web.rows

# The Windows program's figures under Wine: tab-separated samples on stdout, everything else on stderr.
bench-windows:
	@$(MAKE) --no-print-directory windows >&2
	@bench/win32/run.sh $(WINDOWS)

# The page's figures in headless Chromium, and its keys in Firefox and WebKitGTK on Xvfb, the same way.
bench-web:
	@$(MAKE) --no-print-directory web >&2
	@bench/web/run.sh $(EMSCRIPTEN) $(WEB)

install: linux
	cmake --install $(LINUX)

package: linux web
	cd $(LINUX) && cpack -G DEB
	tar -czf $(LINUX)/gromfpad-web-1.00.tar.gz -C build --transform 's,^web,gromfpad-web-1.00,' web

format:
	clang-format -i $$(git ls-files '*.cpp' '*.hpp')

clean:
	rm -rf build
