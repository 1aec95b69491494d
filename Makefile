# The front door: `make play` and `make test`. Everything else is CMake.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=

.PHONY: play install uninstall package test web web-files golden fuzz bench glyphs atlas facts format clean

play:
	@scripts/install-deps.sh play
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	cd data && ../build/release/zarv $(ARGS)

# Installs the release build under PREFIX (and DESTDIR, for staging); the list
# of what went where is kept for `make uninstall`.
PREFIX ?= /usr/local
install:
	@scripts/install-deps.sh play
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"
	cp build/release/install_manifest.txt build/release/installed-files.txt

uninstall:
	@test -f build/release/installed-files.txt || { echo "Nothing installed from this build." >&2; exit 1; }
	dist/uninstall.sh build/release/installed-files.txt
	rm build/release/installed-files.txt

# The Debian package of the release build, in build/release/.
package:
	@scripts/install-deps.sh package
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	cd build/release && cpack -G DEB

# Every test under the sanitizers (clang), then once more built with GCC.
test:
	@scripts/install-deps.sh test
	cmake --preset sanitize >/dev/null
	cmake --build --preset sanitize -j $(JOBS)
	@$(MAKE) --no-print-directory web-files
	ctest --preset sanitize -j $(JOBS)
	cmake --preset gcc >/dev/null
	cmake --build --preset gcc -j $(JOBS)
	ctest --preset gcc -j $(JOBS)

# The browser build: the folder build/web/ for any static server, with
# index.html (the code, the WebAssembly module and the data in one file, which
# also plays opened from the disk), its manifest, icons and service worker.
# CMake builds it in build/web-build/. Debian's emscripten finds its
# JavaScript parts through NODE_PATH.
web:
	@scripts/install-deps.sh web
	@$(MAKE) --no-print-directory web-files

WEB_ENV = NODE_PATH=/usr/share/nodejs
web-files:
	@command -v emcmake >/dev/null || { echo "emscripten is not installed: make web installs it" >&2; exit 1; }
	$(WEB_ENV) emcmake cmake -S . -B build/web-build -DCMAKE_BUILD_TYPE=MinSizeRel \
		-DCMAKE_CXX_FLAGS_MINSIZEREL="-Oz -DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS=-Oz -DZARV_TESTS=OFF \
		-DZARV_PAGE_DIR=$(CURDIR)/build/web >/dev/null
	$(WEB_ENV) cmake --build build/web-build -j $(JOBS)
	@tools/web/check_page.sh build/web/index.html
	@echo "built build/web/"

# Writes the expected screens of the golden scenes anew (tests/golden/), after
# an intended change; review them with git diff before committing.
golden:
	@scripts/install-deps.sh test
	cmake --preset sanitize >/dev/null
	cmake --build --preset sanitize -j $(JOBS) --target e2e_tests
	ZARV_GOLDEN_UPDATE=1 build/sanitize/tests/e2e_tests --gtest_filter='Scenes/GoldenScene.*'

# A longer fuzz run of every target (FUZZ_SECONDS each).
FUZZ_SECONDS ?= 300
fuzz:
	@scripts/install-deps.sh test
	cmake --preset sanitize >/dev/null
	cmake --build --preset sanitize -j $(JOBS)
	tests/fuzz/run-all.sh build/sanitize $(FUZZ_SECONDS)

bench:
	@scripts/install-deps.sh bench
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS)
	tests/bench/run.sh build/bench
	/usr/bin/python3 tests/bench/window_measure.py build/bench/zarv data
	@$(MAKE) --no-print-directory web-files
	node tests/web/measure_idle.mjs $(CURDIR)/build/web/index.html
	node tests/web/measure_load.mjs $(CURDIR)/build/web

# Regenerates the glyph table from the VGA console fonts of console-setup-linux:
# FullGreek-VGA16 holds nearly all of code page 437, Uni2-VGA16 the rest.
CONSOLE_FONTS = /usr/share/consolefonts
glyphs:
	@scripts/install-deps.sh glyphs
	python3 tools/font/make_glyphs.py src/platform/font_glyphs.cpp \
		$(CONSOLE_FONTS)/FullGreek-VGA16.psf.gz $(CONSOLE_FONTS)/Uni2-VGA16.psf.gz

# Regenerates the maps and place files in data/ from open geodata.
atlas:
	tools/atlas/make-atlas.sh data

# Writes the quiz's facts (src/quiz_facts.json) out for the program and the
# page, after a change to them.
facts:
	python3 tools/make_facts.py

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
