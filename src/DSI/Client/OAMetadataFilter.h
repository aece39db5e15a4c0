// OAMetadataFilter: an ordinary catalog argument: the cell must equal the value exactly (case and blanks count, no
// pattern characters).
#pragma once

#include "DSI/Client/StringMetadataFilter.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace DSI
{
class OAMetadataFilter : public StringMetadataFilter
{
public:
    /// Keeps the value and its bytes in the cell's encoding.
    OAMetadataFilter(IConnection& in_connection, const Support::ovrin_wstring& in_filterValue,
                     DSIOutputMetadataColumnTag in_tag, bool in_isWide);
    ~OAMetadataFilter() override;

    Support::AutoPtr<DSIMetadataFilter> Clone() const override;

    /// A NULL value passes every row; otherwise a NULL cell fails (whatever its buffer still holds) and any other
    /// cell passes when its bytes equal the value's.
    bool Filter() const override;
    void LogFilter(Support::ILogger* in_log) const override;
    void Accept(DSIMetadataRestrictionGenerator* in_metadataRestrictionGenerator) const override;

    /// The value as given.
    virtual void GetStringFilterValue(Support::ovrin_wstring& out_value) const;

private:
    Support::ovrin_wstring m_filterValue;
    std::vector<unsigned char> m_encodedFilterValue;
};
} // namespace DSI
} // namespace Ovrin
