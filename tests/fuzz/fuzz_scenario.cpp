// A scenario fixture as --scenario reads it: a document, or a refusal that names the problem.
#include "app/scenario.h"
#include "fuzz_support.h"

using namespace quelm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ScenarioFile f = parse_scenario(text, "fuzz.json");
    if (!f.ok() && f.error.empty()) fuzz::fail("a refusal without its problem");
    if (f.ok() && !f.doc.is_object()) fuzz::fail("a fixture that is not an object");
    return 0;
}
