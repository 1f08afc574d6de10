# Front door: `make run` and `make test` install what is missing, build, and run.

BUILD_DIR ?= build
CMAKE_FLAGS ?=
# Developers and CI build with warnings as errors: `make test MORVANE_WERROR=ON`.
MORVANE_WERROR ?= OFF
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run have-display test package check-package build-clang test-clang bench fuzz fuzz-short test-asan test-tsan \
    format format-check clean

all: build

deps:
	@scripts/install-deps

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DMORVANE_WERROR=$(MORVANE_WERROR) $(CMAKE_FLAGS)

configure: $(BUILD_DIR)/build.ninja

build: deps configure
	cmake --build $(BUILD_DIR) --parallel $(JOBS)

run: have-display build
	$(BUILD_DIR)/morvane

# Without a desktop the window has nowhere to go; said before anything is installed or built.
have-display:
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY$$QT_QPA_PLATFORM" ]; then \
		echo "make run: there is no display to show the window on (DISPLAY is not set); without a desktop," \
			"run it in a virtual one: xvfb-run -a make run" >&2; \
		exit 1; \
	fi

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure --parallel $(JOBS)

# The Debian packages, $(PACKAGE_DIR)/package/morvane_<version>_<arch>.deb and
# morvane-data_<version>_all.deb, built as Debian builds a package: in a build folder of their own,
# of the programs and the catalogue alone, with the compiler's and the linker's flags from
# dpkg-buildflags and every hardening it knows (bindnow too, which it leaves out by default).
# check-package lints them and tries them unpacked into a scratch root.
PACKAGE_DIR ?= build-package
BUILDFLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get

package: deps
	@scripts/install-deps package
	cmake -S . -B $(PACKAGE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=None -DMORVANE_WERROR=$(MORVANE_WERROR) \
		-DMORVANE_BUILD_TESTS=OFF -DMORVANE_BUILD_BENCHMARKS=OFF \
		-DCMAKE_CXX_FLAGS="$$($(BUILDFLAGS) CPPFLAGS) $$($(BUILDFLAGS) CXXFLAGS)" \
		-DCMAKE_EXE_LINKER_FLAGS="$$($(BUILDFLAGS) LDFLAGS)" $(CMAKE_FLAGS)
	cmake --build $(PACKAGE_DIR) --parallel $(JOBS)
	rm -rf $(PACKAGE_DIR)/package
	cd $(PACKAGE_DIR) && cpack

check-package: package
	scripts/check-package $(PACKAGE_DIR)/package/morvane_*.deb $(PACKAGE_DIR)/package/morvane-data_*.deb

# The same sources built by clang with its optimiser at full strength, so that neither compiler can
# break the build, nor miscompile the engine, unnoticed.
CLANG_DIR ?= build-clang

build-clang: deps
	@scripts/install-deps clang
	cmake -S . -B $(CLANG_DIR) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release \
		-DMORVANE_WERROR=$(MORVANE_WERROR) $(CMAKE_FLAGS)
	cmake --build $(CLANG_DIR) --parallel $(JOBS)

test-clang: build-clang
	ctest --test-dir $(CLANG_DIR) --output-on-failure --parallel $(JOBS)

# Search speed at catalogue scales 1, 10 and 50: on one thread against reading the pages once with
# grep, with the search's threads against ripgrep's and against eight threads that only read; then
# the same searches in the window (offscreen) against the command line, then the matching helpers'
# throughput, then the time the "Find a band" field takes per keystroke at scale 10; all go to
# bench/results.md.
bench: build
	@scripts/install-deps bench
	$(BUILD_DIR)/bench/scope_bench --build $(BUILD_DIR) --out bench/results.md
	$(BUILD_DIR)/bench/window_bench --build $(BUILD_DIR) --out bench/results.md
	$(BUILD_DIR)/bench/matching_bench --benchmark_out=$(BUILD_DIR)/matching_bench.txt --benchmark_out_format=console
	{ printf '\n## Matching helpers\n\n```\n'; cat $(BUILD_DIR)/matching_bench.txt; printf '```\n'; } >> bench/results.md
	$(BUILD_DIR)/bench/bandfinder_bench --build $(BUILD_DIR) --out bench/results.md

# The fuzz target over every search scope, built with clang and the fuzzer's sanitizers.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 600
FUZZ_RUNS ?= 20000
FUZZ_ARGS = -dict=tests/fuzz/markers.dict -max_len=8192 $(FUZZ_DIR)/corpus tests/fuzz/seeds

$(FUZZ_DIR)/engine_fuzz: FORCE
	@scripts/install-deps fuzz
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DMORVANE_BUILD_FUZZ=ON -DMORVANE_WERROR=$(MORVANE_WERROR) \
		-DMORVANE_BUILD_GUI=OFF -DMORVANE_BUILD_TESTS=OFF -DMORVANE_BUILD_BENCHMARKS=OFF
	cmake --build $(FUZZ_DIR) --target engine_fuzz
	mkdir -p $(FUZZ_DIR)/corpus

fuzz: $(FUZZ_DIR)/engine_fuzz
	$(FUZZ_DIR)/engine_fuzz -max_total_time=$(FUZZ_SECONDS) $(FUZZ_ARGS)

fuzz-short: $(FUZZ_DIR)/engine_fuzz
	$(FUZZ_DIR)/engine_fuzz -runs=$(FUZZ_RUNS) -seed=1 $(FUZZ_ARGS)

# The whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer. Qt WebEngine's
# own Chromium frees some objects through a base of another size, which is its business, not ours.
ASAN_DIR ?= build-asan
ASAN_OPTIONS ?= new_delete_type_mismatch=0:detect_leaks=1

test-asan: deps
	cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMORVANE_SANITIZE=address,undefined -DMORVANE_WERROR=$(MORVANE_WERROR) \
		-DMORVANE_BUILD_BENCHMARKS=OFF
	cmake --build $(ASAN_DIR) --parallel $(JOBS)
	ASAN_OPTIONS=$(ASAN_OPTIONS) LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp \
		ctest --test-dir $(ASAN_DIR) --output-on-failure --parallel $(JOBS)

# The tests of the engine and of morvane-search, which read pages on threads ahead of a search,
# built with ThreadSanitizer; the window's tests are left to the other builds, which keeps it short.
TSAN_DIR ?= build-tsan
TSAN_OPTIONS ?= halt_on_error=1:second_deadlock_stack=1

test-tsan: deps
	cmake -S . -B $(TSAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE_SANITIZE=thread \
		-DMORVANE_WERROR=$(MORVANE_WERROR) -DMORVANE_BUILD_GUI=OFF -DMORVANE_BUILD_BENCHMARKS=OFF
	cmake --build $(TSAN_DIR) --parallel $(JOBS)
	TSAN_OPTIONS=$(TSAN_OPTIONS) ctest --test-dir $(TSAN_DIR) --output-on-failure --parallel $(JOBS)

# The layout of every C++ source, as .clang-format gives it; written for clang-format 14, whose
# output other versions do not quite match.
CLANG_FORMAT ?= $(shell command -v clang-format-14 || echo clang-format)
FORMAT_SOURCES = $(shell find bench catalogue cli dialog engine shell tests -name '*.cpp' -o -name '*.h')

format:
	@scripts/install-deps format
	$(CLANG_FORMAT) -i $(FORMAT_SOURCES)

format-check:
	@scripts/install-deps format
	@echo "$(CLANG_FORMAT) --dry-run -Werror over $(words $(FORMAT_SOURCES)) sources"
	@$(CLANG_FORMAT) --dry-run -Werror $(FORMAT_SOURCES)

FORCE:

clean:
	rm -rf $(BUILD_DIR) $(PACKAGE_DIR) $(CLANG_DIR) $(FUZZ_DIR) $(ASAN_DIR) $(TSAN_DIR)
