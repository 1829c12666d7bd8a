// A play script as --script reads it: every line checked before anything runs.
#include "fuzz_support.h"
#include "platform/script.h"

using namespace quelm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ScriptParse p = parse_script(text, "fuzz.txt");
    if (!p.ok() && p.error_line <= 0 && p.error.empty()) fuzz::fail("a refusal without its line");
    if (p.ok())
        for (const ScriptCommand& c : p.commands)
            if (c.op == ScriptCommand::Op::Frames && c.n < 0) fuzz::fail("a negative frame count");
    return 0;
}
