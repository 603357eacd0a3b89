# The two commands of the quick start:
#   make run   install what is missing, build, start the program (ARGS="--debug" etc. are passed on)
#   make test  install what is missing, build, run every test headless through CTest
# More: make build, make bench, make deps, make clean.

BUILD     ?= build
BUILD_TYPE ?= RelWithDebInfo
WERROR    ?= OFF
ARGS      ?=
CTEST_ARGS ?=
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)

# Debian 12 packages the build, the tests and the benchmarks need.
PACKAGES := build-essential cmake ninja-build pkg-config git \
            qt6-base-dev qt6-svg-dev libgl-dev \
            libgtest-dev libgmock-dev libbenchmark-dev libssl-dev \
            fonts-dejavu-core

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

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTITOKVAR_WERROR=$(WERROR) -DTITOKVAR_BENCH=ON

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/titokvar $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

bench: build
	cmake --build $(BUILD) --target benchmarks

clean:
	rm -rf $(BUILD)
