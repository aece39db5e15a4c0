// IConversionFlagsSource: the conversion options that the driver and every connection answer from their properties.
#pragma once

namespace Ovrin
{
namespace Support
{
/// Builders that write text read these options once, when they build a converter.
class IConversionFlagsSource
{
public:
    virtual ~IConversionFlagsSource();

    /// Numbers written as text: "0.5" rather than ".5".
    virtual bool ShouldNumericToStringKeepLeadingZero() const = 0;

    /// Numbers written as text: trailing fraction zeros are dropped.
    virtual bool ShouldNumericToStringTruncateZero() const = 0;

    /// Intervals written as text: the leading field is padded to its precision.
    virtual bool IsPaddingIntervalLeadingField() const = 0;

    /// Timestamps written as text keep a zero fraction.
    virtual bool IsKeepTimestampZeroFraction() const = 0;

    /// Times written as text keep a zero fraction.
    virtual bool IsKeepTimeZeroFraction() const = 0;
};

/// The one rule by which builders read an option: the answer of the SQL description's flags source when it has one,
/// replaced by the answer of the builder's flags argument when that is not null; false when neither exists.
bool AskConversionFlag(const IConversionFlagsSource* in_metadataFlags, const IConversionFlagsSource* in_builderFlags,
                       bool (IConversionFlagsSource::*in_query)() const);
} // namespace Support
} // namespace Ovrin
