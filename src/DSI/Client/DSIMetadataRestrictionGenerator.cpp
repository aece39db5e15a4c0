// DSIMetadataRestrictionGenerator: the restriction of each filter kind and the per-table extras.
#include "DSI/Client/DSIMetadataRestrictionGenerator.h"

#include "DSI/Client/IDMetadataFilter.h"
#include "DSI/Client/IntegerSetMetadataFilter.h"
#include "DSI/Client/IsNullOrEmptyMetadataFilter.h"
#include "DSI/Client/OAMetadataFilter.h"
#include "DSI/Client/PVMetadataFilter.h"
#include "DSI/Client/SmallIntMetadataFilter.h"
#include "DSI/Client/VLMetadataFilter.h"
#include "DSI/DSIMessageKeys.h"
#include "DSI/Exceptions/DSIException.h"
#include "Support/PlatformAbstraction/NumberConverter.h"
#include "Support/Variant.h"
#include "Support/ovrin_throw.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
const Variant& Argument(const std::vector<Variant>& in_arguments, std::size_t in_index)
{
    if (in_index >= in_arguments.size())
        OVRIN_THROW(DSIException(DIAG_GENERAL_ERROR, MakeDiagnostic(Msg::DSI::CatFnTooFewFilters)));
    return in_arguments[in_index];
}

ovrin_wstring UInt16Text(const std::vector<Variant>& in_arguments, std::size_t in_index)
{
    return NumberConverter::ConvertUInt16ToWString(Argument(in_arguments, in_index).GetUInt16Value());
}
} // namespace

DSIMetadataRestrictionGenerator::DSIMetadataRestrictionGenerator(DSIMetadataRestrictions& io_restrictions,
                                                                 bool in_resultApplies)
    : m_restrictions(io_restrictions), m_resultApplies(in_resultApplies)
{
}

void DSIMetadataRestrictionGenerator::PopulateDSIInputFilterMap(DSIMetadataTableID in_tableID,
                                                                const std::vector<Variant>& in_arguments,
                                                                const std::vector<DSIMetadataFilter*>& in_filters)
{
    for (const DSIMetadataFilter* filter : in_filters)
        filter->Accept(this);
    switch (in_tableID)
    {
    case DSI_METADATA_SCHEMA_ONLY:
        m_restrictions[DSI_TAG_CATALOG] = Argument(in_arguments, 0).GetWStringValue();
        break;
    case DSI_METADATA_SPECIAL_COLUMNS:
        m_restrictions[DSI_TAG_IDENTIFIER_TYPE] = UInt16Text(in_arguments, 0);
        m_restrictions[DSI_TAG_SPECIAL_COLUMNS_NULLABLE] = UInt16Text(in_arguments, 5);
        break;
    case DSI_METADATA_STATISTICS:
        m_restrictions[DSI_TAG_UNIQUE] = UInt16Text(in_arguments, 3);
        m_restrictions[DSI_TAG_RESERVED] = UInt16Text(in_arguments, 4);
        break;
    default:
        break;
    }
}

template <typename Filter> void DSIMetadataRestrictionGenerator::RestrictToValue(const Filter* in_filter)
{
    CheckFilter(in_filter);
    ovrin_wstring value;
    in_filter->GetStringFilterValue(value);
    if (!value.IsNull())
        m_restrictions[in_filter->GetTag()] = value;
}

void DSIMetadataRestrictionGenerator::Visit(const IDMetadataFilter* in_filter)
{
    RestrictToValue(in_filter);
}

void DSIMetadataRestrictionGenerator::Visit(const IsNullOrEmptyMetadataFilter* in_filter)
{
    CheckFilter(in_filter);
    m_restrictions[in_filter->GetTag()] = ovrin_wstring();
}

void DSIMetadataRestrictionGenerator::Visit(const OAMetadataFilter* in_filter)
{
    RestrictToValue(in_filter);
}

void DSIMetadataRestrictionGenerator::Visit(const PVMetadataFilter* in_filter)
{
    CheckFilter(in_filter);
    ovrin_wstring value;
    in_filter->GetStringFilterValue(value);
    if (!value.IsNull() && !(m_resultApplies && in_filter->HasSearchPattern()))
        m_restrictions[in_filter->GetTag()] = value;
}

void DSIMetadataRestrictionGenerator::Visit(const SmallIntMetadataFilter* in_filter)
{
    CheckFilter(in_filter);
    m_restrictions[in_filter->GetTag()] = NumberConverter::ConvertInt16ToWString(in_filter->GetInt16FilterValue());
}

void DSIMetadataRestrictionGenerator::Visit(const VLMetadataFilter* in_filter)
{
    CheckFilter(in_filter);
    if (m_resultApplies)
        return;
    ovrin_wstring value;
    in_filter->GetStringFilterValue(value);
    if (!value.IsNull())
        m_restrictions[in_filter->GetTag()] = value;
}

void DSIMetadataRestrictionGenerator::Visit(const IntegerSetMetadataFilter* in_filter)
{
    CheckFilter(in_filter);
    ovrin_wstring value;
    in_filter->GetStringFilterValue(value);
    m_restrictions[in_filter->GetTag()] = value;
}

void DSIMetadataRestrictionGenerator::CheckFilter(const void* in_filter)
{
    if (!in_filter)
    {
        OVRIN_THROW(
            DSIException(DIAG_GENERAL_ERROR, MakeDiagnostic(Msg::DSI::InvalidFilterInMetadataRestrictionGenerator)));
    }
}
} // namespace DSI
} // namespace Ovrin
