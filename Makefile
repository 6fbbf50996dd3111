# The two set-up commands: `make play` and `make test`.
BUILD ?= build
STAMP := $(BUILD)/.deps-installed
DEPS_SCRIPT := tools/install-deps.sh

.PHONY: play test build bench clean format

# Installs packages only when the script (or the list in it) is newer than the stamp.
$(STAMP): $(DEPS_SCRIPT)
	@./$(DEPS_SCRIPT)
	@mkdir -p $(BUILD) && touch $(STAMP)

$(BUILD)/build.ninja: $(STAMP) CMakeLists.txt
	cmake -S . -B $(BUILD) -G Ninja

build: $(BUILD)/build.ninja
	cmake --build $(BUILD)

play: build
	cd $(BUILD) && ./dusk-keepers

test: build
	cd $(BUILD) && ctest --output-on-failure -j$$(nproc)

bench: build
	@if [ -x $(BUILD)/bench/dusk-bench ]; then $(BUILD)/bench/dusk-bench; else echo "benchmarks not built"; fi

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD)
