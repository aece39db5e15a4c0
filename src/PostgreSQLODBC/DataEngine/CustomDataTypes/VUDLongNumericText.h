// VUDLongNumericText: the service's numeric texts with more significant digits than the exact value holds (135 or
// more), read into the C NUMERIC structure, which holds 38: 22003 where their integral digits do not fit, else the
// structure and 01S07 that the whole text gives.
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

/// Whether the text starts with a minus sign.
bool IsNegative(const char* in_text, std::size_t in_length);
} // namespace VUDLongNumericText

/// A NUMERIC or DECIMAL value held as text to C NUMERIC: a text too long for the exact value is read by
/// ForNumericStruct (22003, or the standard converter over the reduced text); every other value, NULL included, goes
/// to the standard converter. The source must be a DSCharBaseDataType (else the assertion exception).
class VUDNumericToStructConverter final : public Support::ISqlToCConverter
{
public:
    /// in_sqlType: the column's, for the holder of a reduced text.
    VUDNumericToStructConverter(Support::AutoPtr<Support::ISqlToCConverter> in_standard,
                                const Support::SqlTypeMetadata& in_sqlType);
    ~VUDNumericToStructConverter() override;

    Support::ConversionResult* Convert(Support::SqlData& in_source, Support::SqlCData& io_target) override;

private:
    Support::AutoPtr<Support::ISqlToCConverter> m_standard;
    const Support::SqlTypeMetadata& m_sqlType;
    Support::CachedDowncast<DSCharBaseDataType> m_holder;
    std::unique_ptr<DSCharExactNumericType> m_reduced; // made at the first reduced text
    std::string m_reducedText;                         // the text m_reduced borrows
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
