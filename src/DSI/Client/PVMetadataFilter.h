// PVMetadataFilter: a pattern-value catalog argument, matched as LIKE with the connection's search-pattern escape
// (percent sign, underscore, the escape before either makes it literal), case-sensitively.
#pragma once

#include "DSI/Client/StringMetadataFilter.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace DSI
{
class ILikeMatcher;

class PVMetadataFilter : public StringMetadataFilter
{
public:
    /// Compiles the pattern for a non-NULL value (a bad escape throws the matcher's DSIException).
    PVMetadataFilter(IConnection& in_connection, const Support::ovrin_wstring& in_filterValue,
                     const Support::ovrin_wstring& in_escapeChar, DSIOutputMetadataColumnTag in_tag, bool in_isWide);
    ~PVMetadataFilter() override;

    Support::AutoPtr<DSIMetadataFilter> Clone() const override;

    /// A NULL value passes every row; otherwise a NULL cell fails and any other cell passes when it matches.
    bool Filter() const override;
    void LogFilter(Support::ILogger* in_log) const override;
    void Accept(DSIMetadataRestrictionGenerator* in_metadataRestrictionGenerator) const override;

    /// The pattern as given.
    virtual void GetStringFilterValue(Support::ovrin_wstring& out_value) const;

    /// Whether the value holds "%", "_" or the (non-empty) escape; false for NULL.
    virtual bool HasSearchPattern() const;

private:
    Support::ovrin_wstring m_filterValue;
    Support::ovrin_wstring m_escapeChar;
    Support::AutoPtr<ILikeMatcher> m_likeMatcher;
};
} // namespace DSI
} // namespace Ovrin
