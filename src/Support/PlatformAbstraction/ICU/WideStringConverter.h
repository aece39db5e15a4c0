// WideStringConverter: the platform's converter between any EncodingType and UTF-16, over plain copies, the tools
// library's charset routines and pools of ICU converters.
#pragma once

#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/PlatformAbstraction/ICU/IWStringConverter.h"

#include <vector>

struct UConverter;

namespace Ovrin
{
namespace Support
{
/// One instance serves every thread: each ICU conversion borrows a converter of its encoding's pool, whose lock is
/// held only while a converter is taken or given back. Pools only grow and are closed with the object.
class WideStringConverter : public IWStringConverter
{
public:
    WideStringConverter();
    ~WideStringConverter() override;

    WideStringConverter(const WideStringConverter&) = delete;
    WideStringConverter& operator=(const WideStringConverter&) = delete;

    void ConvertToWString(const unsigned char* in_buffer, int in_lengthInBytes, EncodingType in_encoding,
                          ovrin_wstring& out_string) override;
    std::int64_t ConvertWellFormedToWString(const unsigned char* in_buffer, int in_lengthInBytes,
                                            EncodingType in_encoding, ovrin_wstring& out_string) override;
    std::int32_t GetUpperBoundLengthAsEncoding(const ovrin_wstring& in_string, EncodingType in_encoding) override;
    std::int32_t GetUpperBoundLengthAsEncoding(const void* in_utf16, unsigned int in_numCodeUnits,
                                               EncodingType in_encoding) override;
    std::int32_t GetLengthAsEncoding(const ovrin_wstring& in_string, EncodingType in_encoding) override;
    std::int32_t GetLengthAsEncoding(const void* in_utf16, unsigned int in_numCodeUnits,
                                     EncodingType in_encoding) override;
    std::int32_t ConvertFromWString(const ovrin_wstring& in_string, unsigned char* out_buffer, int in_bufferLength,
                                    EncodingType in_encoding, bool& out_isTruncated) override;
    std::int32_t ConvertFromWString(const void* in_utf16, unsigned int in_numCodeUnits, unsigned char* out_buffer,
                                    int in_bufferLength, EncodingType in_encoding, bool& out_isTruncated) override;
    std::uint64_t GetNulTerminatedStringLength(const void* in_buffer, EncodingType in_encoding) override;
    bool ConvertFromASCIIString(const char* in_ascii, int in_length, void* out_buffer, int in_bufferLength,
                                EncodingType in_encoding, bool in_nulTerminate) override;
    bool ConvertToASCIIString(const void* in_buffer, int in_lengthInBytes, EncodingType in_encoding, char* out_ascii,
                              int in_bufferLength) override;

    /// The number of open converters pooled for the encoding (for tests and diagnostics).
    size_t GetPooledConverterCount(EncodingType in_encoding) const;

private:
    struct ConverterPool
    {
        std::vector<UConverter*> m_converters;
        CriticalSection m_lock;
    };

public:
    /// Borrows one ICU converter of an encoding for the lifetime of the scope: the pool's last one, or a newly
    /// opened one ("ICUCreateUConverterErr" when ICU cannot open it). It goes back into the pool at the end of the
    /// scope (closed instead when the pool cannot grow).
    class AutoPoolConverter
    {
    public:
        AutoPoolConverter(WideStringConverter& in_owner, EncodingType in_encoding);
        ~AutoPoolConverter();

        AutoPoolConverter(const AutoPoolConverter&) = delete;
        AutoPoolConverter& operator=(const AutoPoolConverter&) = delete;

        UConverter* Get() const { return m_converter; }

    private:
        ConverterPool* m_pool;
        UConverter* m_converter;
    };

private:

    ConverterPool m_pools[ENC_COUNT];
};
} // namespace Support
} // namespace Ovrin
