// Stands until statements execute: the data engine, the utility factory and the result-set seam before they exist.
#include "DSI/Client/DSIMetadataSource.h"
#include "DSI/DSIDataEngine.h"
#include "DSI/IQueryExecutor.h"
#include "PostgreSQLODBC/API/VUDResultSetSeam.h"
#include "PostgreSQLODBC/Core/VUDObjectFactories.h"
#include "PostgreSQLODBC/Core/VUDStatement.h"
#include "PostgreSQLODBC/VUDMessageKeys.h"
#include "Support/ErrorException.h"
#include "TypedDataWrapper/UtilityFactory.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace
{
/// Refuses every statement text and catalog call with "VUDStatementsNotAvailable" (HYC00).
class VUDNoExecutionEngine : public DSI::DSIDataEngine
{
public:
    explicit VUDNoExecutionEngine(VUDStatement& in_statement) : DSIDataEngine(&in_statement) {}

    Support::AutoPtr<DSI::IQueryExecutor> Prepare(const Support::ovrin_wstring&, bool) override { Refuse(); }

    Support::AutoPtr<DSI::DSIMetadataSource> MakeNewMetadataTable(DSI::DSIMetadataTableID,
                                                                  const DSI::DSIMetadataRestrictions&,
                                                                  const std::vector<DSI::DSIMetadataFilter*>&,
                                                                  const Support::ovrin_wstring&,
                                                                  const Support::ovrin_wstring&, bool) override
    {
        Refuse();
    }

private:
    [[noreturn]] static void Refuse()
    {
        throw Support::ErrorException(Support::DIAG_OPTL_FEAT_NOT_IMPLD, VUD_ERROR,
                                      Msg::PostgreSQLODBC::VUDStatementsNotAvailable);
    }
};
} // namespace

Support::AutoPtr<DSI::IDataEngine> MakeVUDDataEngine(VUDStatement& in_statement)
{
    return Support::AutoPtr<DSI::IDataEngine>(new VUDNoExecutionEngine(in_statement));
}

Support::AutoPtr<Support::UtilityFactory> MakeVUDUtilityFactory()
{
    return Support::AutoPtr<Support::UtilityFactory>(new Support::UtilityFactory());
}

// No result set is ever made without an engine. Weak, so that the protocol client's tests can put their fake result
// sets behind the seam.
void __attribute__((weak)) VUDResultSetDeleter::operator()(VUDResultSet*) const noexcept {}

namespace VUDResultSetSeam
{
__attribute__((weak)) VUDResultSetPtr Create(VUDClient&, pg_result*, Support::ILogger*, bool, bool, std::int32_t,
                                             std::uint64_t)
{
    return VUDResultSetPtr();
}

__attribute__((weak)) std::uint64_t GetRowCount(VUDResultSet&)
{
    return ~std::uint64_t(0);
}

__attribute__((weak)) void AddRowCount(VUDResultSet&, std::uint64_t) {}

__attribute__((weak)) int GetInputParamNum(VUDResultSet&)
{
    return 0;
}

__attribute__((weak)) Oid GetParamOid(VUDResultSet&, int)
{
    return 0;
}
} // namespace VUDResultSetSeam
} // namespace PostgreSQLODBC
} // namespace Ovrin
