# GromfPad: each target installs what it is missing, then drives CMake.
JOBS ?= $(shell nproc)
LINUX := build/linux
WINDOWS := build/windows

.PHONY: all deps linux windows test run run-windows bench bench-windows install package format clean

all: linux windows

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

test: windows linux
	ctest --test-dir $(LINUX) --output-on-failure -j $(JOBS)

run: linux
	tools/run-linux.sh $(LINUX)/app/qt/gromfpad

run-windows: windows
	tools/run-windows.sh $(WINDOWS)/gromfpad.exe

bench: linux
	$(LINUX)/bench/gromfpad_bench
	$(LINUX)/bench/gromfpad_qt_bench

# The Windows program's figures under Wine: tab-separated result rows on stdout, everything else on stderr.
bench-windows:
	@$(MAKE) --no-print-directory windows >&2
	@bench/win32/run.sh $(WINDOWS)

install: linux
	cmake --install $(LINUX)

package: linux
	cd $(LINUX) && cpack -G DEB

format:
	clang-format -i $$(git ls-files '*.cpp' '*.hpp')

clean:
	rm -rf build
