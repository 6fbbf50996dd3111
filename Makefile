# The two set-up commands: `make play` and `make test`. Beside them:
# `make check` (the quick loop: unit and scenario tests alone), `make web`,
# `make windows`, `make fuzz`, `make soak`, `make bench`, `make install`,
# `make package` and `make screenshots`.
# NO_DEPS=1 skips the Debian installer before every target, for a machine
# that is not Debian or whose packages are installed by other means.
# Paths are quoted in every command, so PREFIX and DESTDIR may hold blanks;
# the build directories are make targets and must not.
BUILD ?= build
ifeq ($(NO_DEPS),1)
DEPS_SCRIPT := true
else
DEPS_SCRIPT := ./tools/install-deps.sh
endif
SANITIZED_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 180
SOAK_KEYS ?= 1000000
PREFIX ?= /usr/local
WEB_BUILD ?= build-web
WINDOWS_BUILD ?= build-windows

# Any sanitizer report ends the test that made it, and so fails the run.
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
                 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: deps-play deps-web deps-windows deps-package deps-test game play build check test \
        test-sanitized web windows fuzz soak bench installable install package screenshots clean \
        format

# Before every build: the installer asks dpkg whether each package that
# purpose needs is installed (one quick query) and installs only what is
# missing: play (the compiler, the build, SDL2, FreeType, PNG, the fonts), web,
# windows and package (each that and theirs), test (everything).
deps-play deps-web deps-windows deps-package deps-test:
	@"$(DEPS_SCRIPT)" $(@:deps-%=%)

# $(call configure,SETTING...): BUILD configured, with each SETTING
# (NAME:BOOL=ON or =OFF) in its cache. One configure knows the program, the
# page and the Windows program: the page is built by the target `web` into
# WEB_BUILD with emscripten's toolchain, the Windows program by the target
# `windows` into WINDOWS_BUILD with MinGW-w64's; Debian's paths (fonts,
# emscripten, Chromium) are cache variables of CMakeLists.txt. A build configured here for the first time has no tests,
# benchmarks or measurement tools, which playing, the page, installing and the
# package do not need, unless a SETTING asks for them; a build configured
# again keeps all else as it was (quick: nothing built so far is out of date).
configure = if [ ! -f "$(BUILD)/build.ninja" ]; then \
	  cmake -S . -B "$(BUILD)" -G Ninja -DWEB_BUILD="$(abspath $(WEB_BUILD))" \
	    -DWINDOWS_BUILD="$(abspath $(WINDOWS_BUILD))" \
	    -DDUSK_TESTS:BOOL=OFF $(addprefix -D,$(1)); \
	else stale=; for setting in $(1); do \
	    grep -qsx "$$setting" "$(BUILD)/CMakeCache.txt" || stale=yes; done; \
	  if [ -n "$$stale" ]; then cmake -S . -B "$(BUILD)" $(addprefix -D,$(1)); fi; fi

# The game and its picture files, and nothing else.
game: deps-play
	@$(call configure)
	cmake --build "$(BUILD)" --target dusk-keepers gfx-files

play: game
	cd "$(BUILD)" && ./dusk-keepers

# Everything: the game, the tools, the tests, the benchmarks and the page's build.
build: deps-test
	@$(call configure,DUSK_TESTS:BOOL=ON DUSK_WEB:BOOL=ON DUSK_WINDOWS:BOOL=ON)
	cmake --build "$(BUILD)"

# The edit-and-test loop: the program, the unit and scenario tests and the
# layer rules, built and run in the plain build only; no page, no Windows
# program, no real window, browser, Wine, install or sanitized build.
check: deps-test
	@$(call configure,DUSK_TESTS:BOOL=ON)
	cmake --build "$(BUILD)"
	cd "$(BUILD)" && ctest --output-on-failure -j$$(nproc) -LE 'e2e|web|wine|install|docs'

test: build web windows
	cd "$(BUILD)" && ctest --output-on-failure -j$$(nproc)
	@$(MAKE) --no-print-directory test-sanitized

# The whole game as one page, build-web/dusk-keepers.html, compiled with
# emscripten from the same sources; it reuses the native build's glyph tables
# and picture files.
web: deps-web
	@$(call configure,DUSK_WEB:BOOL=ON)
	cmake --build "$(BUILD)" --target web

# The Windows program, build-windows/dusk-keepers.exe, and the zip for Windows
# players beside it, cross-built with MinGW-w64 from the same sources; it
# reuses the native build's glyph tables, picture files and icon renderer.
windows: deps-windows
	@$(call configure,DUSK_WINDOWS:BOOL=ON)
	cmake --build "$(BUILD)" --target windows

# The unit and scenario tests once more, every target built with the address
# and undefined-behaviour sanitizers. The tests of the real window (label e2e)
# run in the plain build only. -O1 with line tables only and no benchmarks
# halve the build's time; the reports still name file and line.
$(SANITIZED_BUILD)/build.ninja: CMakeLists.txt | deps-test
	cmake -S . -B "$(SANITIZED_BUILD)" -G Ninja -DDUSK_SANITIZE=ON \
	  -DCMAKE_BUILD_TYPE=Sanitize -DCMAKE_CXX_FLAGS_SANITIZE="-O1 -g1" \
	  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DDUSK_WEB=OFF -DDUSK_WINDOWS=OFF

test-sanitized: $(SANITIZED_BUILD)/build.ninja
	cmake --build "$(SANITIZED_BUILD)"
	cd "$(SANITIZED_BUILD)" && $(SANITIZER_ENV) ctest --output-on-failure -j$$(nproc) -LE e2e

# Each fuzz target for FUZZ_SECONDS (clang's libFuzzer, sanitizers on).
$(FUZZ_BUILD)/build.ninja: CMakeLists.txt fuzz/CMakeLists.txt | deps-test
	cmake -S . -B "$(FUZZ_BUILD)" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
	  -DDUSK_SANITIZE=ON -DDUSK_FUZZ=ON -DDUSK_WEB=OFF -DDUSK_WINDOWS=OFF

fuzz: $(FUZZ_BUILD)/build.ninja
	cmake --build "$(FUZZ_BUILD)" --target fuzz-targets
	fuzz/run_fuzzers.sh "$(FUZZ_BUILD)" "$(FUZZ_SECONDS)"

# The soak test at full size: SOAK_KEYS random keys across whole games.
soak: build
	cd "$(BUILD)" && SOAK_KEYS="$(SOAK_KEYS)" ./soak_test

bench: build
	bench/run_benchmarks.sh "$(BUILD)"

# The game, its picture files and icons, and what else the build makes.
installable: deps-play
	@$(call configure)
	cmake --build "$(BUILD)"

# Into PREFIX, the program stripped (DESTDIR is honoured for staging).
install: installable
	cmake --install "$(BUILD)" --prefix "$(PREFIX)" --strip

# The Debian package, $(BUILD)/dusk-keepers_<version>_<arch>.deb, then lintian's
# verdict on it (errors fail; the warnings left are listed in the README).
package: deps-package installable
	@deb=$$(packaging/build_deb.sh "$(BUILD)" "$(BUILD)") && echo "$$deb" && \
	  lintian --fail-on error "$$deb"

# The README's pictures (docs/screenshots/), taken from the real game in three
# windows under Xvfb at once; two or three minutes.
screenshots: build
	python3 tools/screenshots.py "$(BUILD)" docs/screenshots

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf "$(BUILD)" "$(SANITIZED_BUILD)" "$(FUZZ_BUILD)" "$(WEB_BUILD)" "$(WINDOWS_BUILD)"
