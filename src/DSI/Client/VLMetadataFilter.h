// VLMetadataFilter: a value-list catalog argument (the table types of SQLTables): a comma-separated list of values,
// quoted or not, any of which the cell may equal without regard to case.
#pragma once

#include "DSI/Client/StringMetadataFilter.h"
#include "Support/ovrin_wstring.h"

#include <vector>

namespace Ovrin
{
namespace DSI
{
class VLMetadataFilter : public StringMetadataFilter
{
public:
    /// Parses the list (ParseFilter); a list with a NULL piece throws DSIException "InvalidFilterVal".
    VLMetadataFilter(IConnection& in_connection, const Support::ovrin_wstring& in_filterValue,
                     const Support::ovrin_wstring& in_identifierQuoteChar, DSIOutputMetadataColumnTag in_tag,
                     bool in_isWide);
    ~VLMetadataFilter() override;

    /// Copies the value, the parsed values and whether nothing matches.
    Support::AutoPtr<DSIMetadataFilter> Clone() const override;

    /// An empty or blank list fails every row; NULL or "%" passes every row; otherwise a NULL cell fails and any
    /// other cell passes when it equals one of the values ignoring case.
    bool Filter() const override;
    void LogFilter(Support::ILogger* in_log) const override;
    void Accept(DSIMetadataRestrictionGenerator* in_metadataRestrictionGenerator) const override;

    /// The list as given.
    virtual void GetStringFilterValue(Support::ovrin_wstring& out_value) const;

    const std::vector<Support::ovrin_wstring>& GetFilterValues() const { return m_filterValues; }
    bool MatchesNothing() const { return m_matchNothing; }

    /// The values of the list: NULL or "%" gives none (every row passes); a list that is empty after trimming gives
    /// none with out_matchNothing set; otherwise one trailing comma is dropped and the rest split at commas, each
    /// piece losing its quotes (the identifier quote, else single quotes) and its outer white space.
    static std::vector<Support::ovrin_wstring> ParseFilter(const Support::ovrin_wstring& in_filterValue,
                                                           const Support::ovrin_wstring& in_identifierQuoteChar,
                                                           bool& out_matchNothing);

    /// When the quote occurs twice, the text strictly between its first two occurrences replaces the value and the
    /// answer is true; otherwise the value stays and the answer is false.
    static bool StripQuotes(Support::ovrin_wstring& io_value, const Support::ovrin_wstring& in_quote);

private:
    VLMetadataFilter(const VLMetadataFilter& in_other);

    Support::ovrin_wstring m_filterValue;
    std::vector<Support::ovrin_wstring> m_filterValues;
    bool m_matchNothing;
};
} // namespace DSI
} // namespace Ovrin
