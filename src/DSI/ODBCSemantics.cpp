// ODBCSemantics: the default hooks.
#include "DSI/ODBCSemantics.h"

#include "DSI/IConnection.h"
#include "DSI/IStatement.h"
#include "Support/Assertions.h"
#include "Support/AttributeData.h"

namespace Ovrin
{
namespace DSI
{
// Gives the ODBC layer a neutral answer for each hook that a driver does not override: fixed
// values, empty bodies, or a value read from the connection. The class holds no state, so a driver
// can replace the hooks one at a time. The exception is the row limit pair, where a driver that
// overrides GetRowLimit must also override OnRowLimitReached, whose default fails an assertion.
ODBCSemantics::~ODBCSemantics() = default;

void ODBCSemantics::OnSqlDescribeParamReturnsZeroSize(IStatement&) {}

unsigned long ODBCSemantics::GetRowLimit(IStatement&)
{
    return 0;
}

void ODBCSemantics::OnRowLimitReached(IStatement& in_statement)
{
    // Asks the possibly overridden GetRowLimit to pick the message: 0 means there was no limit to
    // reach, any other value that the driver replaced only half of the pair.
    OVRIN_ASSERT_MSG(false, "%s",
                     0 == GetRowLimit(in_statement) ? "Should never be called, unless GetRowLimit is overriden."
                                                    : "OnRowLimitReached must be overriden if GetRowLimit is.");
}

int ODBCSemantics::GetCaseInsensitiveBehaviourForConnSettings(IConnection&)
{
    return 0;
}

bool ODBCSemantics::AllowFakeTransactions(IConnection&)
{
    return false;
}

Support::ovrin_wstring ODBCSemantics::GetFilterForNullCatalog(DSIMetadataTableID, IStatement& in_statement)
{
    // Read on each call, so a changed current catalog takes effect at once. The statement needs a
    // parent connection and the property a wide string value, as both are dereferenced directly.
    const DSIConnPropertyValue catalog = in_statement.GetParentConnection()->GetProperty(DSI_CONN_CURRENT_CATALOG);
    return *catalog->GetWStringValue();
}

bool ODBCSemantics::CanBeChangedWhileCursorOpened(IStatement&, DSIStmtPropertyKey, const Support::AttributeData*)
{
    return true;
}

bool ODBCSemantics::EnableAutoIPDByDefault(IConnection&)
{
    return true;
}

bool ODBCSemantics::StrictFowardOnlyCursorOrientation(IConnection&)
{
    return true;
}

void ODBCSemantics::SQLConnectEmptyStringAsNull(bool& out_userAsNull, bool& out_passwordAsNull)
{
    // Both outputs are written, so the caller need not set them beforehand.
    out_userAsNull = false;
    out_passwordAsNull = false;
}

void ODBCSemantics::GetSensitiveKeyValue(IConnection&, const Support::ovrin_wstring&, Support::ovrin_wstring&,
                                         const Support::VariantMap&)
{
}

void ODBCSemantics::NotifyConnectionMethod(IConnection&, int) {}

void ODBCSemantics::SqlGetDataPreHook(IStatement&, unsigned short, const Support::SqlTypeMetadata*, Support::SqlCData*)
{
}

bool ODBCSemantics::FetchAndConvertExtraDataToComputeConvertedLength(FetchAndConvertContext in_context,
                                                                     const Support::SqlTypeMetadata&)
{
    // Names the accepted contexts one by one, so a value added to the enumeration later gets false
    // until it is listed here.
    return FETCH_AND_CONVERT_RESULT_SET == in_context || FETCH_AND_CONVERT_OUTPUT_PARAMETER == in_context;
}

void ODBCSemantics::SqlBindParameterPreHook(IStatement*, unsigned short&, short&, short&, short&, unsigned long&,
                                            short&, void*&, long&, long*&)
{
}

void ODBCSemantics::SqlBindParameterPostHook(IStatement*, unsigned short, short, short, short, unsigned long, short,
                                             bool, long, Support::SqlTypeMetadata*, Support::SqlCTypeMetadata*)
{
}

void ODBCSemantics::SQLColAttributeNumericPostHook(IStatement*, IColumn*, unsigned short, long*) {}

void ODBCSemantics::SQLDescribeParamPostHook(IStatement&, unsigned short, short*, unsigned long*, short*, short*,
                                             const Support::SqlTypeMetadata&)
{
}

bool ODBCSemantics::HandleParameterSetStatuses(IQueryExecutor&, std::uint16_t*, std::uint16_t*, std::uint64_t)
{
    // The arrays are left untouched, as false hands the work of filling them to the caller.
    return false;
}
} // namespace DSI
} // namespace Ovrin
