# The two commands of the quick start:
#   make run   install what is missing, build, start the program (ARGS="--debug" etc. are passed on)
#   make test  install what is missing, build, run every test headless through CTest
# More: make build, make bench (and bench-record), make deps, make clean, make format (and format-check,
# as CI runs it).
# Windows: make test-windows (the cipher and its tests cross-built for 64-bit Windows, run under Wine).
# Robustness: make fuzz (the file readers under libFuzzer, FUZZ_SECONDS each), make test-asan (every test
# built with AddressSanitizer and UndefinedBehaviorSanitizer), make test-tsan (the tests that run threads, built
# with ThreadSanitizer).
# Debian package: make package (built and checked by lintian), make package-check (installed with apt-get,
# started, removed again).

BUILD     ?= build
BUILD_TYPE ?= RelWithDebInfo
WERROR    ?= OFF
ARGS      ?=
CTEST_ARGS ?=
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)

# Debian 12 packages the build, the tests and the benchmarks need; the last but one line is the Wayland
# desktop of the end-to-end tests (weston with its X server, and Qt's Wayland plugin); the last line checks
# the desktop files, the AppStream metadata and the manual pages.
PACKAGES := build-essential cmake ninja-build pkg-config git \
            qt6-base-dev qt6-svg-dev qt6-translations-l10n libgl-dev \
            libgtest-dev libgmock-dev libbenchmark-dev libssl-dev time \
            fonts-dejavu-core fonts-liberation2 ccache \
            qt6-base-private-dev xvfb openbox libx11-dev libxtst-dev locales \
            libatspi2.0-dev at-spi2-core dbus-daemon dbus-bin \
            weston xwayland qt6-wayland \
            desktop-file-utils libxml2-utils appstream man-db groff-base

# A compiler cache, shared by every build folder and clone: paths are taken relative to the source tree, so a
# fresh clone or a new build type rebuilds only what really changed. CMake picks it up at its first configure.
export CMAKE_CXX_COMPILER_LAUNCHER := ccache
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps configure build run test bench bench-record clean format format-check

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
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=600 $$missing; \
	fi

# Configures on every run, so a changed WERROR or BUILD_TYPE takes effect on an existing build folder; with
# nothing changed CMake keeps what it generated and nothing is rebuilt.
configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTITOKVAR_WERROR=$(WERROR) -DTITOKVAR_BENCH=ON >/dev/null

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/titokvar $(ARGS)

# The unit and window tests first, then the end-to-end tests on a real X server (label e2e). These drive
# a real window manager, whose focus hand-over can lag on a machine under heavy load: a failed one is run
# once more before it counts, and named at the end (and in $(BUILD)/e2e-first-try-failures.log) all the same.
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE e2e $(CTEST_ARGS)
	tests/e2e/second-try.sh $(BUILD) $(CTEST_ARGS)

# Builds only the benchmark programs, runs them (a few minutes), writes $(BUILD)/bench/results.json and
# fails when a target is missed. bench-record also copies the figures to the committed bench/results.json,
# missed targets or not (its exit status is still the run's). TV_BENCH_ROUNDS=3 makes a quick run.
bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks

bench-record: configure
	rm -f $(BUILD)/bench/results.json; status=0; cmake --build $(BUILD) -j $(JOBS) --target benchmarks || status=$$?; \
	if [ -f $(BUILD)/bench/results.json ]; then cp $(BUILD)/bench/results.json bench/results.json; fi; \
	exit $$status

clean:
	rm -rf $(BUILD)

# Every C++ source the project tracks, laid out by .clang-format (Debian 12's clang-format 14). format
# rewrites them; format-check (run by CI) fails and names the files that differ.
FORMAT_FILES = $$(git ls-files '*.cpp' '*.h')

format:
	@$(MAKE) --no-print-directory deps PACKAGES="clang-format"
	clang-format -i $(FORMAT_FILES)

format-check:
	@$(MAKE) --no-print-directory deps PACKAGES="clang-format"
	clang-format --dry-run --Werror $(FORMAT_FILES)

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

# The program's threads (the key-stream worker of large cipher runs, the ".bak" writer) under ThreadSanitizer:
# the cipher, store, file and database tests, in a build folder of their own. Debian's Qt is not built for
# it, so what it reports inside Qt's own code is suppressed by name, each with its reason, in
# tests/tsan.supp; a race in our code never is.
TSAN_BUILD ?= build-tsan
TSAN_TESTS := cipher_tests store_tests dbfile_tests database_tests
TSAN_ENV   := TSAN_OPTIONS=suppressions=$(CURDIR)/tests/tsan.supp:halt_on_error=1:second_deadlock_stack=1

.PHONY: test-tsan

test-tsan: deps
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTITOKVAR_TSAN=ON -DTITOKVAR_WERROR=$(WERROR)
	$(TSAN_ENV) cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(TSAN_TESTS)
	cd $(TSAN_BUILD) && $(TSAN_ENV) ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

# --- Desktop package and pictures ---------------------------------------------------------------------------

PACKAGE_BUILD ?= build-package
# dpkg-shlibdeps (in dpkg-dev) works out the package's library dependencies, with the help of `file`;
# lintian checks the package as Debian would.
PACKAGE_TOOLS := dpkg-dev file lintian

.PHONY: package package-check screenshots

# A Debian package of the program alone (Release, no tests): $(PACKAGE_BUILD)/titokvar_<version>_<arch>.deb,
# built with the hardening flags Debian builds its own packages with (dpkg-buildflags), checked by lintian: an error or a warning fails (what is plainly wrong for this program is overridden,
# with its reason, in packaging/lintian-overrides).
package:
	@$(MAKE) --no-print-directory deps PACKAGES="$(PACKAGES) $(PACKAGE_TOOLS)"
	export DEB_BUILD_MAINT_OPTIONS=hardening=+all && eval "$$(dpkg-buildflags --export=sh)" && \
	cmake -S . -B $(PACKAGE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTITOKVAR_TESTS=OFF -DTITOKVAR_WERROR=$(WERROR) \
	      -DCMAKE_CXX_FLAGS="$$CPPFLAGS $$CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$$LDFLAGS"
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	rm -f $(PACKAGE_BUILD)/titokvar_*.deb
	cd $(PACKAGE_BUILD) && cpack -G DEB
	lintian --fail-on error,warning --info $(PACKAGE_BUILD)/titokvar_*.deb

# As on a fresh machine: builds the package, installs it with apt-get, starts the installed program, and
# removes the package again with what it brought in.
package-check: package
	packaging/check-package.sh $(PACKAGE_BUILD)/titokvar_*.deb

# Every window as a PNG in docs/screenshots/, drawn offscreen from an invented sample database.
screenshots: configure
	cmake --build $(BUILD) -j $(JOBS) --target titokvar_screenshots
	QT_QPA_PLATFORM=offscreen $(BUILD)/tests/packaging/titokvar_screenshots docs/screenshots

# --- The cipher on Windows ----------------------------------------------------------------------------------

WINDOWS_BUILD ?= build-windows
# The MinGW-w64 cross compiler, Wine for 64-bit programs (the wine package brings the wine command), the
# GoogleTest sources, and the locale sources for the Hungarian locale below.
WINDOWS_PACKAGES := g++-mingw-w64-x86-64-posix wine wine64 googletest cmake ninja-build locales
# Wine headless and quiet, in a prefix of its own inside the build folder, with a Hungarian locale so that
# the active ANSI code page is 1250. The locale is made in the build folder too: nothing is added to the system.
WINE_ENV := WINEPREFIX=$(CURDIR)/$(WINDOWS_BUILD)/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
            DISPLAY= WAYLAND_DISPLAY= LOCPATH=$(CURDIR)/$(WINDOWS_BUILD)/locale LC_ALL=hu_HU.UTF-8

.PHONY: test-windows

# The cipher library and its tests for 64-bit Windows (no Qt, no OpenSSL), run under Wine through CTest.
# The Wine prefix is made afresh on every run, and its server is ended afterwards.
test-windows:
	@$(MAKE) --no-print-directory deps PACKAGES="$(WINDOWS_PACKAGES)"
	@cmake --no-warn-unused-cli -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	       -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTITOKVAR_CIPHER_ONLY=ON -DTITOKVAR_WERROR=$(WERROR) >/dev/null
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	@[ -d $(WINDOWS_BUILD)/locale/hu_HU.UTF-8 ] || { mkdir -p $(WINDOWS_BUILD)/locale && \
	  localedef -i hu_HU -f UTF-8 $(WINDOWS_BUILD)/locale/hu_HU.UTF-8; }
	rm -rf $(WINDOWS_BUILD)/wineprefix
	@$(WINE_ENV) wineboot --init >$(WINDOWS_BUILD)/wineboot.log 2>&1 && $(WINE_ENV) wineserver -w || \
	  { cat $(WINDOWS_BUILD)/wineboot.log; exit 1; }
	@status=0; cd $(WINDOWS_BUILD) && $(WINE_ENV) ctest --output-on-failure $(CTEST_ARGS) || status=$$?; \
	  $(WINE_ENV) wineserver -k 2>/dev/null; exit $$status
