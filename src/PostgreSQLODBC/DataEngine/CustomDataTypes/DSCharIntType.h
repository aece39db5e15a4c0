// DSCharIntType: an integer value (8 to 64 bits, signed or unsigned) held as the service's text.
#pragma once

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBaseDataType.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// T is one of signed char, unsigned char, short, unsigned short, int, unsigned int, long long, unsigned long long
/// (instantiated in the source file only).
template <typename T> class DSCharIntType : public DSCharBaseDataType
{
public:
    /// Value 0, no text.
    explicit DSCharIntType(const Support::SqlTypeMetadata& in_metadata);
    ~DSCharIntType() override;

    /// The typed value, parsed first when the text is newer: an optional sign and digits (the server's integer text
    /// is trusted to be digits); a value outside T throws "StrToNumConvFailedOverflow" or "...Underflow" and changes
    /// nothing. A parameter text is checked instead (VUDParameterText::ReadInteger).
    unsigned char* GetBuffer() override;

    /// The decimal text of the value and a NUL, in an owned buffer of at least 22 bytes: a borrowed text (the
    /// server's cell or the application's parameter bytes) is never written, so a text that parsed to a longer
    /// canonical form (an empty text or "+" gives "0") cannot be overrun.
    void InitializeCharBuffer() override;

private:
    T m_value{};
};

extern template class DSCharIntType<signed char>;
extern template class DSCharIntType<unsigned char>;
extern template class DSCharIntType<short>;
extern template class DSCharIntType<unsigned short>;
extern template class DSCharIntType<int>;
extern template class DSCharIntType<unsigned int>;
extern template class DSCharIntType<long long>;
extern template class DSCharIntType<unsigned long long>;
} // namespace PostgreSQLODBC
} // namespace Ovrin
