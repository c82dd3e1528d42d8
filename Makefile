# The README's commands: `make run` runs the game, `make test` builds and passes every test.
JOBS ?= $(shell nproc)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
# `override` appends even to a CMAKE_FLAGS given on the command line, so
# `make test SANITIZE=1 CMAKE_FLAGS=...` still builds with the sanitizers.
ifeq ($(SANITIZE),1)
BUILD ?= build-asan
# -O1 keeps asserts and every sanitizer check, and runs the game's long
# tests several times faster than -O0.
override CMAKE_FLAGS += -DCMAKE_BUILD_TYPE=Debug -DZIVUZO_SANITIZE=ON -DZIVUZO_UNITY=OFF \
  "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" "-DCMAKE_C_FLAGS_DEBUG=-g -O1"
else
BUILD ?= build
override CMAKE_FLAGS += -DCMAKE_BUILD_TYPE=RelWithDebInfo
endif

.PHONY: all deps configure build test run bench soak fuzz clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) $(GENERATOR) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Every test under SDL's offscreen driver; then, where Xvfb is installed, the
# window tests (label "window") again in a real X window. The game's window
# tests (label "game_window") start their own Xvfb server in both passes, so
# the second pass leaves them out.
# JOBS tests compute at a time (a "cpu" slot each); beside them up to JOBS
# game window tests, which mostly wait on the real program's frame clock,
# take a "display" slot each (cmake/zivuzo.cmake).
test: build
	@printf '{"version":{"major":1,"minor":0},"local":[{"cpu":[{"id":"0","slots":%s}],"display":[{"id":"0","slots":%s}]}]}\n' \
	  $(JOBS) $(JOBS) > $(BUILD)/test_resources.json
	@cd $(BUILD) && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ctest --output-on-failure -j $$(( 2 * $(JOBS) )) \
	  --resource-spec-file test_resources.json
	@if command -v xvfb-run >/dev/null 2>&1; then echo "make test: window tests under Xvfb"; \
	  cd $(BUILD) && SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24 -noreset" \
	    ctest -L window -LE game_window --output-on-failure; \
	else echo "make test: no Xvfb here, window tests ran offscreen only"; fi

# Opens the game's window; with no display to show it on, SDL's offscreen
# driver stands in. Closing the window (or Ctrl-C) ends the run.
run: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY$$SDL_VIDEODRIVER" ]; then export SDL_VIDEODRIVER=offscreen; \
	  echo "make run: no display, running offscreen (Ctrl-C ends it)"; fi; $(BUILD)/zivuzo

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

# An hour of frames of scripted play through every room (not part of `make
# test`), a new seed each cycle: fails when memory grows after the first
# cycle, a frame stalls past 100 ms, a planet's route fails or a random
# string of tools (the cycle's seed) leaves the hero stuck, in a solid or
# outside the room. SOAK_FRAMES shortens it; the figures go to $(BUILD)/soak.txt.
SOAK_FRAMES ?= 216000
soak: build
	@cmake --build $(BUILD) -j $(JOBS) --target game_soak
	@SDL_VIDEODRIVER=$${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=$${SDL_AUDIODRIVER:-dummy} \
	  $(BUILD)/tests/game/soak/game_soak --frames $(SOAK_FRAMES) --report $(BUILD)/soak.txt

# Runs every fuzz target for FUZZ_SECONDS each (clang with libFuzzer). New
# inputs go to build-fuzz/corpus/; crashes to build-fuzz/crash-*: copy each into
# tests/fuzz/corpus/<target>/ together with its fix.
FUZZ_SECONDS ?= 60
fuzz: deps
	@command -v clang++ >/dev/null || { echo "make fuzz needs clang (apt-get install clang libclang-rt-14-dev)"; exit 1; }
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIVUZO_FUZZ=ON -DZIVUZO_BENCH=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS)
	@for f in build-fuzz/tests/fuzz/fuzz_*; do n=$${f##*/fuzz_}; mkdir -p build-fuzz/corpus/$$n; \
	  echo "== fuzz $$n"; $$f -max_total_time=$(FUZZ_SECONDS) -artifact_prefix=build-fuzz/crash-$$n- build-fuzz/corpus/$$n tests/fuzz/corpus/$$n || exit 1; done

clean:
	rm -rf build build-asan build-fuzz
