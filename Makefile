# The two commands of the README do all set-up: they install what is missing,
# configure, build and then run the designer or the tests.
BUILD_DIR ?= build
# The sanitizer builds, each in a folder of its own: AddressSanitizer and
# UndefinedBehaviorSanitizer with the fuzz targets, and ThreadSanitizer.
SANITIZE_DIR ?= build-sanitize
TSAN_DIR ?= build-tsan
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)
# How long `make fuzz` runs each fuzz target, and how many inputs `make check` gives
# each from its corpus.
FUZZ_SECONDS ?= 60
FUZZ_RUNS ?= 50000

FUZZ_TARGETS = $(basename $(notdir $(wildcard fuzz/*.cpp)))
# No input of a fuzz target may make one allocation larger than this: the most
# any reader needs is a largest picture's pixels, 64 MiB.
FUZZ_MALLOC_MB = 128
# Any report fails the run. Leaks inside system libraries, and races inside cairo's
# own caches, are suppressed in the files named; everything else is ours to fix.
SANITIZER_ENV = ASAN_OPTIONS=check_initialization_order=1:detect_leaks=1 \
	UBSAN_OPTIONS=print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/leaks.supp:print_suppressions=0 \
	TSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/races.supp:second_deadlock_stack=1
SANITIZER_CMAKE = -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++

.PHONY: all deps configure build run test bench forms install uninstall clean \
	check check-sanitize check-fuzz check-tsan fuzz sanitize-build

all: build

deps:
	@tools/install-deps

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX)

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/host/vorlane

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 600

# What CI runs: the tests, the tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then a short run of each fuzz target.
check: test check-sanitize check-fuzz

$(SANITIZE_DIR)/build.ninja:
	cmake -S . -B $(SANITIZE_DIR) $(SANITIZER_CMAKE) -DVORLANE_SANITIZE=address,undefined \
		-DVORLANE_FUZZ=ON

# The build runs each test program once to list its cases, so it needs the
# sanitizers' settings too.
sanitize-build: deps $(SANITIZE_DIR)/build.ninja
	$(SANITIZER_ENV) cmake --build $(SANITIZE_DIR) -j $(JOBS)

check-sanitize: sanitize-build
	cd $(SANITIZE_DIR) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS) \
		--timeout 600 -LE no-sanitizer

# Each fuzz target from its checked-in corpus; what it finds new goes into the
# build folder (a fresh one for check), what fails into its artifacts.
check-fuzz: FUZZ_FLAGS = -runs=$(FUZZ_RUNS)
check-fuzz: FUZZ_FRESH = yes
fuzz: FUZZ_FLAGS = -max_total_time=$(FUZZ_SECONDS)
check-fuzz fuzz: sanitize-build
	@for target in $(FUZZ_TARGETS); do \
		found=$(SANITIZE_DIR)/fuzz/corpus/$$target; \
		log=$(SANITIZE_DIR)/fuzz/$$target.log; \
		[ -z "$(FUZZ_FRESH)" ] || rm -rf $$found; \
		mkdir -p $$found $(SANITIZE_DIR)/fuzz/artifacts; \
		echo "== fuzz_$$target"; \
		if ! $(SANITIZER_ENV) $(SANITIZE_DIR)/fuzz/fuzz_$$target $(FUZZ_FLAGS) -timeout=30 \
			-malloc_limit_mb=$(FUZZ_MALLOC_MB) \
			-print_final_stats=1 -artifact_prefix=$(SANITIZE_DIR)/fuzz/artifacts/$$target- \
			$$found fuzz/corpus/$$target > $$log 2>&1; then \
			tail -n 60 $$log; echo "fuzz_$$target failed; its log is $$log"; exit 1; \
		fi; \
		grep -E "^(Done|stat::number_of_executed_units|stat::peak_rss_mb)" $$log; \
	done

$(TSAN_DIR)/build.ninja:
	cmake -S . -B $(TSAN_DIR) $(SANITIZER_CMAKE) -DVORLANE_SANITIZE=thread

check-tsan: deps $(TSAN_DIR)/build.ninja
	$(SANITIZER_ENV) cmake --build $(TSAN_DIR) -j $(JOBS)
	cd $(TSAN_DIR) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS) --timeout 600 \
		-L threads

# The benchmarks, their growth with the size of the form, and vorlane-gen beside
# uic on the same forms (uic is installed for this only).
bench: build
	@tools/install-deps --bench
	cmake --build $(BUILD_DIR) --target benchmarks -j $(JOBS)
	@mkdir -p $(BUILD_DIR)/bench/results
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; \
		$$b --benchmark_out=$(BUILD_DIR)/bench/results/$${b##*/}.json \
			--benchmark_out_format=json || exit 1; done
	@bench/linearity.sh $(BUILD_DIR)/bench/results/*.json
	@bench/vorlane-gen-vs-uic.sh $(BUILD_DIR)

# Redraws the About box's picture, then rewrites the library's and the add-ons'
# dialog forms in the source tree; the build only compiles what is checked in.
forms: configure
	cmake --build $(BUILD_DIR) --target make-about-picture make-forms -j $(JOBS)
	$(BUILD_DIR)/tools/make-about-picture/make-about-picture $(CURDIR)/tools/make-forms/AboutPicture.png
	$(BUILD_DIR)/tools/make-forms/make-forms $(CURDIR)

install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# Takes away what an install put into PREFIX, by the record it left there.
uninstall: $(BUILD_DIR)/build.ninja
	cmake -DVORLANE_LAYOUT=$(BUILD_DIR)/InstallLayout.cmake -DPREFIX=$(PREFIX) -P cmake/Uninstall.cmake

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(TSAN_DIR)
