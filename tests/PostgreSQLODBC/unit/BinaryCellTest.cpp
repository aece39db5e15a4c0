// Binary cells decoded from their server text, whole and piece by piece: the hexadecimal form with its prefix, bare
// hexadecimal digits of the types that carry them, and the escape form, whose look-ahead stays inside the cell.
#include "PostgreSQLODBC/DataEngine/VUDBinaryCell.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cstring>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;

namespace binary_cell_test
{
// Runs each cell text through VUDBinaryCell::IsHexForm and passes that answer to
// VUDBinaryCell::Retrieve, which writes one piece of the decoded cell into a SqlData value and
// returns whether more is left. The piece and that answer are both compared with the case. One
// metadata object for SQL_LONGVARBINARY serves all cases, while the cell buffer and the value are
// made anew for each.
TEST(VUDBinaryCell, Pieces)
{
    struct Case
    {
        const char* text;
        std::int32_t format;
        Oid oid;
        // Both count decoded bytes, not characters of the text: offset 2 in \x414243 passes over
        // the digits 4142 and yields "C". A maxSize of -1 takes all that is left.
        long offset, maxSize;
        std::string bytes;
        bool more;
        const char* pins;
    };
    // The C++ literals double each backslash: "a\\\\b\\101" is the eight-character cell a\\b\101,
    // which decodes to four bytes. The expected "\xFF\0" needs its explicit length 2, or the
    // string would end before the zero byte.
    const Case cases[] = {
        {"\\x414243", 0, 17, 0, -1, "ABC", false, "hexadecimal, whole"},
        {"\\x414243", 0, 17, 0, 2, "AB", true, "hexadecimal, a piece of 2"},
        {"\\x414243", 0, 17, 2, 2, "C", false, "hexadecimal, the rest from offset 2"},
        {"\\x414243", 0, 17, 3, 2, "", false, "hexadecimal, nothing left"},
        {"\\x", 0, 17, 0, -1, "", false, "hexadecimal, empty"},
        {"414243", 0, 6551, 0, -1, "ABC", false, "varbyte: bare digits"},
        {"4142", 0, 3999, 1, -1, "B", false, "geometry 3999: bare digits from offset 1"},
        {"4142", 1, 6551, 0, -1, "4142", false, "binary format: no bare digits, escape form"},
        {"4142", 0, 17, 0, -1, "4142", false, "bytea without the prefix: escape form"},
        {"a\\\\b\\101", 0, 17, 0, -1, std::string("a\\bA"), false, "escape form: a, backslash, b, octal 101"},
        {"a\\\\b\\101", 0, 17, 1, 2, std::string("\\b"), true, "escape form from offset 1, two bytes"},
        {"a\\\\b\\101", 0, 17, 3, 2, "A", false, "escape form, the last byte"},
        {"\\377\\000", 0, 17, 0, -1, std::string("\xFF\0", 2), false, "octal extremes"},
        {"ab\\12", 0, 17, 0, -1, "ab\\12", false, "a backslash with two digits left stands for itself"},
        {"ab\\", 0, 17, 0, -1, "ab\\", false, "a backslash at the end of the cell stands for itself"},
        {"\\9xy", 0, 17, 0, -1, "\\9xy", false, "a backslash before a non-octal digit stands for itself"},
    };
    SqlDataTypeUtilities utilities;
    SqlTypeMetadataFactory factory(ENC_UTF_8, ENC_UTF_16LE);
    factory.SetSqlDataTypeUtilities(&utilities);
    AutoPtr<SqlTypeMetadata> metadata = factory.CreateNewSqlTypeMetadata(SQL_LONGVARBINARY);
    SqlDataFactory dataFactory;
    for (const Case& c : cases)
    {
        AutoPtr<SqlData> value = dataFactory.CreateNewSqlData(*metadata);
        // The cell is copied into a buffer of exactly its length, so a read past it is a read past the buffer.
        const std::size_t length = std::strlen(c.text);
        std::unique_ptr<char[]> cell(new char[length]);
        std::memcpy(cell.get(), c.text, length);
        // The form is decided from the whole cell and handed on, so a piece from a later offset is
        // decoded the same way as the first.
        const bool hex = VUDBinaryCell::IsHexForm(cell.get(), static_cast<std::int32_t>(length), c.format, c.oid);
        EXPECT_EQ(c.more, VUDBinaryCell::Retrieve(cell.get(), static_cast<std::int32_t>(length), hex, c.offset,
                                                  c.maxSize, *value))
            << c.pins;
        // The buffer is read only when the length is not zero, and the length is passed explicitly
        // so that a zero byte such as the one from \000 stays in the comparison.
        const std::string bytes =
            value->GetLength() == 0
                ? std::string()
                : std::string(reinterpret_cast<const char*>(value->GetBuffer()), value->GetLength());
        EXPECT_EQ(c.bytes, bytes) << c.pins;
    }
}
} // namespace binary_cell_test
