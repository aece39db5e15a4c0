// SqlConverterFactory: hands out single-value converters from three builder tables (SQL to C, SQL to SQL, C to
// SQL) indexed by type code, after a custom hook that a driver's factory can override; makes converting data
// sources.
#pragma once

#include "Support/AutoPtr.h"
#include "TypedDataWrapper/ConverterBuilders.h"
#include "TypedDataWrapper/TDWType.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class DataSource;
class IWarningListener;
class SqlCData;
class SqlData;
class SqlDataFactory;
class TypeConversionInfo;
class TypeMetadata;

/// The tables are written only by the constructor; lookups take no lock, so several threads may ask one factory
/// once its owner has set it up. The two associations can be replaced at any time and affect only converters
/// built afterwards.
class SqlConverterFactory
{
public:
    /// Fills the three tables.
    SqlConverterFactory();
    virtual ~SqlConverterFactory();

    /// A source delivering the source value converted to the target type piece by piece; caller-owned.
    virtual AutoPtr<DataSource>
    CreateConvertingDataSource(DataSource& io_source, const unsigned long long& in_valueCounter,
                               const SqlTypeMetadata& in_sourceType, const SqlTypeMetadata& in_targetType,
                               SqlDataFactory& in_dataFactory, IWarningListener& in_listener);

    /// Whether a custom application C type converts to or from a SQL type; this class supports none.
    virtual bool CanConvertCustomCTypeToSql(std::int16_t in_cType, TDWType in_sqlType);
    virtual bool CanConvertSqlToCustomCType(TDWType in_sqlType, std::int16_t in_cType);

    /// A driver's own converter for a pair, asked before the table; empty (this class) means the table.
    virtual AutoPtr<ISqlToCConverter>
    CreateNewCustomSqlToCConverter(const SqlData& in_source, const SqlCData& in_target, IWarningListener* in_listener);
    virtual AutoPtr<ICToSqlConverter>
    CreateNewCustomCToSqlConverter(const SqlCData& in_source, const SqlData& in_target, IWarningListener* in_listener);
    virtual AutoPtr<ISqlToSqlConverter>
    CreateNewCustomSqlToSqlConverter(const SqlData& in_source, const SqlData& in_target, IWarningListener* in_listener);

    void AssociateTypeConversionInfo(TypeConversionInfo& in_info) { m_typeConversionInfo = &in_info; }
    void AssociateConversionFlagsSource(IConversionFlagsSource& in_flags) { m_flagsSource = &in_flags; }
    IConversionFlagsSource* GetConversionFlagsSource() const { return m_flagsSource; }

    /// The converter of the pair (a C DEFAULT target stands for the source's default C type). A null listener or
    /// a value without metadata raises the assertion exception; a pair without a builder throws
    /// InvalidTypeConversionException (DataConvAlgorithmNotSupported). Only the metadata of the values is read.
    AutoPtr<ISqlToCConverter> CreateNewSqlToCConverter(const SqlData& in_source, const SqlCData& in_target,
                                                       IWarningListener* in_listener);

    /// As above; a C DEFAULT source stands for the default C type of the target's SQL type.
    AutoPtr<ICToSqlConverter> CreateNewCToSqlConverter(const SqlCData& in_source, const SqlData& in_target,
                                                       IWarningListener* in_listener);

    /// As above, without a DEFAULT mapping.
    AutoPtr<ISqlToSqlConverter> CreateNewSqlToSqlConverter(const SqlData& in_source, const SqlData& in_target,
                                                           IWarningListener* in_listener);

    /// Throws InvalidTypeConversionException naming the two types.
    [[noreturn]] void ThrowUnsupportedConversionException(const TypeMetadata& in_source, const TypeMetadata& in_target);

    /// The choice among the five converting kinds (no passthrough).
    AutoPtr<DataSource>
    CreateGenericConvertingDataSource(DataSource& io_source, const unsigned long long& in_valueCounter,
                                      const SqlTypeMetadata& in_sourceType, const SqlTypeMetadata& in_targetType,
                                      SqlDataFactory& in_dataFactory, IWarningListener& in_listener);

    /// The builder in a cell of a table; null when the pair is not supported.
    SqlToCBuilderFunc GetSqlToCBuilder(TDWType in_source, TDWType in_target) const;
    SqlToSqlBuilderFunc GetSqlToSqlBuilder(TDWType in_source, TDWType in_target) const;
    CToSqlBuilderFunc GetCToSqlBuilder(TDWType in_source, TDWType in_target) const;

    SqlConverterFactory(const SqlConverterFactory&) = delete;
    SqlConverterFactory& operator=(const SqlConverterFactory&) = delete;

private:
    const TypeConversionInfo& GetTypeConversionInfo() const;

    SqlToCBuilderFunc m_sqlToCTable[TDW_TYPE_COUNT][TDW_TYPE_COUNT];
    SqlToSqlBuilderFunc m_sqlToSqlTable[TDW_TYPE_COUNT][TDW_TYPE_COUNT];
    CToSqlBuilderFunc m_cToSqlTable[TDW_TYPE_COUNT][TDW_TYPE_COUNT];
    TypeConversionInfo* m_typeConversionInfo;
    IConversionFlagsSource* m_flagsSource;
};
} // namespace Support
} // namespace Ovrin
