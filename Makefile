# Set-up, build, play and test on a fresh Debian 12 machine.
#   make run    install what is missing, build, play the game
#   make test   install what is missing, build, run every test
# Both are safe to run again: packages are only installed when missing and
# the build is incremental.

BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Everything the build, the game and the tests need, from Debian.
PACKAGES := build-essential cmake pkg-config \
	libgtest-dev libbenchmark-dev \
	libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev \
	libfontconfig-dev fonts-ipafont-gothic \
	xvfb xauth xdotool x11-utils

.PHONY: deps build run test assets clean

deps:
	@missing=$$(for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${db:Status-Status}' $$p 2>/dev/null | grep -qx installed || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "deps: installing" $$missing; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd assets && ../$(BUILD)/src/olvend

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Regenerates the default asset pack (committed under assets/) from
# tools/assetgen, and fails if any text would be hard to read on it.
assets: build
	@dpkg-query -W -f='$${db:Status-Status}' lame 2>/dev/null | grep -qx installed || \
	  (DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends lame)
	$(BUILD)/tools/assetgen/olvend-assetgen assets --check

clean:
	rm -rf $(BUILD)
