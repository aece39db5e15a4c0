// OdbcContextImpl: the application encodings a DSI connection reads.
#include "ODBC/Connection/OdbcContextImpl.h"

#include "DSI/DSIPropertyKeys.h"
#include "Support/Assertions.h"
#include "Support/AttributeData.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

// The encoding starts as ENC_INVALID, so the getter has a defined answer even while the connection
// is still being handed this object. The connection is not kept; later refreshes get it as an
// argument.
OdbcContextImpl::OdbcContextImpl(DSI::IConnection* in_dsiConnection) : m_sqlCCharEncoding(ENC_INVALID)
{
    OVRIN_ASSERT(in_dsiConnection);
    in_dsiConnection->SetDataAccessApiContext(this);
    RefreshSqlCCharEncoding(*in_dsiConnection);
}

OdbcContextImpl::~OdbcContextImpl() = default;

EncodingType OdbcContextImpl::GetSqlCCharEncoding() const
{
    return m_sqlCCharEncoding;
}

EncodingType OdbcContextImpl::GetSqlCWCharEncoding() const
{
    return ovrin_wstring::s_driverManagerEncoding;
}

void OdbcContextImpl::RefreshSqlCCharEncoding(DSI::IConnection& in_dsiConnection)
{
    // A connection without this property leaves the member as it was: ENC_INVALID after
    // construction, or the value of the last successful read.
    const DSI::DSIConnPropertyValue encoding = in_dsiConnection.GetProperty(DSI::DSI_CONN_APP_CHAR_ENCODING);
    if (encoding)
        m_sqlCCharEncoding = static_cast<EncodingType>(encoding->GetInt16Value());
}
} // namespace ODBC
} // namespace Ovrin
