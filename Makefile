# make run   install what is missing, build, start the program under Wine
# make test  install what is missing, build, run every test
# make bench run the benchmarks against their peers; BENCH_ARGS="--soak-minutes 30" adds
#            the long-playback figure (see bench/run.sh)
# make sounds    make the 46 sound files in assets/sounds again (not part of test), and
#                build/sounds-contact-sheet.png: their 46 spectrograms on one sheet
# make package   the release zip: build/舞台音效板-VERSION.zip
SHELL := /bin/bash
BUILD := build
ROOT := $(CURDIR)
JOBS ?= 2

.PHONY: deps build build-win build-native build-tsan build-fuzz dist run test bench sounds package clean

deps:
	bash scripts/bootstrap.sh
	bash scripts/build-libjpeg.sh $(BUILD)/deps

# Configure once; later builds let CMake notice its own changes.
define build_preset
	@[ -f $(BUILD)/$(2)/build.ninja ] || cmake --preset $(1) >/dev/null
	cmake --build $(BUILD)/$(2) -j$(JOBS)
endef

build-win: deps
	$(call build_preset,windows,win)

build-native: deps
	$(call build_preset,native,native)

build-tsan: deps
	$(call build_preset,tsan,tsan)

build-fuzz: deps
	$(call build_preset,fuzz,fuzz)

build: build-win build-native build-tsan build-fuzz

dist: build-win
	rm -rf dist
	cmake -E copy_directory $(BUILD)/win/dist dist

run: dist
	bash scripts/run.sh "$(ROOT)"

test: build
	bash scripts/test.sh "$(ROOT)"

bench: build-win
	bash bench/run.sh "$(ROOT)" $(BENCH_ARGS)

sounds:
	bash scripts/bootstrap-assets.sh
	python3 tools/make_sounds.py
	python3 tools/make_contact_sheet.py $(BUILD)/sounds-contact-sheet.png

package: dist
	python3 scripts/package.py dist $(BUILD)

clean:
	rm -rf $(BUILD)/native $(BUILD)/tsan $(BUILD)/fuzz $(BUILD)/win dist
