# Front door: `make run` and `make test` install what is missing, build, and run.

BUILD_DIR ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@scripts/install-deps

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

configure: $(BUILD_DIR)/build.ninja

build: deps configure
	cmake --build $(BUILD_DIR) --parallel $(JOBS)

run: build
	$(BUILD_DIR)/morvane-search band-names ban
	@echo "Result page: $(BUILD_DIR)/orlentis/result.html"

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure --parallel $(JOBS)

# Search speed against reading the pages once with grep, at catalogue scales 1 and 10; writes
# bench/results.md. Then the matching helpers' throughput.
bench: build
	$(BUILD_DIR)/bench/scope_bench --build $(BUILD_DIR) --out bench/results.md
	$(BUILD_DIR)/bench/matching_bench

clean:
	rm -rf $(BUILD_DIR)
