// Fuzz target: any bytes as hexadecimal text for a binary parameter, with a capacity from the first byte. The reader
// accepts exactly the texts that are, after a "0x" prefix of a text of three bytes or more and then the blanks that end
// the text, an even run of hexadecimal digits; it then writes the bytes they spell (cut to the capacity with 01004 and
// the negated length written), and without a target it gives the same answer.
#include "TypedDataWrapper/ConversionFunctors/StringTypesConversion.h"

#include "ConversionFuzzSupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
int DigitValue(char in_char)
{
    if (in_char >= '0' && in_char <= '9')
        return in_char - '0';
    if (in_char >= 'a' && in_char <= 'f')
        return in_char - 'a' + 10;
    if (in_char >= 'A' && in_char <= 'F')
        return in_char - 'A' + 10;
    return -1;
}

/// The bytes the text spells by the rule above, or false.
bool Reference(std::string in_text, std::string& out_bytes)
{
    if (in_text.size() >= 3 && '0' == in_text[0] && ('x' == in_text[1] || 'X' == in_text[1]))
        in_text.erase(0, 2);
    while (!in_text.empty() && ' ' == in_text.back())
        in_text.pop_back();
    if (0 != in_text.size() % 2)
        return false;
    for (std::size_t i = 0; i < in_text.size(); i += 2)
    {
        const int high = DigitValue(in_text[i]);
        const int low = DigitValue(in_text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        out_bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    using namespace Ovrin::Support;
    OvrinFuzz::InitializeConversionsOnce();
    if (in_size < 1)
        return 0;
    const long capacity = in_data[0] % 40;
    const std::string text(reinterpret_cast<const char*>(in_data + 1), in_size - 1);
    std::string expected;
    const bool valid = Reference(text, expected);

    std::vector<unsigned char> target(static_cast<std::size_t>(capacity) + 1, 0xAB);
    long length = capacity;
    OvrinFuzz::RecordingListener results;
    StringTypesConversion::ConvertHexaStringToBinary(text.data(), static_cast<long>(text.size()), target.data(), length,
                                                     false, results);
    OvrinFuzz::Require(results.count <= 1, "one result at most");
    OvrinFuzz::Require(0xAB == target[static_cast<std::size_t>(capacity)], "nothing written past the capacity");
    OvrinFuzz::Require(valid == (0 == results.count || CONV_STRING_TRUNCATION == results.state),
                       "refused exactly when the text is no even run of digits");
    if (valid)
    {
        const bool cut = static_cast<long>(expected.size()) > capacity;
        OvrinFuzz::Require(cut == (1 == results.count), "01004 exactly when the value is cut");
        const long written = cut ? capacity : static_cast<long>(expected.size());
        OvrinFuzz::Require(length == (cut ? -written : written), "the length written, negated when cut");
        OvrinFuzz::Require(0 == expected.compare(0, static_cast<std::size_t>(written),
                                                 reinterpret_cast<const char*>(target.data()),
                                                 static_cast<std::size_t>(written)),
                           "the bytes the text spells");
    }
    else
        OvrinFuzz::Require(CONV_INVALID_CHAR_VAL_FOR_CAST == results.state && capacity == length, "22018, no length");

    OvrinFuzz::RecordingListener checked;
    long checkLength = capacity;
    StringTypesConversion::ConvertHexaStringToBinary(text.data(), static_cast<long>(text.size()), nullptr, checkLength,
                                                     false, checked);
    OvrinFuzz::Require(valid == (0 == checked.count), "without a target: only the check");
    return 0;
}
