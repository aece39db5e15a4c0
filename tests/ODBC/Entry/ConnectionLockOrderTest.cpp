// The connection's statement list and its attribute store are taken in one order: SQLSetConnectAttr of
// SQL_ATTR_ASYNC_ENABLE holds the store while it reaches every listed statement, and freeing a statement (whose
// attribute store leaves the connection's) or disconnecting never holds the list while it takes the store. Two
// threads doing both finish, and ThreadSanitizer sees no inversion.
#include "ODBC/Entry/EntryTestSupport.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <thread>

namespace
{
using EntryTestSupport::WithExportedConnection;

class ConnectionLockOrder : public WithExportedConnection
{
protected:
    void SetAsync(SQLULEN in_mode)
    {
        EXPECT_EQ(SQL_SUCCESS, SQLSetConnectAttr(m_dbc, SQL_ATTR_ASYNC_ENABLE, reinterpret_cast<SQLPOINTER>(in_mode),
                                                 SQL_IS_UINTEGER));
    }
};

TEST_F(ConnectionLockOrder, FreeingStatementsAgainstTheAsynchronousMode)
{
    std::thread modes(
        [this]
        {
            for (int i = 0; i < 200; ++i)
                SetAsync(0 == i % 2 ? SQL_ASYNC_ENABLE_ON : SQL_ASYNC_ENABLE_OFF);
        });
    for (int i = 0; i < 200; ++i)
    {
        SQLHSTMT statement = SQL_NULL_HANDLE;
        ASSERT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &statement));
        EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_STMT, statement));
    }
    modes.join();
    SetAsync(SQL_ASYNC_ENABLE_OFF);
}

TEST_F(ConnectionLockOrder, DisconnectFreesItsStatementsOutsideTheList)
{
    SQLHSTMT statement = SQL_NULL_HANDLE;
    ASSERT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &statement));
    SetAsync(SQL_ASYNC_ENABLE_ON);
    SetAsync(SQL_ASYNC_ENABLE_OFF);
    EXPECT_EQ(SQL_SUCCESS, SQLDisconnect(m_dbc));
}
} // namespace
