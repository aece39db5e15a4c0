<?php
// What the PDO_ODBC scripts share: the check that prints each value or ends the script, and their connection.

/// Prints "<what>: <value>" (a value whose export is longer than 400 characters as "as expected") when $actual is
/// identical to $expected; otherwise prints "FAILED: <what>" with both values and ends the script with status 1.
function expect($what, $actual, $expected)
{
    if ($actual !== $expected) {
        echo "FAILED: $what\n  expected: ", var_export($expected, true), "\n  actual:   ", var_export($actual, true), "\n";
        exit(1);
    }
    echo "$what: ", strlen(var_export($actual, true)) > 400 ? "as expected" : var_export($actual, true), "\n";
}

/// A PDO_ODBC connection whose errors throw PDOException. $mode "driver" sets PDO::ODBC_SQL_USE_DRIVER; any other
/// leaves PDO::ODBC_ATTR_USE_CURSOR_LIBRARY at its default (use the cursor library if needed).
function pdo_connect($connection, $mode)
{
    $options = [PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION];
    if ($mode === "driver") {
        $options[PDO::ODBC_ATTR_USE_CURSOR_LIBRARY] = PDO::ODBC_SQL_USE_DRIVER;
    }
    return new PDO("odbc:" . $connection, null, null, $options);
}
