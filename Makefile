# SPDX-License-Identifier: GPL-2.0-or-later
# Copyright (C) 2026 the Letterjagt team
# The commands a newcomer needs:
#   make          build the game (and nothing else: it never starts it)
#   make run      build what is needed and play in this terminal
#   make test     build and run every test (also under ASan + UBSan, and TSan)
#   make install  install it (DESTDIR, PREFIX; see below)
#   make package  build the .deb
#   make web      build the game as one web page (and a folder for hosts)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The packaging test builds the game as a package with as many jobs.
export JOBS

# A staged install (DESTDIR given) is a distribution's package being made:
# it goes under /usr. Installed straight onto this machine, the game goes
# under /usr/local, out of the package manager's way. PREFIX overrides both.
ifneq ($(strip $(DESTDIR)),)
PREFIX ?= /usr
else
PREFIX ?= /usr/local
endif

# The build tree of `make`: the ordinary one, or inside a Debian package build
# (dpkg-buildpackage exports DEB_RULES_REQUIRES_ROOT) the package's. There
# the build dependencies are the packager's business: nothing is installed,
# and dh's `make test` runs the tests of the very build being packaged (make
# check). The package's build type is None: Debian's flags alone, with no
# -O2 -g -DNDEBUG after them (DEB_BUILD_OPTIONS=noopt works); the compiler's
# command lines show (for blhc) unless DEB_BUILD_OPTIONS has terse.
ifdef DEB_RULES_REQUIRES_ROOT
PRESET := package
PRESET_DIR := build-package
DEPS_MODE := --check
# As many jobs as DEB_BUILD_OPTIONS=parallel=N allows, else one.
JOBS := $(or $(patsubst parallel=%,%,$(filter parallel=%,$(DEB_BUILD_OPTIONS))),1)
SHOW_COMMANDS := $(if $(filter terse,$(DEB_BUILD_OPTIONS)),,--verbose)
else
PRESET := default
PRESET_DIR := build
endif
# The tree `make install` installs; another one may be named when it is
# configured already (the packaging test installs the tree it tests).
BUILD_DIR ?= $(PRESET_DIR)

# Under make -jN (dh's make, or yours) the builds take their jobs from make's
# jobserver, which reaches the recipes marked +; otherwise JOBS of their own.
PARALLEL = $(if $(findstring --jobserver,$(MAKEFLAGS)),,-j $(JOBS))
BUILD = cmake --build --preset $(PRESET) $(PARALLEL) $(SHOW_COMMANDS)
# The inner makes' "Entering directory" lines say nothing here.
MAKEFLAGS += --no-print-directory

.PHONY: all build run test check test-fast bench install package screenshots clean deps-run deps-test deps-check deps-package \
	web test-web bench-web deps-web

all: build

build: deps-run
	@cmake --preset $(PRESET) -DLJ_TESTS=OFF >/dev/null
	+@$(BUILD) --target letterjagt lj_dist

# Only what playing needs (the program and its window module), then play.
# Ctrl+C is one way to leave the game: make says nothing after it.
run: deps-run
	@cmake --preset $(PRESET) -DLJ_TESTS=OFF >/dev/null
	+@$(BUILD) --target letterjagt
	@./$(PRESET_DIR)/letterjagt $(ARGS) || [ $$? -eq 130 ]

ifdef DEB_RULES_REQUIRES_ROOT
test: check
else
test: deps-test
	cmake --preset ci -DLJ_TESTS=ON
	+cmake --build --preset ci $(PARALLEL)
	ctest --preset ci -j $(JOBS)
	cmake --preset asan
	+cmake --build --preset asan $(PARALLEL)
	ctest --preset asan -j $(JOBS)
	cmake --preset tsan
	+cmake --build --preset tsan $(PARALLEL)
	ctest --preset tsan -j $(JOBS)
	$(MAKE) test-web
endif

# The tests of the ordinary build, without the sanitizer builds and without
# the packaging checks (which make a .deb of their own): what a
# distribution runs against the program it ships.
check: deps-check
	cmake --preset $(PRESET) -DLJ_TESTS=ON >/dev/null
	+$(BUILD)
	ctest --preset $(PRESET) -j $(JOBS) -LE 'package|style'

# Only the ordinary build's tests, for a quick round while working.
test-fast: deps-test
	cmake --preset default -DLJ_TESTS=ON >/dev/null
	+cmake --build --preset default $(PARALLEL)
	ctest --preset default -j $(JOBS)

bench: deps-test
	cmake --preset default -DLJ_TESTS=ON >/dev/null
	+cmake --build --preset default $(PARALLEL) --target benchmarks
	@for b in build/bench_*; do echo "== $$b"; $$b; done

install: $(if $(filter $(PRESET_DIR),$(BUILD_DIR)),build)
	+cmake --build $(BUILD_DIR) $(PARALLEL) --target letterjagt lj_dist
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

# The .deb, built with Debian's flags (all of its hardening) as dh would:
# from the environment, into a build tree made afresh (CMake reads the flags
# only then), as letterjagt_<version>_<arch>.deb here.
package: deps-package
	rm -f build-package/CMakeCache.txt
	+eval "$$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)" && \
	  cmake --preset package >/dev/null && \
	  cmake --build --preset package $(PARALLEL)
	cd build-package && cpack -G DEB
	cp build-package/letterjagt_*.deb .

# The screenshots in docs/screenshots, made by playing the game headless.
screenshots: build
	cmake --build --preset default --target screenshots

# The game as a web page (emscripten): build-web/letterjagt.html, one file,
# and build-web/site/, the folder for a host (installable, offline).
# Debian's emscripten finds its JavaScript modules only through NODE_PATH.
WEB_ENV := NODE_PATH=/usr/share/nodejs

web: deps-web web/node_modules/.package-lock.json
	@$(WEB_ENV) emcmake cmake -S web -B build-web -DLJ_TESTS=OFF >/dev/null
	+@$(WEB_ENV) cmake --build build-web $(PARALLEL) --target letterjagt letterjagt_site
	@ls -l build-web/letterjagt.html build-web/site/*

# The platform-free tests under node, and the page in headless Chromium.
test-web: deps-test web/node_modules/.package-lock.json tests/web/node_modules/.package-lock.json
	$(WEB_ENV) emcmake cmake -S web -B build-web -DLJ_TESTS=ON -DLJ_WERROR=ON
	+$(WEB_ENV) cmake --build build-web $(PARALLEL)
	ctest --test-dir build-web --output-on-failure -j $(JOBS)

# The page's size, time to the title screen and idle CPU in headless Chromium.
bench-web: web deps-test tests/web/node_modules/.package-lock.json
	node bench/web_page.mjs build-web
	node bench/web_pads.mjs build-web

tests/web/node_modules/.package-lock.json: tests/web/package.json tests/web/package-lock.json
	cd tests/web && npm ci --no-audit --no-fund

# The page's bundler (esbuild), for its scripts.
web/node_modules/.package-lock.json: web/package.json web/package-lock.json
	cd web && npm ci --no-audit --no-fund

deps-web:
	@scripts/ensure-deps web

deps-run:
	@scripts/ensure-deps $(DEPS_MODE) run

deps-test:
	@scripts/ensure-deps $(DEPS_MODE) test

deps-check:
	@scripts/ensure-deps $(DEPS_MODE) check

deps-package:
	@scripts/ensure-deps $(DEPS_MODE) package

clean:
	rm -rf build build-ci build-asan build-tsan build-web build-package letterjagt_*.deb
