# Thin wrapper around CMake. Each target first installs the Debian packages it needs that are
# missing: `run` only what building and running the program needs, `test` the test set-up too.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
CMAKE_FLAGS = -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

.PHONY: all deps deps-test configure configure-test build build-test run test test-sanitize \
        bench package install screenshots clean

all: build

deps:
	@sh tools/install-deps.sh build run

deps-test:
	@sh tools/install-deps.sh build run test

# The program alone: no test, benchmark or fuzzing library is looked for or built.
configure: deps
	@cmake $(CMAKE_FLAGS) -DBUILD_TESTING=OFF >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target vantrel

run: build
	./$(BUILD_DIR)/vantrel

# Everything: the program, its tools and the whole test suite.
configure-test: deps-test
	@cmake $(CMAKE_FLAGS) -DBUILD_TESTING=ON >/dev/null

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

package: build-test
	cd $(BUILD_DIR) && cpack -G DEB

install: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

screenshots: build-test
	@sh tools/screenshots.sh

clean:
	rm -rf $(BUILD_DIR) build-*
