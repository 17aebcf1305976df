# SPDX-License-Identifier: GPL-3.0-or-later
# Front door: `make run`, `make test`, `make bench`, `make package`.
# Each target installs what is missing first, so a fresh Debian machine needs nothing else.

JOBS ?= $(shell nproc)
BUILD_DIR := build
SANITIZE_DIR := build-sanitize
BENCH_DIR := build-bench
PACKAGE_DIR := build-package

.PHONY: deps build run test test-here bench package clean

deps:
	scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOBRELLA_WERROR=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/tobrella

# The suite on each Debian release players run, this machine's and the others in root file
# systems of their own; RELEASE=trixie (say) runs one alone. See scripts/test-releases.sh.
RELEASE ?= bookworm trixie sid
test: deps
	scripts/test-releases.sh $(RELEASE)

# The suite on this machine alone, as shipped and, with SANITIZE=yes, under AddressSanitizer and
# UndefinedBehaviorSanitizer (compiled while the first run's tests wait: see the script);
# EXCLUDE_LABELS leaves out the tests with those CTest labels.
SANITIZE ?= yes
EXCLUDE_LABELS ?=
test-here: build
ifeq ($(SANITIZE),yes)
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DTOBRELLA_SANITIZE=ON -DTOBRELLA_WERROR=ON
	scripts/run-tests.sh "$(EXCLUDE_LABELS)" $(JOBS) $(BUILD_DIR) $(SANITIZE_DIR)
else
	scripts/run-tests.sh "$(EXCLUDE_LABELS)" $(JOBS) $(BUILD_DIR)
endif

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
