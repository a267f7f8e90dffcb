# The one entry point: make, make run, make test, make install/uninstall, make deb, make lint,
# make bench, make fuzz, make check-memory, make windows, make test-windows, make web,
# make test-web, make bench-web, make screenshot-web, make clean.
BUILD      ?= build
ASAN_BUILD ?= build-asan
WIN_BUILD  ?= build-windows
DEB_BUILD  ?= build-deb
# The browser build: emscripten's tree, and the static site it makes.
WASM_BUILD ?= build-wasm
WEB_SITE   ?= build-web
JOBS       ?= $(shell nproc)
PREFIX     ?= /usr/local
# The prefix is known when configuring: --help and the man page name the installed sample.
CMAKE_FLAGS = -DDAT2TDT_WERROR=ON -DCMAKE_INSTALL_PREFIX=$(PREFIX)
# The sanitizer build takes Clang where it is installed (scripts/install-deps dev), so that both
# compilers see every file with warnings as errors; GCC's sanitizers otherwise.
ASAN_CXX   ?= $(if $(shell command -v clang++),clang++,g++)

.PHONY: all deps-build deps-test deps-package deps-dev deps-windows build test test-normal \
        test-asan run screenshot install uninstall deb lint bench fuzz fuzz-smoke check-memory \
        windows test-windows format clean deps-web web test-web bench-web screenshot-web

all: build

deps-build:
	@scripts/install-deps build
deps-test:
	@scripts/install-deps test
deps-package:
	@scripts/install-deps package
deps-dev:
	@scripts/install-deps dev
deps-windows:
	@scripts/install-deps windows
deps-web:
	@scripts/install-deps web

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target dat2tdt

test: deps-test test-normal test-asan

test-normal:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DDAT2TDT_TESTS=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan:
	CXX=$(ASAN_CXX) cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DDAT2TDT_TESTS=ON \
	  -DDAT2TDT_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# dat2tdt.exe for 64-bit Windows, cross-built with mingw-w64 and linked statically, packed as
# $(WIN_BUILD)/dat2tdt-VERSION-win64.zip.
WIN_CMAKE = cmake -S . -B $(WIN_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake \
  -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
windows: deps-windows
	$(WIN_CMAKE) >/dev/null
	cmake --build $(WIN_BUILD) -j $(JOBS) --target dat2tdt zip

# The Windows build's tests under Wine: the neutral unit tests, the console display against a
# fake console, the file layer, and the exe in tmux beside the Linux build.
test-windows: deps-windows build
	$(WIN_CMAKE) -DDAT2TDT_TESTS=ON -DDAT2TDT_LINUX_BINARY=$(abspath $(BUILD))/dat2tdt >/dev/null
	cmake --build $(WIN_BUILD) -j $(JOBS)
	ctest --test-dir $(WIN_BUILD) --output-on-failure -j $(JOBS)

# Runs the program on the sample collection in a scratch directory: build/run/drucker.tdt.
run: deps-build build
	mkdir -p $(BUILD)/run
	cp examples/drucker.dat $(BUILD)/run/drucker.dat
	cd $(BUILD)/run && ../dat2tdt

# The stripped program, man page, completion, sample collection and docs under PREFIX (and
# DESTDIR); make uninstall removes exactly that again.
install: deps-build build
	scripts/install-tree install $(BUILD) $(PREFIX)

uninstall:
	scripts/install-tree uninstall $(BUILD) $(PREFIX)

# dat2tdt_<version>_<arch>.deb and the source package in build-deb, by dpkg-buildpackage;
# checked by lintian, by a second build from the source package that must give the same bytes,
# and by running the program unpacked into a scratch root.
deb: deps-package
	JOBS=$(JOBS) scripts/package $(DEB_BUILD)

# clang-tidy on every source (.clang-tidy says which checks and why), clang-format's verdict.
lint: deps-dev
	scripts/lint $(BUILD)

# Benchmarks against ncurses and the lower bound: one table, figures in bench/RESULTS.md.
bench: deps-dev
	scripts/bench

# Each fuzz target for FUZZ_SECONDS (libFuzzer, ASan + UBSan), from the committed corpora.
FUZZ_SECONDS ?= 60
fuzz: deps-dev
	FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/fuzz

# The same for a few seconds each: what CI runs.
fuzz-smoke: deps-dev
	FUZZ_SECONDS=5 scripts/fuzz

# A whole run of the real program in a pseudo-terminal under valgrind memcheck.
check-memory: deps-dev
	scripts/check-memory

# docs/screenshot.png: the list of examples/drucker.dat from a real run in a pseudo-terminal.
screenshot: deps-dev
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DDAT2TDT_TESTS=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target dat2tdt screenshot
	$(BUILD)/tests/screenshot $(BUILD)/dat2tdt examples/drucker.dat docs/screenshot.png

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# The static site in WEB_SITE: the program built by emscripten with the page as its display.
# emcc's optimizer finds Debian's acorn through NODE_PATH.
web: deps-web
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WASM_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DDAT2TDT_SITE=$(CURDIR)/$(WEB_SITE) $(CMAKE_FLAGS) >/dev/null
	NODE_PATH=/usr/share/nodejs cmake --build $(WASM_BUILD) -j $(JOBS)

# The site in headless Chromium, served from 127.0.0.1, against the Linux build's runs.
test-web: web build
	cd tests/web && DAT2TDT_SITE=$(CURDIR)/$(WEB_SITE) DAT2TDT_NATIVE=$(CURDIR)/$(BUILD)/dat2tdt \
	  npm test

# The page's budgets (size, load, start, keys) measured in headless Chromium.
bench-web: web
	cd tests/web && DAT2TDT_SITE=$(CURDIR)/$(WEB_SITE) node budget.mjs

# docs/web-screenshot.png: the page with the sample's list, taken in headless Chromium.
screenshot-web: web
	cd tests/web && DAT2TDT_SITE=$(CURDIR)/$(WEB_SITE) node screenshot.mjs $(CURDIR)/docs/web-screenshot.png

# Every build and package artefact: the build trees and the fuzzers' working corpora.
clean:
	rm -rf build build-* fuzz/corpus-run
