<?php
// PHP's PDO_ODBC and odbc_* functions through unixODBC against the test service: every value of a temporary table
// written with parameters and read back, a long bytea read as text by both, long numerics read whole, a transaction
// rolled back, an error caught, the catalog listed. Prints one line per check and "ok" at the end; any difference
// ends the script with "FAILED".
//     php pdo_odbc.php <connection string> default|driver <table name>
// "default" leaves PDO::ODBC_ATTR_USE_CURSOR_LIBRARY at its default (use the cursor library if needed), "driver"
// sets PDO::ODBC_SQL_USE_DRIVER.
require __DIR__ . "/pdo_common.php";

[$script, $connection, $mode, $table] = $argv;

$db = pdo_connect($connection, $mode);
$db->exec("create temporary table t (i integer, s text, n numeric(10,2), ts timestamp, b bytea)");

// One row of values, one of NULLs in every column; the text has non-ASCII characters, the bytes a zero and 0xFF.
$text = "Grüße, €uro ✓";
$insert = $db->prepare("insert into t values (?, ?, ?, ?, ?)");
foreach ([[1, $text, "12.50", "2024-01-02 03:04:05", "\x00\xffA"], [null, null, null, null, null]] as $row) {
    foreach ($row as $k => $value) {
        $insert->bindValue($k + 1, $value, $value === null ? PDO::PARAM_NULL : ($k == 4 ? PDO::PARAM_LOB : PDO::PARAM_STR));
    }
    $insert->execute();
}
expect("rows inserted", (int)$db->query("select count(*) from t")->fetchColumn(), 2);

// The binary column reads as its hexadecimal text: PDO_ODBC fetches every column as SQL_C_CHAR.
$values = ["1", $text, "12.50", "2024-01-02 03:04:05", "00FF41"];
$nulls = [null, null, null, null, null];
$rows = $db->query("select i, s, n, ts, b from t order by i nulls last")->fetchAll(PDO::FETCH_NUM);
expect("query() rows", $rows, [$values, $nulls]);

// A long bytea reads as its whole hexadecimal text: PDO_ODBC reads a long column by SQLGetData in pieces and keeps
// the buffer less its terminator of each truncated piece.
$digits = str_repeat("00FF5C41A7", 20000);
$long = $db->query("select decode(repeat('00FF5C41A7', 20000), 'hex')")->fetchColumn();
expect("100,000-byte bytea: characters", strlen($long), 200000);
expect("100,000-byte bytea: the digits", $long === $digits, true);

// Numerics without a declared precision longer than PDO_ODBC's long-column limit (256): read by SQLGetData in pieces
// of 256 bytes, each whole (before: the first piece alone, the rest lost), in one statement and where rows stream.
// The first piece must hold the sign and the integral digits (ODBC's 22003 otherwise, which PDO reads as empty): 255
// characters at most.
$long = [str_repeat("7", 200) . "." . str_repeat("3", 1000), "-" . str_repeat("12345", 50) . "." .
         str_repeat("6789", 400), str_repeat("9", 255) . "." . str_repeat("1", 1745),
         "0." . str_repeat("0", 299) . str_repeat("5", 700)];
$longRows = implode(", ", array_map(fn($k, $v) => "($k, '$v'::numeric)", array_keys($long), $long));
foreach (["", "SingleRowMode=1"] as $keys) {
    $stream = $keys === "" ? $db : pdo_connect($connection . ";" . $keys, $mode);
    $read = $stream->query("select v, v::text from (values $longRows) t(k, v) order by k")->fetchAll(PDO::FETCH_NUM);
    expect("long numerics " . ($keys ?: "whole") . ": values", array_column($read, 0), $long);
    expect("long numerics " . ($keys ?: "whole") . ": the service's texts", array_column($read, 1), $long);
    $stream = null;
}

$select = $db->prepare("select i, s, n, ts, b from t where i = ? or (? = 0 and i is null)");
$select->execute([1, 1]);
expect("prepare/execute/fetch", $select->fetch(PDO::FETCH_NUM), $values);
$select->closeCursor();
$select->execute([99, 0]);
expect("prepare/execute/fetch of the NULL row", $select->fetch(PDO::FETCH_NUM), $nulls);
$select->closeCursor();

$column = $db->prepare("select s from t where i = ?");
$column->execute([1]);
expect("fetchColumn", $column->fetchColumn(), $text);
$column->closeCursor();

// A statement whose rows are not read to the end is closed before the next one: one active statement per connection.
$many = $db->query("select g from generate_series(1, 5) g");
expect("first of five rows", $many->fetchColumn(), "1");
$many->closeCursor();
$many = null;

$db->beginTransaction();
$db->exec("insert into t values (3, 'x', 1, null, null)");
expect("inside the transaction", (int)$db->query("select count(*) from t")->fetchColumn(), 3);
$db->rollBack();
expect("after the rollback", (int)$db->query("select count(*) from t")->fetchColumn(), 2);

try {
    $db->query("select * from zv_no_such_table");
    echo "FAILED: the error was not raised\n";
    exit(1);
} catch (PDOException $e) {
    expect("PDOException SQLSTATE", $e->getCode(), "42P01");
    expect("the service's message", str_contains($e->getMessage(), 'relation "zv_no_such_table" does not exist'), true);
}
$db = null;

// The odbc_* functions of the same connection string.
$odbc = odbc_connect($connection, "", "");
if ($odbc === false) {
    echo "FAILED: odbc_connect: ", odbc_errormsg(), "\n";
    exit(1);
}
$result = odbc_exec($odbc, "select 'Grüße' as g, 42 as n");
expect("odbc_exec row", odbc_fetch_array($result), ["g" => "Grüße", "n" => "42"]);
odbc_free_result($result);
// A long bytea passed through as its hexadecimal text: odbc_result reads it by SQLGetData in pieces of 4,096 bytes
// and writes the buffer less its terminator of each truncated piece.
$result = odbc_exec($odbc, "select decode(repeat('00FF5C41A7', 20000), 'hex') as y");
odbc_longreadlen($result, 0);
odbc_binmode($result, ODBC_BINMODE_CONVERT);
odbc_fetch_row($result);
ob_start();
odbc_result($result, 1);
$passed = ob_get_clean();
expect("odbc_result passthru: characters", strlen($passed), 200000);
expect("odbc_result passthru: the digits", $passed === $digits, true);
odbc_free_result($result);
odbc_exec($odbc, "create table $table (k integer)");
$tables = odbc_tables($odbc, null, null, $table, "TABLE");
$found = [];
while ($row = odbc_fetch_array($tables)) {
    $found[] = $row["TABLE_NAME"];
}
odbc_free_result($tables);
odbc_exec($odbc, "drop table $table");
expect("odbc_tables", $found, [$table]);
odbc_close($odbc);

$maps = @file_get_contents("/proc/self/maps");
echo "cursor library loaded: ", ($maps !== false && str_contains($maps, "libodbccr")) ? "yes" : "no", "\n";
echo "ok\n";
