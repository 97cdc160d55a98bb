# The steps of ./scripts/test.sh, each with the steps it waits for. make runs at once every step
# whose prerequisites are done, and the builds' own makes take their jobs from its pool (make -jN,
# the recipes marked '+'), so that the machine stays busy without more compilers than cores. Each
# step's output goes to build-logs/<step>.log (scripts/test-step.sh).
# To add a step: a target that runs its command through $(STEP), its prerequisites, and its name
# in `all`.
SHELL := /bin/bash
STEP := scripts/test-step.sh
JOBS ?= $(shell nproc)
WERROR := -DMAKECOVER_WERROR=ON
FUZZERS := $(basename $(notdir $(wildcard fuzz/*_fuzz.cpp)))
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
                 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
                 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The step that waits longest comes first, so that it starts first.
all: windows lintian test-plain test-asan test-release valgrind install hylafax-server hylafax-call \
     mgetty-faxspool efax \
     $(FUZZERS:%=fuzz-%) format
.PHONY: all deps lintian windows test-plain test-asan test-release valgrind install hylafax-server \
        hylafax-call mgetty-faxspool efax \
        format \
        $(FUZZERS:%=fuzz-%) \
        build-plain build-asan build-release build-fuzz build-windows

# The machine's set-up, before any other step: the packages, the locales the tests run under and a
# booted Wine prefix (scripts/deps.sh). Every step waits for it, so that none relies on what
# another step prepared.
deps:
	@$(STEP) $@ scripts/deps.sh
build-plain build-asan build-release build-fuzz build-windows: deps
windows lintian format test-plain test-asan test-release valgrind install hylafax-server \
  hylafax-call mgetty-faxspool efax $(FUZZERS:%=fuzz-%): deps

# $(call configure_and_build,DIR,CMAKE OPTIONS): configures the tree DIR and builds it.
configure_and_build = sh -c 'cmake -S . -B $(1) $(2) >/dev/null && cmake --build $(1)'
# $(call run_tests,DIR): every test of the tree DIR, with HylaFAX's tiffcheck where it can be had.
NO_TIFFCHECK := echo "(the Class F pages are not checked with tiffcheck)"
run_tests = sh -c '{ scripts/fetch-tiffcheck.sh $(1) || $(NO_TIFFCHECK); } && \
  ctest --test-dir $(1) --output-on-failure --no-tests=error -j$(JOBS)'

# The plain build, the build with AddressSanitizer and UndefinedBehaviorSanitizer, and an
# optimised build (whose compiler warns of more). The plain build and the two longest builds
# start at once; the fuzz and cross builds follow the plain build (order only: '|'), so that the
# steps that wait for it (the Windows tests, valgrind, the plain tests) start early.
build-plain:
	+@$(STEP) $@ $(call configure_and_build,build,-DCMAKE_BUILD_TYPE=Debug $(WERROR))
build-fuzz build-windows: | build-plain
build-asan:
	+@$(STEP) $@ $(call configure_and_build,build-asan,-DCMAKE_BUILD_TYPE=Debug \
	  -DMAKECOVER_SANITIZE=ON $(WERROR))
build-release:
	+@$(STEP) $@ $(call configure_and_build,build-release,-DCMAKE_BUILD_TYPE=Release $(WERROR))
test-plain: build-plain
	@$(STEP) $@ $(call run_tests,build)
test-asan: build-asan
	@$(STEP) $@ env $(SANITIZER_ENV) $(call run_tests,build-asan)
test-release: build-release
	@$(STEP) $@ $(call run_tests,build-release)

# The plain build installed into a folder and run from there; then makecover-faxcover run by a
# real HylaFAX server.
install: build-plain
	@$(STEP) $@ tests/install/install_test.sh build
hylafax-server: install
	@$(STEP) $@ tests/hylafax/server_test.sh build
# A real fax call: HylaFAX's faxsend sends makecover-faxcover's cover over two iaxmodem software
# modems on 127.0.0.1 to a second HylaFAX's faxgetty (after the server step: both use /dev/log).
hylafax-call: install hylafax-server
	@$(STEP) $@ tests/hylafax/call_test.sh build
# mgetty's faxspool queues the cover makecover-faxcover makes as its make.coverpg.
mgetty-faxspool: install
	@$(STEP) $@ tests/mgetty/faxspool_test.sh build
# efax's efix reads the tiff-g3 page, and efax sends it over the two software modems (after the
# HylaFAX call, whose modems' ports and pty names are its own, so that the calls do not overlap).
efax: install hylafax-call
	@$(STEP) $@ tests/efax/efax_test.sh build

# The Debian package of the optimised build (packaging/debian/build-deb.sh), held to lintian: no
# error and no warning (the static copies of the libraries named in Built-Using are the
# package's documented overrides).
lintian: build-release
	@$(STEP) $@ sh -c 'deb=$$(packaging/debian/build-deb.sh build-release) && \
	  lintian --fail-on error,warning --pedantic "$$deb"'

# A full job of the plain build in every page format under valgrind's memcheck.
valgrind: build-plain
	@$(STEP) $@ scripts/valgrind.sh build

# The fuzz harnesses (clang), a short run each.
build-fuzz:
	+@$(STEP) $@ $(call configure_and_build,build-fuzz,-DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DMAKECOVER_FUZZ=ON \
	  -DBUILD_TESTING=OFF $(WERROR))
$(FUZZERS:%=fuzz-%): fuzz-%: build-fuzz
	@$(STEP) $@ scripts/fuzz-run.sh $*

# The Windows build, then its tests under Wine; its conformance probe is compared with the plain
# build's.
build-windows:
	+@$(STEP) $@ scripts/test-windows.sh --build-only
windows: build-windows build-plain
	+@$(STEP) $@ scripts/test-windows.sh

# Every tracked C++ source and header as .clang-format lays it out: a file that clang-format would
# change fails the step, each such file named with a line it would change (`clang-format -i FILE`
# mends it).
format:
	@$(STEP) $@ sh -c 'git ls-files -z "*.cpp" "*.h" | xargs -0 clang-format --dry-run --Werror'
