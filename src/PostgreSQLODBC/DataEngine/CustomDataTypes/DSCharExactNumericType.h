// DSCharExactNumericType: a NUMERIC or DECIMAL value held as text.
#pragma once

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBaseDataType.h"
#include "TypedDataWrapper/TDWExactNumericType.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// The rebuilt text is a new buffer each time. A parameter text may also name the service's NaN or an infinity,
/// which the typed value carries to the text it rebuilds ("NaN", "Infinity", "-Infinity") and nowhere else: to every
/// other reader of the typed value it is zero.
class DSCharExactNumericType : public DSCharBaseDataType
{
public:
    explicit DSCharExactNumericType(const Support::SqlTypeMetadata& in_metadata);
    ~DSCharExactNumericType() override;

    /// The typed value, parsed first when the text is newer (strict: a bad text throws and changes nothing; a
    /// parameter text is read by VUDParameterText::ReadExactNumeric).
    unsigned char* GetBuffer() override;

    void InitializeCharBuffer() override;

    /// Holds NaN, or an infinity of the value's sign, as the typed value, whose rebuilt text is the server's word: it
    /// travels wherever the typed value is copied (a value sent at execution), as a parameter text's word does.
    void SetSpecialValue(double in_value);

    /// Holds the value as the typed value, newer than any text: the text rebuilt from it is what a reader gets.
    void SetValue(const Support::TDWExactNumericType& in_value);

protected:
    /// The parameter text into the typed value, a word included; a refused text throws and changes nothing.
    void ReadParameterText();

    Support::TDWExactNumericType m_value{};
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
