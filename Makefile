# The two commands of the quick start:
#   make run   install what is missing, build, start the program (ARGS="--debug" etc. are passed on)
#   make test  install what is missing, build, run every test headless through CTest
# More: make build, make bench, make deps, make clean.
# Robustness: make fuzz (the file readers under libFuzzer, FUZZ_SECONDS each), make test-asan (every test
# built with AddressSanitizer and UndefinedBehaviorSanitizer).

BUILD     ?= build
BUILD_TYPE ?= RelWithDebInfo
WERROR    ?= OFF
ARGS      ?=
CTEST_ARGS ?=
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)

# Debian 12 packages the build, the tests and the benchmarks need.
PACKAGES := build-essential cmake ninja-build pkg-config git \
            qt6-base-dev qt6-svg-dev libgl-dev \
            libgtest-dev libgmock-dev libbenchmark-dev libssl-dev time \
            fonts-dejavu-core fonts-liberation2 desktop-file-utils libxml2-utils \
            qt6-base-private-dev xvfb openbox libx11-dev libxtst-dev

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps configure build run test bench clean

all: build

# Installs only the packages that are missing; a second run is a quick check.
deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	fi

# Configures on every run, so a changed WERROR or BUILD_TYPE takes effect on an existing build folder; with
# nothing changed CMake keeps what it generated and nothing is rebuilt.
configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTITOKVAR_WERROR=$(WERROR) -DTITOKVAR_BENCH=ON >/dev/null

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/titokvar $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

# Builds only the benchmark programs, runs them (a few minutes) and writes bench/results.json.
bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks

clean:
	rm -rf $(BUILD)

# --- Robustness ---------------------------------------------------------------------------------------------

FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
ASAN_BUILD   ?= build-asan
# Only the fuzz build needs clang and its libFuzzer runtime; make test does not.
FUZZ_PACKAGES := clang libclang-rt-14-dev

# A sanitizer finding ends the program with an error. Leaks in Qt's and the system's own libraries at exit
# are suppressed by name (fuzz/lsan.supp); leaks in our code never are.
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:strict_init_order=1:check_initialization_order=1 \
                 LSAN_OPTIONS=suppressions=$(CURDIR)/fuzz/lsan.supp:print_suppressions=0 \
                 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: fuzz test-asan

fuzz:
	@$(MAKE) --no-print-directory deps PACKAGES="$(PACKAGES) $(FUZZ_PACKAGES)"
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	      -DTITOKVAR_FUZZ=ON -DTITOKVAR_TESTS=OFF -DTITOKVAR_WERROR=$(WERROR)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	FUZZ_SECONDS=$(FUZZ_SECONDS) fuzz/run.sh $(FUZZ_BUILD)

# The test programs run once while building (to list their tests), so the build needs the options too.
# The end-to-end tests (label e2e) are left out here: they run the same code paths as the window tests,
# which do run here, and a sanitized program on the X server reports the X and font libraries' own
# allocations at exit, which would fail the tests' exit-code checks.
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTITOKVAR_SANITIZE=ON -DTITOKVAR_WERROR=$(WERROR)
	$(SANITIZER_ENV) cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS) -LE e2e $(CTEST_ARGS)

# --- Desktop package and pictures ---------------------------------------------------------------------------

PACKAGE_BUILD ?= build-package
# dpkg-shlibdeps (in dpkg-dev) works out the package's library dependencies; the validators check the
# desktop entry and the file type.
PACKAGE_TOOLS := dpkg-dev desktop-file-utils libxml2-utils

.PHONY: package screenshots

# A Debian package of the program alone (Release, no tests): $(PACKAGE_BUILD)/titokvar_<version>_<arch>.deb.
package:
	@$(MAKE) --no-print-directory deps PACKAGES="$(PACKAGES) $(PACKAGE_TOOLS)"
	cmake -S . -B $(PACKAGE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTITOKVAR_TESTS=OFF -DTITOKVAR_WERROR=$(WERROR)
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB

# Every window as a PNG in docs/screenshots/, drawn offscreen from an invented sample database.
screenshots: configure
	cmake --build $(BUILD) -j $(JOBS) --target titokvar_screenshots
	QT_QPA_PLATFORM=offscreen $(BUILD)/tests/packaging/titokvar_screenshots docs/screenshots
