// ExecutionContextFactory: the parameter count, the walk over values converted by the ODBC layer, the context.
#include "ODBC/QueryManager/ExecutionContextFactory.h"

#include "DSI/IConnection.h"
#include "DSI/IQueryExecutor.h"
#include "ODBC/Descriptor/AppDescriptor.h"
#include "ODBC/Descriptor/ImplParamDescriptor.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/Internal/Upcalls.h"
#include "ODBC/QueryManager/IQueryStatement.h"
#include "ODBC/QueryManager/PushedParamConverter.h"

#include <algorithm>

namespace Ovrin
{
namespace ODBC
{
namespace
{
// Settles what one execution sends to the driver and first walks the data-at-execution values that
// are converted here. GetExecutionContext starts the walk; while it stands on a value, the
// converter is open on that value and no context is handed out. Later MoveToNextPushedParamToCache
// calls resume from the stored parameter and set position, and the call that finds nothing more
// builds the context. The parameter count, sets and cache are made on first need and then kept.
constexpr const char* FACTORY_CLASS = "ExecutionContextFactory";
}

ExecutionContextFactory::ExecutionContextFactory(IQueryStatement& in_statement, DSI::IQueryExecutor& in_executor,
                                                 PushedParamConverter& io_converter)
    : m_statement(in_statement), m_executor(in_executor), m_converter(io_converter), m_currentParam(1),
      m_isNumParamsKnown(false), m_numParams(0), m_isValuePending(false)
{
}

ExecutionContextFactory::~ExecutionContextFactory() = default;

std::uint16_t ExecutionContextFactory::GetNumParams()
{
    if (m_isNumParamsKnown)
        return m_numParams;
    const DSI::DSIConnPropertyValue flagsValue = Internal::GetDSIConnectionOf(*m_statement.GetParentConnection())
                                                     ->GetProperty(DSI::DSI_CONN_ODBC_VALIDATE_PARAMETER_COUNT);
    const std::uint32_t flags = flagsValue ? flagsValue->GetUInt32Value() : 0;
    const std::uint16_t demanded = m_executor.GetNumParams();
    m_numParams = demanded;
    m_isNumParamsKnown = true;
    // Bits 0 and 1 are the only ones read here; with both clear the driver's count stands and the
    // descriptors are not searched.
    if (0 == (flags & 3))
        return m_numParams; // without either flag the bound records do not matter

    // The leading IPD records that exist, bounded by the APD's contiguous bound records.
    const ImplParamDescriptor& ipd = *m_statement.GetIPD();
    std::uint16_t ipdRecords = 0;
    const std::uint16_t count = ipd.GetCount();
    while (ipdRecords < count && ipd.DynamicHasRecord(static_cast<unsigned short>(ipdRecords + 1)))
        ++ipdRecords;
    const std::uint16_t available =
        std::min<std::uint16_t>(ipdRecords, m_statement.GetAPD()->GetNumContiguousBoundRecords());

    // With 3 demanded and 2 available, bit 0 lowers the count to 2 and bit 1 alone leaves it at 3;
    // with 4 available, only bit 1 raises it to 4.
    if ((available < demanded && (flags & 1)) || (available > demanded && (flags & 2)))
    {
        m_numParams = available;
        OVRIN_LOG_INFO(m_statement.GetLog(), Internal::LOG_NAMESPACE, FACTORY_CLASS, "GetNumParams",
                       "Sending %u params despite query demanding %u due to DSI_CONN_ODBC_VALIDATE_PARAMETER_COUNT",
                       static_cast<unsigned>(available), static_cast<unsigned>(demanded));
    }
    return m_numParams;
}

ParameterSets& ExecutionContextFactory::GetParameterSets()
{
    if (!m_parameterSets)
        m_parameterSets.emplace(*m_statement.GetAPD(), 0 != GetNumParams());
    return *m_parameterSets;
}

ExecutionContext* ExecutionContextFactory::GetExecutionContext()
{
    if (m_isValuePending)
        return nullptr;
    if (m_context)
        return m_context.get();
    // An existing cache means the walk has already started, so it must step past its current set;
    // a first call has to examine parameter 1 from its first set.
    const bool hadCache = m_cache.has_value();
    if (!hadCache)
        m_cache.emplace(m_statement, GetNumParams());
    return MoveToNextPushedParamToCache(hadCache) ? nullptr : m_context.get();
}

// Needs the cache to exist when there are sets and parameters to walk; GetExecutionContext creates
// it first.
bool ExecutionContextFactory::MoveToNextPushedParamToCache(bool in_advance)
{
    ParameterSets& sets = GetParameterSets();
    if (0 != sets.GetNumParameterSets())
    {
        if (in_advance && m_cachePosition)
        {
            std::uint64_t index = 0;
            // When the current parameter has no further set, dropping the position makes the next
            // parameter start again from the first set.
            if (!m_cachePosition->GetNextParameterSet(index))
            {
                m_cachePosition.reset();
                ++m_currentParam;
            }
        }
        AppDescriptor& apd = *m_statement.GetAPD();
        const std::uint16_t numParams = GetNumParams();
        while (m_currentParam <= numParams)
        {
            if (m_cache->IsPreConvertedPushedParam(m_currentParam))
            {
                if (!m_cachePosition)
                    m_cachePosition.emplace(sets, false);
                if (apd.FindNextDataAtExecParam(*m_cachePosition, m_currentParam))
                {
                    const std::uint64_t row = m_cachePosition->GetCurrentRow();
                    PushedParamCoord coord;
                    // Application rows count from 1 and the mapping takes an index from 0, so row
                    // 3 is passed as 2.
                    coord.ParameterSet = sets.MapApplicationParameterSetToDSIIParameterSet(row - 1);
                    coord.ParameterNumber = m_currentParam;
                    m_converter.OnNewPushedParam(coord, sets, false);
                    m_isValuePending = true;
                    return true;
                }
            }
            m_cachePosition.reset();
            // The counter is wider than the parameter count: after parameter 65,535 it reaches
            // 65,536 and ends the loop, where 16 bits would wrap to 0.
            ++m_currentParam;
        }
    }
    // Cleared before the build, since GetExecutionContext returns null for as long as this is set.
    m_isValuePending = false;
    BuildContext();
    return false;
}

void ExecutionContextFactory::BuildContext()
{
    // The context keeps a pointer to the cached values, so the cache must exist by now and must
    // not be replaced while the context lives.
    if (!m_cache)
        m_cache.emplace(m_statement, GetNumParams());
    m_context = std::make_unique<ExecutionContext>(m_statement, m_executor, GetParameterSets(), GetNumParams(),
                                                   m_converter.GetValueConverter(), &*m_cache);
}
} // namespace ODBC
} // namespace Ovrin
