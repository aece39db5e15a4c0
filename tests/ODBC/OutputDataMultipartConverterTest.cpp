// Part-by-part delivery of character and binary values into application buffers, over the in-memory test driver's
// results and over a scripted source: the copy strategy with known and unknown remaining lengths (held-back bytes
// served without a new read), tiny buffers, wide characters, binary as hexadecimal, character into binary, re-encoding
// with and without reading ahead, NULL cells and the output parameter's single value; under the UTF-16LE and UTF-32LE
// driver-manager encodings, with guard bytes around every application buffer.
#include "ODBC/OutputDataMultipartConverterTestSupport.h"

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;
using namespace OutputDataMultipartConverterTestSupport;

namespace
{
INSTANTIATE_TEST_SUITE_P(DriverManagerEncodings, OutputDataMultipartConverterTest,
                         ::testing::Values(ENC_UTF_16LE, ENC_UTF_32LE),
                         [](const ::testing::TestParamInfo<EncodingType>& in_info)
                         { return ENC_UTF_16LE == in_info.param ? "Utf16" : "Utf32"; });

// A 10-byte value into a 4-byte SQL_C_CHAR buffer: three bytes a call; lengths 10, 7, 4, 1; results 2, 2, 2, 0.
TEST_P(OutputDataMultipartConverterTest, KnownLengthInPieces)
{
    std::unique_ptr<OutputDataMultipartConverter> converter = OverColumn("ROWS 1 CHAR(10)", 1, false);
    converter->InitializeStrategy(SQL_C_CHAR);
    ASSERT_NE(nullptr, dynamic_cast<OutputDataCopyStrategy<1>*>(converter->GetStrategy()));
    converter->StartNewValue();
    GuardedBuffer buffer(CFactory(), SQL_C_CHAR, 4);
    struct Step
    {
        std::string text;
        long length;
        ConverterOutput output;
    };
    const Step steps[] = {{"r1 ", 10, CONVERTER_OUTPUT_MORE_DATA},
                          {"   ", 7, CONVERTER_OUTPUT_MORE_DATA},
                          {"   ", 4, CONVERTER_OUTPUT_MORE_DATA},
                          {" ", 1, CONVERTER_OUTPUT_DONE}};
    for (const Step& step : steps)
    {
        long length = 0;
        long indicator = -9;
        EXPECT_EQ(step.output, converter->Convert(buffer.Target(), 1, &length, &indicator)) << step.length;
        EXPECT_EQ(step.text, buffer.Narrow()) << step.length;
        EXPECT_EQ(step.length, length);
        EXPECT_EQ(0, indicator);
        EXPECT_TRUE(buffer.GuardsIntact());
    }
    EXPECT_FALSE(converter->GetStrategy()->HasMore());
}

// A 100-byte value whose source cannot tell the rest: a 16-byte first read, SQL_NO_TOTAL, and the held-back
// bytes served without a new read.
TEST_P(OutputDataMultipartConverterTest, UnknownLengthHeldBackBytes)
{
    ScriptedAdaptor* adaptor = nullptr;
    std::string value;
    for (int i = 0; i < 100; ++i)
        value += static_cast<char>('a' + i % 26);
    std::unique_ptr<OutputDataMultipartConverter> converter = OverScript(value, false, adaptor);
    converter->InitializeStrategy(SQL_C_CHAR);
    converter->StartNewValue();
    GuardedBuffer buffer(CFactory(), SQL_C_CHAR, 4);
    long length = 0;
    std::string delivered;
    ASSERT_EQ(CONVERTER_OUTPUT_MORE_DATA, converter->Convert(buffer.Target(), 1, &length, nullptr));
    EXPECT_EQ(1, adaptor->reads);
    EXPECT_EQ(16, adaptor->asked[0]);
    EXPECT_EQ(SQL_NO_TOTAL, length);
    delivered += buffer.Narrow();
    for (int call = 0; call < 4; ++call) // 13 held-back bytes: four calls of three without a read
    {
        ASSERT_EQ(CONVERTER_OUTPUT_MORE_DATA, converter->Convert(buffer.Target(), 1, &length, nullptr));
        EXPECT_EQ(SQL_NO_TOTAL, length);
        delivered += buffer.Narrow();
    }
    EXPECT_EQ(1, adaptor->reads);
    ConverterOutput output = CONVERTER_OUTPUT_MORE_DATA;
    while (CONVERTER_OUTPUT_MORE_DATA == output)
    {
        output = converter->Convert(buffer.Target(), 1, &length, nullptr);
        delivered += buffer.Narrow();
    }
    EXPECT_EQ(value, delivered);
    EXPECT_TRUE(buffer.GuardsIntact());
}

// A bound column whose source cannot tell the rest is measured to its end by reading ahead within the budget.
TEST_P(OutputDataMultipartConverterTest, UnknownLengthMeasuredForBoundColumns)
{
    ScriptedAdaptor* adaptor = nullptr;
    std::unique_ptr<OutputDataMultipartConverter> converter = OverScript(std::string(100, 'v'), false, adaptor);
    converter->InitializeStrategy(SQL_C_CHAR);
    converter->GetStrategy()->SetComputeLength(true);
    converter->StartNewValue();
    GuardedBuffer buffer(CFactory(), SQL_C_CHAR, 4);
    long length = 0;
    EXPECT_EQ(CONVERTER_OUTPUT_MORE_DATA, converter->Convert(buffer.Target(), 1, &length, nullptr));
    EXPECT_EQ(100, length);
    EXPECT_EQ("vvv", buffer.Narrow());
    EXPECT_TRUE(buffer.GuardsIntact());
}

// Buffers of 1 and 0 bytes: only the terminator, or nothing; the full length when known; result 2.
TEST_P(OutputDataMultipartConverterTest, TinyBuffers)
{
    for (std::size_t size : {std::size_t(1), std::size_t(0)})
    {
        std::unique_ptr<OutputDataMultipartConverter> converter = OverColumn("ROWS 1 CHAR(10)", 1, false);
        converter->InitializeStrategy(SQL_C_CHAR);
        converter->StartNewValue();
        GuardedBuffer buffer(CFactory(), SQL_C_CHAR, size);
        long length = 0;
        EXPECT_EQ(CONVERTER_OUTPUT_MORE_DATA, converter->Convert(buffer.Target(), 1, &length, nullptr)) << size;
        EXPECT_EQ(10, length) << size;
        if (1 == size)
        {
            EXPECT_EQ(0, buffer.Data()[0]);
        }
        EXPECT_TRUE(buffer.GuardsIntact()) << size;
    }
}

// Five characters into a 7-byte SQL_C_WCHAR buffer: whole code units of the driver manager's width.
TEST_P(OutputDataMultipartConverterTest, WideCharacters)
{
    std::unique_ptr<OutputDataMultipartConverter> converter = OverColumn("ROWS 1 WCHAR(5)", 1, false);
    converter->InitializeStrategy(SQL_C_WCHAR);
    converter->StartNewValue();
    GuardedBuffer buffer(CFactory(), SQL_C_WCHAR, 7);
    long length = 0;
    EXPECT_EQ(CONVERTER_OUTPUT_MORE_DATA, converter->Convert(buffer.Target(), 1, &length, nullptr));
    const long unit = ENC_UTF_16LE == GetParam() ? 2 : 4;
    if (ENC_UTF_16LE == GetParam())
    {
        EXPECT_EQ(10, length); // the copy strategy knows the rest
    }
    // UTF-16: two characters and the terminator in 6 of the 7 bytes; UTF-32: only the terminator fits.
    EXPECT_EQ(ENC_UTF_16LE == GetParam() ? 'r' : 0, buffer.Data()[0]);
    EXPECT_EQ(0, buffer.Data()[(7 / unit - 1) * unit]); // the terminator after the characters that fit
    EXPECT_TRUE(buffer.GuardsIntact());
}

// Binary data as hexadecimal digits: 4 source bytes into 9 narrow bytes, the rest counted twice.
TEST_P(OutputDataMultipartConverterTest, BinaryAsHex)
{
    std::unique_ptr<OutputDataMultipartConverter> converter = OverColumn("ROWS 1 BINARY(8)", 1, false);
    converter->InitializeStrategy(SQL_C_CHAR);
    ASSERT_NE(nullptr, dynamic_cast<OutputDataAnsiBinaryStrategy*>(converter->GetStrategy()));
    converter->StartNewValue();
    GuardedBuffer buffer(CFactory(), SQL_C_CHAR, 9);
    long length = 0;
    EXPECT_EQ(CONVERTER_OUTPUT_MORE_DATA, converter->Convert(buffer.Target(), 1, &length, nullptr));
    EXPECT_EQ(8u, buffer.Narrow().size());
    EXPECT_EQ(16, length);
    EXPECT_EQ(4, converter->GetStrategy()->GetSourceOffset());
    EXPECT_EQ(CONVERTER_OUTPUT_DONE, converter->Convert(buffer.Target(), 1, &length, nullptr));
    EXPECT_EQ(8, length);
    EXPECT_TRUE(buffer.GuardsIntact());

    // Wide digits: a 20-byte buffer takes (20 - N) / (2 N) source bytes.
    std::unique_ptr<OutputDataMultipartConverter> wide = OverColumn("ROWS 1 BINARY(8)", 1, false);
    wide->InitializeStrategy(SQL_C_WCHAR);
    wide->StartNewValue();
    GuardedBuffer wideBuffer(CFactory(), SQL_C_WCHAR, 20);
    EXPECT_EQ(CONVERTER_OUTPUT_MORE_DATA, wide->Convert(wideBuffer.Target(), 1, &length, nullptr));
    // 20 / N - 1 digits: nine in UTF-16 (the fifth byte begun), four in UTF-32.
    EXPECT_EQ(ENC_UTF_16LE == GetParam() ? 5 : 2, wide->GetStrategy()->GetSourceOffset());
    EXPECT_TRUE(wideBuffer.GuardsIntact());

    // Buffers too small for one digit pair: nothing taken, the whole length, and no record of the strategy's own
    // (the caller reports the cut value once, as for a bound column).
    for (const std::int16_t cType : {std::int16_t{SQL_C_CHAR}, std::int16_t{SQL_C_WCHAR}})
    {
        std::unique_ptr<OutputDataMultipartConverter> tiny = OverColumn("ROWS 1 BINARY(8)", 1, false);
        tiny->InitializeStrategy(cType);
        tiny->StartNewValue();
        GuardedBuffer tinyBuffer(CFactory(), cType, 1);
        const std::uint64_t posts = Conn().GetDiagManager().GetWarningPostCount();
        EXPECT_EQ(CONVERTER_OUTPUT_MORE_DATA, tiny->Convert(tinyBuffer.Target(), 1, &length, nullptr)) << cType;
        EXPECT_EQ(posts, Conn().GetDiagManager().GetWarningPostCount()) << cType << ": no record of its own";
        EXPECT_EQ(0, tiny->GetStrategy()->GetSourceOffset()) << cType;
        EXPECT_TRUE(tinyBuffer.GuardsIntact()) << cType;
    }
}


// Character data into SQL_C_BINARY: the bytes as they are, without a terminator.
TEST_P(OutputDataMultipartConverterTest, CharacterIntoBinary)
{
    std::unique_ptr<OutputDataMultipartConverter> converter = OverColumn("ROWS 1 CHAR(10)", 1, false);
    converter->InitializeStrategy(SQL_C_BINARY);
    ASSERT_NE(nullptr, dynamic_cast<OutputDataAnsiBinaryStrategy*>(converter->GetStrategy()));
    converter->StartNewValue();
    GuardedBuffer buffer(CFactory(), SQL_C_BINARY, 4);
    long length = 0;
    EXPECT_EQ(CONVERTER_OUTPUT_MORE_DATA, converter->Convert(buffer.Target(), 1, &length, nullptr));
    EXPECT_EQ(0, std::memcmp("r1  ", buffer.Data(), 4));
    EXPECT_EQ(10, length);
    EXPECT_TRUE(buffer.GuardsIntact());
}

// NULL cells: SQL_NULL_DATA with an indicator, 1 without one.
TEST_P(OutputDataMultipartConverterTest, NullCells)
{
    std::unique_ptr<OutputDataMultipartConverter> converter = OverColumn("ROWS 3 VARCHAR(8)*", 1, false, 3);
    converter->InitializeStrategy(SQL_C_CHAR);
    converter->StartNewValue();
    GuardedBuffer buffer(CFactory(), SQL_C_CHAR, 8);
    long indicator = 0;
    EXPECT_EQ(CONVERTER_OUTPUT_DONE, converter->Convert(buffer.Target(), 3, nullptr, &indicator));
    EXPECT_EQ(SQL_NULL_DATA, indicator);
    converter->StartNewValue();
    EXPECT_EQ(CONVERTER_OUTPUT_NULL_NO_INDICATOR, converter->Convert(buffer.Target(), 3, nullptr, nullptr));
    EXPECT_TRUE(buffer.GuardsIntact());
}

// An output parameter's value is given out once per restart.
TEST_P(OutputDataMultipartConverterTest, OutputParameterGivesItsValueOnce)
{
    AutoPtr<SqlTypeMetadata> metadata = DSIConn().GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(SQL_INTEGER);
    AutoPtr<SqlData> value = DSIConn().GetSqlDataFactory()->CreateNewSqlData(*metadata);
    OutputParamAdaptor adaptor(value.Get(), 1);
    EXPECT_EQ(value.Get(), adaptor.GetData(0, -1));
    EXPECT_EQ(0, adaptor.GetRemainingLength());
    try
    {
        adaptor.GetData(0, -1);
        ADD_FAILURE() << "the value was already given out";
    }
    catch (const ErrorException& e)
    {
        ovrin_wstring key;
        e.GetMessageKeyOrText(key);
        EXPECT_EQ("NoMoreDataToGet", key.GetAsUTF8());
    }
    adaptor.Restart();
    EXPECT_EQ(value.Get(), adaptor.GetData(0, -1));
}
// Re-encoding: a truncated piece reports the converted length to the end of the value with read-ahead (bound columns)
// and without it (SQLGetData, which counts the value once and starts it over); the pieces together are the whole
// value, each reporting what remains from its start.
TEST_P(OutputDataMultipartConverterTest, ReEncodingWithAndWithoutReadAhead)
{
    for (bool computeLength : {false, true})
    {
        std::unique_ptr<OutputDataMultipartConverter> converter = OverColumn("ROWS 1 WCHAR(20)", 1, computeLength);
        converter->InitializeStrategy(SQL_C_CHAR);
        ASSERT_NE(nullptr, dynamic_cast<OutputDataWStreamStrategy*>(converter->GetStrategy()));
        converter->StartNewValue();
        GuardedBuffer buffer(CFactory(), SQL_C_CHAR, 5);
        long length = 0;
        EXPECT_EQ(CONVERTER_OUTPUT_MORE_DATA, converter->Convert(buffer.Target(), 1, &length, nullptr));
        EXPECT_EQ("r1  ", buffer.Narrow());
        EXPECT_EQ(20, length) << computeLength;
        EXPECT_TRUE(buffer.GuardsIntact());
        if (computeLength)
            continue;
        std::string delivered = buffer.Narrow();
        std::vector<long> lengths;
        ConverterOutput output = CONVERTER_OUTPUT_MORE_DATA;
        while (CONVERTER_OUTPUT_MORE_DATA == output)
        {
            output = converter->Convert(buffer.Target(), 1, &length, nullptr);
            delivered += buffer.Narrow();
            lengths.push_back(length);
        }
        EXPECT_EQ("r1" + std::string(18, ' '), delivered);
        EXPECT_EQ((std::vector<long>{16, 12, 8, 4}), lengths); // the last piece reports what it wrote
    }
}

// A re-encoded value of two source pieces (50000 UTF-16 characters, read 65532 bytes at a time) into a 10-byte
// SQL_C_CHAR buffer: its whole converted length from the first piece on, with read-ahead (bound columns) and without
// it (SQLGetData); read by SQLGetData, the pieces together are the value and each reports what remains from it.
TEST_P(OutputDataMultipartConverterTest, ReEncodedValueOfManyPiecesReportsItsWholeLength)
{
    std::string value;
    for (int i = 0; i < 50000; ++i)
        value += std::string{static_cast<char>('a' + i % 26), '\0'};
    for (bool tellsLength : {false, true})
    {
        for (bool computeLength : {false, true})
        {
            const std::string where =
                std::string(tellsLength ? "told" : "untold") + (computeLength ? ", read-ahead" : "");
            ScriptedAdaptor* adaptor = nullptr;
            std::unique_ptr<OutputDataMultipartConverter> converter =
                OverScript(value, tellsLength, adaptor, ENC_UTF_16LE, computeLength);
            converter->InitializeStrategy(SQL_C_CHAR);
            ASSERT_NE(nullptr, dynamic_cast<OutputDataWStreamStrategy*>(converter->GetStrategy())) << where;
            converter->StartNewValue();
            GuardedBuffer buffer(CFactory(), SQL_C_CHAR, 10);
            long length = 0;
            ASSERT_EQ(CONVERTER_OUTPUT_MORE_DATA, converter->Convert(buffer.Target(), 1, &length, nullptr)) << where;
            EXPECT_EQ(50000, length) << where;
            EXPECT_EQ("abcdefghi", buffer.Narrow()) << where;
            if (computeLength)
                continue;
            std::string delivered = buffer.Narrow();
            long expected = 50000 - 9;
            ConverterOutput output = CONVERTER_OUTPUT_MORE_DATA;
            while (CONVERTER_OUTPUT_MORE_DATA == output)
            {
                output = converter->Convert(buffer.Target(), 1, &length, nullptr);
                ASSERT_EQ(expected, length) << where << " after " << delivered.size();
                delivered += buffer.Narrow();
                expected -= 9;
            }
            std::string narrow;
            for (std::size_t i = 0; i < value.size(); i += 2)
                narrow += value[i];
            EXPECT_EQ(narrow, delivered) << where;
            EXPECT_TRUE(buffer.GuardsIntact()) << where;
        }
    }
}

// A buffer without room for a terminator (0 bytes, or 1 byte for SQL_C_WCHAR): nothing written, the value's whole
// length, result 2, also for an empty value (length 0); a 1-byte SQL_C_CHAR buffer holds an empty value whole
// (result 0). The next call with room delivers the value from its first byte. (The source tells the rest, as the
// driver's result does.)
TEST_P(OutputDataMultipartConverterTest, BuffersWithoutRoomForTheTerminator)
{
    const long unit = ENC_UTF_16LE == GetParam() ? 2 : 4;
    struct Case
    {
        std::int16_t cType;
        std::string value; // UTF-8
        std::size_t size;
        ConverterOutput output;
        long length;
        const char* pins;
    };
    const Case cases[] = {
        {SQL_C_WCHAR, "", 1, CONVERTER_OUTPUT_MORE_DATA, 0, "no room for the wide terminator: 01004, length 0"},
        {SQL_C_WCHAR, "", 0, CONVERTER_OUTPUT_MORE_DATA, 0, "the zero-length probe of an empty value"},
        {SQL_C_WCHAR, "abc", 1, CONVERTER_OUTPUT_MORE_DATA, 3 * unit, "the whole length, nothing written"},
        {SQL_C_WCHAR, "\xE2\x82\xAC\xF0\x9F\x98\x80", 0, CONVERTER_OUTPUT_MORE_DATA, ENC_UTF_16LE == GetParam() ? 6 : 8,
         "the probe of characters beyond one byte"},
        {SQL_C_WCHAR, "", static_cast<std::size_t>(unit), CONVERTER_OUTPUT_DONE, 0, "the terminator alone fits"},
        {SQL_C_CHAR, "", 1, CONVERTER_OUTPUT_DONE, 0, "an empty value in a 1-byte buffer is whole"},
        {SQL_C_CHAR, "", 0, CONVERTER_OUTPUT_MORE_DATA, 0, "not in a 0-byte one"},
        {SQL_C_CHAR, "abc", 0, CONVERTER_OUTPUT_MORE_DATA, 3, "the probe's length"},
    };
    for (const Case& c : cases)
    {
        ScriptedAdaptor* adaptor = nullptr;
        std::unique_ptr<OutputDataMultipartConverter> converter = OverScript(c.value, true, adaptor, ENC_UTF_8);
        converter->InitializeStrategy(c.cType);
        converter->StartNewValue();
        GuardedBuffer buffer(CFactory(), c.cType, c.size);
        long length = -777;
        EXPECT_EQ(c.output, converter->Convert(buffer.Target(), 1, &length, nullptr)) << c.pins;
        EXPECT_EQ(c.length, length) << c.pins;
        EXPECT_TRUE(buffer.GuardsIntact()) << c.pins;
        if (c.size > 0 && c.size < static_cast<std::size_t>(SQL_C_WCHAR == c.cType ? unit : 1))
        {
            EXPECT_EQ(OutputDataMultipartConverterTestSupport::GUARD, buffer.Data()[0])
                << c.pins << ": nothing written";
        }
        if (CONVERTER_OUTPUT_DONE == c.output)
            continue;
        GuardedBuffer room(CFactory(), c.cType, 64);
        EXPECT_EQ(CONVERTER_OUTPUT_DONE, converter->Convert(room.Target(), 1, &length, nullptr)) << c.pins;
        EXPECT_EQ(c.length, length) << c.pins << ": the value from its first byte";
    }
}

// Character data into SQL_C_BINARY with connection property 184 on: re-encoded into the string data encoding.
TEST_P(OutputDataMultipartConverterTest, CharacterIntoBinaryWithDefaultEncoding)
{
    DSIConn().SetProperty(Ovrin::DSI::DSI_CONN_ENABLE_DEFAULT_ENCODING_FOR_BINARY_CONVERSION,
                          AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(1)));
    DSIConn().SetProperty(Ovrin::DSI::DSI_CONN_STRING_DATA_ENCODING,
                          AutoPtr<AttributeData>(AttributeData::MakeNewInt16AttributeData(ENC_UTF_16LE)));
    std::unique_ptr<OutputDataMultipartConverter> converter = OverColumn("ROWS 1 CHAR(10)", 1, false);
    converter->InitializeStrategy(SQL_C_BINARY);
    ASSERT_NE(nullptr, dynamic_cast<OutputDataWStreamStrategy*>(converter->GetStrategy()));
    converter->StartNewValue();
    GuardedBuffer buffer(CFactory(), SQL_C_BINARY, 4);
    long length = 0;
    EXPECT_EQ(CONVERTER_OUTPUT_MORE_DATA, converter->Convert(buffer.Target(), 1, &length, nullptr));
    EXPECT_EQ(0, std::memcmp("r\0"
                             "1\0",
                             buffer.Data(), 4));
    EXPECT_TRUE(buffer.GuardsIntact());
}

// A source that answers empty pieces while claiming more ends every strategy with InvalidSrcData: no loop spins.
TEST_P(OutputDataMultipartConverterTest, StalledSourceEndsEveryStrategy)
{
    struct Case
    {
        int encoding;       // of the source (-1: the application's)
        std::int16_t cType; // the target
        bool computeLength; // reading ahead
        const char* label;
    };
    const Case cases[] = {
        {-1, SQL_C_CHAR, false, "copy"},
        {ENC_UTF_16LE, SQL_C_CHAR, false, "re-encoding"},
        {ENC_UTF_16LE, SQL_C_CHAR, true, "re-encoding, reading ahead"},
        {-1, SQL_C_BINARY, false, "window"},
        {-1, SQL_C_BINARY, true, "window, reading ahead"},
    };
    for (const Case& c : cases)
    {
        ScriptedAdaptor* adaptor = nullptr;
        std::unique_ptr<OutputDataMultipartConverter> converter =
            OverScript(std::string(100, 'x'), false, adaptor, c.encoding);
        adaptor->stall = true;
        converter->InitializeStrategy(c.cType);
        converter->GetStrategy()->SetComputeLength(c.computeLength);
        converter->StartNewValue();
        GuardedBuffer buffer(CFactory(), c.cType, 8);
        long length = 0;
        std::string key = "none";
        try
        {
            converter->Convert(buffer.Target(), 1, &length, nullptr);
        }
        catch (const ErrorException& e)
        {
            ovrin_wstring text;
            e.GetMessageKeyOrText(text);
            key = text.GetAsUTF8();
        }
        EXPECT_EQ("InvalidSrcData", key) << c.label;
        EXPECT_LT(adaptor->reads, 100) << c.label;
        EXPECT_TRUE(buffer.GuardsIntact()) << c.label;
    }
}

// A fixed-width output parameter converted again for each parameter set.
TEST_P(OutputDataMultipartConverterTest, FixedWidthOutputParameter)
{
    AutoPtr<SqlTypeMetadata> metadata = DSIConn().GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(SQL_INTEGER);
    AutoPtr<SqlData> value = DSIConn().GetSqlDataFactory()->CreateNewSqlData(*metadata);
    std::unique_ptr<OutputDataFixedWidthConverter> converter =
        OutputDataFixedWidthConverter::MakeNewOutputParameterFixedWidthConverter(DSIConn(), &Conn().GetDiagManager(), 1,
                                                                                 value.Get());
    GuardedBuffer buffer(CFactory(), SQL_C_SLONG, 4);
    converter->UpdateTargetData(&buffer.Target());
    for (std::int32_t set = 1; set <= 2; ++set)
    {
        value->SetNull(false);
        std::memcpy(value->GetBuffer(), &set, 4);
        long length = 0;
        long indicator = -9;
        EXPECT_EQ(CONVERTER_OUTPUT_DONE, converter->ConvertFixedWidthType(&length, &indicator, set));
        std::int32_t delivered = 0;
        std::memcpy(&delivered, buffer.Data(), 4);
        EXPECT_EQ(set, delivered);
    }
    value->SetNull(true);
    long indicator = 0;
    EXPECT_EQ(CONVERTER_OUTPUT_DONE, converter->ConvertFixedWidthType(nullptr, &indicator, 3));
    EXPECT_EQ(SQL_NULL_DATA, indicator);
    EXPECT_EQ(CONVERTER_OUTPUT_NULL_NO_INDICATOR, converter->ConvertFixedWidthType(nullptr, nullptr, 4));
    EXPECT_TRUE(buffer.GuardsIntact());
}
} // namespace
