# make run   - build the builder's programs and run designmain (on a
#              private Xvfb when DISPLAY is not set: saves
#              build/screenshot.png once LOAD shows, ends it through its
#              exit panel and checks that nothing of the run is left)
# make demo  - build and run the toolkit's demo program (on a private Xvfb
#              of 1366x768 when DISPLAY is not set, saving build/demo.png)
# make package - the Debian packages of the library, amd64 and i386, in
#              build/ (the library alone, built with the default prefix)
# make test  - build the x86-64, sanitizer and i386 variants and the
#              fuzz targets, and run every suite in one ctest
#              run, with a private Wnn server for the run
# Each installs the Debian packages it needs first: run and demo only
# what building and running needs, test and package everything.

# make bench - build and run the benchmarks the README's speed table
#              quotes (installs FLTK, their second baseline, first)

# make docs  - the HTML reference made from the headers' comments, in
#              build/docs/html (installs doxygen first)

# no "Entering directory" lines from the builds below
MAKEFLAGS += --no-print-directory

JOBS ?= $(shell nproc)
B := $(CURDIR)/build
# the toolkit reads its data files from the source tree in these builds
DATA := -DKIT_TABLE_DIR=$(CURDIR)/data

# the x86-64 build in build/ (tests and benchmarks only where GoogleTest
# is installed, unless KIT_TESTS says otherwise)
NATIVE := cmake -S . -B $(B) -DKIT_VARIANT=native -DCMAKE_BUILD_TYPE=RelWithDebInfo $(DATA)

.PHONY: run demo test bench package deps deps-run build clean docs

deps:
	@tools/install-deps.sh

deps-run:
	@tools/install-deps.sh run

build: deps
	$(NATIVE) >/dev/null
	cmake --build $(B) -j $(JOBS)

# the builder's home tree and its programs, and the driver that ends
# designmain without a display
run: deps-run
	$(NATIVE) >/dev/null
	cmake --build $(B) -j $(JOBS) --target builder builder-driver
	tools/run-builder.sh $(B) $(B)/screenshot.png

demo: deps-run
	$(NATIVE) >/dev/null
	cmake --build $(B) -j $(JOBS) --target demo
	KIT_EXAMPLE_SCREEN=1366x768x24 tools/run-example.sh $(B)/demo $(B)/demo.png

test: deps
	cmake -S . -B $(B)/asan -DKIT_VARIANT=asan -DCMAKE_BUILD_TYPE=Debug -DKIT_TESTS=ON $(DATA) >/dev/null
	cmake --build $(B)/asan -j $(JOBS)
	cmake -S . -B $(B)/m32 -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/m32.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIT_TESTS=ON $(DATA) >/dev/null
	cmake --build $(B)/m32 -j $(JOBS)
	cmake -S fuzz -B $(B)/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(B)/fuzz -j $(JOBS)
	$(NATIVE) -DKIT_TESTS=ON "-DKIT_OTHER_BUILDS=$(B)/asan;$(B)/m32;$(B)/fuzz" >/dev/null
	cmake --build $(B) -j $(JOBS)
	tools/with-services.sh tools/run-suite.sh $(B) $(JOBS)

BENCHES := bench_launch bench_redraw bench_messages bench_kanji bench_table bench_typing bench_charts

bench:
	@tools/install-deps.sh bench
	$(NATIVE) -DKIT_TESTS=ON >/dev/null
	cmake --build $(B) -j $(JOBS) --target $(BENCHES)
	$(B)/bench/bench_launch; $(B)/bench/bench_redraw BUTN
	$(B)/bench/bench_messages; $(B)/bench/bench_kanji
	$(B)/bench/bench_table; $(B)/bench/bench_typing; $(B)/bench/bench_charts

package: deps
	cmake -S . -B $(B)/pkg -DKIT_VARIANT=native -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(B)/pkg -j $(JOBS) --target kitwin chartent chartdsp kitdocs
	cd $(B)/pkg && cpack -B $(B)
	cmake -S . -B $(B)/pkg-m32 -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/m32.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(B)/pkg-m32 -j $(JOBS) --target kitwin chartent chartdsp kitdocs
	cd $(B)/pkg-m32 && cpack -B $(B)

docs:
	@command -v doxygen >/dev/null || { if [ "$$(id -u)" = 0 ]; then S=; else S=sudo; fi; \
	  DEBIAN_FRONTEND=noninteractive $$S apt-get install -y -q --no-install-recommends doxygen; }
	mkdir -p $(B)/docs
	cd $(CURDIR) && ( cat docs/Doxyfile; echo "OUTPUT_DIRECTORY = $(B)/docs" ) | doxygen -

clean:
	rm -rf $(B)
