# The two set-up commands: `make run` and `make test`.
#   make run    builds the program and what it reads at run time, then starts it
#   make test   builds the tests (and the program they drive) and runs them
#   make bench  builds the benchmarks and runs them
# JOBS=n sets how many compilations run at once (default: every core).
BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: deps deps-pruebas configure program build run test bench clean

deps:
	@bash scripts/install-deps

# The tests also need the outside readers of the exported files.
deps-pruebas:
	@bash scripts/install-deps --pruebas

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

# The program alone: no test or benchmark is compiled.
program: configure
	@cmake --build $(BUILD) -j $(JOBS) --target orv-miravel

# Everything (program, tests, benchmarks).
build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: program
	$(BUILD)/bin/orv-miravel

test: deps-pruebas configure
	@cmake --build $(BUILD) -j $(JOBS) --target orv_pruebas_todas
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: deps-pruebas configure
	@cmake --build $(BUILD) -j $(JOBS) --target orv_bancos_todos
	@for b in $(BUILD)/bench/*; do [ -f "$$b" ] && [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD)
