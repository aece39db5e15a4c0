// ODBCStringConverter: the process's converter between ovrin_wstring and the driver manager's SQLWCHAR encoding.
#pragma once

#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/PlatformAbstraction/ICU/IODBCStringConverter.h"

struct UConverter;

namespace Ovrin
{
namespace Support
{
/// Conversions to SQLWCHAR share one ICU converter under the object's lock; conversions into strings use the
/// platform's wide-string converter without the lock.
class ODBCStringConverter : public IODBCStringConverter
{
public:
    /// Takes the driver manager's encoding as it is now ("ICUCreateUConverterErr" when ICU cannot open it).
    ODBCStringConverter();
    ~ODBCStringConverter() override;

    ODBCStringConverter(const ODBCStringConverter&) = delete;
    ODBCStringConverter& operator=(const ODBCStringConverter&) = delete;

    std::int32_t ConvertWStringToSQLWCHARString(const ovrin_wstring& in_string, unsigned char* out_buffer,
                                                int in_bufferLength, bool in_isLengthInBytes,
                                                bool& out_isTruncated) override;
    std::int32_t GetLengthAsSQLWCHARString(const ovrin_wstring& in_string, bool in_isLengthInBytes) override;
    void ConvertSQLWCHARCharsToWString(const unsigned char* in_buffer, int in_length, bool in_isLengthInBytes,
                                       ovrin_wstring& out_string, bool in_keepNulCharacters) override;
    void ConvertSQLCHARCharsToWString(const unsigned char* in_buffer, EncodingType in_encoding, int in_length,
                                      bool in_isLengthInBytes, ovrin_wstring& out_string) override;
    using IODBCStringConverter::ConvertSQLCHARCharsToWString;
    std::int64_t ConvertWellFormedSQLCHARCharsToWString(const unsigned char* in_buffer, EncodingType in_encoding,
                                                        int in_length, ovrin_wstring& out_string) override;
    std::int64_t GetSQLCHARToSQLWCHARMaxBufferLength(const unsigned char* in_buffer, int in_length,
                                                     bool in_isLengthInBytes, bool in_includeNul) override;

    EncodingType GetEncoding() const { return m_encoding; }

private:
    /// Resets the shared converter when the previous use left state in it (call under the lock).
    void FlushConverter();

    /// Whole code points of the string into [io_output, in_limit), one code unit per call; returns whether the
    /// whole string went in. Bytes of a code point cut at the limit are taken back out.
    bool FillUnitByUnit(const char16_t*& io_source, const char16_t* in_end, char*& io_output, char* in_limit);

    const EncodingType m_encoding;
    const std::uint8_t m_bytesPerCodeUnit;
    const std::uint8_t m_maxCodeUnitsPerCodePoint;
    const std::uint8_t m_maxBytesPerCodePoint;
    UConverter* m_converter;
    CriticalSection m_lock;
    bool m_needsReset;
};
} // namespace Support
} // namespace Ovrin
