// OdbcContextImpl: tells a DSI connection the encodings of the application's narrow and wide character data.
#pragma once

#include "DSI/IConnection.h"

namespace Ovrin
{
namespace ODBC
{
/// Set as the DSI connection's data-access context on construction; the narrow encoding is the connection's
/// DSI_CONN_APP_CHAR_ENCODING, read again after every connect; the wide one is the driver manager's.
class OdbcContextImpl : public DSI::IConnection::OdbcContext
{
public:
    /// A null DSI connection raises the assertion exception "in_dsiConnection".
    explicit OdbcContextImpl(DSI::IConnection* in_dsiConnection);
    ~OdbcContextImpl() override;

    Support::EncodingType GetSqlCCharEncoding() const override;
    Support::EncodingType GetSqlCWCharEncoding() const override;

protected:
    /// Reads DSI_CONN_APP_CHAR_ENCODING of the connection again.
    void RefreshSqlCCharEncoding(DSI::IConnection& in_dsiConnection);

private:
    Support::EncodingType m_sqlCCharEncoding; // of SQL_C_CHAR data
};
} // namespace ODBC
} // namespace Ovrin
