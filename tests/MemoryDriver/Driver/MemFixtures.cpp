// MemFixtures: the fixture tables and the transaction result.
#include "MemFixtures.h"

#include "MemConnection.h"
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/TDWDate.h"
#include "TypedDataWrapper/TDWExactNumericType.h"
#include "TypedDataWrapper/TDWGuid.h"
#include "TypedDataWrapper/TDWIntervalTypes.h"
#include "TypedDataWrapper/TDWTime.h"
#include "TypedDataWrapper/TDWTimestamp.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <strings.h>

namespace Ovrin
{
namespace MemoryDriver
{
using namespace Support;

namespace
{
typedef std::optional<std::string> Cell;

Cell Text(const char* in_utf8)
{
    return std::string(in_utf8);
}

/// UTF-8 source text as UTF-16LE bytes.
Cell WideText(const std::string& in_utf8)
{
    const ovrin_wstring text = ovrin_wstring::CreateFromUTF8(in_utf8);
    return std::string(reinterpret_cast<const char*>(text.GetConstBuffer()),
                       static_cast<std::size_t>(text.GetLengthInBytes()));
}

Cell Bytes(const char* in_bytes, std::size_t in_length)
{
    return std::string(in_bytes, in_length);
}

template <typename T> Cell Image(const T& in_value)
{
    return std::string(reinterpret_cast<const char*>(&in_value), sizeof(T));
}

Cell Numeric(const char* in_text)
{
    return Image(TDWExactNumericType(in_text, std::strlen(in_text), true));
}

MemColumnSpec Column(const char* in_name, const char* in_type, bool in_nullable = true)
{
    MemColumnSpec spec;
    FindColumnType(in_type, spec);
    spec.name = in_name;
    spec.nullable = in_nullable;
    return spec;
}

MemTable* MakeTypes()
{
    MemTable* table = new MemTable();
    std::vector<Cell> row1;
    std::vector<Cell> row3;
#define MEM_TYPES_COLUMN(TYPE, ROW1, ROW3)                                                                             \
    table->columns.push_back(Column(#TYPE, #TYPE));                                                                    \
    row1.push_back(ROW1);                                                                                              \
    row3.push_back(ROW3);
#define MEM_TYPES_SIZED_COLUMN(NAME, TYPE, PRECISION, SCALE, ROW1, ROW3)                                               \
    table->columns.push_back(Column(#NAME, #TYPE));                                                                    \
    table->columns.back().precision = PRECISION;                                                                       \
    table->columns.back().scale = SCALE;                                                                               \
    row1.push_back(ROW1);                                                                                              \
    row3.push_back(ROW3);
#include "MemFixtureTypes.def"
    table->rows = {row1, std::vector<Cell>(row1.size()), row3};
    return table;
}

MemTable* MakeLong()
{
    MemTable* table = new MemTable();
    table->columns = {Column("ID", "INTEGER", false), Column("NARROW", "LONGVARCHAR"), Column("WIDE", "WLONGVARCHAR"),
                      Column("WIDE_UTF8", "WLONGVARCHAR"), Column("BLOB", "LONGVARBINARY")};
    table->columns[3].valueEncoding = ENC_UTF_8;
    const std::string wide = MemFixtures::LongWideText();
    table->rows = {{Image(1), MemFixtures::LongNarrowText(), WideText(wide), wide, MemFixtures::LongBytes()},
                   {Image(2), std::nullopt, WideText(""), std::nullopt, std::nullopt},
                   {Image(3), Text("short"), WideText("short"), Text("short"), Bytes("", 0)}};
    return table;
}

MemTable* MakeEmpty()
{
    MemTable* table = new MemTable();
    table->columns = {Column("ID", "INTEGER", false), Column("NAME", "VARCHAR")};
    table->columns[1].length = 20;
    return table;
}

MemTable* MakeLongName()
{
    MemTable* table = new MemTable();
    const std::string name(20000, 'N');
    const std::string longer(40000, 'M'); // more characters than a 16-bit length counts
    table->columns = {Column(name.c_str(), "INTEGER"), Column(longer.c_str(), "INTEGER")};
    return table;
}
} // namespace

const MemTable* MemFixtures::Find(const std::string& in_name)
{
    // Never destroyed: result sets of statements that outlive static destruction may still read them.
    static const MemTable* const s_types = MakeTypes();
    static const MemTable* const s_long = MakeLong();
    static const MemTable* const s_empty = MakeEmpty();
    static const MemTable* const s_longName = MakeLongName();
    if (0 == ::strcasecmp("TYPES", in_name.c_str()))
        return s_types;
    if (0 == ::strcasecmp("LONG", in_name.c_str()))
        return s_long;
    if (0 == ::strcasecmp("EMPTY", in_name.c_str()))
        return s_empty;
    if (0 == ::strcasecmp("LONGNAME", in_name.c_str()))
        return s_longName;
    return nullptr;
}

const std::vector<MemColumnSpec>& MemFixtures::TransactionColumns()
{
    static const std::vector<MemColumnSpec>* const s_columns = []
    {
        std::vector<MemColumnSpec>* columns =
            new std::vector<MemColumnSpec>{Column("STATE", "VARCHAR", false), Column("BEGINS", "INTEGER", false),
                                           Column("COMMITS", "INTEGER", false), Column("ROLLBACKS", "INTEGER", false)};
        (*columns)[0].length = 4;
        return columns;
    }();
    return *s_columns;
}

std::shared_ptr<const MemRows> MemFixtures::TransactionTable(const MemTransactionState& in_state)
{
    std::shared_ptr<MemTable> table = std::make_shared<MemTable>();
    table->columns = TransactionColumns();
    table->rows = {{Text(in_state.isOpen ? "OPEN" : "NONE"), Image(static_cast<int>(in_state.begins)),
                    Image(static_cast<int>(in_state.commits)), Image(static_cast<int>(in_state.rollbacks))}};
    return table;
}

std::string MemFixtures::LongNarrowText()
{
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "0123456789";
    return text;
}

std::string MemFixtures::LongWideText()
{
    // 12 UTF-16 units a time: G r u-umlaut sharp-s e, blank, two CJK characters, blank, an emoji (a surrogate pair),
    // blank.
    std::string text;
    for (int i = 0; i < 834; ++i)
        text += "Gr\xC3\xBC\xC3\x9F"
                "e \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80 ";
    return text;
}

std::string MemFixtures::LongBytes()
{
    std::string bytes(10000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i % 256);
    return bytes;
}
} // namespace MemoryDriver
} // namespace Ovrin
