# Convenience wrappers: `make run` builds and starts the program in its folder; `make test` runs every test;
# `make sanitize` builds with AddressSanitizer and UndefinedBehaviorSanitizer in its own folder and runs
# every test there. One run is the result: a test that fails fails the target.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench sanitize clean

deps:
	@scripts/install-deps

configure: deps
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/VORKAL && ./VORKAL

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Leaks inside Qt's own libraries that our code cannot free are listed, each with its reason, in
# scripts/lsan.supp.
sanitize: deps
	@test -f $(SANITIZE_BUILD)/build.ninja || cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORKAL_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	  ctest --output-on-failure -j $(JOBS)

# Every benchmark prints its figures and one GOAL line per goal (bench/goal.h), each ratio the median over
# pairs of back-to-back runs of the measured work and its reference (bench/paired.h); the run ends with the
# table of those goals, and fails when a benchmark fails or a goal is missed. The output is kept in
# $(BUILD)/bench/last-run.txt.
BENCH_LOG = $(BUILD)/bench/last-run.txt
bench: SHELL := /bin/bash
bench: .SHELLFLAGS := -o pipefail -c
bench: build
	@rm -f $(BENCH_LOG)
	$(BUILD)/bench/db_bench | tee -a $(BENCH_LOG)
	$(BUILD)/bench/windows_bench | tee -a $(BENCH_LOG)
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/print_bench | tee -a $(BENCH_LOG)
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/annual_bench | tee -a $(BENCH_LOG)
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/diskette_bench | tee -a $(BENCH_LOG)
	$(BUILD)/bench/import_bench | tee -a $(BENCH_LOG)
	$(BUILD)/bench/import_anterior_bench | tee -a $(BENCH_LOG)
	$(BUILD)/bench/update_bench | tee -a $(BENCH_LOG)
	@scripts/bench-goals $(BENCH_LOG)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
