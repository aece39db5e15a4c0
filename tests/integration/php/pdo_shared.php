<?php
// PHP's PDO_ODBC and odbc_* functions through unixODBC against the test service, on a connection whose statement is
// open: a query read in part, then other queries (direct and prepared) of the same PDO object, then the rest of the
// first; odbc_tables of a table made for it read to its end and left open, then odbc_tables again and a query. Prints
// one line per check and "ok" at the end; any difference ends the script with "FAILED".
//     php pdo_shared.php <connection string> default|driver <table name>
// "default" leaves PDO::ODBC_ATTR_USE_CURSOR_LIBRARY at its default (use the cursor library if needed), "driver"
// sets PDO::ODBC_SQL_USE_DRIVER.
require __DIR__ . "/pdo_common.php";

[$script, $connection, $mode, $table] = $argv;

try {
    $db = pdo_connect($connection, $mode);
    $first = $db->query("select g from generate_series(1, 1000) g");
    expect("the first query's first row", $first->fetchColumn(), "1");
    expect("another query meanwhile", $db->query("select 42")->fetchColumn(), "42");
    $prepared = $db->prepare("select ?::int * 2");
    $prepared->execute([21]);
    expect("a prepared query meanwhile", $prepared->fetchColumn(), "42");
    $rest = $first->fetchAll(PDO::FETCH_COLUMN);
    expect("the rest of the first query", [count($rest), $rest[0], end($rest)], [999, "2", "1000"]);
} catch (PDOException $e) {
    echo "FAILED: ", $e->getMessage(), "\n";
    exit(1);
}
$db = null;

$odbc = odbc_connect($connection, "", "");
if ($odbc === false) {
    echo "FAILED: odbc_connect: ", odbc_errormsg(), "\n";
    exit(1);
}
odbc_exec($odbc, "create table $table (k integer)");
foreach (["odbc_tables", "odbc_tables again"] as $what) {
    $tables = odbc_tables($odbc, null, null, $table, "TABLE");
    if ($tables === false) {
        echo "FAILED: $what: ", odbc_errormsg($odbc), "\n";
        exit(1);
    }
    $found = [];
    while ($row = odbc_fetch_array($tables)) {
        $found[] = $row["TABLE_NAME"];
    }
    expect($what, $found, [$table]);
}
$result = odbc_exec($odbc, "select 43 as n");
if ($result === false) {
    echo "FAILED: odbc_exec: ", odbc_errormsg($odbc), "\n";
    exit(1);
}
expect("odbc_exec after them", odbc_fetch_array($result), ["n" => "43"]);
odbc_exec($odbc, "drop table $table");
odbc_close($odbc);
echo "ok\n";
