// VUDStatement: the driver's statement: its data engine and its cursor name.
#pragma once

#include "DSI/DSIStatement.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
class VUDStatement : public DSI::DSIStatement
{
public:
    /// With the SDK's default statement properties and limits.
    explicit VUDStatement(DSI::IConnection* in_connection);
    ~VUDStatement() override;

    /// A new data engine of this statement (MakeVUDDataEngine), owned by the caller.
    Support::AutoPtr<DSI::IDataEngine> CreateDataEngine() override;

    /// Keeps the name for the data engine.
    void NotifyCursorNameChange(const Support::ovrin_wstring& in_cursorName) override;

    /// Empty until a name is set.
    const Support::ovrin_wstring& GetCursorName() const { return m_cursorName; }

private:
    Support::ovrin_wstring m_cursorName;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
