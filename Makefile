# Thin wrapper over CMake: `make` builds the programs, `make run` evaluates the example,
# `make test` builds and runs every test, `make install` installs. See README.md.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
THREAD_BUILD ?= build-thread
BENCH_BUILD ?= build-bench
WEB_BUILD ?= build-web
IN ?= examples/demo.txt
OUT ?= out.txt
BENCH_N ?= 1000000
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
PROGRAMS = relalg relalg-trace relalg-check
SOURCES = $(wildcard src/*/*.h src/*/*.cpp web/*.cpp tests/*.h tests/*.cpp tests/*/*.cpp bench/*.cpp fuzz/*.h fuzz/*.cpp)

.PHONY: all configure build run test test-quick test-sanitize test-thread install uninstall format format-check bench \
	bench-large fuzz web clean

all: build

# The Debian packages a step needs, installed when missing (see tools/ensure_packages.sh).
PACKAGES ?= build
test test-sanitize test-thread: PACKAGES = test

# With emcc installed, `make test` also builds the WebAssembly programs and the page (make web) and
# tests them against the native programs.
EMCC := $(shell command -v emcc 2>/dev/null)

configure:
	tools/ensure_packages.sh $(PACKAGES)
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release \
		-DRELALG_WEB_BUILD=$(if $(EMCC),$(abspath $(WEB_BUILD)))

# The programs alone: no test is built.
build: configure
	cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS)

run: build
	./$(BUILD)/relalg $(IN) $(OUT)
	cat $(OUT)

test: configure format-check
ifeq ($(EMCC),)
	@echo "emcc not found (Debian: emscripten): the WebAssembly build is not built or tested"
else
	$(MAKE) web
endif
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The quick loop while working: the tests of $(BUILD) built and run without the package, format
# and WebAssembly steps of `make test`, and without the tests of the WebAssembly build. T=REGEX runs
# only the tests whose names it matches, e.g. `make test-quick T=Case.Output/union`.
test-quick:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -LE web -E InWebAssembly \
		$(if $(T),-R '$(T)')

# PREFIX (default /usr/local) and DESTDIR as usual; the files installed are listed in
# $(BUILD)/install_manifest.txt, which `make uninstall` reads.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall:
	sed 's|^|$(DESTDIR)|' $(BUILD)/install_manifest.txt | xargs rm -f

test-sanitize:
	tools/ensure_packages.sh $(PACKAGES)
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DRELALG_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

# Under ThreadSanitizer, with assert() on: the unit tests of the layers that share work between
# two threads, and the one- against two-thread check of whole runs (the tests labelled two_threads).
# A report fails the test.
test-thread: export TSAN_OPTIONS = halt_on_error=1
test-thread:
	tools/ensure_packages.sh $(PACKAGES)
	cmake -S . -B $(THREAD_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRELALG_THREAD_SANITIZE=ON
	cmake --build $(THREAD_BUILD) -j $(JOBS) --target relalg relation_tests algebra_tests
	ctest --test-dir $(THREAD_BUILD) --output-on-failure -j $(JOBS) -L two_threads

format:
	clang-format -i $(SOURCES)

format-check:
	clang-format --dry-run --Werror $(SOURCES)

# With emcc installed, the WebAssembly relalg under node is timed too, and with Chromium as well
# the page at 100,000 rows (bench/page_bench.py) and its self-check with an exercise sheet
# (bench/sheet_bench.py).
CHROMIUM := $(shell command -v chromium 2>/dev/null)
bench:
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DRELALG_TESTS=OFF -DRELALG_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
ifneq ($(EMCC),)
	$(MAKE) web
endif
	python3 bench/run.py --relalg $(BENCH_BUILD)/relalg --n $(BENCH_N) \
		$(if $(EMCC),--web $(WEB_BUILD)/relalg.js)
ifneq ($(and $(EMCC),$(CHROMIUM)),)
	python3 bench/page_bench.py --page $(WEB_BUILD)/index.html --chromium $(CHROMIUM)
	@echo; echo "The page's self-check, from the last key to the verdict (bench/sheet_bench.py):"
	python3 bench/sheet_bench.py --page $(WEB_BUILD)/index.html --chromium $(CHROMIUM)
endif

# Scaling and memory of relalg alone at ten million rows (and twenty, for t(2n)/t(n)).
bench-large:
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DRELALG_TESTS=OFF -DRELALG_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	python3 bench/run.py --relalg $(BENCH_BUILD)/relalg --n 10000000 --workloads union,select_and \
		--relalg-only

fuzz:
	fuzz/run.sh $(FUZZ_SECONDS)

# The WebAssembly build (emscripten): $(WEB_BUILD)/relalg.js and relalg-trace.js, the programs as
# node scripts, and $(WEB_BUILD)/index.html, the page. Debian's emscripten finds its acorn in
# /usr/share/nodejs.
web: export NODE_PATH := $(or $(NODE_PATH),/usr/share/nodejs)
web:
	emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DRELALG_WEB=ON
	cmake --build $(WEB_BUILD) -j $(JOBS)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(THREAD_BUILD) $(BENCH_BUILD) $(WEB_BUILD) build-fuzz $(OUT)
