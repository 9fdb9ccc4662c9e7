# Thin front over CMake. `make run` starts the program on the sample family;
# `make test` builds and runs every test, plainly and under ASan+UBSan, and
# builds everything in Release; `make install` (PREFIX, DESTDIR) and
# `make package` (a Debian package).
MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE ?= cmake
# Warnings are errors in the builds of this Makefile; `make build WERROR=OFF` turns that off.
WERROR ?= ON
PREFIX ?= /usr/local

.PHONY: all setup build built run test test-plain test-asan test-release bench fuzz tidy install package clean check-clients

all: build

# scripts/setup installs the Debian packages a fresh machine lacks (a
# machine that has them pays one dpkg-query). CMake configures again
# whenever the build folder is incomplete (a configure that failed for a
# missing package leaves a cache without a build system).
setup:
	@scripts/setup

build: setup
	@$(CMAKE) -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKINKIT_WERROR=$(WERROR) >/dev/null
	@$(CMAKE) --build build -j $(JOBS)

run: build
	cd build/sample && ../kinkit

# Install and package what build/ holds, configured as it was (a build made
# with WERROR=OFF is not built again with -Werror); build/ is made if missing.
built: setup
	@[ -f build/CMakeCache.txt ] && [ -f build/Makefile ] || $(MAKE) build
	@$(CMAKE) --build build -j $(JOBS)

install: built
	DESTDIR="$(DESTDIR)" $(CMAKE) --install build --prefix "$(PREFIX)"

package: built
	@rm -f build/kinkit_*.deb
	@$(CMAKE) --build build -j $(JOBS) --target package
	@ls build/kinkit_*.deb

test: test-plain test-asan test-release

test-plain: build
	cd build && ctest --output-on-failure -j $(JOBS)

test-asan: setup
	@$(CMAKE) -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKINKIT_SANITIZE=ON -DKINKIT_WERROR=ON >/dev/null
	@$(CMAKE) --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# A Release build of everything, tests included, so optimiser-only warnings cannot creep in.
test-release: setup
	@$(CMAKE) -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DKINKIT_WERROR=ON >/dev/null
	@$(CMAKE) --build build-release -j $(JOBS)

bench: setup
	@$(CMAKE) -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKINKIT_TESTS=OFF -DKINKIT_WERROR=ON >/dev/null
	@$(CMAKE) --build build-bench -j $(JOBS) --target benches
	@set -e; cd build-bench && for b in ./*_bench; do echo "== $$b"; $$b; done

# Gramps and LifeLines, where installed, read what kinkit-export writes.
check-clients: build
	@scripts/check-clients build

FUZZ_SECONDS ?= 60
FUZZ_BUILD ?= build-fuzz
fuzz:
	@CXX=clang++ $(CMAKE) -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKINKIT_FUZZ=ON -DKINKIT_WERROR=ON >/dev/null
	@$(CMAKE) --build $(FUZZ_BUILD) -j $(JOBS)
	@set -e; for t in $(FUZZ_BUILD)/*_fuzz; do \
	  n=$$(basename $$t); \
	  echo "== $$t ($(FUZZ_SECONDS)s)"; \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$n $(FUZZ_BUILD)/artifacts/$$n; \
	  if ! $$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	      -artifact_prefix=$(FUZZ_BUILD)/artifacts/$$n/ $(FUZZ_BUILD)/corpus/$$n > $(FUZZ_BUILD)/$$n.log 2>&1; then \
	    tail -n 40 $(FUZZ_BUILD)/$$n.log; echo "$$n: failed, input in $(FUZZ_BUILD)/artifacts/$$n/"; exit 1; \
	  fi; \
	  tail -n 12 $(FUZZ_BUILD)/$$n.log; \
	done

# clang-tidy with the checks of .clang-tidy over every source of src/ (not run by CI).
tidy: build
	@ls src/*/*.cpp | xargs -P $(JOBS) -n 4 clang-tidy -p build --quiet 2>/dev/null

clean:
	rm -rf build build-asan build-release build-bench build-fuzz
