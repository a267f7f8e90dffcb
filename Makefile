# The one entry point: make, make test, make run, make bench, make fuzz, make install.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
PREFIX     ?= /usr/local
CMAKE_FLAGS = -DDAT2TDT_WERROR=ON

.PHONY: all deps build test test-normal test-asan run screenshot install bench fuzz check-memory format clean

all: build

deps:
	@scripts/install-deps

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target dat2tdt

test: deps test-normal test-asan

test-normal:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DDAT2TDT_TESTS=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The sanitizer build uses clang, so both compilers see every file with warnings as errors.
test-asan:
	CXX=clang++ cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DDAT2TDT_TESTS=ON \
	  -DDAT2TDT_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# Runs the program on the sample collection in a scratch directory: build/run/drucker.tdt.
run: deps build
	mkdir -p $(BUILD)/run
	cp examples/drucker.dat $(BUILD)/run/drucker.dat
	cd $(BUILD)/run && ../dat2tdt

# Benchmarks against ncurses and the lower bound: one table, figures in bench/RESULTS.md.
bench: deps
	scripts/bench

# Each fuzz target for FUZZ_SECONDS (libFuzzer, ASan + UBSan), from the committed corpora.
FUZZ_SECONDS ?= 60
fuzz: deps
	FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/fuzz

# A whole run of the real program in a pseudo-terminal under valgrind memcheck.
check-memory: deps
	scripts/check-memory

# docs/screenshot.png: the list of examples/drucker.dat from a real run in a pseudo-terminal.
screenshot: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DDAT2TDT_TESTS=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target dat2tdt screenshot
	$(BUILD)/tests/screenshot $(BUILD)/dat2tdt examples/drucker.dat docs/screenshot.png

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-bench build-fuzz
