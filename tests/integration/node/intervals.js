// Reads the service's longest interval texts under each IntervalStyle through Node's odbc package, which sizes its
// column buffers from the column's description: each value must arrive whole. Run by hand (see README.md here):
//     node intervals.js "<connection string>"
const odbc = require("odbc");

// The longest text the service writes for an interval under each style, and the value that gives it.
const LONGEST = [
  ["postgres", "1 year 2 mons 3 days 04:05:06.789"], // an ordinary value, 33 characters
  ["postgres", "-178956969 years -11 mons +2147483647 days -2562047787:59:59.999999"],
  ["postgres_verbose", "-178956969 years -11 mons +2147483647 days +2562047787:59:59.999999"],
  ["sql_standard", "-178956969 years -11 mons +2147483647 days -2562047787:59:59.999999"],
  ["iso_8601", "-178956969 years -11 mons -2147483648 days -2562047787:59:59.999999"],
];

async function main() {
  const connection = await odbc.connect(process.argv[2]);
  let cut = 0;
  try {
    for (const [style, value] of LONGEST) {
      await connection.query("set IntervalStyle = " + style);
      const rows = await connection.query(
        "select cast('" + value + "' as interval) as v, cast(cast('" + value + "' as interval) as text) as t");
      const got = rows[0].v;
      const whole = got === rows[0].t;
      cut += whole ? 0 : 1;
      console.log(style + ": size " + rows.columns[0].columnSize + ", " + rows[0].t.length + " characters, " +
                  (whole ? "whole" : "cut") + ": " + JSON.stringify(got));
    }
  } finally {
    await connection.close();
  }
  console.log(cut === 0 ? "ok" : cut + " cut");
  process.exitCode = cut === 0 ? 0 : 1;
}

main().catch((error) => {
  console.log("failed:", error.message, JSON.stringify(error.odbcErrors || []));
  process.exitCode = 2;
});
