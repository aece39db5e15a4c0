// Fuzz target: any bytes as the request the local redirect listener reads, parsed twice by one parser as two
// connections would be. Nothing escapes Parse; a first request reports 2 exactly when it is empty and is finished
// exactly when it reports 0; a code is only ever handed out for the expected state.
#include "../FuzzRequire.h"
#include "DriverKelmSupport/Http/Parser.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using OvrinFuzz::Require;
    const std::string request(reinterpret_cast<const char*>(data), size);
    Ovrin::DriverKelmSupport::Parser parser(nullptr);
    std::istringstream first(request);
    const int result = parser.Parse(first);
    Require(0 <= result && result <= 2, "a result of 0, 1 or 2");
    Require((2 == result) == request.empty(), "2 exactly for an empty request");
    Require((0 == result) == parser.IsFinished(), "0 exactly when finished");
    Require(0 != result ||
                (std::string::npos != request.find("POST") && std::string::npos != request.find("/zelvane/") &&
                 std::string::npos != request.find("HTTP/1.1")),
            "only the accepted request line");
    const std::string code = parser.RetrieveAuthCode("expected-state");
    Require(code.empty() || std::string::npos != request.find("state=expected-state"), "a code only for the state");

    const bool finished = parser.IsFinished();
    std::istringstream second(request);
    const int again = parser.Parse(second);
    Require(!finished || 0 == again, "a finished parser stays finished");
    Require(parser.RetrieveAuthCode("expected-state") == code || !finished, "a finished request keeps its code");
    return 0;
}
