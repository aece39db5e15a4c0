// What the result-conversion fuzz targets share: the platform and encodings set up once, a listener that records
// what a functor posts, and the narrow and wide forms of one input.
#pragma once

#include "Support/PlatformAbstraction/Platform.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/Conversions/SqlToCFunctor.h"
#include "TypedDataWrapper/IConversionListener.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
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
} // namespace OvrinFuzz
