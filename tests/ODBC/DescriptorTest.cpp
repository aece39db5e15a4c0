// The descriptor base: the frame of the five descriptor functions (record numbers, the bind type's 32-bit
// crossing, values inside the pointer argument, warnings, type errors, no-data and foreign exceptions, the
// field-identifier log line), header access, and SQLCopyDesc onto itself and in opposite directions on two threads.
#include "ODBC/Descriptor/Descriptor.h"

#include "ODBC/DescriptorRecords/DescriptorHelper.h"
#include "ODBC/DescriptorTestSupport.h"
#include "ODBC/ODBCDiagnostics/Exceptions/InvalidCTypeException.h"
#include "ODBC/ODBCDiagnostics/Exceptions/NoDataException.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/SupportTestDoubles.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstdint>
#include <map>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace DescriptorTestProbe
{
/// Field identifiers with which the probe's record fields raise.
constexpr short FIELD_NO_DATA = 30001;
constexpr short FIELD_BAD_ALLOC = 30002;
constexpr short FIELD_FOREIGN = 30003;
// Unlike its three neighbours this one is not handled in Raise: SetField alone tests for it, so
// reading it returns the record's concise type like any other record field.
constexpr short FIELD_C_TYPE_ERROR = 30004;

/// A descriptor kind with every header field and records that hold a concise type and a name; some identifiers
/// raise on purpose.
class ProbeDescriptor : public Descriptor
{
public:
    ProbeDescriptor(IMessageSource* in_source, ILogger* in_logger, CriticalSection& in_lock, Connection* in_parent)
        : Descriptor(in_source, in_logger, in_lock, in_parent)
    {
    }

    struct Record
    {
        // Also what GetField reports for a record number that was never set, because it falls back
        // to a default-constructed Record.
        std::int16_t conciseType = SQL_C_DEFAULT;
        ovrin_wstring name;
    };

    // Header fields are answered first and ignore the record number. After that the raising
    // identifiers get their turn, then the name, and any identifier left over reads the concise
    // type as 16 bits.
    void GetField(IWarningListener* in_listener, unsigned short in_recNumber, short in_fieldId, void* out_value,
                  int in_bufferLength, int* out_stringLength, bool in_lengthsInChars) const override
    {
        // Stored before anything can throw, so a test can tell whether a call got as far as the
        // descriptor kind even when it failed.
        m_lastRecord = in_recNumber;
        if (IsSupportedHeaderField(in_fieldId))
            return m_header.GetField(in_fieldId, out_value, out_stringLength);
        Raise(in_fieldId);
        // A lookup with find keeps this const method from creating the record it is asked about.
        const auto found = m_records.find(in_recNumber);
        const Record record = m_records.end() == found ? Record() : found->second;
        if (SQL_DESC_NAME == in_fieldId)
            return DescriptorHelper::ExtractStringData(in_listener, record.name, in_bufferLength, out_value,
                                                       out_stringLength, in_lengthsInChars);
        *static_cast<std::int16_t*>(out_value) = record.conciseType;
    }

    // in_value is the address of the value here, not the value packed into a pointer as
    // SQLSetDescFieldW receives it. For header fields the header does the storing; for record
    // fields 16 bits are read from that address.
    void SetField(unsigned short in_recNumber, short in_fieldId, void* in_value, int in_bufferLength) override
    {
        m_lastRecord = in_recNumber;
        if (IsSupportedHeaderField(in_fieldId))
            return m_header.SetField(in_fieldId, in_value);
        Raise(in_fieldId);
        if (FIELD_C_TYPE_ERROR == in_fieldId)
            throw InvalidCTypeException(ovrin_wstring(L"InvalidDescFieldIdent"));
        // Indexing creates the record if it is missing, which is how a first set makes
        // DynamicHasRecord and GetRecord find it.
        m_records[in_recNumber].conciseType = *static_cast<std::int16_t*>(in_value);
    }

    bool DynamicHasRecord(unsigned short in_recNumber) const override { return m_records.count(in_recNumber); }

    // Copies header fields only and leaves m_records alone. The counter shows whether SQLCopyDesc
    // really came through to the kind or returned earlier.
    void CopyDesc(const Descriptor* in_source) override
    {
        CopyCommonHeaderFields(in_source);
        ++m_copies;
    }

    // Writes the type and no other output, so out_type must not be null once the record exists. A
    // missing record throws NoDataException, which SQLGetDescRecW reports as SQL_NO_DATA.
    void GetRecord(IWarningListener*, unsigned short in_recNumber, wchar_t*, short, short*, short* out_type, short*,
                   long*, short*, short*, short*) const override
    {
        if (!m_records.count(in_recNumber))
            throw NoDataException(ovrin_wstring(L"InvalidDescIndex"));
        *out_type = m_records.at(in_recNumber).conciseType;
    }

    void SetRecord(unsigned short in_recNumber, short in_type, short, long, short, short, void*, long*, long*) override
    {
        m_records[in_recNumber].conciseType = in_type;
    }

    void RejectReadOnlyField(short) const override {}

    // This list decides the route in GetField and SetField: SQL_DESC_COUNT for record 1 still goes
    // to the header, while SQL_DESC_CONCISE_TYPE goes to m_records. It also determines what
    // SetHeaderField and GetHeaderField accept in the HeaderAccess test.
    bool IsSupportedHeaderField(short in_fieldId) const override
    {
        switch (in_fieldId)
        {
        case SQL_DESC_ALLOC_TYPE:
        case SQL_DESC_ARRAY_STATUS_PTR:
        case SQL_DESC_COUNT:
        case SQL_DESC_ARRAY_SIZE:
        case SQL_DESC_BIND_OFFSET_PTR:
        case SQL_DESC_BIND_TYPE:
        case SQL_DESC_ROWS_PROCESSED_PTR:
            return true;
        default:
            return false;
        }
    }

    std::map<unsigned short, Record> m_records;
    // Mutable because the const GetField records it too. The start value -1 cannot come from a
    // call, since record numbers arrive as unsigned short.
    mutable int m_lastRecord = -1;
    int m_copies = 0;

private:
    // Throws for three identifiers and returns quietly for the rest, so both field methods can
    // call it unconditionally before they touch a record.
    static void Raise(short in_fieldId)
    {
        switch (in_fieldId)
        {
        case FIELD_NO_DATA:
            throw NoDataException(ovrin_wstring(L"InvalidDescIndex"));
        case FIELD_BAD_ALLOC:
            throw std::bad_alloc();
        case FIELD_FOREIGN:
            throw std::runtime_error("probe failure");
        default:
            break;
        }
    }
};

// Gives each test a fresh probe on the fixture's connection, with a lock and a recording logger of
// its own. Record and State read the probe's diagnostics, counted from 1, and yield "none" where
// there is no such record.
class DescriptorTest : public DescriptorTestSupport::WithConnection
{
protected:
    void SetUp() override
    {
        DescriptorTestSupport::WithConnection::SetUp();
        // The base SetUp has to run first, because the message source and the connection handed
        // over here come from it.
        m_descriptor = std::make_unique<ProbeDescriptor>(MessageSource(), &m_logger, m_lock, &Conn());
    }

    void TearDown() override
    {
        // The probe holds on to the connection, so it goes before the base class takes that down.
        m_descriptor.reset();
        DescriptorTestSupport::WithConnection::TearDown();
    }

    std::string Record(short in_record = 1) { return RecordOf(m_descriptor->GetDiagManager(), in_record); }
    std::string State(short in_record = 1) { return StateOf(m_descriptor->GetDiagManager(), in_record); }

    // Declared ahead of m_descriptor, as is the lock, so both outlive the probe that refers to
    // them. The info level is needed for the field-identifier lines.
    OvrinTest::RecordingLogger m_logger{LOG_INFO};
    CriticalSection m_lock;
    std::unique_ptr<ProbeDescriptor> m_descriptor;
};
} // namespace DescriptorTestProbe

using namespace DescriptorTestProbe;

namespace
{
TEST_F(DescriptorTest, RecordNumbers)
{
    std::int16_t value = 0;
    EXPECT_EQ(SQL_ERROR, m_descriptor->SQLGetDescFieldW(-1, SQL_DESC_CONCISE_TYPE, &value, 0, nullptr));
    EXPECT_EQ("07009", State());
    EXPECT_EQ("none", Record(2)); // exactly one record
    // Still the start value, so the call was refused before GetField. Had -1 been passed on, it
    // would have become 65535 as an unsigned short.
    EXPECT_EQ(-1, m_descriptor->m_lastRecord);
    // Record 0 reaches the kind, and the failed call's record is gone.
    EXPECT_EQ(SQL_SUCCESS, m_descriptor->SQLGetDescFieldW(0, SQL_DESC_CONCISE_TYPE, &value, 0, nullptr));
    EXPECT_EQ(0, m_descriptor->m_lastRecord);
    EXPECT_EQ("none", Record());
    EXPECT_EQ(SQL_ERROR, m_descriptor->SQLSetDescFieldW(-1, SQL_DESC_CONCISE_TYPE, nullptr, 0));
    EXPECT_EQ("07009", State());
    EXPECT_EQ(SQL_ERROR, m_descriptor->SQLSetDescRec(-2, SQL_C_CHAR, 0, 0, 0, 0, nullptr, nullptr, nullptr));
    EXPECT_EQ("07009", State());
    short type = 0;
    EXPECT_EQ(SQL_ERROR, m_descriptor->SQLGetDescRecW(-1, nullptr, 0, nullptr, &type, nullptr, nullptr, nullptr,
                                                      nullptr, nullptr));
    EXPECT_EQ("07009", State());
}

// The bind type crosses the two field functions as 32 bits.
TEST_F(DescriptorTest, BindTypeIsThirtyTwoBits)
{
    ASSERT_EQ(SQL_SUCCESS, m_descriptor->SQLSetDescFieldW(0, SQL_DESC_BIND_TYPE, reinterpret_cast<void*>(200), 0));
    // The fill pattern reveals how far the call writes: afterwards the first half holds 200 and
    // the second half must still be 0xAAAAAAAA, although the buffer was announced as 8 bytes.
    std::uint32_t value[2] = {0xAAAAAAAAu, 0xAAAAAAAAu};
    int length = 0;
    ASSERT_EQ(SQL_SUCCESS, m_descriptor->SQLGetDescFieldW(0, SQL_DESC_BIND_TYPE, value, 8, &length));
    EXPECT_EQ(200u, value[0]);
    EXPECT_EQ(0xAAAAAAAAu, value[1]); // only 4 bytes written
    EXPECT_EQ(4, length);

    const std::uintptr_t wide = (std::uintptr_t(0x12345) << 32) | 0x40u; // bits above 31 are dropped
    ASSERT_EQ(SQL_SUCCESS, m_descriptor->SQLSetDescFieldW(0, SQL_DESC_BIND_TYPE, reinterpret_cast<void*>(wide), 0));
    std::uint64_t stored = 0;
    // GetHeaderField reads the full 64-bit field without the 32-bit crossing, so any upper bits
    // that had been stored would show up here.
    m_descriptor->GetHeaderField(SQL_DESC_BIND_TYPE, &stored, nullptr);
    EXPECT_EQ(0x40u, stored);
}

// Integer values travel inside the pointer argument and are cut to the field's width.
TEST_F(DescriptorTest, ValuesInsideThePointer)
{
    struct Case
    {
        short field;
        std::uintptr_t argument;
        std::int64_t expected;
    };
    const Case cases[] = {
        {SQL_DESC_CONCISE_TYPE, 0xFFFFu, -1},                                  // 16 bits, sign-extended
        {SQL_DESC_CONCISE_TYPE, (std::uintptr_t(7) << 16) | 12, 12},           // high bits dropped
        {SQL_DESC_COUNT, 5, 5},                                                // a 16-bit header field
        {SQL_DESC_ARRAY_SIZE, std::uintptr_t(1) << 40, std::int64_t(1) << 40}, // 64 bits kept
    };
    for (const Case& c : cases)
    {
        // Record 1 serves all cases; for the two header fields the number makes no difference.
        ASSERT_EQ(SQL_SUCCESS, m_descriptor->SQLSetDescFieldW(1, c.field, reinterpret_cast<void*>(c.argument), 0))
            << c.field;
        // Zeroed because a 16-bit read fills only part of it and the remaining bytes must be
        // known.
        std::int64_t value = 0;
        int width = 0;
        ASSERT_EQ(SQL_SUCCESS, m_descriptor->SQLGetDescFieldW(1, c.field, &value, 8, &width));
        if (SQL_DESC_ARRAY_SIZE != c.field)
            value = static_cast<std::int16_t>(value & 0xFFFF);
        EXPECT_EQ(c.expected, value) << c.field;
    }
}

TEST_F(DescriptorTest, WarningsErrorsAndNoData)
{
    m_descriptor->m_records[1].name = ovrin_wstring(L"a long column name");
    OvrinTest::WideBuffer name(4, ovrin_wstring::s_driverManagerEncoding);
    int length = 0;
    const int unit = static_cast<int>(OvrinTest::WideBuffer::Unit(ovrin_wstring::s_driverManagerEncoding));
    // Four units leave room for three characters and the terminator, hence "a l". The reported
    // length is that of the whole name, 18 characters, in bytes.
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, m_descriptor->SQLGetDescFieldW(1, SQL_DESC_NAME, name.Get(), 4 * unit, &length));
    EXPECT_EQ("01004", State());
    EXPECT_EQ("a l", name.Text());
    EXPECT_EQ(18 * unit, length);

    // A type error of a record is HY021 with its own key in the set functions.
    EXPECT_EQ(SQL_ERROR, m_descriptor->SQLSetDescFieldW(1, FIELD_C_TYPE_ERROR, nullptr, 0));
    EXPECT_EQ("HY021", State());
    EXPECT_EQ("none", Record(2));

    struct Case
    {
        short field;
        SQLRETURN getResult;
        std::string getState;
        SQLRETURN setResult;
        std::string setState;
    };
    const Case cases[] = {
        {FIELD_NO_DATA, SQL_NO_DATA, "none", SQL_ERROR, "HY000"},  // no data only where the get functions look
        {FIELD_BAD_ALLOC, SQL_ERROR, "HY001", SQL_ERROR, "HY001"}, // out of memory
        {FIELD_FOREIGN, SQL_ERROR, "HY000", SQL_ERROR, "HY000"},   // anything else is a general error
    };
    for (const Case& c : cases)
    {
        std::int16_t value = 0;
        EXPECT_EQ(c.getResult, m_descriptor->SQLGetDescFieldW(1, c.field, &value, 0, nullptr)) << c.field;
        // Checked before the set call below, because every call starts by discarding the records
        // of the one before.
        EXPECT_EQ(c.getState, State()) << c.field;
        EXPECT_EQ(c.setResult, m_descriptor->SQLSetDescFieldW(1, c.field, nullptr, 0)) << c.field;
        EXPECT_EQ(c.setState, State()) << c.field;
    }
    std::int16_t value = 0;
    ASSERT_EQ(SQL_ERROR, m_descriptor->SQLGetDescFieldW(1, FIELD_FOREIGN, &value, 0, nullptr));
    EXPECT_NE(std::string::npos, Record().find("probe failure")) << Record();

    short type = 0;
    // No record 7 was ever set, so GetRecord throws. No data is a result rather than an error, and
    // therefore posts no diagnostic record.
    EXPECT_EQ(SQL_NO_DATA,
              m_descriptor->SQLGetDescRecW(7, nullptr, 0, nullptr, &type, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ("none", Record());
}

// The field-identifier line names the field, or calls it unknown.
TEST_F(DescriptorTest, FieldIdentifierLogLine)
{
    std::int32_t value = 0;
    m_descriptor->SQLGetDescFieldW(1, 16386, &value, 0, nullptr);
    m_descriptor->SQLGetDescFieldW(1, SQL_DESC_CONCISE_TYPE, &value, 0, nullptr);
    std::vector<std::string> infos;
    for (const std::string& line : m_logger.lines)
    {
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        if (0 == line.rfind("INFO:", 0))
            infos.push_back(line);
    }
    ASSERT_EQ(2u, infos.size());
    EXPECT_EQ("INFO:FieldIdentifier: Unknown FieldIdentifier (16386)", infos[0]);
    EXPECT_EQ("INFO:FieldIdentifier: SQL_DESC_CONCISE_TYPE (2)", infos[1]);
}

TEST_F(DescriptorTest, HeaderAccess)
{
    int width = 0;
    std::int16_t count = 4;
    // The header accessors throw instead of returning an SQLRETURN, and they take the address of
    // the value, as SetField does.
    m_descriptor->SetHeaderField(SQL_DESC_COUNT, &count);
    count = 0;
    m_descriptor->GetHeaderField(SQL_DESC_COUNT, &count, &width);
    EXPECT_EQ(4, count);
    EXPECT_EQ(2, width);
    try
    {
        m_descriptor->SetHeaderField(SQL_DESC_CONCISE_TYPE, &count);
        ADD_FAILURE() << "a record field is no header field";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ(DIAG_INVALID_DSCPTR_FIELD_IDENT, e.GetStateKey());
    }
    EXPECT_THROW(m_descriptor->GetHeaderField(SQL_DESC_CONCISE_TYPE, &count, nullptr), ErrorException);

    // A string field is refused by the numeric read even with room for it; so is a null buffer.
    std::int64_t buffer[64] = {};
    EXPECT_THROW(m_descriptor->GetNonStringField(1, SQL_DESC_NAME, buffer), ErrorException);
    EXPECT_THROW(m_descriptor->GetNonStringField(1, SQL_DESC_CONCISE_TYPE, nullptr), ErrorException);
    // The probe overrides neither RegisterListener nor DropRecord, so these two refusals are the
    // base class's own behaviour.
    EXPECT_THROW(m_descriptor->RegisterListener(nullptr), ErrorException);
    EXPECT_THROW(m_descriptor->DropRecord(1), ErrorException);
}

TEST_F(DescriptorTest, CopyOntoItselfChangesNothing)
{
    std::int16_t count = 3;
    m_descriptor->SetHeaderField(SQL_DESC_COUNT, &count);
    EXPECT_EQ(SQL_SUCCESS, m_descriptor->SQLCopyDesc(m_descriptor.get()));
    // Success was returned without CopyDesc being called at all.
    EXPECT_EQ(0, m_descriptor->m_copies);
}

// Two descriptors with locks of their own copied into each other on two threads at once: both finish.
TEST_F(DescriptorTest, OppositeCopiesFinish)
{
    // A separate lock is the point of the test: each copy involves both descriptors, and the two
    // threads name them in opposite order, which would deadlock if each took its own lock first
    // and then waited for the other.
    CriticalSection otherLock;
    ProbeDescriptor other(MessageSource(), nullptr, otherLock, &Conn());
    constexpr int ROUNDS = 2000;
    std::thread forward(
        [&]
        {
            for (int i = 0; i < ROUNDS; ++i)
                ASSERT_EQ(SQL_SUCCESS, other.SQLCopyDesc(m_descriptor.get()));
        });
    std::thread backward(
        [&]
        {
            for (int i = 0; i < ROUNDS; ++i)
                ASSERT_EQ(SQL_SUCCESS, m_descriptor->SQLCopyDesc(&other));
        });
    // A deadlock would show as a hang here. The counters are plain integers, each raised by one
    // thread only, and may be read once both threads have been joined.
    forward.join();
    backward.join();
    EXPECT_EQ(ROUNDS, other.m_copies);
    EXPECT_EQ(ROUNDS, m_descriptor->m_copies);
}
} // namespace
