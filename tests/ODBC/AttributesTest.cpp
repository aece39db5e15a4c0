// The attribute store base: listeners and the conversions of application values in both wide encodings.
#include "ODBC/Attributes/Attributes.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"

#include "DiagTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace AttributesTestSupport
{
/// A store that keeps every value it is given, for the base's protected parts.
class KeepingStore : public Attributes
{
public:
    using Attributes::Attributes;
    using Attributes::NotifyAttributeChanged;

    void AttributeChanged(int, void*, int) override {}
    void GetAttribute(int in_attribute, void* out_value, int in_bufferLength, int* out_length) override
    {
        // The lookup result is dereferenced directly, so an attribute has to be stored through
        // SetAttribute before it is read here.
        ExtractAttrData(m_warningListener, *m_values.Find(in_attribute), in_bufferLength, out_value, out_length);
    }
    void SetAttribute(int in_attribute, void* in_value, int in_length) override
    {
        // The value is stored before the listeners are told, so a listener that throws can't undo
        // the change. It is stored as ATTR_UINT32 whatever the attribute number, so a caller of
        // GetAttribute needs room for four bytes.
        m_values.Insert(in_attribute, MakeNewAttrData(in_value, ATTR_UINT32, in_length));
        NotifyAttributeChanged(in_attribute, in_value, in_length);
    }
};

/// Writes "<name>:<attribute>:<value>:<length>" to a shared log; throws when told to.
class LoggingListener : public IAttributeChangedListener
{
public:
    // The log is held by reference and must outlive the listener. Sharing one vector among several
    // listeners is what makes their relative order visible.
    LoggingListener(std::string in_name, std::vector<std::string>& io_log, bool in_throws = false)
        : m_name(std::move(in_name)), m_log(io_log), m_throws(in_throws)
    {
    }
    void AttributeChanged(int in_attribute, void* in_value, int in_length) override
    {
        // The pointer itself is the value, so it is logged as a decimal number and not followed:
        // AsPointer(7) for attribute 4 with length 0 gives "a:4:7:0". The entry goes in before the
        // throw below, so a failing listener still shows that it was called.
        m_log.push_back(m_name + ":" + std::to_string(in_attribute) + ":" +
                        std::to_string(reinterpret_cast<std::uintptr_t>(in_value)) + ":" + std::to_string(in_length));
        if (m_throws)
            throw std::runtime_error("listener failed");
    }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
    bool m_throws;
};

// ODBC passes integer attributes inside the pointer argument. Going through uintptr_t keeps the
// bits as they are, and the result must not be dereferenced.
void* AsPointer(std::uint64_t in_bits)
{
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(in_bits));
}

// Nothing is added to DiagTest. The separate name is needed because the parameterised tests can't
// share a suite with the plain TEST(Attributes, ...) cases.
class AttributesTest : public OvrinTest::DiagTest
{
};
} // namespace AttributesTestSupport

using namespace AttributesTestSupport;

namespace
{
TEST(Attributes, ListenersAreToldOnceEachInRegistrationOrder)
{
    std::vector<std::string> log;
    LoggingListener a("a", log), b("b", log), c("c", log);
    KeepingStore store(nullptr);
    // The calls register a, b, a, c, and the expected log is a, b, c: the repeated a neither adds
    // a second call nor moves a from its first place.
    store.RegisterListener(&a);
    store.RegisterListener(&b);
    store.RegisterListener(&a); // a second registration is ignored
    store.RegisterListener(&c);
    store.NotifyAttributeChanged(102, AsPointer(1), -5);
    EXPECT_EQ((std::vector<std::string>{"a:102:1:-5", "b:102:1:-5", "c:102:1:-5"}), log);

    log.clear();
    store.UnregisterListener(&b);
    store.UnregisterListener(&b); // not registered any more: ignored
    store.NotifyAttributeChanged(4, AsPointer(7), 0);
    EXPECT_EQ((std::vector<std::string>{"a:4:7:0", "c:4:7:0"}), log) << "the others keep their order";
}

TEST(Attributes, ListenerExceptionEndsTheLoopAfterTheValueWasKept)
{
    std::vector<std::string> log;
    // The throwing listener is registered first, so an entry from b would show that the loop went
    // on after the exception.
    LoggingListener a("a", log, true), b("b", log);
    KeepingStore store(nullptr);
    store.RegisterListener(&a);
    store.RegisterListener(&b);
    // The exception has to travel out through SetAttribute unchanged; the store does not swallow
    // or translate it.
    EXPECT_THROW(store.SetAttribute(102, AsPointer(1), 0), std::runtime_error);
    EXPECT_EQ((std::vector<std::string>{"a:102:1:0"}), log);
    unsigned int value = 0;
    store.GetAttribute(102, &value, 0, nullptr);
    EXPECT_EQ(1u, value) << "the value was kept before the listeners ran";
}

TEST(Attributes, MakesTypedValuesFromThePointerArgument)
{
    // Bits 63 and 31 are both set, so signed and unsigned readings differ at 64 and at 32 bits:
    // the low half 0x80014321 is 2147566369 unsigned and -2147400927 signed. The low 16 bits,
    // 0x4321, are 17185 either way, so for the 16-bit types only the GetType check tells the two
    // apart.
    const std::uint64_t bits = 0xFEDCBA9880014321ULL;
    struct Case
    {
        AttributeType type;
        std::string expected; // AttributeData::ToString of the result
        const char* pins;
    };
    const Case cases[] = {
        {ATTR_INT32, std::to_string(static_cast<std::int32_t>(0x80014321u)), "low 32 bits, signed"},
        {ATTR_UINT32, std::to_string(0x80014321u), "low 32 bits"},
        {ATTR_INT16, std::to_string(static_cast<std::int16_t>(0x4321)), "low 16 bits, signed"},
        {ATTR_UINT16, std::to_string(0x4321), "low 16 bits"},
        {ATTR_INT_NATIVE, std::to_string(static_cast<long>(bits)), "all 64 bits, signed"},
        {ATTR_UINT_NATIVE, std::to_string(bits), "all 64 bits"},
        {ATTR_POINTER, "0x2143018098BADCFE", "the pointer, as its bytes in memory order"},
    };
    for (const Case& c : cases)
    {
        const AutoPtr<AttributeData> value = Attributes::MakeNewAttrData(AsPointer(bits), c.type, 0);
        EXPECT_EQ(c.type, value->GetType()) << c.pins;
        EXPECT_EQ(c.expected, value->ToString().GetAsUTF8()) << c.pins;
    }
    // These numbers have no conversion in MakeNewAttrData. The call sits in a try block, not in
    // EXPECT_THROW, because the state key and message key of the exception are compared too.
    for (const int tag : {1, 9, -1})
    {
        try
        {
            Attributes::MakeNewAttrData(nullptr, static_cast<AttributeType>(tag), 0);
            ADD_FAILURE() << "tag " << tag << " accepted";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ(DIAG_GENERAL_ERROR, e.GetStateKey()) << tag;
            EXPECT_EQ("AttrTypeNotSupported", e.GetMessageKeyOrText().GetAsUTF8()) << tag;
        }
    }
}

TEST(Attributes, WritesEachTypeInItsWidth)
{
    struct Case
    {
        AttributeData* value;
        int width;
        // The width matters here: -3 as a 16-bit value is 0xFFFD and not a sign-extended 64-bit
        // number, since only two bytes are copied back into a zeroed integer.
        std::uint64_t bytes; // the value's bytes as written, read back as a little-endian number
        const char* pins;
    };
    const Case cases[] = {
        {AttributeData::MakeNewPointerAttributeData(0x1122334455667788UL), 8, 0x1122334455667788ULL, "a pointer"},
        {AttributeData::MakeNewInt32AttributeData(-2), 4, 0xFFFFFFFEULL, "signed 32-bit"},
        {AttributeData::MakeNewUInt32AttributeData(0xA1B2C3D4u), 4, 0xA1B2C3D4ULL, "unsigned 32-bit"},
        {AttributeData::MakeNewInt16AttributeData(-3), 2, 0xFFFDULL, "signed 16-bit"},
        {AttributeData::MakeNewUInt16AttributeData(0xBEEF), 2, 0xBEEFULL, "unsigned 16-bit"},
        {AttributeData::MakeNewIntNativeAttributeData(-4L), 8, 0xFFFFFFFFFFFFFFFCULL, "signed native"},
        {AttributeData::MakeNewUIntNativeAttributeData(0x8877665544332211UL), 8, 0x8877665544332211ULL,
         "unsigned native"},
    };
    for (const Case& c : cases)
    {
        // The table holds raw pointers, and each one gets its owner only when its iteration
        // starts.
        AutoPtr<AttributeData> owned(c.value);
        unsigned char buffer[16];
        // The fill makes an overlong write visible: a 16-bit value written as four bytes would
        // replace the 0xEE at index 2.
        std::memset(buffer, 0xEE, sizeof(buffer));
        int length = -99;
        Attributes::ExtractAttrData(nullptr, *c.value, 0, buffer, &length);
        EXPECT_EQ(c.width, length) << c.pins;
        EXPECT_EQ(0xEE, buffer[c.width]) << c.pins << ": nothing past the width";
        std::uint64_t written = 0;
        std::memcpy(&written, buffer, c.width);
        EXPECT_EQ(c.bytes, written) << c.pins;
        Attributes::ExtractAttrData(nullptr, *c.value, 0, nullptr, nullptr); // null outputs are skipped
    }
}

TEST_P(AttributesTest, StringsTravelInTheDriverManagerEncoding)
{
    // There are 11 characters, of which only the penguin lies outside the 16-bit range, hence 12
    // units in UTF-16 and 11 in UTF-32. The \xA9 escape ends at the 'g' because that is no hex
    // digit; a following letter from a to f would be swallowed by it.
    const std::string text = "Kat\xC3\xA9gorie \xF0\x9F\x90\xA7"; // a two-byte and a four-byte UTF-8 character
    const ovrin_wstring value = ovrin_wstring::CreateFromUTF8(text);
    const std::size_t unit = OvrinTest::WideBuffer::Unit(Encoding());

    OvrinTest::WideBuffer full(40, Encoding());
    KeepingStore store(m_manager.get());
    const AutoPtr<AttributeData> data(AttributeData::MakeNewWStringAttributeData(value));
    int length = 0;
    // The room is given in bytes and includes the zero unit, so it is one unit more than the count
    // given to WideBuffer.
    Attributes::ExtractAttrData(m_manager.get(), *data, static_cast<int>(41 * unit), full.Get(), &length);
    const int units = ENC_UTF_16LE == Encoding() ? 12 : 11; // the penguin takes two UTF-16 units
    // That is 24 bytes in UTF-16 and 44 in UTF-32, without the zero unit.
    EXPECT_EQ(static_cast<int>(units * unit), length) << "the full length in bytes";
    EXPECT_EQ(text, full.Text());
    EXPECT_FALSE(m_manager->HasWarning());

    // And back: SQL_NTS and an explicit byte count read the same text.
    const AutoPtr<AttributeData> nts = Attributes::MakeNewAttrData(full.Get(), ATTR_WSTRING, SQL_NTS);
    EXPECT_EQ(text, nts->GetWStringValue()->GetAsUTF8());
    // The length counts bytes, not characters: 6 in UTF-16 and 12 in UTF-32 both select "Kat".
    const AutoPtr<AttributeData> counted = Attributes::MakeNewAttrData(full.Get(), ATTR_WSTRING, 3 * unit);
    EXPECT_EQ("Kat", counted->GetWStringValue()->GetAsUTF8());

    OvrinTest::WideBuffer small(3, Encoding());
    // Room for four units leaves three for text once the zero unit is counted, so the cut falls
    // just before the two-byte character.
    Attributes::ExtractAttrData(m_manager.get(), *data, static_cast<int>(4 * unit), small.Get(), &length);
    EXPECT_EQ(static_cast<int>(units * unit), length) << "the full length although cut";
    EXPECT_EQ("Kat", small.Text());
    EXPECT_TRUE(m_manager->HasWarning());
    // Only the SQLSTATE and the number after it are compared, 11 characters with both bars; the
    // rest of the record is left open.
    EXPECT_EQ("01004|1001|", Record(1).substr(0, 11)) << Record(1);
}

TEST_P(AttributesTest, RefusesBrokenStringLengths)
{
    OvrinTest::WideBuffer text(4, Encoding());
    // SQL_NTS is -3 and is the one negative length with a meaning, so -7 has to be refused.
    EXPECT_THROW(Attributes::MakeNewAttrData(text.Get(), ATTR_WSTRING, -7), ErrorException) << "negative, not NTS";
    // Three bytes are one and a half UTF-16 units or three quarters of a UTF-32 unit, so the
    // length is refused in both encodings.
    EXPECT_THROW(Attributes::MakeNewAttrData(text.Get(), ATTR_WSTRING, 3), ErrorException) << "half a code unit";
}

// Every TEST_P above runs once for each encoding. The lambda supplies the suffix of the test name,
// which must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(DriverManagerEncodings, AttributesTest, ::testing::Values(ENC_UTF_16LE, ENC_UTF_32LE),
                         [](const ::testing::TestParamInfo<EncodingType>& in_info)
                         { return ENC_UTF_16LE == in_info.param ? std::string("UTF16") : std::string("UTF32"); });
} // namespace
