# SPDX-License-Identifier: GPL-3.0-or-later
# Front door: `make run`, `make check`, `make test`, `make bench`, `make package`.
# Each target first installs the Debian packages it needs and lacks (scripts/install-deps.sh),
# so a fresh Debian machine needs nothing else.

JOBS ?= $(shell nproc)
export JOBS
BUILD_DIR := build
SANITIZE_DIR := build-sanitize
BENCH_DIR := build-bench
PACKAGE_DIR := build-package

# Qt's tools, and the game, warn at every start under a locale that is not UTF-8, which a
# minimal Debian system without LANG has.
ifeq ($(origin LANG)$(origin LC_ALL),undefinedundefined)
export LANG := C.UTF-8
endif

# Made as root, the files that the targets write here would be left for the checkout's owner to
# remove; the targets ask sudo themselves for what needs root. `sudo make clean` removes what an
# earlier run as root left.
ifeq ($(shell id -u),0)
ifneq ($(MAKECMDGOALS),clean)
CHECKOUT_OWNER := $(shell stat -c %U .)
ifneq ($(CHECKOUT_OWNER),root)
$(error Run make as $(CHECKOUT_OWNER), who owns this checkout, not as root: it asks sudo itself for what needs root)
endif
endif
endif

.PHONY: run check test test-here bench package clean

# build/ holds the game and, once `make check` or `make test` has built them, its tests;
# warnings are errors there.
configure = cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOBRELLA_WERROR=ON
build_with_tests = $(configure) -DTOBRELLA_TESTS=ON && cmake --build $(BUILD_DIR) -j $(JOBS)

# The game alone, without the tests unless build/ has them already.
run:
	scripts/install-deps.sh run
	$(configure) $(if $(wildcard $(BUILD_DIR)/CMakeCache.txt),,-DTOBRELLA_TESTS=OFF)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target tobrella
	./$(BUILD_DIR)/tobrella

# The quick loop: on this machine alone, the tests that need no desktop (the rules, the windows
# on Qt's offscreen platform, the translations, the command line, the formatting, the harnesses'
# rerun rule).
CHECK_LABELS := ^(rules|window|platform|robustness|translations|command_line|format|harness)$$
check:
	scripts/install-deps.sh check
	$(build_with_tests)
	cd $(BUILD_DIR) && ctest --output-on-failure --timeout 600 -j $(JOBS) -L '$(CHECK_LABELS)'

# The suite on each Debian release players run, this machine's and the others in root file
# systems of their own; RELEASE=trixie (say) runs one alone. See scripts/test-releases.sh.
RELEASE ?= bookworm trixie sid
test:
	scripts/install-deps.sh test
	scripts/test-releases.sh $(RELEASE)

# The suite on this machine alone, as shipped and, with SANITIZE=yes, under AddressSanitizer and
# UndefinedBehaviorSanitizer (compiled while the first run's tests wait: see the script);
# EXCLUDE_LABELS leaves out the tests with those CTest labels.
SANITIZE ?= yes
EXCLUDE_LABELS ?=
test-here:
	scripts/install-deps.sh test
	$(build_with_tests)
ifeq ($(SANITIZE),yes)
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DTOBRELLA_SANITIZE=ON -DTOBRELLA_WERROR=ON
	scripts/run-tests.sh "$(EXCLUDE_LABELS)" $(JOBS) $(BUILD_DIR) $(SANITIZE_DIR)
else
	scripts/run-tests.sh "$(EXCLUDE_LABELS)" $(JOBS) $(BUILD_DIR)
endif

# Release build with the benchmarks, then every measurement and one summary table.
bench:
	scripts/install-deps.sh bench
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DTOBRELLA_BENCH=ON -DTOBRELLA_TESTS=OFF
	cmake --build $(BENCH_DIR) -j $(JOBS)
	python3 bench/run_bench.py --build-dir $(BENCH_DIR)

# A Release build without the tests, packed by CPack into $(PACKAGE_DIR)/tobrella_<version>_<arch>.deb.
package:
	scripts/install-deps.sh package
	cmake -S . -B $(PACKAGE_DIR) -DCMAKE_BUILD_TYPE=Release -DTOBRELLA_TESTS=OFF
	cmake --build $(PACKAGE_DIR) -j $(JOBS)
	cd $(PACKAGE_DIR) && cpack -G DEB

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(BENCH_DIR) $(PACKAGE_DIR)
