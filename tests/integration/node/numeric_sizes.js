// Reads numeric columns without a declared precision through Node's odbc package, which sizes its column buffers from
// the column's description (its column size plus two characters), in every fetch mode: each value must arrive whole
// (the query fails with 22003 when a value does not fit). Run by hand (see README.md here):
//     node numeric_sizes.js "<connection string>"
const odbc = require("odbc");

const MODES = ["", ";SingleRowMode=1", ";UseMultipleStatements=1", ";UseDeclareFetch=1;Fetch=2"];

// Each value beside its text, which the service writes whole; the widest value of column x is in its second row.
const QUERY =
  "select 2::numeric ^ 100 as p, (2::numeric ^ 100)::text as p_text, 1::numeric / 3 as t, (1::numeric / 3)::text as " +
  "t_text, avg(g) as a, avg(g)::text as a_text, ('1' || repeat('0', 299))::numeric as h, repeat('9', 300) as h_text " +
  "from generate_series(1, 4) g";
const ROWS =
  "select x, x::text as x_text from (values (1, 1.5::numeric), (2, 2::numeric ^ 100), (3, -(1::numeric / 3))) " +
  "v(k, x) order by k";

async function readMode(connectionString, mode) {
  const connection = await odbc.connect(connectionString + mode);
  let cut = 0;
  try {
    const check = (label, value, text, size) => {
      // Node's odbc gives a number: whole when it is the number of the service's text.
      const whole = value !== null && Number(value) === Number(text);
      cut += whole ? 0 : 1;
      console.log((mode || "default") + ": " + label + " size " + size + ", " + text.length + " characters, " +
                  (whole ? "whole" : "cut") + ": " + value);
    };
    const one = await connection.query(QUERY);
    const columns = one.columns;
    check("2::numeric ^ 100", one[0].p, one[0].p_text, columns[0].columnSize);
    check("1::numeric / 3", one[0].t, one[0].t_text, columns[2].columnSize);
    check("avg(g)", one[0].a, one[0].a_text, columns[4].columnSize);
    check("300 digits", one[0].h, "1" + "0".repeat(299), columns[6].columnSize);
    const rows = await connection.query(ROWS);
    for (const row of rows)
      check("row of x", row.x, row.x_text, rows.columns[0].columnSize);
  } finally {
    await connection.close();
  }
  return cut;
}

async function main() {
  let cut = 0;
  for (const mode of MODES)
    cut += await readMode(process.argv[2], mode);
  console.log(cut === 0 ? "ok" : cut + " cut");
  process.exitCode = cut === 0 ? 0 : 1;
}

main().catch((error) => {
  console.log("failed:", error.message, JSON.stringify(error.odbcErrors || []));
  process.exitCode = 2;
});
