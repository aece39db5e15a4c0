// VUDLongNumericText: the service's numeric texts with more significant digits than the exact value holds (135 or
// more), read into the C types as a shorter number would be: the exact targets (C NUMERIC, which holds 38 digits, the
// integers, BIT and the intervals) from a shorter text that gives them the whole text's answer, C FLOAT and C DOUBLE
// as the nearest value of the whole text, C BINARY refused (22003: no image holds such a value).
#pragma once

#include "Support/AutoPtr.h"
#include "Support/CachedDowncast.h"
#include "TypedDataWrapper/ISqlToCConverter.h"

#include <cstddef>
#include <memory>
#include <string>

namespace Ovrin
{
namespace Support
{
class SqlTypeMetadata;
}

namespace PostgreSQLODBC
{
class DSCharBaseDataType;
class DSCharExactNumericType;

/// How a numeric text reaches a C NUMERIC structure.
enum class VUDNumericStructFit
{
    PARSES,    // the exact value holds it, or it is no plain decimal text: the standard reading answers it
    TOO_LARGE, // more than 38 integral digits: 22003 for every precision and scale
    REDUCED    // read as the shorter text made for it
};

namespace VUDLongNumericText
{
/// For a text of more significant digits than the exact value holds: TOO_LARGE when its integral digits are more than
/// any C NUMERIC holds, else REDUCED with out_text its sign, integral digits and first fraction digits (100 digits
/// in all), then a 1 when a non-zero digit was dropped: a value that gives every C NUMERIC of scale 0 to 38 the
/// digits and the 01S07 of the whole text (digits below the scale are cut, and a non-zero one among them is 01S07).
/// PARSES for every other text.
VUDNumericStructFit ForNumericStruct(const char* in_text, std::size_t in_length, std::string& out_text);

/// For the exact targets (C NUMERIC, the C integers, BIT and the C intervals): true for a text of more significant
/// digits than the exact value holds, with out_text the REDUCED text of ForNumericStruct or, where that is TOO_LARGE,
/// the text's sign and a one of 40 digits, beyond the range of each of these targets as the whole text is. False
/// (out_text untouched) for every other text.
bool ForExactTargets(const char* in_text, std::size_t in_length, std::string& out_text);

/// Whether a plain decimal text has more significant digits than the exact value holds (the texts the standard
/// reading refuses). Texts of up to 134 bytes are answered by their length alone.
bool IsLong(const char* in_text, std::size_t in_length);

/// The double nearest a decimal text of any length (the service's plain text): false with 0 when it lies beyond the
/// largest double; a subnormal or a zero of its sign below the smallest.
bool NearestFloating(const char* in_text, std::size_t in_length, double& out_value);

/// The float nearest it, read to the nearest float (not the nearest double narrowed); false with 0 beyond the
/// largest float.
bool NearestFloating(const char* in_text, std::size_t in_length, float& out_value);

/// Whether the text starts with a minus sign.
bool IsNegative(const char* in_text, std::size_t in_length);
} // namespace VUDLongNumericText

/// A NUMERIC or DECIMAL value held as text to an exact C target (C NUMERIC, an integer, BIT, an interval) or to C
/// BINARY: a text too long for the exact value is, for an exact target, read by the standard converter over the text
/// ForExactTargets makes of it, and for C BINARY refused with 22003 by its sign (the length of the image reported,
/// nothing written); every other value, NULL included, goes to the standard converter. The source must be a
/// DSCharBaseDataType (else the assertion exception).
class VUDLongNumericConverter final : public Support::ISqlToCConverter
{
public:
    /// in_sqlType: the column's, for the holder of a reduced text. in_binary: the target is C BINARY.
    VUDLongNumericConverter(Support::AutoPtr<Support::ISqlToCConverter> in_standard,
                            const Support::SqlTypeMetadata& in_sqlType, bool in_binary);
    ~VUDLongNumericConverter() override;

    Support::ConversionResult* Convert(Support::SqlData& in_source, Support::SqlCData& io_target) override;

private:
    Support::AutoPtr<Support::ISqlToCConverter> m_standard;
    const Support::SqlTypeMetadata& m_sqlType;
    bool m_binary;
    Support::CachedDowncast<DSCharBaseDataType> m_holder;
    std::unique_ptr<DSCharExactNumericType> m_reduced; // made at the first reduced text
    std::string m_reducedText;                         // the text m_reduced borrows
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
