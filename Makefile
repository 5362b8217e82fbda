# SPDX-License-Identifier: GPL-3.0-or-later
# Everyday commands. Each one first installs whatever Debian packages are missing.
BUILD ?= build
SAN_BUILD ?= build-sanitize
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
DEB_BUILD ?= build-deb
FUZZ_SECONDS ?= 60
CMAKE_FLAGS ?=

.PHONY: all deps build run test test-sanitize test-tsan fuzz bench format check-format translations install deb clean

all: build

deps:
	@./scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD)

# Only the program and its libraries; the tests and benchmarks wait for make test and make bench.
run: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) --target cuemender
	./$(BUILD)/cuemender

test: build
	./scripts/run-tests.sh $(BUILD)

# Every test under AddressSanitizer (leaks included) and UBSan; any report fails its test.
# Leaks are suppressed only inside system libraries, see scripts/lsan-suppressions.txt.
test-sanitize: deps
	cmake -S . -B $(SAN_BUILD) -G Ninja -DCUEMENDER_SANITIZE=ON -DCUEMENDER_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(SAN_BUILD)
	ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan-suppressions.txt:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	./scripts/run-tests.sh $(SAN_BUILD)

# The tests that run threads (media, video, window) under ThreadSanitizer; any report fails.
# Only races inside system libraries are suppressed, see scripts/tsan-suppressions.txt.
# real_speech_tests: the sound is decoded on a thread of its own while the detector reads it.
TSAN_TESTS = media_tests broken_video_tests video_window_tests video_fit_tests window_tests real_speech_tests
test-tsan: deps
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCUEMENDER_TSAN=ON -DCUEMENDER_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(TSAN_BUILD) --target $(TSAN_TESTS)
	TSAN_OPTIONS="suppressions=$(CURDIR)/scripts/tsan-suppressions.txt halt_on_error=1 exitcode=66 second_deadlock_stack=1 die_after_fork=0" \
	./scripts/run-tsan-tests.sh $(TSAN_BUILD) $(TSAN_TESTS)

# The fuzz targets of fuzz/, built with clang in a folder of their own, each run for FUZZ_SECONDS.
fuzz: deps
	cmake -S fuzz -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD)
	FUZZ_SECONDS=$(FUZZ_SECONDS) ./scripts/run-fuzz.sh $(FUZZ_BUILD)

bench: build
	./scripts/run-bench.sh $(BUILD)

# Formats every C++ source git knows of as .clang-format says.
format: deps
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i

# Fails, naming the files, when a C++ source is not formatted as make format leaves it.
check-format: deps
	./scripts/check-format.sh

# Brings translations/*.ts up to date with the texts marked in the sources: new texts come in
# unfinished (shown in English until translated), texts gone from the code leave. Commit the .ts.
translations: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) --target update_translations

install: build
	cmake --install $(BUILD)

# The Debian package cuemender_<version>_<arch>.deb, built optimised with Debian's hardening flags
# in a folder of its own and copied here: apt-get install ./cuemender_*.deb
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
deb: deps
	cmake -S . -B $(DEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCUEMENDER_BENCH=OFF \
	  -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)" $(CMAKE_FLAGS)
	cmake --build $(DEB_BUILD) --target cuemender
	rm -f $(DEB_BUILD)/cuemender_*.deb
	cd $(DEB_BUILD) && cpack -G DEB
	cp $(DEB_BUILD)/cuemender_*.deb .

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(DEB_BUILD)
