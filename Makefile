# make run: install what is missing, build, start Velmora.
# make test: install what is missing, build, run every test (display tests under Xvfb).
SHELL := /bin/bash
BUILD ?= build
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
SANITIZE_BUILD ?= build-sanitize
# Extra GoogleTest flags for make sanitize, e.g. "--gtest_shuffle --gtest_repeat=2".
SANITIZE_ARGS ?=
SANITIZE_TESTS := test_platform test_settings test_document test_tdml test_view test_dialogs test_shell
TSAN_BUILD ?= build-tsan
# One libFuzzer target per file under fuzz/.
FUZZ_TARGETS := $(patsubst fuzz/%.cpp,fuzz_%,$(wildcard fuzz/*.cpp))
JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
PACKAGES := build-essential cmake ninja-build ccache pkg-config libwxgtk3.2-dev \
	googletest libgtest-dev libgmock-dev libbenchmark-dev libcurl4-openssl-dev \
	libcups2-dev poppler-utils libxtst-dev xvfb xauth xfonts-base fonts-dejavu-core fonts-liberation2 libxml2-utils clang libclang-rt-14-dev \
	locales libpng-dev xclip imagemagick libgtk-3-dev desktop-file-utils xdotool optipng openbox
# The peers the benchmarks measure beside ours: only make bench installs them.
BENCH_PACKAGES := gtkwave
PEER_TOOLS = $(BUILD)/bench/peer-tools
CMAKE_FLAGS ?=

.PHONY: deps bench-deps configure build run test fuzz sanitize tsan bench clean help-pictures

# The Debian packages of $(1) not installed yet, installed.
define install_missing
	@missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))
	@# A locale with a decimal comma, for the tests that numbers ignore the user's locale.
	@locale -a 2>/dev/null | grep -qix 'de_DE.utf8' || { \
	  $(SUDO) sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen && $(SUDO) locale-gen; }

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display: starting Velmora under Xvfb"; GDK_BACKEND=x11 xvfb-run -a $(BUILD)/shell/velmora $(ARGS); \
	else $(BUILD)/shell/velmora $(ARGS); fi

test: build
	GDK_BACKEND=x11 xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# libFuzzer targets under AddressSanitizer and UndefinedBehaviorSanitizer, assertions on, each run
# FUZZ_SECONDS, side by side (one per core, JOBS at most), each its own log printed in turn.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DVELMORA_GUI=OFF -DVELMORA_TESTS=OFF \
	  -DVELMORA_BENCH=OFF -DVELMORA_FUZZ=ON -DVELMORA_SANITIZE=ON -DVELMORA_ASSERTS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)
	@runs=(); for name in $(FUZZ_TARGETS); do \
	  f=$(FUZZ_BUILD)/fuzz/$$name; corpus=fuzz/corpus/$${name#fuzz_}; \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
	  runs+=("$$name=$$f -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 -timeout=10 $(FUZZ_BUILD)/corpus/$$name $$( [ -d $$corpus ] && echo $$corpus )"); \
	done; \
	tools/run_apart.sh $(JOBS) $(FUZZ_BUILD)/logs fuzz "$${runs[@]}"

# Configures build folder $(1) with clang and the flags $(2), optimised with assertions on, builds
# the display-free test programs and the targets $(5), runs each test program whole in one process
# with the environment $(3), and the runs NAME=COMMAND $(6), side by side (JOBS at most), then names
# those that failed ($(4): what the closing line calls the run).
define sanitized_tests
	CC=clang CXX=clang++ cmake -S . -B $(1) -G Ninja -DVELMORA_BENCH=OFF \
	  $(2) -DVELMORA_ASSERTS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(1) -j $(JOBS) --target $(SANITIZE_TESTS) $(5)
	@tools/run_apart.sh $(JOBS) $(1)/logs $(4) \
	  $(foreach t,$(SANITIZE_TESTS),"$(t)=cd $(1)/tests && $(3) ./$(t) --gtest_brief=1 $(SANITIZE_ARGS)") $(6)
endef

# The display-free test programs under AddressSanitizer (with its leak check) and
# UndefinedBehaviorSanitizer (clang, as the fuzz targets), optimised but with their assertions on,
# each run whole in one process; every program runs, then those that failed are named. The
# program is built so too and driven through its menus' keys on a display of its own
# (test_program_keys), so that a fault of the window code fails the run; the toolkit keeps what it
# allocates to the end, so there the leak check is off.
SANITIZE_ENV := UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
sanitize: deps
	$(call sanitized_tests,$(SANITIZE_BUILD),-DVELMORA_SANITIZE=ON -DVELMORA_GUI=ON,ASAN_OPTIONS=detect_leaks=1 $(SANITIZE_ENV),sanitize,\
	  velmora test_program_keys,\
	  "test_program_keys=cd $(SANITIZE_BUILD)/tests && ASAN_OPTIONS=detect_leaks=0 $(SANITIZE_ENV) GDK_BACKEND=x11 \
	    xvfb-run -a -s '-screen 0 1600x1000x24 -noreset' ./test_program_keys --gtest_brief=1 $(SANITIZE_ARGS)")

# The same programs under ThreadSanitizer (clang), optimised with their assertions on: the threads
# of the PNG writer, the large-page helpers and the update fetch. The tests that steer operator new
# are skipped there (they say so): the sanitizer's own cannot be replaced.
tsan: deps
	$(call sanitized_tests,$(TSAN_BUILD),-DVELMORA_TSAN=ON -DVELMORA_GUI=OFF,TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1,tsan)

# The help pages' pictures, taken from the program running on the examples under Xvfb.
help-pictures: build
	tools/help_pictures.sh $(BUILD)

bench-deps: deps
	$(call install_missing,$(BENCH_PACKAGES))
	@# npm comes with Node.js, from whichever package brought it.
	@[ -x $(PEER_TOOLS)/node_modules/.bin/wavedrom-cli ] || \
	  npm install --prefix $(PEER_TOOLS) --no-audit --no-fund wavedrom-cli@3.2.0 || \
	  echo "wavedrom-cli@3.2.0 could not be installed (npm missing or unreachable): BM_PeerToolSvgLarge says it was skipped"

# Benchmarks of the window side paint real pixels on a display: they run under Xvfb.
bench: build bench-deps
	@display=" $$(tr ';' ' ' < $(BUILD)/bench/display_benchmarks 2>/dev/null) "; \
	for b in $(BUILD)/bench/bench_*; do \
	  [ -x "$$b" ] || continue; name=$$(basename $$b); \
	  if [[ "$$display" == *" $${name#bench_} "* ]]; then \
	    GDK_BACKEND=x11 xvfb-run -a -s "-screen 0 1920x1200x24" $$b; \
	  else $$b; fi; \
	done

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) $(SANITIZE_BUILD) $(TSAN_BUILD)
