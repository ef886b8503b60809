# The two commands a newcomer needs:
#   make run    build what is needed and play in this terminal
#   make test   build and run every test (also under ASan + UBSan)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run build test test-fast bench clean deps-run deps-test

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

# Only the ordinary build's tests, for a quick round while working.
test-fast: deps-test
	cmake --preset default -DLJ_TESTS=ON >/dev/null
	cmake --build --preset default -j $(JOBS)
	ctest --preset default -j $(JOBS)

bench: deps-test
	cmake --preset default -DLJ_TESTS=ON -DLJ_BENCH=ON >/dev/null
	cmake --build --preset default -j $(JOBS)
	@for b in build/bench_*; do echo "== $$b"; $$b; done

deps-run:
	@scripts/ensure-deps run

deps-test:
	@scripts/ensure-deps test

clean:
	rm -rf build build-ci build-asan build-tsan
