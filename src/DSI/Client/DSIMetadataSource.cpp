// DSIMetadataSource: the default operations.
#include "DSI/Client/DSIMetadataSource.h"

#include "DSI/DSIMessageKeys.h"
#include "DSI/Exceptions/DSIException.h"
#include "Support/ovrin_throw.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

DSIMetadataSource::DSIMetadataSource(const DSIMetadataRestrictions& in_restrictions) : m_restrictions(in_restrictions)
{
}

DSIMetadataSource::~DSIMetadataSource() = default;

void DSIMetadataSource::GetCustomColumns(std::vector<DSICustomMetadataColumn*>&) {}

bool DSIMetadataSource::GetCustomMetadata(std::uint16_t, SqlData*, std::int64_t, std::int64_t)
{
    OVRIN_THROW(DSIException(DIAG_GENERAL_ERROR, MakeDiagnostic(Msg::DSI::FuncNotSupported)));
}

std::uint64_t DSIMetadataSource::GetRowCount()
{
    return ROW_COUNT_UNKNOWN;
}

void DSIMetadataSource::GetOverriddenColumnMetadata(DSIOverriddenTypeMetadata&, DSIOverriddenColumnMetadata&) const {}

void DSIMetadataSource::PassdownFilters(std::vector<DSIMetadataFilter*>&) {}
} // namespace DSI
} // namespace Ovrin
