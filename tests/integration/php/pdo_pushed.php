<?php
// PDO_ODBC's strings for typed columns, which it sends at execution (SQLPutData) as character data with the type the
// driver describes: a string that is no integer fails with 22018 and stores nothing, one that is stores its number;
// a text column that PDO once typed as an integer (bound with PDO::PARAM_INT, a type it keeps for the parameter)
// never stores "0" for an empty string. Prints one line per check and "ok" at the end; any difference ends the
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

try {
    $db = pdo_connect($connection, "driver");
    $db->exec("create temporary table t (k serial, i integer, s text)");

    // A statement of its own for each string: PDO asks the driver for the parameter's type at its first execution
    // only (later ones send text, which the server judges).
    $cases = ["y" => "22018", "abc" => "22018", "" => "22018", "0x10" => "22018", "5.5" => "22001",
              "2147483648" => "22003", "12" => "stored", " 5 " => "stored", "-3" => "stored"];
    foreach ($cases as $text => $expected) {
        expect("execute([" . var_export((string)$text, true) . "]) into an integer column",
               outcome($db->prepare("insert into t(i) values (?)"), [(string)$text]), $expected);
    }
    expect("the integers stored", $db->query("select i from t where i is not null order by k")
        ->fetchAll(PDO::FETCH_COLUMN), ["12", "5", "-3"]);

    // The text column typed as an integer: an empty string is no integer, and nothing is stored for it.
    $insert = $db->prepare("insert into t(s) values (?)");
    $insert->bindValue(1, 7, PDO::PARAM_INT);
    expect("7 as PDO::PARAM_INT into the text column", outcome($insert, null), "stored");
    $insert->bindValue(1, "", PDO::PARAM_INT);
    expect("'' as PDO::PARAM_INT into the text column", outcome($insert, null), "22018");
    $insert->bindValue(1, "", PDO::PARAM_STR);
    $retyped = outcome($insert, null);
    echo "'' as PDO::PARAM_STR afterwards: $retyped\n";
    expect("the texts stored", $db->query("select s from t where s is not null order by k")
        ->fetchAll(PDO::FETCH_COLUMN), $retyped === "stored" ? ["7", ""] : ["7"]);
} catch (PDOException $e) {
    echo "FAILED: ", $e->getMessage(), "\n";
    exit(1);
}
echo "ok\n";
