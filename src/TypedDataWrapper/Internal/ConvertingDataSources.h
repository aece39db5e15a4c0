// The converting data sources that the converter factory makes: a value of one SQL type handed out piece by piece
// as another SQL type. Private to the factory.
#pragma once

#include "Support/AutoPtr.h"
#include "TypedDataWrapper/DataRequest.h"
#include "TypedDataWrapper/DataSource.h"
#include "TypedDataWrapper/SqlDataFactory.h"

#include <cstdint>
#include <vector>

namespace Ovrin
{
namespace Support
{
class IWStreamConverter;
class ISqlToSqlConverter;
class IWarningListener;
class SqlConverterFactory;
class SqlData;
class SqlTypeMetadata;

namespace Internal
{
/// No conversion: the source writes straight into the caller's holder through a wrapper.
class PassthroughDataSource final : public DataSource
{
public:
    PassthroughDataSource(DataSource& io_source, AutoPtr<SqlData> in_wrapperValue,
                          SqlDataFactory::WrappedSqlDataSetter& in_wrapper);
    ~PassthroughDataSource() override;
    std::int64_t RetrieveData(DataRequest& io_request) override;

private:
    DataSource& m_source;
    AutoPtr<SqlData> m_wrapperValue;
    SqlDataFactory::WrappedSqlDataSetter& m_wrapper;
    DataRequest m_innerRequest;
};

/// Holds a value of the source type and the value counter that tells when the source moved to another value.
class BaseConvertingDataSource : public DataSource
{
public:
    ~BaseConvertingDataSource() override;

protected:
    BaseConvertingDataSource(DataSource& io_source, const unsigned long long& in_valueCounter,
                             const SqlTypeMetadata& in_sourceType, SqlDataFactory& in_dataFactory);

    /// The counter moved since the last fetch.
    bool ValueChanged() const { return m_valueCounter != m_lastCounterValue; }

    DataSource& m_source;
    AutoPtr<SqlData> m_sourceSqlData;
    const unsigned long long& m_valueCounter;
    unsigned long long m_lastCounterValue;
};

/// Character to character: re-encodes through a stream converter, fetching source chunks of 65536 bytes.
class EncodingConvertingDataSource final : public BaseConvertingDataSource
{
public:
    EncodingConvertingDataSource(DataSource& io_source, const unsigned long long& in_valueCounter,
                                 const SqlTypeMetadata& in_sourceType, const SqlTypeMetadata& in_targetType,
                                 SqlDataFactory& in_dataFactory);
    ~EncodingConvertingDataSource() override;

    /// The offset counts bytes of converted output.
    std::int64_t RetrieveData(DataRequest& io_request) override;

private:
    static constexpr std::int64_t CHUNK_SIZE = 65536;
    static constexpr std::int64_t NULL_VALUE = -1;

    void SkipToRequestedOffset(std::int64_t in_offset);
    std::int64_t DoRetrieveData(DataRequest& io_request);

    /// Converts into the span; returns the bytes written, NULL_VALUE for a NULL source value (the request's
    /// default flag for a default one, with 0).
    std::int64_t ConversionLoop(unsigned char* out_span, std::int64_t in_spanLength, DataRequest& io_request);
    void FetchFromSource();

    AutoPtr<IWStreamConverter> m_converter;
    std::vector<unsigned char> m_tempBuffer;
    std::vector<unsigned char> m_scratch;
    DataRequest m_dataRequest;
    std::uint64_t m_bytesReturnedInCurrentConversion;
    bool m_sourceHasMoreData;
};

/// A SQL-to-SQL converter between the source type and the target type.
class SqlToSqlConverterDataSource : public BaseConvertingDataSource
{
public:
    ~SqlToSqlConverterDataSource() override;

protected:
    SqlToSqlConverterDataSource(DataSource& io_source, const unsigned long long& in_valueCounter,
                                const SqlTypeMetadata& in_sourceType, const SqlTypeMetadata& in_targetType,
                                SqlDataFactory& in_dataFactory, SqlConverterFactory& in_converterFactory,
                                IWarningListener& in_listener);

    /// Converts the held source value into the target and checks the result (errors throw).
    void ConvertInto(SqlData& io_target);

    IWarningListener& m_listener;
    AutoPtr<ISqlToSqlConverter> m_converter;
};

/// Piecewise conversion: fetches only the source bytes that the requested target piece needs.
class MultiPartConvertingDataSource : public SqlToSqlConverterDataSource
{
public:
    ~MultiPartConvertingDataSource() override;
    std::int64_t RetrieveData(DataRequest& io_request) override;

protected:
    using SqlToSqlConverterDataSource::SqlToSqlConverterDataSource;

    virtual void SetSourceDataRequestFromTargetDataRequest(DataRequest& io_sourceRequest,
                                                           DataRequest& in_targetRequest) = 0;
    virtual std::int64_t GetRemainingTargetData(unsigned long in_bytesReturnedInCurrentCall,
                                                unsigned long long in_remainingSourceData) = 0;
    virtual bool HasRequestedData(const DataRequest& in_targetRequest) = 0;

    /// Calls the source with m_dataRequest and keeps the bytes remaining after the piece.
    void RetrieveFromSource();

    DataRequest m_dataRequest;
    std::int64_t m_remainingSourceData = 0;
};

class HexToBinaryDataSource final : public MultiPartConvertingDataSource
{
public:
    HexToBinaryDataSource(DataSource& io_source, const unsigned long long& in_valueCounter,
                          const SqlTypeMetadata& in_sourceType, const SqlTypeMetadata& in_targetType,
                          SqlDataFactory& in_dataFactory, SqlConverterFactory& in_converterFactory,
                          IWarningListener& in_listener);

private:
    void SetSourceDataRequestFromTargetDataRequest(DataRequest& io_sourceRequest,
                                                   DataRequest& in_targetRequest) override;
    std::int64_t GetRemainingTargetData(unsigned long in_bytesReturnedInCurrentCall,
                                        unsigned long long in_remainingSourceData) override;
    bool HasRequestedData(const DataRequest& in_targetRequest) override;

    std::uint64_t m_hexBytesPerTargetByte;
    std::uint64_t m_sourceBytesValidated = 0;
};

class BinaryToHexDataSource final : public MultiPartConvertingDataSource
{
public:
    BinaryToHexDataSource(DataSource& io_source, const unsigned long long& in_valueCounter,
                          const SqlTypeMetadata& in_sourceType, const SqlTypeMetadata& in_targetType,
                          SqlDataFactory& in_dataFactory, SqlConverterFactory& in_converterFactory,
                          IWarningListener& in_listener);

private:
    void SetSourceDataRequestFromTargetDataRequest(DataRequest& io_sourceRequest,
                                                   DataRequest& in_targetRequest) override;
    std::int64_t GetRemainingTargetData(unsigned long in_bytesReturnedInCurrentCall,
                                        unsigned long long in_remainingSourceData) override;
    bool HasRequestedData(const DataRequest& in_targetRequest) override;

    std::uint64_t m_hexBytesPerSourceByte;
};

class BinaryToBinaryDataSource final : public MultiPartConvertingDataSource
{
public:
    BinaryToBinaryDataSource(DataSource& io_source, const unsigned long long& in_valueCounter,
                             const SqlTypeMetadata& in_sourceType, const SqlTypeMetadata& in_targetType,
                             SqlDataFactory& in_dataFactory, SqlConverterFactory& in_converterFactory,
                             IWarningListener& in_listener)
        : MultiPartConvertingDataSource(io_source, in_valueCounter, in_sourceType, in_targetType, in_dataFactory,
                                        in_converterFactory, in_listener)
    {
    }

private:
    void SetSourceDataRequestFromTargetDataRequest(DataRequest& io_sourceRequest,
                                                   DataRequest& in_targetRequest) override;
    std::int64_t GetRemainingTargetData(unsigned long in_bytesReturnedInCurrentCall,
                                        unsigned long long in_remainingSourceData) override;
    bool HasRequestedData(const DataRequest& in_targetRequest) override;
};

/// Fetches the whole source value once per value, converts it whole and cuts out the requested piece.
class SingleShotConvertingDataSource final : public SqlToSqlConverterDataSource
{
public:
    SingleShotConvertingDataSource(DataSource& io_source, const unsigned long long& in_valueCounter,
                                   const SqlTypeMetadata& in_sourceType, const SqlTypeMetadata& in_targetType,
                                   SqlDataFactory& in_dataFactory, SqlConverterFactory& in_converterFactory,
                                   IWarningListener& in_listener);
    std::int64_t RetrieveData(DataRequest& io_request) override;

private:
    bool m_limit;
    bool m_isDefault = false;
};
} // namespace Internal
} // namespace Support
} // namespace Ovrin
