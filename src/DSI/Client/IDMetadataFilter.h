// IDMetadataFilter: an identifier catalog argument (SQL_ATTR_METADATA_ID on): the quoted part of the value, or the
// value without trailing blanks and tabs, compared with the cell without regard to case.
#pragma once

#include "DSI/Client/StringMetadataFilter.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace DSI
{
class IDMetadataFilter : public StringMetadataFilter
{
public:
    /// Keeps ProcessFilter(value, quote).
    IDMetadataFilter(IConnection& in_connection, const Support::ovrin_wstring& in_filterValue,
                     const Support::ovrin_wstring& in_identifierQuoteChar, DSIOutputMetadataColumnTag in_tag,
                     bool in_isWide);
    ~IDMetadataFilter() override;

    /// Copies the processed value without processing it again.
    Support::AutoPtr<DSIMetadataFilter> Clone() const override;

    /// A NULL value passes every row; otherwise a NULL cell fails and any other cell passes when it equals the value
    /// ignoring case (quoted identifiers too).
    bool Filter() const override;
    void LogFilter(Support::ILogger* in_log) const override;
    void Accept(DSIMetadataRestrictionGenerator* in_metadataRestrictionGenerator) const override;

    /// The processed identifier.
    virtual void GetStringFilterValue(Support::ovrin_wstring& out_value) const;

    /// NULL stays NULL; with a quote that occurs twice, the text strictly between its first two occurrences (the
    /// rest dropped, doubled quotes kept); otherwise the value without trailing blanks and tabs.
    static Support::ovrin_wstring ProcessFilter(const Support::ovrin_wstring& in_filterValue,
                                                const Support::ovrin_wstring& in_identifierQuoteChar);

private:
    struct Processed
    {
    };

    /// Keeps an already processed value.
    IDMetadataFilter(IConnection& in_connection, const Support::ovrin_wstring& in_processedValue,
                     DSIOutputMetadataColumnTag in_tag, bool in_isWide, Processed);

    Support::ovrin_wstring m_filterValue;
};
} // namespace DSI
} // namespace Ovrin
