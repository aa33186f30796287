BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
CLANG_BUILD ?= build-clang
TIDY_BUILD ?= build-tidy
JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo

.PHONY: deps configure build run test test-sanitize build-clang format check bench screenshots clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/pellmora $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The same tests built with the address and undefined-behaviour sanitizers, in a folder of
# their own; any report fails the run.
test-sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLMORA_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

# The same tree built with clang, in a folder of its own.
build-clang: deps
	@cmake -S . -B $(CLANG_BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(CLANG_BUILD) -j $(JOBS)

# Formats every C++ file in place (.clang-format).
format:
	find src tests bench \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 -P $(JOBS) -n 25 clang-format -i --style=file

# The gate: formatting, the layers' include rule, and clang-tidy (.clang-tidy) over our sources. The
# tidy build folder turns the precompiled headers off, which clang-tidy cannot read; it is only
# configured, never built.
check: deps
	@scripts/check-format
	@scripts/check-layers
	@cmake -S . -B $(TIDY_BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DPELLMORA_PCH=OFF >/dev/null
	@run-clang-tidy -quiet -p $(TIDY_BUILD) -j $(JOBS) \
		'^$(CURDIR)/(src|tests|bench)/|^$(CURDIR)/$(TIDY_BUILD)/.*/Unity/' > $(TIDY_BUILD)/tidy.log 2>&1 || \
		{ sed 's/\x1b\[[0-9;]*m//g' $(TIDY_BUILD)/tidy.log | grep -E '(warning|error): ' | sort -u; echo "check: clang-tidy found the above (all of it in $(TIDY_BUILD)/tidy.log)" >&2; exit 1; }
	@echo "check: formatting, layers and clang-tidy all pass"

# A picture of every screen, played to on a fresh install in a virtual display, into
# docs/screenshots (the window tests' gallery, which otherwise draws into a temporary folder).
screenshots: build
	rm -f docs/screenshots/*.png
	xvfb-run -a -s "-screen 0 1280x1024x24" env PELLMORA_SCREENSHOTS="$(CURDIR)/docs/screenshots" \
		$(BUILD)/tests/test_window --gtest_filter='Gallery.*'

bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(CLANG_BUILD) $(TIDY_BUILD)
