// The interval fields of the committed interval vector files.
#include "IntervalVectorFields.h"

#include "TypedDataWrapper/IntervalKindTraits.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>

namespace OvrinTest
{
using namespace Ovrin::Support;

// Turns the text columns of interval vector files into values a test can feed to a conversion. A
// kind name becomes a TDWType, a list of numbers becomes 32-bit words, and the words become either
// a SQL image or the bytes of a SQL_INTERVAL_STRUCT. The initializer-list overload of
// SqlIntervalImage checks the field count and appends the fraction, then leaves the byte layout to
// the vector overload.
TDWType IntervalKindNamed(const std::string& in_name)
{
    static const std::map<std::string, TDWType> kinds = {{"DAY", TDW_SQL_INTERVAL_DAY},
                                                         {"DAY_TO_HOUR", TDW_SQL_INTERVAL_DAY_TO_HOUR},
                                                         {"DAY_TO_MINUTE", TDW_SQL_INTERVAL_DAY_TO_MINUTE},
                                                         {"DAY_TO_SECOND", TDW_SQL_INTERVAL_DAY_TO_SECOND},
                                                         {"HOUR", TDW_SQL_INTERVAL_HOUR},
                                                         {"HOUR_TO_MINUTE", TDW_SQL_INTERVAL_HOUR_TO_MINUTE},
                                                         {"HOUR_TO_SECOND", TDW_SQL_INTERVAL_HOUR_TO_SECOND},
                                                         {"MINUTE", TDW_SQL_INTERVAL_MINUTE},
                                                         {"MINUTE_TO_SECOND", TDW_SQL_INTERVAL_MINUTE_TO_SECOND},
                                                         {"MONTH", TDW_SQL_INTERVAL_MONTH},
                                                         {"SECOND", TDW_SQL_INTERVAL_SECOND},
                                                         {"YEAR", TDW_SQL_INTERVAL_YEAR},
                                                         {"YEAR_TO_MONTH", TDW_SQL_INTERVAL_YEAR_TO_MONTH}};
    return kinds.at(in_name);
}

std::vector<std::uint32_t> IntervalFieldWords(const std::string& in_text)
{
    std::vector<std::uint32_t> words;
    std::istringstream in(in_text);
    unsigned long long value = 0;
    // Read as 64 bits so that a larger number does not end the loop: 4294967297 is stored as 1.
    // Extraction into an unsigned type also accepts a minus sign, so -1 is stored as 4294967295.
    while (in >> value)
        words.push_back(static_cast<std::uint32_t>(value));
    return words;
}

std::string SqlIntervalImage(TDWType in_type, const std::vector<std::uint32_t>& in_fields, bool in_negative)
{
    std::string image(GetTDWImageSize(in_type), '\0');
    // The fields must leave room for the sign byte inside the image. DAY_TO_SECOND has four fields
    // and a fraction, so its words fill bytes 0 to 19 and the sign goes to byte 20.
    std::memcpy(&image[0], in_fields.data(), 4 * in_fields.size());
    image[4 * in_fields.size()] = in_negative ? 1 : 0;
    return image;
}

std::string SqlIntervalImage(TDWType in_type, std::initializer_list<std::uint32_t> in_fields, std::uint32_t in_fraction,
                             bool in_negative)
{
    const IntervalKindTraits& kind = *GetIntervalKindForTDWType(in_type);
    // An EXPECT does not stop the function, so after a mismatch the image is still built from the
    // fields given.
    EXPECT_EQ(1u + kind.followingFields, in_fields.size()) << "the fields of the kind";
    std::vector<std::uint32_t> fields(in_fields);
    if (kind.hasSeconds)
        fields.push_back(in_fraction);
    return SqlIntervalImage(in_type, fields, in_negative);
}

std::string CIntervalBytes(const std::vector<std::uint32_t>& in_words, std::int16_t in_sign)
{
    SQL_INTERVAL_STRUCT value;
    // Clears the padding as well, so that two structures can be compared byte by byte.
    std::memset(&value, 0, sizeof value);
    value.interval_sign = in_sign;
    std::uint32_t words[5] = {};
    // Words after the fifth are dropped.
    std::copy_n(in_words.begin(), std::min<std::size_t>(5, in_words.size()), words);
    std::memcpy(&value.intval, words, sizeof words);
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}
} // namespace OvrinTest
