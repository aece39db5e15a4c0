<?php
// PDO_ODBC's binary parameters after statements with fewer parameters, through unixODBC against the test service: a
// bytea of 8 bytes holding 0x00, 0x9B and 0xFF and one of 5 MiB, each inserted after an INSERT of two parameters and a
// SELECT of one, on one connection, then read back (the long one by its length and MD5). Prints one line per check and
// "ok" at the end; any difference or error ends the script with "FAILED".
//     php pdo_orders.php <connection string>
require __DIR__ . "/pdo_common.php";

[$script, $connection] = $argv;

try {
    $db = pdo_connect($connection, "driver");
    $db->exec("create temporary table t (k integer, i integer)");
    $db->exec("create temporary table t2 (n serial, t text, b bytea)");
    $two = $db->prepare("insert into t (k, i) values (?, ?)");
    $one = $db->prepare("select ?::text");
    $insert = $db->prepare("insert into t2 (t, b) values (?, ?)");
    $values = ["8 bytes" => "\x1b\x00\x7b\x71\x9b\xff\x01\x02", "5 MiB" => str_repeat("\x00\x9b\xff\x7f", 1310720)];
    foreach ($values as $label => $bytes) {
        $two->execute([1, 2]);
        $one->execute(["x"]);
        expect("the statement of one parameter before $label", $one->fetchColumn(), "x");
        $one->closeCursor();
        $insert->bindValue(1, $label, PDO::PARAM_STR);
        $insert->bindValue(2, $bytes, PDO::PARAM_LOB);
        $insert->execute();
    }
    $rows = $db->query("select t, octet_length(b), md5(b) from t2 order by n")->fetchAll(PDO::FETCH_NUM);
    $expected = [];
    foreach ($values as $label => $bytes) {
        $expected[] = [$label, (string)strlen($bytes), md5($bytes)];
    }
    expect("the bytea values read back", $rows, $expected);
} catch (PDOException $e) {
    echo "FAILED: ", $e->getMessage(), "\n";
    exit(1);
}
echo "ok\n";
