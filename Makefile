# SPDX-License-Identifier: GPL-3.0-or-later
# Front door: `make run`, `make test`, `make bench`, `make package`.
# Each target installs what is missing first, so a fresh Debian 12 machine needs nothing else.

JOBS ?= $(shell nproc)
BUILD_DIR := build
SANITIZE_DIR := build-sanitize
BENCH_DIR := build-bench
PACKAGE_DIR := build-package

.PHONY: deps build run test bench package clean

deps:
	scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/tobrella

# The whole suite twice: once as shipped, once under AddressSanitizer and UndefinedBehaviorSanitizer
# (the sanitized build is compiled while the first run's tests wait: see the script).
test: build
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DTOBRELLA_SANITIZE=ON
	scripts/run-tests.sh $(BUILD_DIR) $(SANITIZE_DIR) $(JOBS)

# Release build with the benchmarks, then every measurement and one summary table.
bench: deps
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DTOBRELLA_BENCH=ON -DTOBRELLA_TESTS=OFF
	cmake --build $(BENCH_DIR) -j $(JOBS)
	python3 bench/run_bench.py --build-dir $(BENCH_DIR)

# A Release build without the tests, packed by CPack into $(PACKAGE_DIR)/tobrella_<version>_<arch>.deb.
package: deps
	cmake -S . -B $(PACKAGE_DIR) -DCMAKE_BUILD_TYPE=Release -DTOBRELLA_TESTS=OFF
	cmake --build $(PACKAGE_DIR) -j $(JOBS)
	cd $(PACKAGE_DIR) && cpack -G DEB

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(BENCH_DIR) $(PACKAGE_DIR)
