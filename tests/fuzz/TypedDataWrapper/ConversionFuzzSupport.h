// What the result-conversion fuzz targets share: the platform and encodings set up once, a listener that records
// what a functor posts, and the narrow and wide forms of one input.
#pragma once

#include "Support/Exceptions/NumberConversionOutOfRangeException.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/SingletonWrapperT.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/Conversions/SqlToCFunctor.h"
#include "TypedDataWrapper/IConversionListener.h"
#include "TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

namespace OvrinFuzz
{
/// The platform (its wide-string converter narrows wide text) and the application encoding, once per process.
inline void InitializeConversionsOnce()
{
    static const bool s_initialized = []
    {
        InitializeOnce();
        Ovrin::Support::Platform::InitializePlatform(false, Ovrin::Support::Platform::ODBC);
        return true;
    }();
    (void)s_initialized;
}

/// The process-wide SQL and C type utilities that metadata and value holders consult, once per process.
inline void InitializeTypeUtilitiesOnce()
{
    using namespace Ovrin::Support;
    static const bool s_utilities = []
    {
        SingletonWrapperT<SqlDataTypeUtilities>::SetInstance(AutoPtr<SqlDataTypeUtilities>(new SqlDataTypeUtilities()));
        SingletonWrapperT<SqlCDataTypeUtilities>::SetInstance(
            AutoPtr<SqlCDataTypeUtilities>(new SqlCDataTypeUtilities()));
        return true;
    }();
    (void)s_utilities;
}

/// Counts the results of one conversion and keeps the last.
class RecordingListener : public Ovrin::Support::IConversionListener
{
public:
    void Post(const Ovrin::Support::ConversionResult& in_result) override
    {
        ++count;
        state = in_result.GetConversionState();
    }

    /// No result, or a warning.
    bool Succeeded() const
    {
        return 0 == count || Ovrin::Support::CONV_FRACTIONAL_TRUNCATION == state ||
               Ovrin::Support::CONV_STRING_TRUNCATION == state;
    }

    int count = 0;
    Ovrin::Support::ConversionState state = Ovrin::Support::CONV_LOGIC_ERROR;
};

/// The descriptions a functor is built from: a character source whose wide form is UTF-16LE, and a C target whose
/// precisions the input chooses.
class FunctorDescriptions
{
public:
    FunctorDescriptions()
        : m_sqlFactory(Ovrin::Support::ENC_UTF_8, Ovrin::Support::ENC_UTF_16LE), m_source(m_sqlFactory)
    {
        m_source.SetEncoding(Ovrin::Support::ENC_UTF_16LE);
    }

    /// A context over the target description with the given precisions.
    Ovrin::Support::SqlToCBuildContext Context(std::int16_t in_precision, std::int16_t in_scale,
                                               std::int32_t in_leadingPrecision)
    {
        m_target.SetPrecision(in_precision);
        m_target.SetScale(in_scale);
        m_target.SetIntervalPrecision(in_leadingPrecision);
        return Ovrin::Support::SqlToCBuildContext(m_source, m_target, nullptr);
    }

private:
    Ovrin::Support::SqlTypeMetadataFactory m_sqlFactory;
    Ovrin::Support::SqlTypeMetadata m_source;
    Ovrin::Support::SqlCTypeMetadata m_target{0};
};

/// The bytes as UTF-16LE text of the same characters (each byte one code unit), so that the wide functors read what
/// the narrow ones read.
inline std::string WidenBytes(const char* in_text, std::size_t in_length)
{
    std::string wide;
    wide.reserve(2 * in_length);
    for (std::size_t i = 0; i < in_length; ++i)
    {
        wide.push_back(in_text[i]);
        wide.push_back('\0');
    }
    return wide;
}
/// What a functor did with one input: the target bytes (preset to 0xAB), the reported length and its results.
template <std::size_t Size> struct FunctorRun
{
    unsigned char value[Size];
    long length = 0;
    RecordingListener results;
    bool threw = false; // a literal's precision beyond 32 bits (interval targets only)

    FunctorRun() { std::memset(value, 0xAB, Size); }

    template <typename Functor> void Run(Functor& io_functor, const char* in_text, std::size_t in_length)
    {
        length = static_cast<long>(Size);
        try
        {
            Ovrin::Support::InvokeSqlToCFunctor(io_functor, in_text, static_cast<long>(in_length), value, length,
                                                results);
        }
        catch (const Ovrin::Support::NumberConversionOutOfRangeException&)
        {
            threw = true;
        }
    }
};

/// Runs the narrow functor on the text and the wide functor on its UTF-16LE form: each posts at most one result, of
/// the given states, and the two agree on the results, the length and (unless the caller compares itself) the value.
/// Returns the narrow run.
template <std::size_t Size, typename Narrow, typename Wide>
FunctorRun<Size> RunNarrowAndWide(Narrow& io_narrow, Wide& io_wide, const char* in_text, std::size_t in_length,
                                  std::initializer_list<Ovrin::Support::ConversionState> in_states,
                                  bool in_compareValues = true)
{
    FunctorRun<Size> narrow;
    FunctorRun<Size> wide;
    narrow.Run(io_narrow, in_text, in_length);
    const std::string wideText = WidenBytes(in_text, in_length);
    wide.Run(io_wide, wideText.data(), wideText.size());
    Require(narrow.threw == wide.threw, "narrow and wide sources throw alike");
    Require(narrow.results.count <= 1, "one result at most");
    Require(narrow.results.count == wide.results.count && narrow.results.state == wide.results.state &&
                narrow.length == wide.length,
            "narrow and wide sources agree");
    Require(!in_compareValues || 0 == std::memcmp(narrow.value, wide.value, Size), "the same value is stored");
    bool expected = 0 == narrow.results.count;
    for (Ovrin::Support::ConversionState state : in_states)
        expected = expected || state == narrow.results.state;
    Require(expected, "an expected result");
    return narrow;
}
} // namespace OvrinFuzz
