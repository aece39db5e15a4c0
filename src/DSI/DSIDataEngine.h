// DSIDataEngine: the base data engine a driver's engine derives from; it keeps what the engine needs of its
// statement's environment.
#pragma once

#include "DSI/IDataEngine.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class ILogger;
}

namespace DSI
{
class IStatement;

/// The data-access interface and the ODBC version are read from the environment once, at construction.
class DSIDataEngine : public IDataEngine
{
public:
    /// Reads DSI_ENV_DATA_ACCESS_API and DSI_ENV_ODBC_VERSION of the statement's environment (an absent one throws
    /// the environment's "DSIEnvPropNotFound").
    explicit DSIDataEngine(IStatement* in_statement);
    ~DSIDataEngine() override;

    void SetDirectExecute() override { m_isDirectExecute = true; }
    bool IsODBCVersion3() override { return m_isODBC3; }

    /// The statement's log.
    Support::ILogger* GetLog();

protected:
    IStatement* GetStatement() const { return m_statement; }
    bool IsDirectExecute() const { return m_isDirectExecute; }

    /// 0 ODBC, 1 JDBC, 3 OLE DB.
    std::int32_t GetDataAccessApi() const { return m_dataAccessApi; }

private:
    IStatement* m_statement;
    bool m_isDirectExecute;
    std::int32_t m_dataAccessApi;
    bool m_isODBC3;
};
} // namespace DSI
} // namespace Ovrin
