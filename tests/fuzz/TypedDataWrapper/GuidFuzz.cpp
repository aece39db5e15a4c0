// Fuzz target: GUID text. Parsing any bytes either fails or gives a value whose printed form reads back to the same
// bytes; the throwing and the non-throwing parse agree.
#include "TypedDataWrapper/TDWGuid.h"

#include "FuzzSupport.h"
#include "Support/ErrorException.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    using namespace Ovrin::Support;
    OvrinFuzz::InitializeOnce();
    const char* text = reinterpret_cast<const char*>(in_data);
    TDWGuid lenient;
    const bool valid = lenient.Set(text, in_size, false);
    bool thrown = false;
    try
    {
        const TDWGuid strict(text, in_size, true);
        OvrinFuzz::Require(strict == lenient, "both modes agree");
    }
    catch (const ErrorException&)
    {
        thrown = true;
    }
    OvrinFuzz::Require(thrown != valid, "the throw flag throws exactly for bad text");
    char printed[37];
    lenient.ToCharArray(printed, true);
    if (valid)
    {
        const TDWGuid back(printed, true);
        OvrinFuzz::Require(back == lenient, "the printed form reads back");
    }
    return 0;
}
