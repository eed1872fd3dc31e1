# Thin wrapper around CMake. Each target first installs the Debian packages it needs that are
# missing: `run` only what building and running the program needs, `test` the test set-up too.
#
# One build folder serves both: `make test` configures it with the test suite, and `make run`
# keeps whatever it finds there (configuring a new folder without the tests), so switching between
# the two compiles nothing that is already built.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
CMAKE_FLAGS = -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
# What the program's package and installation hold: the program, its manual pages and changelog,
# and its bash completion.
INSTALLED_TARGETS = vantrel vantrel_docs vantrel_completion

.PHONY: all deps deps-test configure configure-test build build-test run test test-sanitize \
        bench package install screenshots clean

all: build

deps:
	@sh tools/install-deps.sh build run

deps-test:
	@sh tools/install-deps.sh build run test

# The program alone in a new build folder: no test, benchmark or fuzzing library is looked for or
# built. A folder that is already configured keeps its choice.
configure: deps
	@if [ -f $(BUILD_DIR)/CMakeCache.txt ]; then cmake $(CMAKE_FLAGS); \
	else cmake $(CMAKE_FLAGS) -DBUILD_TESTING=OFF; fi

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target vantrel

run: build
	./$(BUILD_DIR)/vantrel

# Everything: the program, its tools and the whole test suite.
configure-test: deps-test
	@cmake $(CMAKE_FLAGS) -DBUILD_TESTING=ON

build-test: configure-test
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build-test
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer, in its own folder.
test-sanitize: deps-test
	@sh tools/test-sanitize.sh

# Release build, then the benchmark table.
bench: deps-test
	@sh bench/run.sh

# The Debian package, built from what it holds and nothing else (dpkg-dev, in the test list,
# works out its dependencies).
package: configure deps-test
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target $(INSTALLED_TARGETS)
	cd $(BUILD_DIR) && cpack -G DEB

install: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target $(INSTALLED_TARGETS)
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# The README's screenshots, taken on a private X server.
screenshots: configure deps-test
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target vantrel-screenshots
	@sh tools/screenshots.sh

clean:
	rm -rf $(BUILD_DIR) build-*
