// SqlDataFactory: chooses the value holder of a SQL type, and the wrappers that let a value of one type be written
// straight into the holder of an equivalent type.
#pragma once

#include "Support/AutoPtr.h"

namespace Ovrin
{
namespace Support
{
class SqlData;
class SqlTypeMetadata;

/// No state; a driver derives its own factory for types it handles itself.
class SqlDataFactory
{
public:
    /// A wrapper that presents itself as a holder of the source type and completes the value in a target.
    class WrappedSqlDataSetter
    {
    public:
        virtual ~WrappedSqlDataSetter();

        /// Binds the target of the next value.
        virtual void SetWrappedSqlData(SqlData& io_target) = 0;

        /// Completes the value (and its NULL flag) in the target, unbinds it and returns it. Without a bound target
        /// the process stops.
        virtual SqlData* Finalize() = 0;
    };

    SqlDataFactory();
    virtual ~SqlDataFactory();

    /// True when CreateNewCustomSqlData gives a holder for the metadata.
    virtual bool OverridesStandardType(const SqlTypeMetadata& in_metadata);

    /// A driver's holder for a type it handles itself; empty (this class) means the standard holder.
    virtual AutoPtr<SqlData> CreateNewCustomSqlData(const SqlTypeMetadata& in_metadata);

    /// The holder for the metadata's type (caller-owned; the metadata must outlive it). TDW_SQL_NOTYPE and
    /// TDW_SQL_CUSTOM throw SupportException (SQLTDWTypeNotSupported); other codes outside the SQL range and an
    /// unknown ownership raise the assertion exception.
    AutoPtr<SqlData> CreateNewSqlData(const SqlTypeMetadata& in_metadata);

    /// When the target type can take a value of the source type unchanged, puts a new wrapper (a holder of the
    /// source type) into out_wrapper and returns its setter; otherwise returns null with out_wrapper empty.
    WrappedSqlDataSetter* CreateWrapperForStandardEquivalentTypes(const SqlTypeMetadata& in_source,
                                                                  const SqlTypeMetadata& in_target,
                                                                  AutoPtr<SqlData>& out_wrapper);

    SqlDataFactory(const SqlDataFactory&) = delete;
    SqlDataFactory& operator=(const SqlDataFactory&) = delete;
};
} // namespace Support
} // namespace Ovrin
