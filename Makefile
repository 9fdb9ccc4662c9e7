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

.PHONY: all setup build built run test test-plain test-asan test-release bench bench-peers fuzz tidy install package clean check-clients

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

# KINKIT against LifeLines on a generated tree of 32,000 persons (time and
# peak memory); says so and stops where LifeLines is not installed.
bench-peers: setup
	@$(CMAKE) -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKINKIT_TESTS=OFF -DKINKIT_WERROR=ON >/dev/null
	@$(CMAKE) --build build-bench -j $(JOBS) --target benches
	@bench/peers.sh build-bench

# Gramps and LifeLines, where installed, read what kinkit-export writes.
check-clients: build
	@scripts/check-clients build

# `make fuzz FUZZ_SECONDS=N` builds the libFuzzer targets with clang and runs
# each N seconds on its corpus (seeded from fuzz/corpus/<target>), then says
# executions, coverage and crashes per target. Paths are absolute: the
# targets work in a scratch folder of their own. An input may take up to 120 s
# before it counts as a hang: the dialogue's longest (99 word-find charts
# printed to a PDF of about 400 pages) takes about a minute under the
# sanitizers on a busy machine.
FUZZ_SECONDS ?= 60
FUZZ_BUILD ?= build-fuzz
FUZZ_DIR = $(abspath $(FUZZ_BUILD))
fuzz:
	@CXX=clang++ $(CMAKE) -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKINKIT_FUZZ=ON -DKINKIT_WERROR=ON >/dev/null
	@$(CMAKE) --build $(FUZZ_BUILD) -j $(JOBS)
	@set -e; fail=0; for t in $(FUZZ_DIR)/*_fuzz; do \
	  n=$$(basename $$t); c=$(FUZZ_DIR)/corpus/$$n; a=$(FUZZ_DIR)/artifacts/$$n; \
	  echo "== $$n ($(FUZZ_SECONDS)s)"; \
	  mkdir -p $$c $$a; \
	  if [ -d fuzz/corpus/$$n ]; then cp -n fuzz/corpus/$$n/* $$c/ 2>/dev/null || true; fi; \
	  if ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	      $$t -max_total_time=$(FUZZ_SECONDS) -timeout=120 -rss_limit_mb=3072 -print_final_stats=1 \
	      -artifact_prefix=$$a/ $$c > $(FUZZ_DIR)/$$n.log 2>&1; then st=ok; \
	  else st="CRASH, input in $$a/"; fail=1; tail -n 40 $(FUZZ_DIR)/$$n.log; fi; \
	  ex=$$(sed -n 's/^stat::number_of_executed_units: *//p' $(FUZZ_DIR)/$$n.log); \
	  cov=$$(grep -o 'cov: [0-9]*' $(FUZZ_DIR)/$$n.log | tail -n 1); \
	  ft=$$(grep -o 'ft: [0-9]*' $(FUZZ_DIR)/$$n.log | tail -n 1); \
	  echo "$$n: $${ex:-0} executions, $${cov:-cov: ?} edges, $${ft:-ft: ?} features, $$(ls $$c | wc -l) corpus files; $$st"; \
	done; exit $$fail

# clang-tidy with the checks of .clang-tidy over every source of src/ (not run by CI).
tidy: build
	@ls src/*/*.cpp | xargs -P $(JOBS) -n 4 clang-tidy -p build --quiet 2>/dev/null

clean:
	rm -rf build build-asan build-release build-bench build-fuzz
