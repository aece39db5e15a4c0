// Fuzz target: timestamp, time and date text. Parsing any bytes either fails with the date-time errors or gives a
// value; a valid value's text reads back to the same fields.
#include "TypedDataWrapper/TDWDate.h"
#include "TypedDataWrapper/TDWTime.h"
#include "TypedDataWrapper/TDWTimestamp.h"

#include "FuzzSupport.h"
#include "Support/ErrorException.h"

#include <cstdint>
#include <cstring>
#include <string>

// Feeds the same bytes to the timestamp and time parsers as text, then reinterprets their first
// bytes as a raw date. Whatever is accepted is written out and parsed again, and the fields must
// match. Rejections by the throwing constructors end only their own block, so the later checks
// still run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    using namespace Ovrin::Support;
    OvrinFuzz::InitializeOnce();
    const char* text = reinterpret_cast<const char*>(in_data);
    // The last byte also picks the precision, 0 to 11: a byte of 23 gives 11, and its low bit then
    // sets the flag at the second ToString.
    const std::uint16_t precision = in_size ? in_data[in_size - 1] % 12 : 0;

    // Built outside the try block, so an exception despite the false flag would escape the target.
    const TDWTimestamp lenient(text, in_size, false);
    try
    {
        const TDWTimestamp strict(text, in_size, true);
        OvrinFuzz::Require(strict.IsValid(), "a value made with the throw flag is valid");
        const std::string shown = strict.ToString(9, true);
        const TDWTimestamp back(shown.data(), shown.size(), true);
        // Compares whole objects, not just named fields, hence the text written at precision 9.
        OvrinFuzz::Require(0 == std::memcmp(&back, &strict, sizeof back), "the timestamp text reads back");
        strict.ToString(precision, precision & 1);
    }
    catch (const ErrorException&)
    {
    }
    if (lenient.IsValid())
        lenient.ToString(precision, false);

    TDWTime time;
    time.Set(text, in_size, false);
    try
    {
        const TDWTime strict(text, in_size, true);
        const std::string shown = strict.ToString(9, true);
        const TDWTime back(shown.data(), shown.size(), true);
        OvrinFuzz::Require(back.Hour == strict.Hour && back.Minute == strict.Minute && back.Second == strict.Second &&
                               back.Fraction == strict.Fraction,
                           "the time text reads back");
    }
    catch (const ErrorException&)
    {
    }

    if (in_size >= sizeof(TDWDate))
    {
        TDWDate date;
        std::memcpy(&date, in_data, sizeof date);
        if (date.IsValid())
        {
            const std::string shown = date.ToString();
            // No try block here: a valid date whose text the timestamp parser refuses ends the
            // run.
            const TDWTimestamp back(shown.data(), shown.size(), true);
            OvrinFuzz::Require(back.Year == date.Year && back.Month == date.Month && back.Day == date.Day,
                               "the date text reads back");
        }
    }
    return 0;
}
