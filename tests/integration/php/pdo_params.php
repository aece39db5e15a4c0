<?php
// PDO_ODBC's parameters through unixODBC against the test service, as a new user writes them: one prepared INSERT
// of NULLs in every column, re-used with values (strings for the integer, boolean, numeric, date and timestamp
// columns, a text of 5,001 characters and a bytea of 100,000 bytes) and with an array of strings, integer and text
// arrays (the second longer than the size the driver describes), then an integer column compared with a string
// parameter. Prints one line per check and "ok" at the end; any difference or error
// ends the script with "FAILED".
//     php pdo_params.php <connection string>
require __DIR__ . "/pdo_common.php";

[$script, $connection] = $argv;

try {
    $db = pdo_connect($connection, "driver");
    $db->exec("create temporary table t (k integer, i integer, b boolean, n numeric(10,2), d date, ts timestamp, " .
              "t text, y bytea)");

    $insert = $db->prepare("insert into t values (?, ?, ?, ?, ?, ?, ?, ?)");
    $insert->bindValue(1, 1, PDO::PARAM_INT);
    for ($k = 2; $k <= 8; ++$k) {
        $insert->bindValue($k, null, PDO::PARAM_NULL);
    }
    $insert->execute();
    expect("NULLs in every column", $insert->rowCount(), 1);

    // The same statement with values; the text and the bytes are longer than any size the driver describes.
    $text = str_repeat("\u{e9}", 5001);
    $bytes = str_repeat("\x00\xff\x7f\x80", 25000);
    $values = [2, "42", "true", "12.50", "2024-01-02", "2024-01-02 03:04:05", $text, $bytes];
    foreach ($values as $k => $value) {
        $insert->bindValue($k + 1, $value, $k == 0 ? PDO::PARAM_INT : ($k == 7 ? PDO::PARAM_LOB : PDO::PARAM_STR));
    }
    $insert->execute();
    expect("the statement re-used with values", $insert->rowCount(), 1);
    $insert->execute(["3", "7", "false", "0.25", "2024-02-03", "2024-02-03 00:00:00", "short", null]);
    expect("and with an array of strings", $insert->rowCount(), 1);

    $rows = $db->query("select k, i, b, n, d, ts, char_length(t), md5(t), octet_length(y), md5(y) from t order by k")
               ->fetchAll(PDO::FETCH_NUM);
    expect("the rows", $rows, [
        ["1", null, null, null, null, null, null, null, null, null],
        ["2", "42", "1", "12.50", "2024-01-02", "2024-01-02 03:04:05", "5001", md5($text), "100000", md5($bytes)],
        ["3", "7", "0", "0.25", "2024-02-03", "2024-02-03 00:00:00", "5", md5("short"), null, null],
    ]);
    $long = $db->query("select t from t where k = 2")->fetchColumn();
    expect("the long text read back", $long === $text, true);

    // Array parameters, which PDO binds by the driver's description: character data of MaxVarchar (once of size 1).
    $db->exec("create temporary table arrays (k integer, a integer[], t text[])");
    $arrays = $db->prepare("insert into arrays values (?, ?, ?)");
    $arrays->execute(["1", "{1,2,3}", "{abc,\"d,e\"}"]);
    $arrays->execute(["2", "{" . implode(",", range(1, 100)) . "}", "{}"]);
    expect("integer and text arrays", $db->query("select k, a::text, t::text, cardinality(a) from arrays order by k")
                                         ->fetchAll(PDO::FETCH_NUM),
           [["1", "{1,2,3}", "{abc,\"d,e\"}", "3"], ["2", "{" . implode(",", range(1, 100)) . "}", "{}", "100"]]);

    $select = $db->prepare("select k from t where i = ?");
    $select->execute(["42"]);
    expect("an integer column compared with a string", $select->fetchAll(PDO::FETCH_COLUMN), ["2"]);
    $select->execute(["7"]);
    expect("the same statement with another string", $select->fetchAll(PDO::FETCH_COLUMN), ["3"]);
} catch (PDOException $e) {
    echo "FAILED: ", $e->getMessage(), "\n";
    exit(1);
}
echo "ok\n";
