// ParamValueConverter: turns one bound application parameter value into the SQL value of its parameter source under
// the ODBC length and indicator rules, with one cached C-to-SQL converter per parameter number.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Ovrin
{
namespace DSI
{
class IConnection;
}

namespace Support
{
class ConversionResult;
class ICToSqlConverter;
class IWarningListener;
class SqlCData;
class SqlCTypeMetadata;
class SqlConverterFactory;
class SqlData;
class SqlTypeMetadata;
class TypeConversionInfo;
} // namespace Support

namespace ODBC
{
class DataParamSource;
class IQueryStatement;

/// Used by one execution at a time, under the statement's lock. The row passed to each operation is what
/// diagnostics report as the row (the DSI parameter-set number during an execution); the parameter number is the
/// column.
class ParamValueConverter
{
public:
    /// An empty cache over the statement's diagnostics and the converter services of the DSI connection behind the
    /// statement's connection.
    explicit ParamValueConverter(IQueryStatement& in_statement);

    /// The same from the two parts.
    ParamValueConverter(Support::IWarningListener& in_listener, DSI::IConnection& in_connection);

    /// Takes the other's converters over (the other is left with an empty cache) and shares its services.
    ParamValueConverter(ParamValueConverter& io_other);

    ~ParamValueConverter();

    ParamValueConverter& operator=(const ParamValueConverter&) = delete;

    /// Deletes every cached converter and keeps the same number of empty slots.
    void Reset();

    /// The cached converter of parameter p (from 1), made for the pair on first use; owned by the cache. Within one
    /// execution every set of a parameter reuses the converter of its first set. An impossible pair throws the
    /// factory's InvalidTypeConversionException.
    Support::ICToSqlConverter* GetConverter(unsigned short in_param, Support::SqlCData& in_source,
                                            Support::SqlData& in_target);

    /// Converts the value of one set into the source's SQL data: true when the source holds the value (converted,
    /// NULL or the default value), false when it is supplied at execution time. HY009 without any usable data
    /// pointer, HY090 for a bad octet length, HY000 "DataConvError" for SQL_NTS on a fixed C type, std::bad_alloc
    /// for a target capacity above 32 bits; conversion errors are thrown, with the row and the parameter number, and
    /// a conversion warning is posted so, or handed to the caller in out_warning when it gives one (a value put at
    /// execution keeps its warning for the execution that sends it).
    bool ConvertInputParamValue(const std::int64_t* in_octetLengthPtr, const std::int64_t* in_indicatorPtr,
                                Support::SqlCData& io_cData, long in_row, unsigned short in_param,
                                DataParamSource& io_source,
                                std::unique_ptr<Support::ConversionResult>* out_warning = nullptr);

    /// Posts a conversion result kept from ConvertInputParamValue as that call would have, with the row and the
    /// parameter number.
    void PostConversionResult(const Support::ConversionResult& in_result, long in_row, unsigned short in_param);

    /// The byte length of a character or binary value, or SQL_NTS when the caller must measure it; HY090 when the
    /// octet length is negative (other than SQL_NTS), or positive or absent with a null data pointer.
    static std::int64_t GetLengthOfSourceData(const void* in_data, const std::int64_t* in_octetLengthPtr, long in_row,
                                              unsigned short in_param);

    /// Always throws HY009 "InvalidNullPointerInputParamConv" with the row and the parameter number.
    [[noreturn]] static void ThrowInvalidUseOfNullPointerException(long in_row, unsigned short in_param);

    /// The byte capacity of a character or binary SQL value for in_length bytes of application data described by
    /// in_cMetadata, converted as C type in_cType (SQL_C_DEFAULT already resolved): bounded by the column size (in
    /// code units of a wide SQL type) when there is one; two hexadecimal characters make one binary byte.
    static std::uint64_t GetTargetCapacity(const Support::SqlCTypeMetadata& in_cMetadata, std::int16_t in_cType,
                                           const Support::SqlTypeMetadata& in_sqlMetadata, std::int64_t in_length);

    /// The number of slots (grown by GetConverter, kept by Reset).
    std::size_t GetNumSlots() const { return m_converters.size(); }

private:
    std::vector<std::unique_ptr<Support::ICToSqlConverter>> m_converters; // slot p-1 for parameter p
    Support::IWarningListener* m_listener;                                // the statement's diagnostics
    Support::SqlConverterFactory* m_converterFactory;                     // the DSI connection's
    Support::TypeConversionInfo* m_typeConversionInfo;                    // the DSI connection's
};
} // namespace ODBC
} // namespace Ovrin
