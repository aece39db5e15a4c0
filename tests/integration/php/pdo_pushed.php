<?php
// PDO_ODBC's strings for typed columns, which it sends at execution (SQLPutData) as character data with the type the
// driver describes: each reaches the server as written, so the server stores what it takes and refuses the rest with
// its own SQLSTATE (22P02 for no integer, 22003 beyond the column's range), as a bound buffer of the same string gets;
// times with fractions, 24:00:00, BC timestamps and intervals are stored and read back. A text column that PDO typed
// as an integer (bound with PDO::PARAM_INT, a type it keeps for the parameter, and describes again after a failed
// execution) stores every string as written. Prints one line per check and "ok" at the end; any difference ends the
// script with "FAILED".
//     php pdo_pushed.php <connection string>
require __DIR__ . "/pdo_common.php";

[$script, $connection] = $argv;

/// The SQLSTATE the execution failed with, or "stored" when it succeeded.
function outcome($statement, $values)
{
    try {
        $statement->execute($values);
        return "stored";
    } catch (PDOException $e) {
        return $e->errorInfo[0];
    }
}

/// Each string executed by a prepared INSERT of its own into the column: PDO asks the driver for the parameter's type
/// at a statement's first execution only (later ones send text, which the server judges).
function expect_inserts($db, $column, $cases)
{
    foreach ($cases as [$text, $expected]) {
        expect("execute([" . var_export($text, true) . "]) into $column",
               outcome($db->prepare("insert into t($column) values (?)"), [$text]), $expected);
    }
}

/// The column's values stored, in the order of their rows, as the server's text.
function stored($db, $column)
{
    return $db->query("select $column::text from t where $column is not null order by k")
        ->fetchAll(PDO::FETCH_COLUMN);
}

try {
    $db = pdo_connect($connection, "driver");
    $db->exec("create temporary table t (k serial, i integer, s text check (s <> 'refused'), tm time, ts timestamp, " .
              "iv interval)");
    $db->exec("set intervalstyle = postgres");

    expect_inserts($db, "i", [["y", "22P02"], ["abc", "22P02"], ["", "22P02"], ["0x10", "22P02"], ["5.5", "22P02"],
                              ["1e3", "22P02"], ["2147483648", "22003"], ["12", "stored"], [" 5 ", "stored"],
                              [" 42 ", "stored"], ["-3", "stored"]]);
    expect("the integers stored", stored($db, "i"), ["12", "5", "42", "-3"]);

    expect_inserts($db, "tm", [["07:04:56.123456", "stored"], ["24:00:00", "stored"], ["25:00:00", "22008"]]);
    expect("the times stored", stored($db, "tm"), ["07:04:56.123456", "24:00:00"]);
    expect_inserts($db, "ts", [["0044-03-15 12:00:00 BC", "stored"], ["2024-01-02 03:04:05.5", "stored"]]);
    expect("the timestamps stored", stored($db, "ts"), ["0044-03-15 12:00:00 BC", "2024-01-02 03:04:05.5"]);
    expect_inserts($db, "iv", [["1 day 02:03:04.5", "stored"], ["P1Y2M", "stored"], ["-3 days", "stored"],
                               ["a while", "22007"]]);
    expect("the intervals stored", stored($db, "iv"), ["1 day 02:03:04.5", "1 year 2 mons", "-3 days"]);
    $cast = $db->prepare("select cast(? as interval)::text");
    $cast->execute(["1 day 02:03:04.5"]);
    expect("select cast(? as interval)", $cast->fetchAll(PDO::FETCH_COLUMN), ["1 day 02:03:04.5"]);

    // The text column typed as an integer: an empty string is stored as one, and after the failed execution (the
    // column's check) PDO describes the parameter again, as an integer, and every string is still stored as written.
    $insert = $db->prepare("insert into t(s) values (?)");
    $insert->bindValue(1, 7, PDO::PARAM_INT);
    expect("7 as PDO::PARAM_INT into the text column", outcome($insert, null), "stored");
    $insert->bindValue(1, "", PDO::PARAM_INT);
    expect("'' as PDO::PARAM_INT into the text column", outcome($insert, null), "stored");
    $insert->bindValue(1, "refused", PDO::PARAM_INT);
    expect("'refused' as PDO::PARAM_INT, which the column's check refuses", outcome($insert, null), "23514");
    foreach (["", "abc", "3.5"] as $text) {
        $insert->bindValue(1, $text, PDO::PARAM_STR);
        expect(var_export($text, true) . " as PDO::PARAM_STR afterwards", outcome($insert, null), "stored");
    }
    expect("the texts stored", stored($db, "s"), ["7", "", "", "abc", "3.5"]);
} catch (PDOException $e) {
    echo "FAILED: ", $e->getMessage(), "\n";
    exit(1);
}
echo "ok\n";
