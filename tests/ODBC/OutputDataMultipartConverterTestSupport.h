// The fixture of the part-by-part delivery tests: guarded application buffers, a scripted source and the test
// driver's results under each driver-manager encoding.
#pragma once

#include "ODBC/DataProcessing/OutputDataMultipartConverter.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IResult.h"
#include "DSI/DSIConnProperties.h"
#include "ODBC/DataProcessing/OutputDataAnsiBinaryStrategy.h"
#include "ODBC/DataProcessing/OutputDataCopyStrategy.h"
#include "ODBC/DataProcessing/OutputDataFixedWidthConverter.h"
#include "ODBC/DataProcessing/OutputDataWStreamStrategy.h"
#include "ODBC/DataProcessing/OutputParamAdaptor.h"
#include "ODBC/DescriptorTestSupport.h"
#include "SanitizerBuild.h"
#include "Support/AttributeData.h"
#include "Support/EncodingType.h"
#include "Support/ErrorException.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace OutputDataMultipartConverterTestSupport
{
using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

// The whole vector starts out filled with this byte, the application's area included, so a test
// can also see that a buffer was left unwritten by finding 0xAB at Data()[0].
constexpr unsigned char GUARD = 0xAB;
constexpr std::size_t GUARD_BYTES = 16;

/// An application buffer with guard bytes on both sides, described by a C data object of the C type.
class GuardedBuffer
{
public:
    // A size of 0 is allowed: the vector is then 32 guard bytes with no area between them, and
    // Data() points at the first rear guard.
    GuardedBuffer(SqlCTypeMetadataFactory& in_factory, std::int16_t in_cType, std::size_t in_bytes)
        : m_bytes(in_bytes + 2 * GUARD_BYTES, GUARD), m_size(in_bytes), m_target(in_factory, in_cType)
    {
        // Only the application's bytes are announced, not the guards, so the converter cuts the
        // value at the size under test and a write past it lands in the rear guard.
        m_target.GetMetadata()->SetOctetLength(static_cast<std::int64_t>(in_bytes));
        // The target points into the vector from here on, so m_bytes must not be resized
        // afterwards.
        m_target.SetBuffer(m_bytes.data() + GUARD_BYTES);
    }

    SqlCData& Target() { return m_target; }
    const unsigned char* Data() const { return m_bytes.data() + GUARD_BYTES; }

    /// The guards are untouched.
    bool GuardsIntact() const
    {
        // One pass checks both sides: for a 4-byte buffer, indexes 0 to 15 in front and 20 to 35
        // behind.
        for (std::size_t i = 0; i < GUARD_BYTES; ++i)
        {
            if (GUARD != m_bytes[i] || GUARD != m_bytes[GUARD_BYTES + m_size + i])
                return false;
        }
        return true;
    }

    /// The narrow text up to its terminator.
    std::string Narrow() const
    {
        // The search for the terminator stops at m_size, so a buffer without one gives all its
        // bytes and never runs into the rear guard; a 0-byte buffer gives an empty string.
        return std::string(reinterpret_cast<const char*>(Data()),
                           strnlen(reinterpret_cast<const char*>(Data()), m_size));
    }

private:
    std::vector<unsigned char> m_bytes;
    std::size_t m_size;
    SqlCData m_target;
};

/// A source serving a value of known bytes in pieces, whose remaining length it tells only at the end; counts reads.
class ScriptedAdaptor : public OutputDataSourceAdaptor
{
public:
    // The base is initialized first and takes the raw pointer while in_value still owns the
    // object; the move into m_value then keeps that object alive as long as the adaptor.
    ScriptedAdaptor(Ovrin::Support::AutoPtr<SqlData> in_value, std::string in_bytes, bool in_tellsLength)
        : OutputDataSourceAdaptor(in_value.Get(), 1), m_value(std::move(in_value)), m_bytes(std::move(in_bytes)),
          m_tellsLength(in_tellsLength)
    {
    }

    // No read position is kept: the piece is cut from in_offset, so asking for offset 0 again
    // starts the value over. With 100 bytes, offset 0 and a limit of 16, the piece is 16 bytes and
    // 84 remain, reported as 84 or as SQL_NO_TOTAL. Each call overwrites the one data object it
    // returns.
    SqlData* GetData(long long in_offset, long in_maxSize) override
    {
        // Counted before the stall branch, so that a test can bound how often a strategy asks a
        // source that gives nothing.
        ++reads;
        asked.push_back(in_maxSize);
        if (stall)
        {
            // Nothing comes, yet more is claimed.
            m_value->SetNull(false);
            m_value->SetLength(0);
            SetRemainingLength(SQL_NO_TOTAL);
            SetRetrieved();
            return m_value.Get();
        }
        const std::size_t offset = static_cast<std::size_t>(in_offset);
        // An offset at or past the end leaves 0, which keeps the unsigned subtraction from
        // wrapping.
        const std::size_t rest = offset < m_bytes.size() ? m_bytes.size() - offset : 0;
        // A negative limit asks for all the rest in one piece.
        const std::size_t piece = in_maxSize < 0 ? rest : std::min(rest, static_cast<std::size_t>(in_maxSize));
        m_value->SetNull(false);
        m_value->SetLength(static_cast<unsigned int>(piece));
        // The buffer is fetched only after the length is set, so the bytes go to the buffer that
        // belongs to this length.
        std::memcpy(m_value->GetBuffer(), m_bytes.data() + offset, piece);
        const std::size_t after = rest - piece;
        // The end is told as 0 even by an untold source; SQL_NO_TOTAL is given only while bytes
        // are left.
        SetRemainingLength(0 == after ? 0 : (m_tellsLength ? static_cast<std::int64_t>(after) : SQL_NO_TOTAL));
        SetRetrieved();
        return m_value.Get();
    }

    // Nothing to reset: GetData sets the null flag and the length anew on each call.
    void ResetSqlData(SqlData*) override {}

    int reads = 0;
    // The size limit of each read in call order, one entry per count in reads.
    std::vector<long> asked;
    // Set through the pointer OverScript hands out, before the first Convert.
    bool stall = false;

private:
    Ovrin::Support::AutoPtr<SqlData> m_value;
    std::string m_bytes;
    bool m_tellsLength;
};

// Each test runs once per driver-manager encoding. That encoding is static state of ovrin_wstring,
// so the fixture saves it, sets the parameter's and puts the old one back.
class OutputDataMultipartConverterTest : public DescriptorTestSupport::WithConnection,
                                         public ::testing::WithParamInterface<EncodingType>
{
protected:
    void SetUp() override
    {
        DescriptorTestSupport::WithConnection::SetUp();
        // After the start-up, which fixes the encodings of its own.
        m_previousEncoding = ovrin_wstring::s_driverManagerEncoding;
        ovrin_wstring::SetDriverManagerEncoding(GetParam());
    }

    void TearDown() override
    {
        // Undone in the reverse order of SetUp, so the connection is taken down under the encoding
        // it was started with.
        ovrin_wstring::SetDriverManagerEncoding(m_previousEncoding);
        DescriptorTestSupport::WithConnection::TearDown();
    }

    SqlCTypeMetadataFactory& CFactory() { return *DSIConn().GetSqlCTypeMetadataFactory(); }

    /// The first row of a command's result, and a converter over one of its columns.
    std::unique_ptr<OutputDataMultipartConverter> OverColumn(const std::string& in_command, unsigned short in_column,
                                                             bool in_computeLength, int in_row = 1)
    {
        Ovrin::DSI::IResult& result = ResultOf(Execute(in_command));
        // The cursor starts before the first row, so in_row moves reach row in_row: the default 1
        // gives the first row, and 3 gives the third, which NullCells reads.
        for (int i = 0; i < in_row; ++i)
            EXPECT_TRUE(result.Move(Ovrin::DSI::DSI_DIR_NEXT, 0));
        return OutputDataMultipartConverter::MakeNewResultSetMultipartConverter(DSIConn(), &Conn().GetDiagManager(),
                                                                                in_column, &result, in_computeLength);
    }

    /// A converter over a scripted VARCHAR source in the application's encoding.
    std::unique_ptr<OutputDataMultipartConverter> OverScript(const std::string& in_bytes, bool in_tellsLength,
                                                             ScriptedAdaptor*& out_adaptor, int in_encoding = -1,
                                                             bool in_computeLength = false)
    {
        AutoPtr<SqlTypeMetadata> metadata =
            DSIConn().GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(SQL_VARCHAR);
        // -1 takes the application encoding the connection has at this moment, so a test that
        // changes that property must do so before calling. A source encoding that differs, such as
        // ENC_UTF_16LE read as SQL_C_CHAR, leads to the re-encoding strategy.
        metadata->SetEncoding(static_cast<EncodingType>(
            in_encoding >= 0 ? in_encoding
                             : DSIConn().GetProperty(Ovrin::DSI::DSI_CONN_APP_CHAR_ENCODING)->GetInt16Value()));
        // Kept by the fixture so that the metadata outlives the data object made from it. The
        // local pointer is given up by the move, hence back() below.
        m_metadata.push_back(std::move(metadata));
        AutoPtr<SqlData> value = DSIConn().GetSqlDataFactory()->CreateNewSqlData(*m_metadata.back());
        // The raw pointer is for the test to look at only: the converter takes ownership in the
        // next statement, and the pointer is good only as long as that converter lives.
        out_adaptor = new ScriptedAdaptor(std::move(value), in_bytes, in_tellsLength);
        return std::make_unique<OutputDataMultipartConverter>(DSIConn(), AutoPtr<OutputDataSourceAdaptor>(out_adaptor),
                                                              &Conn().GetDiagManager(), 1, in_computeLength);
    }

    /// A converter over a scripted VARBINARY source.
    std::unique_ptr<OutputDataMultipartConverter> OverBinaryScript(const std::string& in_bytes, bool in_tellsLength,
                                                                   ScriptedAdaptor*& out_adaptor)
    {
        // No encoding is set for binary data, and the converter is made without reading ahead.
        m_metadata.push_back(DSIConn().GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(SQL_VARBINARY));
        AutoPtr<SqlData> value = DSIConn().GetSqlDataFactory()->CreateNewSqlData(*m_metadata.back());
        out_adaptor = new ScriptedAdaptor(std::move(value), in_bytes, in_tellsLength);
        return std::make_unique<OutputDataMultipartConverter>(DSIConn(), AutoPtr<OutputDataSourceAdaptor>(out_adaptor),
                                                              &Conn().GetDiagManager(), 1, false);
    }

    std::vector<AutoPtr<SqlTypeMetadata>> m_metadata;

private:
    EncodingType m_previousEncoding = ENC_UTF_16LE;
};
} // namespace OutputDataMultipartConverterTestSupport
