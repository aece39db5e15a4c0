// Application descriptors against the in-memory test driver's connection: records made on demand, the default
// record, unbinding by non-pointer fields, the count lowered and raised, dropping records, the bookmark record,
// read-only fields, SQLSetDescRec and SQLGetDescRec, copying, row addressing, change tracking and listeners.
#include "ODBC/Descriptor/AppDescriptor.h"

#include "ODBC/Descriptor/ExplicitAppDescriptor.h"
#include "ODBC/Descriptor/IDescriptorListener.h"
#include "ODBC/Descriptor/ImplicitAppDescriptor.h"
#include "ODBC/Descriptor/ParameterSets.h"
#include "ODBC/DescriptorRecords/DriverDescFields.h"
#include "ODBC/DescriptorTestSupport.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "TypedDataWrapper/SqlCData.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace AppDescriptorTestSupport
{
/// A statement's implicit ARD and APD and one explicit descriptor on the test connection.
class AppDescriptorTest : public DescriptorTestSupport::WithConnection
{
protected:
    void SetUp() override
    {
        DescriptorTestSupport::WithConnection::SetUp();
        m_ard = std::make_unique<ImplicitAppDescriptor>(MessageSource(), nullptr, true, m_statementLock, &Conn());
        m_apd = std::make_unique<ImplicitAppDescriptor>(MessageSource(), nullptr, false, m_statementLock, &Conn());
        m_explicit = std::make_unique<ExplicitAppDescriptor>(MessageSource(), nullptr, &Conn());
    }

    void TearDown() override
    {
        m_explicit.reset();
        m_apd.reset();
        m_ard.reset();
        DescriptorTestSupport::WithConnection::TearDown();
    }

    /// A 16-bit field of a record through SQLGetDescField ("no data" or the error's state when it fails).
    static std::string Int16Field(AppDescriptor& in_descriptor, short in_record, short in_field)
    {
        std::int16_t value = 0;
        const SQLRETURN result = in_descriptor.SQLGetDescFieldW(in_record, in_field, &value, 0, nullptr);
        if (SQL_NO_DATA == result)
            return "no data";
        if (SQL_SUCCESS != result)
            return StateOf(in_descriptor.GetDiagManager());
        return std::to_string(value);
    }

    static void* PointerField(AppDescriptor& in_descriptor, short in_record, short in_field)
    {
        void* value = reinterpret_cast<void*>(1);
        EXPECT_EQ(SQL_SUCCESS, in_descriptor.SQLGetDescFieldW(in_record, in_field, &value, 0, nullptr));
        return value;
    }

    CriticalSection m_statementLock;
    std::unique_ptr<ImplicitAppDescriptor> m_ard;
    std::unique_ptr<ImplicitAppDescriptor> m_apd;
    std::unique_ptr<ExplicitAppDescriptor> m_explicit;
    char m_buffer[256] = {};
    long m_lengths[8] = {};
};

/// Records the descriptors it is told to drop, and unregisters itself as a statement does.
class DropRecorder : public IDescriptorListener
{
public:
    void DropDescriptor(Descriptor* in_descriptor) override
    {
        dropped.push_back(in_descriptor);
        in_descriptor->UnregisterListener(this);
    }
    std::vector<Descriptor*> dropped;
};
} // namespace AppDescriptorTestSupport

using namespace AppDescriptorTestSupport;

namespace
{
// Binding column 3 of an empty ARD makes record 3 only; records 1 and 2 read as the default record.
TEST_F(AppDescriptorTest, BindingAColumnBeyondTheCount)
{
    m_ard->SqlBindCol(3, SQL_C_CHAR, 16, m_buffer, m_lengths, m_lengths);
    EXPECT_EQ(3, m_ard->GetCount());
    EXPECT_TRUE(m_ard->DynamicHasRecord(3));
    EXPECT_FALSE(m_ard->DynamicHasRecord(2));
    EXPECT_EQ(0, m_ard->GetNumContiguousBoundRecords());
    try
    {
        m_ard->CheckSequentialRecords(3);
        ADD_FAILURE() << "records 1 and 2 are missing";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ(DIAG_WRONG_COUNT_FIELD, e.GetStateKey());
    }
    EXPECT_EQ(std::to_string(SQL_C_DEFAULT), Int16Field(*m_ard, 2, SQL_DESC_CONCISE_TYPE));
    EXPECT_EQ(nullptr, PointerField(*m_ard, 2, SQL_DESC_DATA_PTR));
    EXPECT_EQ(static_cast<void*>(m_buffer), PointerField(*m_ard, 3, SQL_DESC_DATA_PTR));
    // Beyond the array: no data, without a record.
    EXPECT_EQ("no data", Int16Field(*m_ard, 5, SQL_DESC_CONCISE_TYPE));
    EXPECT_EQ("none", RecordOf(m_ard->GetDiagManager()));
    // Bound in sequence, the check passes.
    m_ard->SqlBindCol(1, SQL_C_CHAR, 16, m_buffer, m_lengths, m_lengths);
    m_ard->SqlBindCol(2, SQL_C_CHAR, 16, m_buffer, m_lengths, m_lengths);
    EXPECT_NO_THROW(m_ard->CheckSequentialRecords(3));
    EXPECT_EQ(3, m_ard->GetNumContiguousBoundRecords());
    EXPECT_THROW(m_ard->CheckSequentialRecords(4), ErrorException);
    EXPECT_NO_THROW(m_apd->CheckSequentialRecords(0));
}

// Any non-pointer field unbinds the record, also at its current value; pointer fields move no counter.
TEST_F(AppDescriptorTest, NonPointerFieldsUnbind)
{
    m_ard->SqlBindCol(1, SQL_C_NUMERIC, 19, m_buffer, m_lengths, m_lengths);
    const std::uint64_t before = m_ard->GetChangeCounter();
    const std::uint64_t recordBefore = m_ard->GetRecordChangeCounter(1);

    ASSERT_EQ(SQL_SUCCESS, m_ard->SQLSetDescFieldW(1, SQL_DESC_INDICATOR_PTR, m_lengths + 1, 0));
    ASSERT_EQ(SQL_SUCCESS, m_ard->SQLSetDescFieldW(1, SQL_DESC_OCTET_LENGTH_PTR, m_lengths + 2, 0));
    EXPECT_EQ(static_cast<void*>(m_buffer), PointerField(*m_ard, 1, SQL_DESC_DATA_PTR));
    EXPECT_EQ(before, m_ard->GetChangeCounter());

    const std::string precision = Int16Field(*m_ard, 1, SQL_DESC_PRECISION);
    ASSERT_EQ(SQL_SUCCESS,
              m_ard->SQLSetDescFieldW(1, SQL_DESC_PRECISION, reinterpret_cast<void*>(std::stol(precision)), 0));
    EXPECT_EQ(nullptr, PointerField(*m_ard, 1, SQL_DESC_DATA_PTR)); // unbound, though nothing changed
    EXPECT_EQ(before, m_ard->GetChangeCounter());

    ASSERT_EQ(SQL_SUCCESS, m_ard->SQLSetDescFieldW(1, SQL_DESC_PRECISION, reinterpret_cast<void*>(5), 0));
    EXPECT_EQ(before + 1, m_ard->GetChangeCounter());
    EXPECT_EQ(recordBefore + 1, m_ard->GetRecordChangeCounter(1));
}

// The concise type set to the current type resets the metadata to the type's defaults and unbinds, without a
// counter move.
TEST_F(AppDescriptorTest, SameConciseTypeResetsMetadata)
{
    m_ard->SqlBindCol(1, SQL_C_NUMERIC, 19, m_buffer, m_lengths, m_lengths);
    const std::string defaultPrecision = Int16Field(*m_ard, 1, SQL_DESC_PRECISION);
    ASSERT_EQ(SQL_SUCCESS, m_ard->SQLSetDescFieldW(1, SQL_DESC_PRECISION, reinterpret_cast<void*>(7), 0));
    ASSERT_EQ(SQL_SUCCESS, m_ard->SQLSetDescFieldW(1, SQL_DESC_DATA_PTR, m_buffer, 0));
    const std::uint64_t before = m_ard->GetChangeCounter();
    ASSERT_EQ(SQL_SUCCESS,
              m_ard->SQLSetDescFieldW(1, SQL_DESC_CONCISE_TYPE, reinterpret_cast<void*>(SQL_C_NUMERIC), 0));
    EXPECT_EQ(defaultPrecision, Int16Field(*m_ard, 1, SQL_DESC_PRECISION));
    EXPECT_EQ(nullptr, PointerField(*m_ard, 1, SQL_DESC_DATA_PTR));
    EXPECT_EQ(before, m_ard->GetChangeCounter());
}

TEST_F(AppDescriptorTest, CountLoweredAndRaised)
{
    for (unsigned short column = 1; column <= 5; ++column)
        m_ard->SqlBindCol(column, SQL_C_SLONG, 4, m_buffer, m_lengths, m_lengths);
    const std::uint64_t before = m_ard->GetChangeCounter();
    const std::uint64_t fourBefore = m_ard->GetRecordChangeCounter(4);
    const std::uint64_t twoBefore = m_ard->GetRecordChangeCounter(2);
    ASSERT_EQ(SQL_SUCCESS, m_ard->SQLSetDescFieldW(0, SQL_DESC_COUNT, reinterpret_cast<void*>(2), 0));
    EXPECT_FALSE(m_ard->DynamicHasRecord(3));
    EXPECT_FALSE(m_ard->DynamicHasRecord(5));
    EXPECT_TRUE(m_ard->DynamicHasRecord(2));
    EXPECT_LT(before, m_ard->GetChangeCounter());
    EXPECT_EQ(fourBefore + 1, m_ard->GetRecordChangeCounter(4));
    EXPECT_EQ(twoBefore, m_ard->GetRecordChangeCounter(2));

    ASSERT_EQ(SQL_SUCCESS, m_ard->SQLSetDescFieldW(0, SQL_DESC_COUNT, reinterpret_cast<void*>(5), 0));
    EXPECT_EQ("5", Int16Field(*m_ard, 0, SQL_DESC_COUNT));
    EXPECT_FALSE(m_ard->DynamicHasRecord(4)); // raising creates no record
    EXPECT_EQ(std::to_string(SQL_C_DEFAULT), Int16Field(*m_ard, 4, SQL_DESC_CONCISE_TYPE));
    EXPECT_EQ("07009", Int16Field(*m_ard, -1, SQL_DESC_COUNT));
}

TEST_F(AppDescriptorTest, DropRecordSkipsGaps)
{
    m_ard->SqlBindCol(1, SQL_C_SLONG, 4, m_buffer, m_lengths, m_lengths);
    m_ard->SqlBindCol(4, SQL_C_SLONG, 4, m_buffer, m_lengths, m_lengths);
    m_ard->DropRecord(1); // not the highest: the count stays
    EXPECT_EQ(4, m_ard->GetCount());
    m_ard->SqlBindCol(1, SQL_C_SLONG, 4, m_buffer, m_lengths, m_lengths);
    const std::uint64_t before = m_ard->GetChangeCounter();
    m_ard->DropRecord(4); // the highest: the count falls to record 1
    EXPECT_EQ(1, m_ard->GetCount());
    EXPECT_EQ(before + 1, m_ard->GetChangeCounter());
    m_ard->DropRecord(1);
    EXPECT_EQ(0, m_ard->GetCount()); // the bookmark record never counts
    m_ard->DropRecord(9);            // nothing there: nothing happens
    EXPECT_TRUE(m_ard->DynamicHasRecord(0));
}

// An APD has no bookmark record: reading record 0 fails, writing it is ignored.
TEST_F(AppDescriptorTest, BookmarkRecord)
{
    EXPECT_EQ("07009", Int16Field(*m_apd, 0, SQL_DESC_CONCISE_TYPE));
    EXPECT_EQ(SQL_SUCCESS, m_apd->SQLSetDescFieldW(0, SQL_DESC_CONCISE_TYPE, reinterpret_cast<void*>(SQL_C_CHAR), 0));
    EXPECT_FALSE(m_apd->DynamicHasRecord(0));
    EXPECT_EQ(0, m_apd->GetCount());
    short type = 0;
    EXPECT_EQ(SQL_ERROR,
              m_apd->SQLGetDescRecW(0, nullptr, 0, nullptr, &type, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(SQL_ERROR, m_apd->SQLSetDescRec(0, SQL_C_CHAR, 0, 0, 0, 0, nullptr, nullptr, nullptr));
    EXPECT_EQ(std::to_string(SQL_C_DEFAULT), Int16Field(*m_ard, 0, SQL_DESC_CONCISE_TYPE));
    EXPECT_TRUE(m_ard->DynamicHasRecord(0));
}

// A descriptor holds no record storage until its first record, and reads as it does once records came and went:
// record 0 as the bookmark record or refused, record 1 and above no data, the bookmark record's counter at 1.
TEST_F(AppDescriptorTest, BeforeTheFirstRecord)
{
    struct Case
    {
        const char* name;
        AppDescriptor* descriptor;
        const char* recordZeroType; // SQL_DESC_CONCISE_TYPE of record 0
    };
    const Case cases[] = {
        {"implicit ARD", m_ard.get(), "99"},    // its bookmark record, SQL_C_DEFAULT
        {"implicit APD", m_apd.get(), "07009"}, // no bookmark record
        {"explicit", m_explicit.get(), "99"},   // the bookmark record of a descriptor that may be an ARD
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (int round = 0; round < 2; ++round)
        {
            SCOPED_TRACE(0 == round ? "new" : "after a record came and went");
            EXPECT_EQ(0, c.descriptor->GetCount());
            EXPECT_EQ(c.recordZeroType, Int16Field(*c.descriptor, 0, SQL_DESC_CONCISE_TYPE));
            EXPECT_EQ("no data", Int16Field(*c.descriptor, 1, SQL_DESC_CONCISE_TYPE));
            EXPECT_FALSE(c.descriptor->DynamicHasRecord(1));
            EXPECT_EQ(0u, c.descriptor->GetNumContiguousBoundRecords());
            EXPECT_EQ(1u, c.descriptor->GetRecordChangeCounter(0));
            if (0 == round)
                EXPECT_EQ(0u, c.descriptor->GetRecordChangeCounter(1));
            else
                EXPECT_LT(0u, c.descriptor->GetRecordChangeCounter(1));
            if (0 == round)
            {
                c.descriptor->SqlBindCol(1, SQL_C_SLONG, 4, m_buffer, m_lengths, m_lengths);
                c.descriptor->DropRecord(1);
            }
        }
    }
}

// The bookmark record of a new ARD is there before anything touched it: one record at every read, dropped like any.
TEST_F(AppDescriptorTest, BookmarkRecordOfANewDescriptor)
{
    AppDescriptor* const descriptors[] = {m_ard.get(), m_explicit.get()};
    for (AppDescriptor* descriptor : descriptors)
    {
        SCOPED_TRACE(descriptor->IsExplicit() ? "explicit" : "implicit ARD");
        ASSERT_TRUE(descriptor->DynamicHasRecord(0));
        AppDescriptorRecord* record = descriptor->GetRecord(0);
        ASSERT_NE(nullptr, record);
        EXPECT_EQ(record, descriptor->GetRecord(0));
        EXPECT_EQ(1u, descriptor->GetRecordChangeCounter(0));
        descriptor->DropRecord(0);
        EXPECT_FALSE(descriptor->DynamicHasRecord(0));
        EXPECT_EQ(2u, descriptor->GetRecordChangeCounter(0));
        EXPECT_EQ(std::to_string(SQL_C_DEFAULT), Int16Field(*descriptor, 0, SQL_DESC_CONCISE_TYPE));
    }
    // Dropped before any read: gone as well.
    auto fresh = std::make_unique<ImplicitAppDescriptor>(MessageSource(), nullptr, true, m_statementLock, &Conn());
    fresh->DropRecord(0);
    EXPECT_FALSE(fresh->DynamicHasRecord(0));
    EXPECT_EQ(2u, fresh->GetRecordChangeCounter(0));
}

TEST_F(AppDescriptorTest, ReadOnlyAndUnknownFields)
{
    struct Case
    {
        short field;
        std::intptr_t value;
        std::string state; // of SQLSetDescField
    };
    const Case cases[] = {
        {SQL_DESC_NUM_PREC_RADIX, 10, "HY091"},              // read-only for applications
        {SQL_DESC_ALLOC_TYPE, SQL_DESC_ALLOC_AUTO, "HY091"}, // also at its value
        {SQL_DESC_NAME, 0, "HY091"},                         // not a field of application records
        {SQL_DESC_NULLABLE, 0, "HY091"},                     // neither
        {SQL_DESC_ROWS_PROCESSED_PTR, 0, "HY091"},           // no such header field
        {SQL_DESC_ENCODING_TYPE, 141, "HY024"},              // beyond the encodings
        {SQL_DESC_ENCODING_TYPE, -1, "HY024"},               // taken as unsigned
        {SQL_DESC_ENCODING_TYPE, 140, "none"},               // the last encoding
        {SQL_DESC_CONCISE_TYPE, SQL_VARCHAR, "HY021"},       // a SQL type is no C type
    };
    for (const Case& c : cases)
    {
        m_ard->SQLSetDescFieldW(1, c.field, reinterpret_cast<void*>(c.value), 0);
        EXPECT_EQ(c.state, StateOf(m_ard->GetDiagManager())) << c.field << " = " << c.value;
    }
    EXPECT_EQ(std::to_string(SQL_DESC_ALLOC_AUTO), Int16Field(*m_ard, 0, SQL_DESC_ALLOC_TYPE));
    EXPECT_EQ(std::to_string(SQL_DESC_ALLOC_USER), Int16Field(*m_explicit, 0, SQL_DESC_ALLOC_TYPE));
    // Internal writes may set the radix; only 0, 2 and 10 are taken.
    std::int32_t radix = 2;
    m_ard->SetField(1, SQL_DESC_NUM_PREC_RADIX, &radix, 0);
    radix = 16;
    EXPECT_THROW(m_ard->SetField(1, SQL_DESC_NUM_PREC_RADIX, &radix, 0), ErrorException);
    std::int32_t stored = 0;
    m_ard->GetNonStringField(1, SQL_DESC_NUM_PREC_RADIX, &stored);
    EXPECT_EQ(2, stored);
}

TEST_F(AppDescriptorTest, SetAndGetDescRec)
{
    ASSERT_EQ(SQL_SUCCESS,
              m_ard->SQLSetDescRec(2, SQL_DATETIME, SQL_CODE_TIMESTAMP, 16, 0, 0, m_buffer, m_lengths, m_lengths + 1));
    EXPECT_EQ("93", Int16Field(*m_ard, 2, SQL_DESC_CONCISE_TYPE));
    short type = 0;
    short subType = 0;
    long length = 0;
    short precision = -1;
    short scale = -1;
    short nameLength = 77;
    short nullable = 77;
    wchar_t name[4] = {L'x', L'x', L'x', 0};
    ASSERT_EQ(SQL_SUCCESS,
              m_ard->SQLGetDescRecW(2, name, 4, &nameLength, &type, &subType, &length, &precision, &scale, &nullable));
    EXPECT_EQ(SQL_DATETIME, type);
    EXPECT_EQ(SQL_CODE_TIMESTAMP, subType);
    EXPECT_EQ(16, length);
    EXPECT_EQ(0, scale);
    EXPECT_EQ(L'x', name[0]); // no name, length or nullability on application records
    EXPECT_EQ(77, nameLength);
    EXPECT_EQ(77, nullable);
    EXPECT_EQ(static_cast<void*>(m_buffer), PointerField(*m_ard, 2, SQL_DESC_DATA_PTR));
    // A bad subcode fails as HY021.
    EXPECT_EQ(SQL_ERROR, m_ard->SQLSetDescRec(3, SQL_INTERVAL, 0, 0, 0, 0, nullptr, nullptr, nullptr));
    EXPECT_EQ("HY021", StateOf(m_ard->GetDiagManager()));
}

// Row-wise binding of 40-byte rows with a bind offset of 8: row 3 lies 88 bytes in.
TEST_F(AppDescriptorTest, RowWiseOffsets)
{
    std::int64_t bindOffset = 8;
    ASSERT_EQ(SQL_SUCCESS, m_apd->SQLSetDescFieldW(0, SQL_DESC_BIND_TYPE, reinterpret_cast<void*>(40), 0));
    ASSERT_EQ(SQL_SUCCESS, m_apd->SQLSetDescFieldW(0, SQL_DESC_BIND_OFFSET_PTR, &bindOffset, 0));
    m_apd->SqlBindCol(1, SQL_C_SLONG, 4, m_buffer, m_lengths, m_lengths);
    m_apd->CaptureBindOffset();
    AppDescriptorRecord* record = m_apd->GetRecord(1);
    record->SetOffset(3);
    EXPECT_EQ(static_cast<void*>(m_buffer + 88), record->GetCData().GetBufferAtOffset());
    EXPECT_EQ(88, record->GetLengthAndIndicatorOffset());
    EXPECT_EQ(40u, record->GetDataStride());

    // Column-wise: the data stride is the fixed size, lengths step by 8.
    ASSERT_EQ(SQL_SUCCESS, m_apd->SQLSetDescFieldW(0, SQL_DESC_BIND_TYPE, reinterpret_cast<void*>(0), 0));
    record->SetOffset(3);
    EXPECT_EQ(static_cast<void*>(m_buffer + 8 + 2 * 4), record->GetCData().GetBufferAtOffset());
    EXPECT_EQ(8 + 2 * 8, record->GetLengthAndIndicatorOffset());
}

TEST_F(AppDescriptorTest, CopyDesc)
{
    // A source with count 0 empties the target.
    for (unsigned short column = 1; column <= 3; ++column)
        m_ard->SqlBindCol(column, SQL_C_SLONG, 4, m_buffer, m_lengths, m_lengths);
    ASSERT_EQ(SQL_SUCCESS, m_ard->SQLCopyDesc(m_explicit.get()));
    EXPECT_FALSE(m_ard->DynamicHasRecord(1));
    EXPECT_EQ(0, m_ard->GetCount());

    // Records, header fields and pointers are copied.
    m_explicit->SqlBindCol(2, SQL_C_WCHAR, 64, m_buffer, m_lengths, m_lengths + 1);
    ASSERT_EQ(SQL_SUCCESS, m_explicit->SQLSetDescFieldW(0, SQL_DESC_ARRAY_SIZE, reinterpret_cast<void*>(10), 0));
    ASSERT_EQ(SQL_SUCCESS, m_apd->SQLCopyDesc(m_explicit.get()));
    EXPECT_EQ(2, m_apd->GetCount());
    EXPECT_EQ(10u, m_apd->GetArraySize());
    EXPECT_FALSE(m_apd->DynamicHasRecord(1));
    EXPECT_EQ(std::to_string(SQL_C_WCHAR), Int16Field(*m_apd, 2, SQL_DESC_CONCISE_TYPE));
    EXPECT_EQ(static_cast<void*>(m_buffer), PointerField(*m_apd, 2, SQL_DESC_DATA_PTR));
    EXPECT_EQ(static_cast<void*>(m_lengths + 1), PointerField(*m_apd, 2, SQL_DESC_INDICATOR_PTR));
}

// Opposite copies between two explicit descriptors on two threads finish.
TEST_F(AppDescriptorTest, OppositeCopiesFinish)
{
    ExplicitAppDescriptor other(MessageSource(), nullptr, &Conn());
    other.SqlBindCol(1, SQL_C_SLONG, 4, m_buffer, m_lengths, m_lengths);
    m_explicit->SqlBindCol(2, SQL_C_CHAR, 8, m_buffer, m_lengths, m_lengths);
    constexpr int ROUNDS = 300;
    std::thread forward(
        [&]
        {
            for (int i = 0; i < ROUNDS; ++i)
                ASSERT_EQ(SQL_SUCCESS, other.SQLCopyDesc(m_explicit.get()));
        });
    std::thread backward(
        [&]
        {
            for (int i = 0; i < ROUNDS; ++i)
                ASSERT_EQ(SQL_SUCCESS, m_explicit->SQLCopyDesc(&other));
        });
    forward.join();
    backward.join();
}

TEST_F(AppDescriptorTest, IdentityAndListeners)
{
    EXPECT_NE(0, std::memcmp(m_ard->GetIdentity().bytes, m_apd->GetIdentity().bytes, 16));
    EXPECT_FALSE(m_ard->IsExplicit());
    EXPECT_TRUE(m_explicit->IsExplicit());
    EXPECT_THROW(m_ard->RegisterListener(nullptr), ErrorException);

    DropRecorder first;
    DropRecorder second;
    m_explicit->RegisterListener(&first);
    m_explicit->RegisterListener(&second);
    m_explicit->RegisterListener(&first); // held once
    Descriptor* freed = m_explicit.get();
    m_explicit.reset();
    ASSERT_EQ(1u, first.dropped.size());
    ASSERT_EQ(1u, second.dropped.size());
    EXPECT_EQ(freed, first.dropped[0]);
}
// Data-at-execution parameters bound column-wise: octet lengths 5, SQL_DATA_AT_EXEC, SQL_LEN_DATA_AT_EXEC(10); the
// iterator walks the APD's three rows, those before the starting row ignored.
TEST_F(AppDescriptorTest, FindNextDataAtExecParam)
{
    long lengths[3] = {5, SQL_DATA_AT_EXEC, SQL_LEN_DATA_AT_EXEC(10)};
    long indicators[3] = {0, SQL_NULL_DATA, 0};
    std::uint16_t operations[3] = {};
    ASSERT_EQ(SQL_SUCCESS, m_apd->SQLSetDescFieldW(0, SQL_DESC_ARRAY_SIZE, reinterpret_cast<void*>(3), 0));
    ASSERT_EQ(SQL_SUCCESS, m_apd->SQLSetDescFieldW(0, SQL_DESC_ARRAY_STATUS_PTR, operations, 0));
    m_apd->SqlBindCol(1, SQL_C_CHAR, 8, m_buffer, lengths, lengths);
    struct Case
    {
        std::uint64_t from; // the starting row (the rows before it ignored)
        bool nullIndicator; // a separate indicator array with SQL_NULL_DATA in row 2
        bool found;
        std::uint64_t row; // where the iterator stands afterwards (0: exhausted)
    };
    const Case cases[] = {
        {1, false, true, 2}, // row 1 is a plain value: row 2 is the first
        {3, false, true, 3}, // row 3 qualifies at once
        {1, true, true, 3},  // a NULL indicator never qualifies
    };
    for (const Case& c : cases)
    {
        for (std::uint64_t row = 1; row <= 3; ++row)
            operations[row - 1] = row < c.from ? SQL_PARAM_IGNORE : SQL_PARAM_PROCEED;
        m_apd->SqlBindCol(1, SQL_C_CHAR, 8, m_buffer, lengths, c.nullIndicator ? indicators : lengths);
        const ParameterSets sets(*m_apd, true);
        ParameterSets::Iterator iterator(sets, true);
        EXPECT_EQ(c.found, m_apd->FindNextDataAtExecParam(iterator, 1)) << c.from << " " << c.nullIndicator;
        EXPECT_EQ(c.row, iterator.GetCurrentRow()) << c.from << " " << c.nullIndicator;
    }
    // No row qualifies: the iterator ends exhausted; one not yet on a set starts on the first.
    long plain[3] = {1, 2, 3};
    operations[0] = SQL_PARAM_PROCEED;
    m_apd->SqlBindCol(1, SQL_C_CHAR, 8, m_buffer, plain, plain);
    const ParameterSets allRows(*m_apd, true);
    ParameterSets::Iterator all(allRows, false);
    EXPECT_FALSE(m_apd->FindNextDataAtExecParam(all, 1));
    EXPECT_EQ(0u, all.GetCurrentRow());
    std::uint64_t index = 0;
    EXPECT_FALSE(all.GetNextParameterSet(index));
    // Without an octet length pointer nothing qualifies and the iterator stays.
    m_apd->SqlBindCol(1, SQL_C_CHAR, 8, m_buffer, nullptr, indicators);
    ParameterSets::Iterator stays(allRows, true);
    EXPECT_FALSE(m_apd->FindNextDataAtExecParam(stays, 1));
    EXPECT_EQ(1u, stays.GetCurrentRow());
}
} // namespace
