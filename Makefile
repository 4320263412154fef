# make run   - build and run the builder, designmain (on a private Xvfb
#              when DISPLAY is not set: saves build/screenshot.png once
#              LOAD shows, ends it through its exit panel and checks that
#              nothing of the run is left)
# make demo  - build and run the toolkit's demo program (on a private Xvfb
#              when DISPLAY is not set, saving build/demo.png)
# make package - the Debian packages of the library, amd64 and i386, in
#              build/ (the library alone, built with the default prefix)
# make test  - build the x86-64, sanitizer and i386 variants and the
#              fuzz targets, and run every suite in one ctest
#              run, with a private Wnn server for the run
# Both install the Debian packages they need first.

# make docs  - the HTML reference made from the headers' comments, in
#              build/docs/html (installs doxygen first)

# no "Entering directory" lines from the builds below
MAKEFLAGS += --no-print-directory

JOBS ?= $(shell nproc)
B := $(CURDIR)/build
# the toolkit reads its data files from the source tree in these builds
DATA := -DKIT_TABLE_DIR=$(CURDIR)/data

.PHONY: run demo test package deps build clean docs

deps:
	@tools/install-deps.sh

build: deps
	cmake -S . -B $(B) -DKIT_VARIANT=native -DCMAKE_BUILD_TYPE=RelWithDebInfo $(DATA) >/dev/null
	cmake --build $(B) -j $(JOBS)

run: build
	tools/run-builder.sh $(B) $(B)/screenshot.png

demo: build
	KIT_EXAMPLE_SCREEN=1280x1024x24 tools/run-example.sh $(B)/demo $(B)/demo.png

test: deps
	cmake -S . -B $(B)/asan -DKIT_VARIANT=asan -DCMAKE_BUILD_TYPE=Debug $(DATA) >/dev/null
	cmake --build $(B)/asan -j $(JOBS)
	cmake -S . -B $(B)/m32 -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/m32.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo $(DATA) >/dev/null
	cmake --build $(B)/m32 -j $(JOBS)
	cmake -S fuzz -B $(B)/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(B)/fuzz -j $(JOBS)
	cmake -S . -B $(B) -DKIT_VARIANT=native -DCMAKE_BUILD_TYPE=RelWithDebInfo $(DATA) "-DKIT_OTHER_BUILDS=$(B)/asan;$(B)/m32;$(B)/fuzz" >/dev/null
	cmake --build $(B) -j $(JOBS)
	tools/with-services.sh tools/run-suite.sh $(B) $(JOBS)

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
