// Any text as an input script: read within its bounds, or refused naming the file and line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/core/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const engine::InputScript script = engine::InputScript::Parse(text, "fuzz.txt");
        if (script.lastFrame() > engine::InputScript::kMaxFrame)
            std::abort();
    } catch (const std::runtime_error& e) {
        if (std::string(e.what()).rfind("fuzz.txt:", 0) != 0)
            std::abort();  // every refusal names the file and line
    }
    return 0;
}
