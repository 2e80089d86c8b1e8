# Set-up, build, play and test on a fresh Debian 12 machine.
#   make run     install what the game needs, build the game alone, play it
#   make check   the quick check: the desktop game and its C++ tests, run
#   make test    install everything, build everything, run every test
#   make format  format the C++ and the JavaScript as the checks want them
# Each is safe to run again: packages are only installed when missing and
# the build is incremental. The build trees are the presets of
# CMakePresets.json (desktop, asan, fuzz, web, windows), so plain cmake
# makes the same ones.

BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# What the game itself needs to be built and played (make run).
PACKAGES_GAME := build-essential cmake pkg-config \
	libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev \
	gettext python3 \
	fonts-ipafont-gothic fonts-dejavu-core fonts-noto-cjk fonts-noto-core

# What make check needs beside the game: the C++ tests and the windows,
# packages and fonts they look at, and the translators' checks (pofilter,
# hunspell with a dictionary for each language in Latin letters). No cross
# compiler, no browser.
PACKAGES_CHECK = $(PACKAGES_GAME) \
	libgtest-dev libmpg123-dev \
	xvfb xauth xdotool x11-utils imagemagick openbox desktop-file-utils \
	python3-fonttools python3-brotli python3-pil \
	translate-toolkit hunspell hunspell-en-us hunspell-es hunspell-pt-br hunspell-de-de hunspell-fr \
	$(PACKAGES_DISTRO)

# The formatters and the scripts' checker (make format, make format-check);
# the JavaScript formatter comes pinned from npm (tools/format), run by a
# Node.js found as a command, as for the browser tests.
PACKAGES_FORMAT := clang-format shellcheck

# Everything the builds, the tests and the benchmarks need, from Debian.
# Expanded when used ("="), so that the lists below it count.
PACKAGES = $(PACKAGES_CHECK) \
	$(PACKAGES_FORMAT) \
	libbenchmark-dev \
	clang libclang-rt-14-dev \
	$(PACKAGES_WEBTEST) \
	$(PACKAGES_DISTRO) \
	$(PACKAGES_WEB) \
	$(PACKAGES_MUSIC) \
	$(PACKAGES_WINDOWS) \
	$(PACKAGES_LINUX)

# The web font subsets (fontTools, written as WOFF2 through brotli) and the
# browser tests in three engines: Chromium (driven by playwright-core from
# npm), Firefox ESR (puppeteer-core, over WebDriver BiDi) and WebKitGTK
# (WebKitWebDriver with its MiniBrowser, under Xvfb); Firefox and WebKit play
# their sound into a PulseAudio null sink; the Nu HTML checker (npm's
# vnu-jar) runs on Debian's Java. Node.js and npm are looked for as commands
# by test-web instead: a machine may have them from elsewhere than Debian.
PACKAGES_WEBTEST := python3-fonttools python3-brotli chromium firefox-esr webkit2gtk-driver pulseaudio \
	default-jre-headless

# The package's checks: versioned Depends (dpkg-shlibdeps), lintian, the
# AppStream validator and the manual page's rendering.
PACKAGES_DISTRO := dpkg-dev lintian appstream man-db

# The browser build: Debian's emscripten, whose link step needs the acorn
# module of Debian's Node.js; esbuild bundles the page's modules into one
# file; webp's cwebp makes the denser sets' PNGs lossless WebPs (about half
# the bytes, the same pixels); python3 serves the site for make web-run.
PACKAGES_WEB := emscripten node-acorn esbuild webp python3

.PHONY: web web-run test-web bench-web web-test-tools

# The music loop test decodes the MP3s with libmpg123, SDL2_mixer's decoder.
PACKAGES_MUSIC := libmpg123-dev

# The Windows build (make windows) and its test under Wine; icoutils lists
# and unpacks the exe's resources (wrestool, icotool).
PACKAGES_WINDOWS := g++-mingw-w64-x86-64-posix dpkg-dev wine64 binutils-mingw-w64-x86-64 icoutils

# The portable Linux build (make linux) and its test in clean Debian roots:
# mmdebstrap makes the roots, from Debian's own mirror; the test plays the
# game under Xvfb into a PulseAudio null sink of its own and records it
# (parec).
PACKAGES_LINUX := mmdebstrap binutils pulseaudio pulseaudio-utils xvfb xauth xdotool imagemagick

.PHONY: deps deps-game deps-check check format format-check format-tools build run test linux test-linux test-versions dist check-reproducible test-sanitized fuzz assets screenshots package bench clean windows test-windows test-any-folder

# Installs those of the packages named in $(1) that are missing.
define install_missing
	@missing=$$(for p in $(1); do \
	  dpkg-query -W -f='$${db:Status-Status}' $$p 2>/dev/null | grep -qx installed || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "deps: installing" $$missing; \
	  $(SUDO) apt-get -o DPkg::Lock::Timeout=600 update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends $$missing; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

deps-game:
	$(call install_missing,$(PACKAGES_GAME))

deps-check:
	$(call install_missing,$(PACKAGES_CHECK))

build: deps
	cmake --preset desktop -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS)

# A player's command: the game alone, built in a tree configured without the
# tests where there is none yet (so their packages are not needed); a tree
# that make test configured keeps its tests.
run: deps-game
	[ -f $(BUILD)/CMakeCache.txt ] || cmake --preset desktop -B $(BUILD) -DOLVEND_BUILD_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS) --target olvend
	cd assets && ../$(BUILD)/src/olvend

# The quick check for a change to the game: the desktop game, the tools and
# the C++ tests, built and run; a few minutes from a fresh clone.
check: deps-check
	cmake --preset desktop -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The sources as the formatters want them: C++ (clang-format, .clang-format)
# and JavaScript (prettier, .prettierrc.json); make format-check also has
# shellcheck read every shell script (.shellcheckrc).
CXX_SOURCES = $(shell git ls-files '*.cpp' '*.h' '*.hpp')
JS_SOURCES = $(shell git ls-files '*.js' '*.mjs' | grep -v -x -F -f .prettierignore)
SHELL_SCRIPTS = $(shell git ls-files '*.sh') .ci/run
PRETTIER := tools/format/node_modules/.bin/prettier
format-tools:
	$(call install_missing,$(PACKAGES_FORMAT))
	@command -v node >/dev/null && command -v npm >/dev/null || \
	  (DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
	    --no-install-recommends nodejs npm)
	@[ tools/format/node_modules/.package-lock.json -nt tools/format/package-lock.json ] || \
	  (cd tools/format && npm ci --no-audit --no-fund)

format: format-tools
	@clang-format -i $(CXX_SOURCES)
	@$(PRETTIER) --write --log-level warn $(JS_SOURCES)

format-check: format-tools
	@clang-format --dry-run -Werror $(CXX_SOURCES)
	@$(PRETTIER) --check --log-level warn $(JS_SOURCES)
	@shellcheck $(SHELL_SCRIPTS)
	@echo "format-check: the C++, the JavaScript and the shell scripts are clean"

# The formatting, the suite, then the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then a minute of fuzzing.
test: build
	$(MAKE) --no-print-directory format-check
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory test-windows
	$(MAKE) --no-print-directory test-linux
	$(MAKE) --no-print-directory test-linux-arm64
	$(MAKE) --no-print-directory test-sanitized
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=60
	$(MAKE) --no-print-directory test-web
	$(MAKE) --no-print-directory test-versions
	$(MAKE) --no-print-directory test-any-folder

# The desktop game and the web site built from a copy of the tree in a
# folder whose path has spaces and non-ASCII letters (tests/any_folder.sh).
test-any-folder: deps
	JOBS=$(JOBS) bash tests/any_folder.sh .

# The random-play test plays a million frames here instead of ten: the
# sanitizers make each frame many times slower, and ten million are played
# by the plain build.
test-sanitized: deps
	cmake --preset asan
	cmake --build build-asan -j $(JOBS)
	OLVEND_RANDOM_FRAMES=1000000 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS='suppressions="$(CURDIR)/tests/lsan.supp"' \
	  ctest --test-dir build-asan --output-on-failure -j $(JOBS)

# Fuzzes the frame loop with random input: make fuzz FUZZ_SECONDS=3600.
# The seeds are the scripted playthroughs; the corpus grows in build-fuzz.
FUZZ_SECONDS ?= 600
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	mkdir -p build-fuzz/corpus
	for s in tests/scripts/*.txt; do \
	  build-fuzz/tests/fuzz/olvend-fuzz-seed $$s build-fuzz/corpus/seed-$$(basename $$s .txt) || exit 1; done
	build-fuzz/tests/fuzz/olvend-fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -print_final_stats=1 \
	  build-fuzz/corpus

# Regenerates the default asset pack (committed under assets/) from
# tools/assetgen, and fails if any text would be hard to read on it.
assets: build
	@dpkg-query -W -f='$${db:Status-Status}' lame 2>/dev/null | grep -qx installed || \
	  (DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends lame)
	$(BUILD)/tools/assetgen/olvend-assetgen assets --check --icon packaging/olvend.png

# The pictures of the README and docs/, drawn by the game itself from a script:
# in Japanese, then in English (docs/english/, with a contact sheet of every
# distinct screen, made with Debian's Pillow).
screenshots: build
	$(BUILD)/tools/olvend-replay --lang ja --assets assets --shot '1=$(CURDIR)/docs/title.png' \
	  --shot '182=$(CURDIR)/docs/room.png' --shot '268=$(CURDIR)/docs/ending.png' docs/screenshots.txt
	$(BUILD)/tools/olvend-replay --lang en --assets assets --shot '1=$(CURDIR)/docs/english/title.png' \
	  --shot '182=$(CURDIR)/docs/english/room.png' --shot '268=$(CURDIR)/docs/english/ending.png' docs/screenshots.txt
	$(BUILD)/tools/olvend-replay --lang en --assets assets --shot '8=$(CURDIR)/docs/english/howtoplay.png' \
	  tests/scripts/menus.txt
	@dpkg-query -W -f='$${db:Status-Status}' python3-pil 2>/dev/null | grep -qx installed || \
	  (DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends python3-pil)
	tools/screenshots/contact-sheet.py $(BUILD)/tools/olvend-replay '$(CURDIR)' en docs/english/contact-sheet.png
	mkdir -p docs/languages
	for code in $$(grep -v '^#' po/languages.tsv | cut -f1); do \
	  tools/screenshots/contact-sheet.py $(BUILD)/tools/olvend-replay '$(CURDIR)' $$code docs/languages/$$code.tmp.png && \
	  convert docs/languages/$$code.tmp.png -resize 1200x -quality 78 docs/languages/$$code.jpg && rm docs/languages/$$code.tmp.png || exit 1; \
	done

# The Debian package, olvend_VERSION_ARCH.deb in $(BUILD): install it with
# apt install ./$(BUILD)/olvend_*.deb
package: build
	cd $(BUILD) && cpack -G DEB

# The game measured beside a bare SDL2 loop, one table: frame cost offscreen,
# the update alone, start-up time, memory, CPU and pacing under Xvfb, with a
# PulseAudio null sink as the sound server a player's desktop has.
# Medians of BENCH_RUNS runs; takes about half a minute per run.
BENCH_RUNS ?= 5
bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOLVEND_BENCH=ON -DOLVEND_BUILD_TESTS=OFF
	cmake --build build-bench -j $(JOBS) --target olvend-bench
	build-bench/bench/olvend-bench assets build-bench/bench $(BENCH_RUNS)

# The game in the browser: build-web/site/ is a static folder any web host
# can serve (index.html, olvend.js + olvend.wasm, the pack, the font).
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
WEB_NODE_PATH := /usr/share/nodejs
web: deps
	NODE_PATH=$(WEB_NODE_PATH) cmake --preset web -B '$(WEB_BUILD)'
	NODE_PATH=$(WEB_NODE_PATH) cmake --build '$(WEB_BUILD)' -j $(JOBS)
	rm -rf '$(WEB_BUILD)/site/fonts'  # a build's older fonts
	tools/fontsubset/make-subsets.sh '$(WEB_BUILD)/site/fonts' woff2 \
	  src/platform/web/site/index.html $(wildcard src/platform/web/site/*.js)
	src/platform/web/make-site.sh '$(WEB_BUILD)/game' '$(WEB_BUILD)/site' assets

# The browser tests (tests/web): the site in Debian's Chromium, Firefox ESR
# and WebKitGTK, driven by npm's playwright-core and puppeteer-core (pinned
# in tests/web/package-lock.json) and WebDriver, checked against the
# desktop's olvend-replay; node's own test runner, a file at a time
# (tests/web/run.mjs, which Debian 12's Node.js 18 runs as a newer one
# does). OLVEND_ENGINES=webkit (say) runs the shared tests in only the
# engines named.
test-web: build web web-test-tools
	cd tests/web && OLVEND_REPLAY='$(CURDIR)/$(BUILD)/tools/olvend-replay' OLVEND_SITE='$(CURDIR)/$(WEB_BUILD)/site' \
	  node run.mjs

# The site's figures in headless Chromium: sizes, time to the first title
# frame, script time per frame, memory after a whole play (BENCH_RUNS runs);
# and game frames a second in each engine with a large picture; then the
# title's time on a phone's connection, first and second visit (medians of
# MOBILE_RUNS); the bytes a first visit has fetched once idle, for three
# players; then Lighthouse's four scores and its metrics, phone and desktop
# (medians of LIGHTHOUSE_RUNS).
MOBILE_RUNS ?= 3
LIGHTHOUSE_RUNS ?= 3
bench-web: web web-test-tools
	cd tests/web && OLVEND_SITE='$(CURDIR)/$(WEB_BUILD)/site' node bench-web.mjs $(BENCH_RUNS)
	cd tests/web && OLVEND_SITE='$(CURDIR)/$(WEB_BUILD)/site' node bench-mobile.mjs $(MOBILE_RUNS)
	cd tests/web && OLVEND_SITE='$(CURDIR)/$(WEB_BUILD)/site' node bench-idle.mjs
	cd tests/web && OLVEND_SITE='$(CURDIR)/$(WEB_BUILD)/site' node bench-lighthouse.mjs $(LIGHTHOUSE_RUNS)

# Node.js and npm where the machine has none, then the drivers and checkers
# as pinned; they never download a browser or a Java of their own (no
# package's install script runs): the tests use Debian's.
web-test-tools: deps
	@command -v node >/dev/null && command -v npm >/dev/null || \
	  (DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
	    --no-install-recommends nodejs npm)
	@[ tests/web/node_modules/.package-lock.json -nt tests/web/package-lock.json ] || \
	  (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund)

# Serves the site on this machine only; stop with Ctrl+C.
web-run: web
	@echo "Olvend in the browser: http://127.0.0.1:$(WEB_PORT)/"
	cd $(WEB_BUILD)/site && python3 -m http.server --bind 127.0.0.1 $(WEB_PORT)

# The Windows zip, build-windows/olvend-VERSION-windows-x64.zip: olvend.exe
# cross-built with mingw-w64, SDL2 and its companions built once from
# Debian's source packages into $(WINDOWS_CACHE) (packaging/windows/).
WINDOWS_BUILD ?= build-windows
WINDOWS_CACHE ?= $(HOME)/.cache/olvend-windows
windows: deps
	deps=$$(JOBS=$(JOBS) packaging/build-deps.sh windows '$(WINDOWS_CACHE)') && \
	OLVEND_WINDOWS_DEPS=$$deps cmake --preset windows -B $(WINDOWS_BUILD)
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# The zip unpacked and played under Wine on Xvfb, beside the Linux build.
test-windows: windows build
	bash tests/windows/wine_e2e.sh $(WINDOWS_BUILD)/olvend-*-windows-x64.zip $(BUILD)/tools/olvend-replay assets \
	  $(WINDOWS_BUILD)/olvend-music-seam.exe

# The portable Linux tarball, build-linux/olvend-VERSION-linux-x86_64.tar.gz:
# built in a Debian 11 root with SDL2 and its companions linked in, both
# made once and kept in $(LINUX_CACHE) (packaging/linux/build.sh).
LINUX_BUILD ?= build-linux
LINUX_CACHE ?= $(HOME)/.cache/olvend-linux
linux: deps
	OLVEND_LINUX_CACHE='$(LINUX_CACHE)' JOBS=$(JOBS) packaging/linux/build.sh $(LINUX_BUILD)

# The tarball's binary checked for what it needs, then played in clean
# roots of Debian 11, 12 and 13 (tests/linux/portable_e2e.sh).
test-linux: linux build
	OLVEND_LINUX_CACHE='$(LINUX_CACHE)' bash tests/linux/portable_e2e.sh \
	  $$(ls $(LINUX_BUILD)/olvend-*-linux-x86_64.tar.gz) $(BUILD)/tools/olvend-replay assets

# The same tarball for 64-bit ARM Linux,
# build-linux-arm64/olvend-VERSION-linux-arm64.tar.gz, cross-built in a
# Debian 11 root with arm64 beside amd64; and the arm64 Debian package,
# build-deb-arm64/olvend_VERSION_arm64.deb, cross-built in a Debian 12 root
# against Debian's own SDL2 family for arm64 (docs/linux.md).
LINUX_ARM64_BUILD ?= build-linux-arm64
DEB_ARM64_BUILD ?= build-deb-arm64
.PHONY: linux-arm64 deb-arm64 test-linux-arm64
linux-arm64: deps
	OLVEND_LINUX_CACHE='$(LINUX_CACHE)' JOBS=$(JOBS) packaging/linux/build.sh $(LINUX_ARM64_BUILD) arm64

deb-arm64: deps
	OLVEND_LINUX_CACHE='$(LINUX_CACHE)' JOBS=$(JOBS) packaging/linux/deb-arm64.sh $(DEB_ARM64_BUILD)

# Both played under Debian's qemu-user, unpacked into a cache and never
# registered with the machine (tests/linux/fetch-qemu.sh), in clean arm64
# roots: the tarball in Debian 11, 12 and 13, the package in Debian 12 with
# its Depends (tests/linux/portable_e2e.sh).
test-linux-arm64: linux-arm64 deb-arm64 build
	OLVEND_LINUX_CACHE='$(LINUX_CACHE)' bash tests/linux/portable_e2e.sh \
	  $$(ls $(LINUX_ARM64_BUILD)/olvend-*-linux-arm64.tar.gz) $(BUILD)/tools/olvend-replay assets
	OLVEND_LINUX_CACHE='$(LINUX_CACHE)' bash tests/linux/portable_e2e.sh \
	  $$(ls $(DEB_ARM64_BUILD)/olvend_*_arm64.deb) $(BUILD)/tools/olvend-replay assets

# The version written once is the one each download says, everywhere it is
# read (tools/release/check-versions.sh).
test-versions: package linux windows web
	tools/release/check-versions.sh $$(ls $(LINUX_BUILD)/olvend-*-linux-x86_64.tar.gz) \
	  $$(ls $(BUILD)/olvend_*_amd64.deb) $$(ls $(WINDOWS_BUILD)/olvend-*-windows-x64.zip) $(WEB_BUILD)/site

# The downloads of the version, in dist/ with their SHA256SUMS, each built
# afresh (tools/release/make-dist.sh; docs/releasing.md); then the same from
# two clones at different paths, byte for byte.
dist: deps
	tools/release/make-dist.sh '$(CURDIR)/dist'

check-reproducible: deps
	tools/release/check-reproducible.sh

clean:
	rm -rf $(BUILD)
