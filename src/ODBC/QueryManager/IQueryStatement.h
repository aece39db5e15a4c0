// IQueryStatement: the statement as its query manager, executions and parameter converters see it: its log,
// diagnostics, descriptors, data-store statement, cancel lock and the attribute values they read.
#pragma once

namespace Ovrin
{
namespace DSI
{
class IStatement;
} // namespace DSI
namespace Support
{
class AttributeData;
class CriticalSection;
class ILogger;
class SqlTypeMetadata;
} // namespace Support
namespace ODBC
{
class AppDescriptor;
class AppDescriptorRecord;
class Connection;
class DiagManager;
class ImplParamDescriptor;
class ImplRowDescriptor;

/// Implemented by Statement, which owns its query manager; the descriptors are the statement's current ones.
class IQueryStatement
{
public:
    virtual ~IQueryStatement();

    /// The statement's log (may be null).
    virtual Support::ILogger* GetLog() const = 0;
    virtual DiagManager& GetDiagManager() = 0;
    /// The connection the statement belongs to; its data-store connection through Internal::GetDSIConnectionOf.
    virtual Connection* GetParentConnection() const = 0;
    virtual DSI::IStatement* GetDSIStatement() const = 0;
    /// Held while the data-store statement is cancelled or an execution that may be cancelled starts and ends.
    virtual Support::CriticalSection& GetCancelCriticalSection() = 0;

    virtual AppDescriptor* GetARD() const = 0;
    virtual AppDescriptor* GetAPD() const = 0;
    virtual ImplParamDescriptor* GetIPD() const = 0;
    virtual ImplRowDescriptor* GetIRD() const = 0;

    /// A statement attribute's value as the statement keeps it (StatementAttributes::GetAttribute, with its
    /// errors); may be null.
    virtual Support::AttributeData* GetStatementAttribute(int in_attribute) = 0;

    /// Whether the ODBC layer gathers and converts the pieces of a data-at-execution value itself (see
    /// Statement::ShouldQELHandlePushedParamsFor).
    virtual bool ShouldQELHandlePushedParamsFor(const Support::SqlTypeMetadata& in_sqlType,
                                                AppDescriptorRecord& in_record) const = 0;
};
} // namespace ODBC
} // namespace Ovrin
