# The two commands of the README do all set-up: they install what is missing,
# configure, build and then run the designer or the tests.
BUILD_DIR ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test bench forms install uninstall clean

all: build

deps:
	@tools/install-deps

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX)

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/host/vorlane

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build
	cmake --build $(BUILD_DIR) --target benchmarks -j $(JOBS)
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b; done

# Redraws the About box's picture, then rewrites the library's and the add-ons'
# dialog forms in the source tree; the build only compiles what is checked in.
forms: configure
	cmake --build $(BUILD_DIR) --target make-about-picture make-forms -j $(JOBS)
	$(BUILD_DIR)/tools/make-about-picture/make-about-picture $(CURDIR)/tools/make-forms/AboutPicture.png
	$(BUILD_DIR)/tools/make-forms/make-forms $(CURDIR)

install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# Takes away what an install put into PREFIX, by the record it left there.
uninstall: $(BUILD_DIR)/build.ninja
	cmake -DVORLANE_LAYOUT=$(BUILD_DIR)/InstallLayout.cmake -DPREFIX=$(PREFIX) -P cmake/Uninstall.cmake

clean:
	rm -rf $(BUILD_DIR)
