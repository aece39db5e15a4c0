// VUDSqlConverterFactory: the driver's pass-through and GUID converters, asked before the standard tables.
#pragma once

#include "TypedDataWrapper/SqlConverterFactory.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// For a text-backed value of a number, date-time or INTERVAL DAY TO SECOND type against a character or wide target,
/// and of a GUID against a character or wide application buffer, the text goes through untouched (parsed only when a
/// typed consumer asks; a GUID's raised to upper case); a GUID against a binary target is copied as its 16-byte image;
/// a text-backed NUMERIC or DECIMAL value into a C FLOAT or C DOUBLE buffer carries NaN and the infinities
/// (VUDNumericFloatingConverter), which also reads a text longer than the exact value holds to its nearest value; a C
/// FLOAT, DOUBLE, NUMERIC or integer parameter into such a value goes whole whatever the declared precision and scale
/// (VUDWholeNumericConverter); into an exact C buffer (C NUMERIC, an integer, BIT, an interval) or C BINARY such a text
/// is read as VUDLongNumericText says (VUDLongNumericConverter); an interval column's text and a C interval buffer read
/// the service's interval texts (VUDServerInterval); SQL_C_DEFAULT of a NUMERIC or DECIMAL value is its text, as
/// SQL_C_CHAR. Every other pair (and a value that is no text-backed holder) goes to the standard tables.
class VUDSqlConverterFactory : public Support::SqlConverterFactory
{
public:
    VUDSqlConverterFactory();
    ~VUDSqlConverterFactory() override;

    /// A narrow pass-through for a character target and for a wide one in an 8-bit or other encoding, a wide
    /// pass-through for UTF-16LE/BE and UTF-32LE/BE, the GUID converter for a binary target; else empty. The buffer
    /// length is the C type's fixed length or the application's buffer length.
    Support::AutoPtr<Support::ISqlToCConverter>
    CreateNewCustomSqlToCConverter(const Support::SqlData& in_source, const Support::SqlCData& in_target,
                                   Support::IWarningListener* in_listener) override;

    /// The same rules but a GUID's, the SQL side choosing the family and the C side the converter: a character
    /// parameter is borrowed as the value's text without a copy.
    Support::AutoPtr<Support::ICToSqlConverter>
    CreateNewCustomCToSqlConverter(const Support::SqlCData& in_source, const Support::SqlData& in_target,
                                   Support::IWarningListener* in_listener) override;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
