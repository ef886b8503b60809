# The two commands a newcomer needs:
#   make run    build what is needed and play in this terminal
#   make test   build and run every test (also under ASan + UBSan)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run build test test-fast bench clean deps-run deps-test web test-web bench-web deps-web

run: build
	./build/letterjagt $(ARGS)

build: deps-run
	@cmake --preset default -DLJ_TESTS=OFF >/dev/null
	@cmake --build --preset default -j $(JOBS) --target letterjagt

test: deps-test
	cmake --preset ci -DLJ_TESTS=ON
	cmake --build --preset ci -j $(JOBS)
	ctest --preset ci -j $(JOBS)
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)
	$(MAKE) test-web

# Only the ordinary build's tests, for a quick round while working.
test-fast: deps-test
	cmake --preset default -DLJ_TESTS=ON >/dev/null
	cmake --build --preset default -j $(JOBS)
	ctest --preset default -j $(JOBS)

bench: deps-test
	cmake --preset default -DLJ_TESTS=ON -DLJ_BENCH=ON >/dev/null
	cmake --build --preset default -j $(JOBS)
	@for b in build/bench_*; do echo "== $$b"; $$b; done

# The game as a web page (emscripten): build-web/letterjagt.html, one file.
# Debian's emscripten finds its JavaScript modules only through NODE_PATH.
WEB_ENV := NODE_PATH=/usr/share/nodejs

web: deps-web
	@$(WEB_ENV) emcmake cmake -S web -B build-web -DLJ_TESTS=OFF >/dev/null
	@$(WEB_ENV) cmake --build build-web -j $(JOBS) --target letterjagt
	@ls -l build-web/letterjagt.html

# The platform-free tests under node, and the page in headless Chromium.
test-web: deps-test tests/web/node_modules/.package-lock.json
	$(WEB_ENV) emcmake cmake -S web -B build-web -DLJ_TESTS=ON -DLJ_WERROR=ON
	$(WEB_ENV) cmake --build build-web -j $(JOBS)
	ctest --test-dir build-web --output-on-failure -j $(JOBS)

# The page's size, time to the title screen and idle CPU in headless Chromium.
bench-web: web deps-test tests/web/node_modules/.package-lock.json
	node bench/web_page.mjs build-web

tests/web/node_modules/.package-lock.json: tests/web/package.json tests/web/package-lock.json
	cd tests/web && npm ci --no-audit --no-fund

deps-web:
	@scripts/ensure-deps web

deps-run:
	@scripts/ensure-deps run

deps-test:
	@scripts/ensure-deps test

clean:
	rm -rf build build-ci build-asan build-tsan build-web
