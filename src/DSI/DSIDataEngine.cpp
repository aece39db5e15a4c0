// DSIDataEngine: construction from the statement's environment.
#include "DSI/DSIDataEngine.h"

#include "DSI/IConnection.h"
#include "DSI/IEnvironment.h"
#include "DSI/IStatement.h"
#include "Support/AttributeData.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

IDataEngine::~IDataEngine() = default;

DSIDataEngine::DSIDataEngine(IStatement* in_statement)
    : m_statement(in_statement), m_isDirectExecute(false), m_dataAccessApi(0), m_isODBC3(true)
{
    IEnvironment* const environment = m_statement->GetParentConnection()->GetParentEnvironment();
    m_dataAccessApi = environment->GetProperty(DSI_ENV_DATA_ACCESS_API)->GetInt32Value();
    m_isODBC3 = 2 != environment->GetProperty(DSI_ENV_ODBC_VERSION)->GetInt32Value();
}

DSIDataEngine::~DSIDataEngine() = default;

ILogger* DSIDataEngine::GetLog()
{
    return m_statement->GetLog();
}
} // namespace DSI
} // namespace Ovrin
